#include "platform/settings/SettingsStore.h"

#include <sqlite3.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QUrl>
#include <cerrno>
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/dialogs/MessageBox.h"
#include "platform/files/DurableFile.h"
#include "platform/files/Paths.h"
#include "platform/sqlite/Database.h"

namespace settings {
namespace {

Q_LOGGING_CATEGORY(lcSettings, "dorvane.settings", QtCriticalMsg)

QString g_lastError;

// Every failure of the store goes through here, so that it also reaches the log.
void noteError(const QString &text) {
    g_lastError = text;
    qCWarning(lcSettings).noquote() << text;
}

// Whether the user has been told of the store's failure. Told once, so a failing
// store neither goes unnoticed nor stops every read with a message; a write that
// goes through again, or another store file, makes the next failure told anew.
bool g_told = false;
QString g_toldPath;

void tellOnce(const QString &text) {
    const QString path = StorePath();
    if (g_told && g_toldPath == path) return;
    g_told = true;
    g_toldPath = path;
    dialogs::MsgBox(text, dialogs::vbOKOnly | dialogs::vbExclamation);
}

void writeWentThrough() {
    g_told = false;
}

// The transaction under way: how deep Transact calls are nested, and whether a
// step inside has failed (the whole transaction is then rolled back).
int g_depth = 0;
bool g_stepFailed = false;

// How long a copy waits for another copy's lock before it gives up and says so.
constexpr qint64 kLockWaitMs = 15000;

// The reason of the last failure on `db`, in the user's words where they differ
// from SQLite's.
QString errorOf(sqlite3 *db) {
    if (sqlite3_errcode(db) == SQLITE_BUSY)
        return QStringLiteral("another running copy of the program has kept it locked for %1 seconds")
            .arg(kLockWaitMs / 1000);
    return QString::fromUtf8(sqlite3_errmsg(db));
}

LockWaitCalls systemLockWaitCalls() {
    return {[] {
                static QElapsedTimer clock;
                if (!clock.isValid()) clock.start();
                return clock.elapsed();
            },
            [](int ms) { ::usleep(static_cast<useconds_t>(ms) * 1000); }};
}

// Another running copy may hold the write lock for a moment: the lock is tried
// again every millisecond, so a copy waiting for it gets it between two changes
// of the other however quickly they follow each other. The wait ends after 15
// seconds by the clock, not after a count of tries: on a busy machine a pause
// lasts longer than asked, and the user would wait on and on untold.
qint64 g_lockWaitStarted = 0;

int waitForOtherCopy(void *, int tries) {
    const LockWaitCalls &calls = LockWaitCallsInUse();
    if (tries == 0) g_lockWaitStarted = calls.elapsedMs();
    if (calls.elapsedMs() - g_lockWaitStarted >= kLockWaitMs) return 0;
    calls.pause(1);
    return 1;
}

void waitForLocks(sqlite3 *db) {
    sqlite3_busy_handler(db, waitForOtherCopy, nullptr);
}

// A change reported kept is on the disk: FULL syncs the log at every commit
// (NORMAL leaves it to the next checkpoint, and a power cut before it takes the
// change back), and EXTRA also syncs the folder when the rollback journal that
// makes a new store a log store is deleted, so the journal does not come back
// after a power cut and undo that. EXTRA is set first, for that journal.
const char *const kSetup =
    "PRAGMA synchronous=EXTRA;"
    "PRAGMA journal_mode=WAL;"
    "CREATE TABLE IF NOT EXISTS settings("
    " app TEXT NOT NULL COLLATE NOCASE,"
    " section TEXT NOT NULL COLLATE NOCASE,"
    " key TEXT NOT NULL COLLATE NOCASE,"
    " value TEXT NOT NULL,"
    " PRIMARY KEY(app, section, key));";

// Why the store's file cannot be opened, in the user's words: SQLite says only
// that it is "unable to open database file", whatever the cause.
QString whyNotOpened(const QString &path, sqlite3 *db) {
    const QFileInfo info(path);
    if (info.isDir()) return QStringLiteral("it is a folder, not a file");
    if (info.exists() && !info.isFile()) return QStringLiteral("it is not an ordinary file");
    if (const int error = sqlite3_system_errno(db)) return QString::fromLocal8Bit(std::strerror(error));
    return errorOf(db);
}

// Sets the store up on `db`. Two copies that start at once on a new store
// both make it a log store and its table; where the other copy's lock keeps
// one from that, SQLite may say so at once rather than wait (its waiting could
// not help a step that already reads), so the whole setup, which changes
// nothing a second time, is tried again until another copy's lock has kept it
// waiting as long as any change of the store waits for one.
int setUp(sqlite3 *db) {
    const LockWaitCalls &calls = LockWaitCallsInUse();
    const qint64 started = calls.elapsedMs();
    int result = sqlite3_exec(db, kSetup, nullptr, nullptr, nullptr);
    while ((result & 0xff) == SQLITE_BUSY && calls.elapsedMs() - started < kLockWaitMs) {
        calls.pause(1);
        result = sqlite3_exec(db, kSetup, nullptr, nullptr, nullptr);
    }
    return result;
}

// Opens the store for reading and writing, creating it when missing. Null, with
// the reason in `why`, when that cannot be done; a store that could be opened but
// only for reading counts as not done.
sqlite3 *openWritable(const QString &path, QString *why) {
    sqlite3 *db = nullptr;
    const QByteArray file = QFile::encodeName(path);
    if (sqlite::Open(file.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX) !=
        SQLITE_OK) {
        *why = whyNotOpened(path, db);
        sqlite3_close(db);
        return nullptr;
    }
    waitForLocks(db);
    // A file that is not a settings store (damaged, or something else) fails
    // here before anything is written to it, and is left as it is.
    if (setUp(db) != SQLITE_OK) {
        *why = errorOf(db);
        sqlite3_close(db);
        return nullptr;
    }
    if (sqlite3_db_readonly(db, "main") == 1) {
        *why = QStringLiteral("the file is read-only");
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

// Why a store that opens for reading cannot be written, in the user's words
// where the system tells it; else the words of the failed step.
QString whyNotWritable(const QString &path, const QString &failedStep) {
    // Told as every failed write tells it: a read-only folder or file first.
    if (const QString why = files::WhyNotWritten(path, EACCES); why != files::Reason(EACCES)) return why;
    struct statvfs disk {};
    if (::statvfs(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &disk) == 0 && disk.f_bavail == 0)
        return files::Reason(ENOSPC);
    return failedStep;
}

bool readsTable(sqlite3 *db) {
    return sqlite3_exec(db, "SELECT 1 FROM settings LIMIT 1", nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Opens an existing store for reading only: as it stands, or, where the files
// beside it that reading needs cannot be made (a read-only folder, a full disk),
// as a file nothing changes while it is read. Null when it cannot be read.
sqlite3 *openReadOnly(const QString &path) {
    sqlite3 *db = nullptr;
    const QByteArray file = QFile::encodeName(path);
    if (sqlite::Open(file.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX) == SQLITE_OK) {
        waitForLocks(db);
        if (readsTable(db)) return db;
    }
    sqlite3_close(db);
    db = nullptr;
    const QByteArray uri = QUrl::fromLocalFile(path).toEncoded() + "?immutable=1";
    if (sqlite::Open(uri.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX) == SQLITE_OK &&
        readsTable(db))
        return db;
    sqlite3_close(db);
    return nullptr;
}

// One open connection, reopened when the store's path changes. Keeping the
// connection is not a cache of values: every call runs its statement.
class Connection {
public:
    ~Connection() { close(); }

    // The connection for a read, or for a write (which first tries once more to
    // open a store that was only readable).
    sqlite3 *get(bool forWrite) {
        const QString path = StorePath();
        // A transaction keeps its connection to its end.
        if (db_ && (path == path_ || g_depth > 0)) {
            if (!readOnly_ || !forWrite || g_depth > 0) return db_;
            QString why;
            if (sqlite3 *db = openWritable(path, &why)) {
                close();
                db_ = db;
                path_ = path;
                return db_;
            }
            return db_;
        }
        close();
        if (!paths::MakeOwnFolder(QFileInfo(path).absolutePath())) {
            noteError(QStringLiteral("The settings folder for %1 cannot be created.").arg(path));
            tellOnce(g_lastError + QStringLiteral("\r\n\r\nThe program runs on its default settings and shows no "
                                                  "reminders or alarms; changes to the options, reminders and "
                                                  "alarms are not kept."));
            return nullptr;
        }
        QString why;
        if (sqlite3 *db = openWritable(path, &why)) {
            db_ = db;
            path_ = path;
            return db_;
        }
        // A folder or a device in the store's place cannot be read either.
        if (QFileInfo(path).isFile()) {
            if (sqlite3 *db = openReadOnly(path)) {
                db_ = db;
                path_ = path;
                readOnly_ = true;
                readOnlyWhy_ = QStringLiteral("The settings store %1 can be read but not changed: %2")
                                   .arg(path, whyNotWritable(path, why));
                noteError(readOnlyWhy_);
                tellOnce(g_lastError + QStringLiteral(".\r\n\r\nThe program uses the options, reminders and alarms "
                                                      "it holds, but changes to the options, reminders and alarms "
                                                      "are not kept."));
                return db_;
            }
            noteError(QStringLiteral("The settings store %1 cannot be read: %2").arg(path, why));
            tellOnce(g_lastError + QStringLiteral(".\r\n\r\nThe program runs on its default settings, shows no "
                                                  "reminders or alarms and leaves the file as it is; changes to "
                                                  "the options, reminders and alarms are not kept."));
            return nullptr;
        }
        noteError(QStringLiteral("The settings store %1 cannot be opened: %2").arg(path, why));
        tellOnce(g_lastError + QStringLiteral(".\r\n\r\nThe program runs on its default settings; changes to the "
                                              "options, reminders and alarms are not kept."));
        return nullptr;
    }

    // The connection's prepared statement for `sql`, one of the few the store
    // runs, kept while the connection is open.
    sqlite3_stmt *statement(const char *sql) {
        for (auto &[text, st] : statements_)
            if (text == sql) return st;
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK) return nullptr;
        statements_.push_back({sql, st});
        return st;
    }

    // The value last read for a key, while the store has not changed since:
    // SQLite's data version of this connection moves with every commit of
    // another connection (another running copy), and this copy's own writes
    // forget every value kept. An answer kept from before either is never given.
    bool kept(const QString &key, QString *value) {
        sqlite3_stmt *st = statement("PRAGMA data_version");
        if (!st) return false;
        const bool read = sqlite3_step(st) == SQLITE_ROW;
        const sqlite3_int64 version = read ? sqlite3_column_int64(st, 0) : -1;
        sqlite3_reset(st);
        if (!read || version != keptVersion_) {
            kept_.clear();
            keptVersion_ = read ? version : -1;
            return false;
        }
        const auto found = kept_.find(key);
        if (found == kept_.end()) return false;
        *value = found->second;
        return true;
    }
    void keep(const QString &key, const QString &value) {
        if (keptVersion_ >= 0) kept_[key] = value;
    }
    void forgetKept() {
        kept_.clear();
        keptVersion_ = -1;
    }

    bool readOnly() const { return db_ && readOnly_; }
    const QString &readOnlyWhy() const { return readOnlyWhy_; }

    void close() {
        forgetKept();
        for (auto &[text, st] : statements_) sqlite3_finalize(st);
        statements_.clear();
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
        path_.clear();
        readOnly_ = false;
        readOnlyWhy_.clear();
    }

private:
    sqlite3 *db_ = nullptr;
    QString path_;
    std::vector<std::pair<const char *, sqlite3_stmt *>> statements_;
    std::unordered_map<QString, QString> kept_;
    sqlite3_int64 keptVersion_ = -1;
    bool readOnly_ = false;
    QString readOnlyWhy_;
};

Connection &connection() {
    static Connection c;
    return c;
}

void bindText(sqlite3_stmt *st, int i, const QString &s) {
    const QByteArray u = s.toUtf8();
    sqlite3_bind_text(st, i, u.constData(), static_cast<int>(u.size()), SQLITE_TRANSIENT);
}

// The words of a failed write: a store that is only readable says why.
QString writeError(sqlite3 *db) {
    if (connection().readOnly()) return connection().readOnlyWhy();
    return QStringLiteral("The settings store %1 cannot be written: %2").arg(StorePath(), errorOf(db));
}

bool run(const char *sql, const QString &a, const QString &b, const QString &c, const QString *d, QString *result) {
    const bool write = result == nullptr;
    if (write) connection().forgetKept();
    // A transaction whose step failed does nothing more until it is rolled back.
    if (g_depth > 0 && g_stepFailed) return false;
    sqlite3 *db = connection().get(write);
    if (!db) {
        if (g_depth > 0) g_stepFailed = true;
        return false;
    }
    sqlite3_stmt *st = connection().statement(sql);
    if (!st) {
        noteError(QStringLiteral("The settings store %1 cannot be used: %2").arg(StorePath(), errorOf(db)));
        if (g_depth > 0)
            g_stepFailed = true;
        else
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
        noteError(write ? writeError(db)
                        : QStringLiteral("The settings store %1 cannot be read: %2").arg(StorePath(), errorOf(db)));
        if (g_depth > 0)
            g_stepFailed = true;
        else
            tellOnce(g_lastError +
                     (write ? QStringLiteral(".\r\n\r\nThe change of the options is not kept.") : QStringLiteral(".")));
    } else if (write && g_depth == 0) {
        writeWentThrough();
    }
    // Reset at once, so the statement holds no read of the store open.
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return ok;
}

// A key as the store compares it: its three parts apart, capitals of ASCII
// letters as small ones (the store's NOCASE), every other character as it is.
QString keptKey(const QString &app, const QString &section, const QString &key) {
    QString k = app + QChar(u'\x1f') + section + QChar(u'\x1f') + key;
    for (QChar &ch : k)
        if (ch >= u'A' && ch <= u'Z') ch = QChar(ch.unicode() + (u'a' - u'A'));
    return k;
}

// Ends the transaction without keeping it. A connection that cannot roll back
// is closed, which does.
void rollBack(sqlite3 *db) {
    if (sqlite3_get_autocommit(db)) return;
    if (sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr) != SQLITE_OK && !sqlite3_get_autocommit(db))
        connection().close();
}

}  // namespace

QString StorePath() {
    return paths::ConfigFolder() + QStringLiteral("/settings.sqlite");
}

QString Get(const QString &app, const QString &section, const QString &key, bool *ok) {
    // Outside a transaction a value read before is answered again while the
    // store has not changed since; inside one every read goes to the store.
    const bool keeping = g_depth == 0 && connection().get(false);
    const QString kept = keeping ? keptKey(app, section, key) : QString();
    QString value;
    if (keeping && connection().kept(kept, &value)) {
        if (ok) *ok = true;
        return value;
    }
    const bool done =
        run("SELECT value FROM settings WHERE app=?1 AND section=?2 AND key=?3", app, section, key, nullptr, &value);
    if (done && keeping) connection().keep(kept, value);
    if (ok) *ok = done;
    return done ? value : QString();
}

bool Set(const QString &app, const QString &section, const QString &key, const QString &value) {
    return run(
        "INSERT INTO settings(app, section, key, value) VALUES(?1, ?2, ?3, ?4) "
        "ON CONFLICT(app, section, key) DO UPDATE SET value=excluded.value",
        app, section, key, &value, nullptr);
}

bool Remove(const QString &app, const QString &section, const QString &key) {
    return run("DELETE FROM settings WHERE app=?1 AND section=?2 AND key=?3", app, section, key, nullptr, nullptr);
}

Outcome Transact(const std::function<bool()> &work) {
    if (g_depth > 0) {
        ++g_depth;
        const bool wanted = work();
        --g_depth;
        if (g_stepFailed) return Outcome::NotKept;
        return wanted ? Outcome::Kept : Outcome::GivenUp;
    }
    sqlite3 *db = connection().get(true);
    if (!db) return Outcome::NotKept;
    connection().forgetKept();
    // The write lock is taken at the start, so nothing read inside can be changed
    // by another copy before the writes that depend on it are kept.
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        noteError(writeError(db));
        rollBack(db);
        return Outcome::NotKept;
    }
    g_depth = 1;
    g_stepFailed = false;
    const bool wanted = work();
    g_depth = 0;
    const bool failed = g_stepFailed;
    g_stepFailed = false;
    if (failed || !wanted) {
        rollBack(db);
        return failed ? Outcome::NotKept : Outcome::GivenUp;
    }
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        noteError(writeError(db));
        rollBack(db);
        return Outcome::NotKept;
    }
    writeWentThrough();
    return Outcome::Kept;
}

bool IsReadOnly() {
    connection().get(false);
    return connection().readOnly();
}

QString LastError() {
    return g_lastError;
}

LockWaitCalls &LockWaitCallsInUse() {
    static LockWaitCalls calls = systemLockWaitCalls();
    return calls;
}

void ResetLockWaitCalls() {
    LockWaitCallsInUse() = systemLockWaitCalls();
}

}  // namespace settings
