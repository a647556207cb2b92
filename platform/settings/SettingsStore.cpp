#include "platform/settings/SettingsStore.h"

#include "platform/dialogs/MessageBox.h"
#include "platform/files/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace settings {
namespace {

QString g_lastError;

// The store whose failure the user has been told of: once per store file, so a
// failing store neither goes unnoticed nor stops every read with a message.
QString g_toldPath;

void tellOnce(const QString &text) {
    const QString path = StorePath();
    if (g_toldPath == path) return;
    g_toldPath = path;
    dialogs::MsgBox(text, dialogs::vbOKOnly | dialogs::vbExclamation);
}

// One open connection, reopened when the store's path changes. Keeping the
// connection is not a cache of values: every call runs its statement.
class Connection {
public:
    ~Connection() { close(); }

    sqlite3 *get() {
        const QString path = StorePath();
        if (db_ && path == path_) return db_;
        close();
        if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
            g_lastError = QStringLiteral("The settings folder for %1 cannot be created.").arg(path);
            tellOnce(g_lastError + QStringLiteral("\r\n\r\nThe program runs on its default settings; changes to "
                                                  "the options are not kept."));
            return nullptr;
        }
        sqlite3 *db = nullptr;
        const QByteArray file = QFile::encodeName(path);
        if (sqlite3_open_v2(file.constData(), &db,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
            g_lastError = QStringLiteral("The settings store %1 cannot be opened: %2")
                              .arg(path, QString::fromUtf8(sqlite3_errmsg(db)));
            sqlite3_close(db);
            tellOnce(g_lastError + QStringLiteral(".\r\n\r\nThe program runs on its default settings; changes to "
                                                  "the options are not kept."));
            return nullptr;
        }
        // Another running copy may hold the write lock for a moment.
        sqlite3_busy_timeout(db, 15000);
        const char *setup =
            "PRAGMA journal_mode=WAL;"
            "PRAGMA synchronous=NORMAL;"
            "CREATE TABLE IF NOT EXISTS settings("
            " app TEXT NOT NULL COLLATE NOCASE,"
            " section TEXT NOT NULL COLLATE NOCASE,"
            " key TEXT NOT NULL COLLATE NOCASE,"
            " value TEXT NOT NULL,"
            " PRIMARY KEY(app, section, key));";
        // A file that is not a settings store (damaged, or something else) fails
        // here before anything is written to it, and is left as it is.
        if (sqlite3_exec(db, setup, nullptr, nullptr, nullptr) != SQLITE_OK) {
            g_lastError = QStringLiteral("The settings store %1 cannot be read: %2")
                              .arg(path, QString::fromUtf8(sqlite3_errmsg(db)));
            sqlite3_close(db);
            tellOnce(g_lastError + QStringLiteral(".\r\n\r\nThe program runs on its default settings and leaves "
                                                  "the file as it is; changes to the options are not kept."));
            return nullptr;
        }
        db_ = db;
        path_ = path;
        return db_;
    }

private:
    void close() {
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
        path_.clear();
    }
    sqlite3 *db_ = nullptr;
    QString path_;
};

Connection &connection() {
    static Connection c;
    return c;
}

void bindText(sqlite3_stmt *st, int i, const QString &s) {
    const QByteArray u = s.toUtf8();
    sqlite3_bind_text(st, i, u.constData(), static_cast<int>(u.size()), SQLITE_TRANSIENT);
}

bool run(const char *sql, const QString &a, const QString &b, const QString &c, const QString *d,
         QString *result) {
    sqlite3 *db = connection().get();
    if (!db) return false;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        g_lastError = QStringLiteral("The settings store %1 cannot be used: %2")
                          .arg(StorePath(), QString::fromUtf8(sqlite3_errmsg(db)));
        tellOnce(g_lastError + u'.');
        return false;
    }
    bindText(st, 1, a);
    bindText(st, 2, b);
    bindText(st, 3, c);
    if (d) bindText(st, 4, *d);
    int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW && result)
        *result = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    const bool ok = rc == SQLITE_ROW || rc == SQLITE_DONE;
    if (!ok) {
        g_lastError = QStringLiteral("The settings store %1 cannot be %2: %3")
                          .arg(StorePath(), result ? QStringLiteral("read") : QStringLiteral("written"),
                               QString::fromUtf8(sqlite3_errmsg(db)));
        tellOnce(g_lastError + (result ? QStringLiteral(".") : QStringLiteral(".\r\n\r\nThe change of the options "
                                                                              "is not kept.")));
    }
    sqlite3_finalize(st);
    return ok;
}

}  // namespace

QString StorePath() { return paths::ConfigFolder() + QStringLiteral("/settings.sqlite"); }

QString Get(const QString &app, const QString &section, const QString &key, bool *ok) {
    QString value;
    const bool done =
        run("SELECT value FROM settings WHERE app=?1 AND section=?2 AND key=?3", app, section, key, nullptr, &value);
    if (ok) *ok = done;
    return done ? value : QString();
}

bool Set(const QString &app, const QString &section, const QString &key, const QString &value) {
    return run("INSERT INTO settings(app, section, key, value) VALUES(?1, ?2, ?3, ?4) "
               "ON CONFLICT(app, section, key) DO UPDATE SET value=excluded.value",
               app, section, key, &value, nullptr);
}

bool Remove(const QString &app, const QString &section, const QString &key) {
    return run("DELETE FROM settings WHERE app=?1 AND section=?2 AND key=?3", app, section, key, nullptr, nullptr);
}

QString LastError() { return g_lastError; }

}  // namespace settings
