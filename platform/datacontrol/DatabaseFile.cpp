/*
 * Gives a table's SQLite file as a whole, apart from any data control: it counts the table's rows,
 * copies the whole database to a new file, and copies the table's rows into an empty table of
 * another file. Each job opens its own scoped `Connection`, which first asks `LinkInTheWay`
 * whether a link stands in the file's place or in its journal's place, and which waits up to
 * `kLockWaitMs` for another copy's lock. The reads run inside one read transaction, and the row
 * copy runs inside one immediate write transaction, so another copy's write is either wholly in
 * the result or wholly out of it.
 */
#include "platform/datacontrol/DatabaseFile.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QUrl>
#include <cerrno>

#include "platform/files/DurableFile.h"
#include "platform/sqlite/Database.h"

namespace datacontrol {

namespace {

// With QtCriticalMsg as the default level, the qCWarning lines below print only when a logging
// rule turns this category on.
Q_LOGGING_CATEGORY(lcDatabaseFile, "dorvane.datacontrol", QtCriticalMsg)

// How long a statement waits for another copy's lock.
constexpr int kLockWaitMs = 10000;

QString shown(const QString &path) { return QDir::toNativeSeparators(path); }

// Doubles any inner quote so a name stays one identifier: a"b becomes "a""b".
QString quoted(const QString &name) { return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"'; }

// One connection, closed at the end of its scope.
class Connection {
public:
    // Opens an existing file; never makes one. Read-write unless the file
    // allows reading only, or `readOnly`.
    Connection(const QString &path, bool readOnly, int moreFlags = 0) {
        // When a link is in the way, nothing is opened, `db_` stays null, and the refusal becomes
        // the error.
        error_ = LinkInTheWay(path);
        if (!error_.isEmpty()) return;
        const QByteArray name = QFile::encodeName(path);
        int rc = SQLITE_CANTOPEN;
        // With `readOnly`, rc stays SQLITE_CANTOPEN, so only the read-only open below is tried.
        if (!readOnly) {
            rc = sqlite::Open(name.constData(), &db_, SQLITE_OPEN_READWRITE | moreFlags);
            // SQLite can hand back a handle even when the open fails, so it is closed before the
            // second attempt reuses `db_`.
            if (rc != SQLITE_OK) close();
        }
        if (rc != SQLITE_OK) rc = sqlite::Open(name.constData(), &db_, SQLITE_OPEN_READONLY | moreFlags);
        if (rc != SQLITE_OK) {
            // The handle's own message is used when one was made; otherwise the text comes from
            // the result code alone.
            error_ = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString::fromUtf8(sqlite3_errstr(rc));
            close();
            return;
        }
        sqlite3_busy_timeout(db_, kLockWaitMs);
    }
    ~Connection() { close(); }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    sqlite3 *get() const { return db_; }
    explicit operator bool() const { return db_ != nullptr; }
    QString error() const { return db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : error_; }
    bool exec(const char *sql) const { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    // The one number the statement `sql` gives; -1 when it fails.
    qint64 number(const QString &sql) const {
        sqlite3_stmt *st = nullptr;
        qint64 out = -1;
        if (sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            out = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        return out;
    }

private:
    void close() {
        sqlite3_close(db_);
        db_ = nullptr;
    }
    sqlite3 *db_ = nullptr;
    QString error_;
};

// `schema` is spliced in unquoted; callers pass only "main", and the table name is quoted.
QString countSql(const DataControl::TableShape &shape, const char *schema) {
    return QStringLiteral("SELECT count(*) FROM %1.%2").arg(QLatin1String(schema), quoted(shape.table));
}

}  // namespace

QString LinkInTheWay(const QString &path, QString *reached) {
    const files::FollowedPath followed = files::FollowLinks(path);
    if (!followed.refused.isEmpty()) return followed.refused;
    if (reached) {
        const QFileInfo file(followed.path);
        // The folder is resolved to its canonical path; when that resolution fails (it gives ""),
        // the followed path is kept as it is.
        const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
        *reached = folder.isEmpty() ? followed.path : folder + u'/' + file.fileName();
    }
    // The journal lies beside the file the links lead to.
    const QString journal = followed.path + QStringLiteral("-journal");
    struct stat st {};
    // A missing journal (lstat fails) or a journal that is a plain file is no obstacle, so the
    // result is "".
    if (::lstat(QFile::encodeName(journal).constData(), &st) != 0 || !S_ISLNK(st.st_mode)) return {};
    QString why = files::FollowLinks(journal).refused;
    if (why.isEmpty()) why = QStringLiteral("it is a link, where only the file's own journal may be");
    return QStringLiteral("the name of its journal, \"%1\", is taken: %2. The file itself is left as it is, and opens "
                          "again once that link is gone")
        .arg(shown(journal), why);
}

qint64 CountRows(const QString &path, const DataControl::TableShape &shape, QString *why) {
    const auto fail = [&](const QString &text) {
        if (why) *why = text;
        return qint64(-1);
    };
    if (!QFileInfo(path).isFile()) return fail(QStringLiteral("%1 does not exist").arg(shown(path)));
    // The file is opened read-only, so counting never takes a write lock or changes the file.
    Connection db(path, true);
    if (!db) return fail(QStringLiteral("%1 cannot be opened: %2").arg(shown(path), db.error()));
    // The count fails (-1) when the file is no database or lacks the table.
    const qint64 rows = db.number(countSql(shape, "main"));
    if (rows < 0) return fail(QStringLiteral("%1 cannot be read: %2").arg(shown(path), db.error()));
    return rows;
}

bool CopyDatabaseAsNew(const QString &source, const QString &target, QString *reason) {
    const auto fail = [&](const QString &text) {
        qCWarning(lcDatabaseFile).noquote() << "no copy of" << source << "at" << target << ":" << text;
        if (reason) *reason = text;
        return false;
    };
    if (!QFileInfo(source).isFile()) return fail(QStringLiteral("%1 does not exist").arg(shown(source)));
    Connection db(source, false);
    if (!db) return fail(QStringLiteral("%1 cannot be opened: %2").arg(shown(source), db.error()));
    // The pages are read inside one read transaction: a write of another
    // connection is in the copy whole or not at all.
    if (!db.exec("BEGIN") || db.number(QStringLiteral("SELECT count(*) FROM sqlite_schema")) < 0)
        return fail(QStringLiteral("%1 cannot be read: %2").arg(shown(source), db.error()));
    // BEGIN alone takes no lock; the count on sqlite_schema above starts the read, so the
    // serialized pages come from that one snapshot.
    sqlite3_int64 size = 0;
    unsigned char *pages = sqlite3_serialize(db.get(), "main", &size, 0);
    // The error is captured before COMMIT, which could otherwise replace the message.
    const QString readError = db.error();
    db.exec("COMMIT");
    // A size of 0 would produce an empty target that opens as a database without the table, so it
    // counts as a failed read.
    if (!pages || size <= 0) {
        sqlite3_free(pages);
        return fail(QStringLiteral("%1 cannot be read: %2").arg(shown(source), readError));
    }
    files::Replacement copy(target, files::Replacement::Link::Replace);
    const bool written = copy.open() && copy.write(reinterpret_cast<const char *>(pages), size_t(size));
    sqlite3_free(pages);
    if (!written) {
        copy.cancel();
        return fail(QStringLiteral("%1 cannot be written: %2").arg(shown(target), copy.result().reason));
    }
    // Existing::Keep refuses to write over a file that already has the name; EEXIST tells that
    // case apart from a failed write.
    if (copy.commit(files::Replacement::Existing::Keep)) return true;
    if (copy.result().error == EEXIST) {
        copy.cancel();
        return fail(QStringLiteral("%1 already exists").arg(shown(target)));
    }
    // The whole copy has its name; only the folder's flush failed.
    if (copy.placed()) {
        qCWarning(lcDatabaseFile).noquote() << "the name of" << target
                                            << "may not have reached the disk:" << copy.result().reason;
        // The data is whole under the target's name, so the copy counts as made and only a warning
        // is logged.
        return true;
    }
    return fail(QStringLiteral("%1 cannot be written: %2").arg(shown(target), copy.result().reason));
}

bool CopyRowsIntoEmpty(const DataControl::TableShape &shape, const QString &source, const QString &target,
                       QString *reason) {
    const auto fail = [&](const QString &text) {
        qCWarning(lcDatabaseFile).noquote() << "the rows of" << source << "were not stored in" << target << ":"
                                            << text;
        if (reason) *reason = text;
        return false;
    };
    if (!QFileInfo(source).isFile()) return fail(QStringLiteral("%1 does not exist").arg(shown(source)));
    if (!QFileInfo(target).isFile()) return fail(QStringLiteral("%1 does not exist").arg(shown(target)));
    // SQLITE_OPEN_URI lets the ATTACH below take a file URL whose "?mode=ro" opens the source
    // read-only.
    Connection db(target, false, SQLITE_OPEN_URI);
    if (!db) return fail(QStringLiteral("%1 cannot be opened: %2").arg(shown(target), db.error()));
    // What is committed is on the disk, and stays after a power cut.
    db.exec("PRAGMA synchronous=EXTRA");
    // Read-only, the source takes no write lock when the transaction below
    // begins: another copy's write under way there does not hold it up.
    sqlite3_stmt *attach = nullptr;
    const QByteArray sourceName =
        QUrl::fromLocalFile(QFileInfo(source).absoluteFilePath()).toEncoded() + QByteArrayLiteral("?mode=ro");
    // The source's name is bound as a parameter, so a path holding quotes needs no escaping.
    const bool attached = sqlite3_prepare_v2(db.get(), "ATTACH DATABASE ?1 AS source", -1, &attach, nullptr) ==
                              SQLITE_OK &&
                          sqlite3_bind_text(attach, 1, sourceName.constData(), int(sourceName.size()),
                                            SQLITE_TRANSIENT) == SQLITE_OK &&
                          sqlite3_step(attach) == SQLITE_DONE;
    sqlite3_finalize(attach);
    if (!attached) return fail(QStringLiteral("%1 cannot be opened: %2").arg(shown(source), db.error()));
    // IMMEDIATE takes the target's write lock before the count, so no other copy can add a row
    // between the emptiness check and the insert.
    if (!db.exec("BEGIN IMMEDIATE"))
        return fail(QStringLiteral("%1 cannot be written: %2").arg(shown(target), db.error()));
    const auto abandon = [&](const QString &text) {
        db.exec("ROLLBACK");
        return fail(text);
    };
    const qint64 held = db.number(countSql(shape, "main"));
    if (held < 0) return abandon(QStringLiteral("%1 cannot be read: %2").arg(shown(target), db.error()));
    // Any row already present aborts the copy, leaving the target as it was, rather than mixing
    // two sets of rows.
    if (held > 0) return abandon(QStringLiteral("%1 holds rows already").arg(shown(target)));
    QStringList columns;
    for (const QString &column : shape.columns) columns << quoted(column);
    const QString list = columns.join(u',');
    // The shape's columns are listed on both sides, so a column present in only one file is not
    // copied; ORDER BY rowid inserts the rows in their stored order.
    const QString insert = QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM source.%1 ORDER BY rowid")
                               .arg(quoted(shape.table), list);
    if (!db.exec(insert.toUtf8().constData()))
        return abandon(QStringLiteral("%1 cannot take the rows of %2: %3").arg(shown(target), shown(source), db.error()));
    // A failed COMMIT also rolls back, so the target keeps none of the copied rows.
    if (!db.exec("COMMIT"))
        return abandon(QStringLiteral("%1 cannot be written: %2").arg(shown(target), db.error()));
    return true;
}

}  // namespace datacontrol
