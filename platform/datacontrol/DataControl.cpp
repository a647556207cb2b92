#include "platform/datacontrol/DataControl.h"

#include <fcntl.h>
#include <sched.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QThread>
#include <QTime>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <future>
#include <limits>
#include <map>
#include <optional>
#include <system_error>
#include <thread>
#include <type_traits>
#include <vector>

#include "platform/datacontrol/DatabaseFile.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/files/DurableFile.h"
#include "platform/files/Paths.h"
#include "platform/sqlite/Database.h"

namespace datacontrol {

namespace {

Q_LOGGING_CATEGORY(lcData, "dorvane.datacontrol", QtCriticalMsg)

QString quoteIdent(const QString &name) {
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// The tag a millisecond after `tag`; a tag that is no date-time gets a suffix.
QVariant nextTag(const QVariant &tag) {
    const QString text = tag.toString();
    const QDateTime at = QDateTime::fromString(text, QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    if (at.isValid()) return DataControl::CanonicalDateTime(at.addMSecs(1));
    return text + u'+';
}

// How long one statement waits for another copy's lock, and how often a write
// that still found the file locked starts again.
constexpr int kBusyWaitMs = 10000;

// Waits for another copy's lock in short steps, so that a lock held for a moment
// costs a moment, up to kBusyWaitMs in all. `started` times the current wait.
int waitForLock(void *started, int count) {
    auto *timer = static_cast<QElapsedTimer *>(started);
    if (count == 0) timer->start();
    if (timer->elapsed() >= kBusyWaitMs) return 0;
    QThread::usleep(count < 20 ? 500 : 2000);
    return 1;
}

void setBusyWait(sqlite3 *db, QElapsedTimer *timer) {
    if (db) sqlite3_busy_handler(db, waitForLock, timer);
}

// A write is on the disk when it returns. The file keeps its rollback journal,
// whose deletion commits a write: FULL syncs the journal and the file, and EXTRA
// also syncs the folder after the deletion, so that the journal does not come
// back after a power cut and roll the write back at the next open.
void keepWritesOnDisk(sqlite3 *db) {
    if (db) sqlite3_exec(db, "PRAGMA synchronous=EXTRA", nullptr, nullptr, nullptr);
}
constexpr int kAttempts = 3;

// Asks work on another thread to end and waits until it has; both are empty after.
template <class T>
void StopAndWait(std::future<T> &work, std::shared_ptr<std::atomic<bool>> &stop) {
    if (stop) stop->store(true);
    if (work.valid()) work.wait();
    work = {};
    stop.reset();
}

bool isBusy(int rc) {
    return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
}

// Runs `work` beside the program, on a thread of its own at a low priority, so
// that the window's own threads (the event loop, the drawing threads) get a
// processor first; having lowered itself, the thread gives its processor back
// at once: started at the usual priority, it may have taken that of the thread
// that started it, and would keep it for the rest of its time slice. Not the
// lowest priority: the thread shares the program's memory, and the window waits
// for the locks of it the thread holds (the system's map of that memory while
// its heap grows or shrinks). At the lowest, on a busy machine, such a thread
// was kept off its processor for seconds while the window waited. Where no thread can be started, `work` runs at once.
// The callable is destroyed in that thread before the result is handed over, so nothing it holds outlives the wait for
// it.
inline constexpr int kBesideNiceness = 10;

template <class Work>
auto startBeside(Work work) -> std::future<decltype(work())> {
    using Result = decltype(work());
    struct Job {
        std::optional<Work> work;
        std::promise<Result> result;
        void run() {
            if constexpr (std::is_void_v<Result>) {
                (*work)();
                work.reset();
                result.set_value();
            } else {
                Result r = (*work)();
                work.reset();
                result.set_value(std::move(r));
            }
        }
    };
    auto job = std::make_shared<Job>();
    job->work.emplace(std::move(work));
    std::future<Result> future = job->result.get_future();
    try {
        std::thread([job] {
            setpriority(PRIO_PROCESS, id_t(gettid()), kBesideNiceness);
            sched_yield();
            job->run();
        }).detach();
    } catch (const std::system_error &) {
        job->run();
    }
    return future;
}

// The wait for a lock of a read beside the program, which ends at once when
// the read is cancelled.
struct BesideWait {
    const std::atomic<bool> *stop;
    QElapsedTimer timer;
};

int waitBeside(void *wait, int count) {
    auto *w = static_cast<BesideWait *>(wait);
    if (w->stop->load()) return 0;
    return waitForLock(&w->timer, count);
}

// Reads `sql` (the row id, then `count` columns, of the rows after row id ?1,
// at most ?2 of them) in parts of `rowsPerPart` rows on a read-only connection
// of its own, handing every row to `visit`, until a part comes short. False when
// a part cannot be read or `stop` is set.
bool readBeside(const QByteArray &path, const QByteArray &sql, int count, int rowsPerPart,
                const DataControl::RowVisitor &visit, const std::atomic<bool> &stop) {
    sqlite3 *db = nullptr;
    sqlite3_stmt *st = nullptr;
    bool read = false;
    BesideWait wait{&stop, {}};
    if (sqlite::Open(path.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX) == SQLITE_OK &&
        sqlite3_busy_handler(db, waitBeside, &wait) == SQLITE_OK &&
        sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr) == SQLITE_OK) {
        std::vector<QByteArrayView> values(static_cast<size_t>(count));
        qint64 after = std::numeric_limits<qint64>::min();
        int attempts = 0;
        while (!stop.load()) {
            sqlite3_bind_int64(st, 1, after);
            sqlite3_bind_int(st, 2, rowsPerPart);
            int rows = 0;
            int rc = SQLITE_DONE;
            while (!stop.load() && (rc = sqlite3_step(st)) == SQLITE_ROW) {
                for (int i = 0; i < count; ++i) {
                    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(st, i + 1));
                    values[size_t(i)] = QByteArrayView(text, text ? sqlite3_column_bytes(st, i + 1) : 0);
                }
                after = sqlite3_column_int64(st, 0);
                visit(after, values.data());
                ++rows;
            }
            sqlite3_reset(st);
            if (stop.load()) break;
            // A part that found the file locked goes on after its last row handed over.
            if (isBusy(rc) && ++attempts < kAttempts) continue;
            if (rc != SQLITE_DONE) break;
            attempts = 0;
            if (rows < rowsPerPart) {
                read = true;
                break;
            }
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return read && !stop.load();
}

// One stored value, kept as SQLite handed it over so that it can be bound back
// unchanged to name its row.
struct Cell {
    int type = SQLITE_NULL;
    qint64 integer = 0;
    double real = 0;
    QByteArray bytes;  // text (UTF-8) or blob

    static Cell from(sqlite3_stmt *st, int i) {
        Cell c;
        c.type = sqlite3_column_type(st, i);
        switch (c.type) {
            case SQLITE_INTEGER:
                c.integer = sqlite3_column_int64(st, i);
                break;
            case SQLITE_FLOAT:
                c.real = sqlite3_column_double(st, i);
                break;
            case SQLITE_NULL:
                break;
            default: {
                const void *p = c.type == SQLITE_BLOB ? sqlite3_column_blob(st, i) : sqlite3_column_text(st, i);
                c.bytes = QByteArray(static_cast<const char *>(p), sqlite3_column_bytes(st, i));
            }
        }
        return c;
    }
    static Cell fromVariant(const QVariant &v) {
        Cell c;
        if (v.isNull()) return c;
        switch (v.typeId()) {
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::Bool:
                c.type = SQLITE_INTEGER;
                c.integer = v.toLongLong();
                break;
            case QMetaType::Double:
                c.type = SQLITE_FLOAT;
                c.real = v.toDouble();
                break;
            default:
                c.type = SQLITE_TEXT;
                c.bytes = v.toString().toUtf8();
        }
        return c;
    }
    QVariant value() const {
        switch (type) {
            case SQLITE_NULL:
                return {};
            case SQLITE_INTEGER:
                return QVariant::fromValue<qlonglong>(integer);
            case SQLITE_FLOAT:
                return real;
            case SQLITE_BLOB:
                return bytes;
            default:
                return QString::fromUtf8(bytes);
        }
    }
    QString text() const {
        switch (type) {
            case SQLITE_NULL:
                return {};
            case SQLITE_INTEGER:
                return QString::number(integer);
            case SQLITE_FLOAT:
                return QString::number(real);
            default:
                return QString::fromUtf8(bytes);
        }
    }
    void bind(sqlite3_stmt *st, int i) const {
        switch (type) {
            case SQLITE_NULL:
                sqlite3_bind_null(st, i);
                break;
            case SQLITE_INTEGER:
                sqlite3_bind_int64(st, i, integer);
                break;
            case SQLITE_FLOAT:
                sqlite3_bind_double(st, i, real);
                break;
            case SQLITE_BLOB:
                sqlite3_bind_blob(st, i, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
                break;
            default:
                sqlite3_bind_text(st, i, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        }
    }
};

struct Row {
    qint64 rowid = 0;
    std::vector<Cell> cells;
};

// A prepared statement finished on every path.
class Statement {
public:
    Statement(sqlite3 *db, const QString &sql) {
        const QByteArray utf = sql.toUtf8();
        rc_ = sqlite3_prepare_v2(db, utf.constData(), -1, &st_, nullptr);
    }
    ~Statement() { sqlite3_finalize(st_); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    bool ok() const { return rc_ == SQLITE_OK && st_; }
    int prepareCode() const { return rc_; }
    sqlite3_stmt *get() const { return st_; }

private:
    sqlite3_stmt *st_ = nullptr;
    int rc_ = SQLITE_ERROR;
};

// Fills a file of zero bytes, named through no link, with the delivered empty
// database, under a lock so that two copies starting together fill it once. True when the file now holds
// the template (or already held data).
bool fillEmptyFile(const QString &path, const QString &templateFile, QString *why) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        *why = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    bool ok = true;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size == 0) {
        QFile source(paths::ShareFolder() + u'/' + templateFile);
        const QByteArray data = source.open(QIODevice::ReadOnly) ? source.readAll() : QByteArray();
        ok = !data.isEmpty();
        if (!ok) *why = QStringLiteral("the delivered empty database %1 cannot be read").arg(source.fileName());
        // A half-filled file would read as damaged: a failure leaves it at zero bytes.
        if (ok) {
            const files::WriteResult written =
                files::WriteWhole(fd, 0, data.constData(), static_cast<size_t>(data.size()), 0, true);
            ok = written.ok;
            if (!ok) *why = written.reason;
        }
    }
    ::flock(fd, LOCK_UN);
    ::close(fd);
    return ok;
}

}  // namespace

// What the deep check found: the SQLite code and the check's first line (or
// the error).
struct DeepCheck {
    int rc = SQLITE_OK;
    QString result;
};

bool hasIndex(sqlite3 *db, const QByteArray &name) {
    sqlite3_stmt *st = nullptr;
    bool found = false;
    if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?1", -1, &st, nullptr) ==
        SQLITE_OK) {
        sqlite3_bind_text(st, 1, name.constData(), int(name.size()), SQLITE_STATIC);
        found = sqlite3_step(st) == SQLITE_ROW;
    }
    sqlite3_finalize(st);
    return found;
}

struct DataControl::Impl {
    sqlite3 *db = nullptr;
    // Counts the connections this object has had: a change mark of one is never
    // taken for one of another.
    qint64 connection = 1;
    QElapsedTimer lockWait;     // the busy handler's clock
    bool refuseWrites = false;  // damaged, or without the table

    // The result is read in pages by row id, each page one short statement that
    // is finished at once: no lock is held between calls, and a large table costs
    // only the rows a caller walks.
    bool open = false;               // a result exists (Refresh succeeded)
    DataControl::Condition source;   // the selection pageSql was made from
    bool sourceReady = false;        // pageSql, params and table hold that selection's
    QString where;                   // the selection's condition ("" for a whole table)
    QString pageSql;                 // the selection's SELECT, continued after a row id
    std::vector<QByteArray> params;  // its bound values, then the row id and the page size
    std::vector<Row> page;
    size_t inPage = 0;
    qint64 after = 0;  // the last row id read
    bool more = false;
    int pageSize = 0;
    QString table;
    QStringList columns;       // as the table spells them, without the rowid
    QStringList tableColumns;  // the table's columns, read at the open

    enum class Mode { None, Adding, Editing } mode = Mode::None;
    Row editRow;                         // the row being edited, as it was read
    std::map<int, QVariant> pending;     // column index -> value
    std::map<QString, QVariant> stored;  // column name (upper case) -> value of the last row stored

    // The reads' statements stay prepared from one call to the next, so a day's
    // load runs its query without compiling it again. Each is reset as soon as
    // its rows are read: a reset statement holds no lock.
    std::vector<std::pair<QString, sqlite3_stmt *>> prepared;
    static constexpr size_t kPreparedKept = 8;
    // The texts of the last whole scans of a source (no range), so that a
    // day's load that reads the same columns again does not write them again.
    struct ScanText {
        QStringList names;
        QString where;
        QString sql;
    };
    std::vector<ScanText> scans;
    static constexpr size_t kScansKept = 4;

    // The read beside the program (ScanBeside), the flag that stops it, and the
    // number of the latest one: a finished read whose number is older is not told.
    std::future<void> besideScan;
    std::shared_ptr<std::atomic<bool>> besideStop;
    int besideGeneration = 0;
    // Work beside the program waits while held: the read's start, and whether
    // the deep check is to start on release.
    bool besideHeld = false;
    std::function<void()> heldScan;

    // The deep check of the open file, running beside the program.
    std::future<DeepCheck> deepCheck;
    std::shared_ptr<std::atomic<bool>> checkStop;  // ends a check no longer wanted
    int checkGeneration = 0;
    bool checkWanted = false;    // to be started
    bool checkWritable = false;  // the file may take the index it lacks

    ~Impl() { close(); }

    void dropStatements() {
        for (const auto &[text, st] : prepared) sqlite3_finalize(st);
        prepared.clear();
        scans.clear();
    }

    // The statement of `sql`, prepared on first use; nullptr with the SQLite
    // code in `rc` when it cannot be prepared.
    sqlite3_stmt *statement(const QString &sql, int *rc) {
        *rc = SQLITE_OK;
        for (const auto &[text, st] : prepared)
            if (text == sql) return st;
        sqlite3_stmt *st = nullptr;
        const QByteArray utf = sql.toUtf8();
        *rc = sqlite3_prepare_v2(db, utf.constData(), -1, &st, nullptr);
        if (*rc != SQLITE_OK || !st) {
            sqlite3_finalize(st);
            if (*rc == SQLITE_OK) *rc = SQLITE_ERROR;
            return nullptr;
        }
        if (prepared.size() >= kPreparedKept) {
            sqlite3_finalize(prepared.front().second);
            prepared.erase(prepared.begin());
        }
        prepared.emplace_back(sql, st);
        return st;
    }
    // How far the table's indexes that hold every row lead with `columns`:
    // the most of them, in order, that one index starts with.
    int indexedLead(const QStringList &columns) const {
        int most = 0;
        Statement list(db, QStringLiteral("PRAGMA index_list(%1)").arg(quoteIdent(table)));
        while (list.ok() && sqlite3_step(list.get()) == SQLITE_ROW) {
            if (sqlite3_column_int(list.get(), 4) != 0) continue;  // partial
            const auto *name = reinterpret_cast<const char *>(sqlite3_column_text(list.get(), 1));
            Statement info(db, QStringLiteral("PRAGMA index_info(%1)").arg(quoteIdent(QString::fromUtf8(name))));
            int lead = 0;
            while (info.ok() && lead < int(columns.size()) && sqlite3_step(info.get()) == SQLITE_ROW) {
                const auto *column = reinterpret_cast<const char *>(sqlite3_column_text(info.get(), 2));
                if (!column || columns[lead].compare(QString::fromUtf8(column), Qt::CaseInsensitive) != 0) break;
                ++lead;
            }
            most = std::max(most, lead);
        }
        return most;
    }
    // Drops a statement that failed, so the next use prepares it afresh.
    void forget(sqlite3_stmt *st) {
        for (auto it = prepared.begin(); it != prepared.end(); ++it)
            if (it->second == st) {
                sqlite3_finalize(st);
                prepared.erase(it);
                return;
            }
    }

    bool hasRow() const { return open && inPage < page.size(); }
    Row &current() { return page[inPage]; }
    void clearResult() {
        open = false;
        page.clear();
        inPage = 0;
        more = false;
        mode = Mode::None;
        pending.clear();
    }
    void cancelBeside() {
        ++besideGeneration;
        heldScan = nullptr;
        StopAndWait(besideScan, besideStop);
    }
    void close() {
        cancelBeside();
        clearResult();
        ++checkGeneration;
        checkWanted = false;
        StopAndWait(deepCheck, checkStop);
        dropStatements();
        sourceReady = false;
        if (db) sqlite3_close(db);
        db = nullptr;
        ++connection;
        refuseWrites = false;
    }
    QString dbError() const { return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString(); }

    int columnIndex(const QString &name) const {
        for (int i = 0; i < columns.size(); ++i)
            if (columns[i].compare(name, Qt::CaseInsensitive) == 0) return i;
        return -1;
    }
    int exec(const char *sql) const { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

    // Reads the next page. An SQLite result code other than SQLITE_DONE on failure.
    int fetch() {
        page.clear();
        inPage = 0;
        int rc = SQLITE_DONE;
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            sqlite3_stmt *st = statement(pageSql, &rc);
            if (!st) {
                if (isBusy(rc)) continue;
                return rc;
            }
            int k = 1;
            for (const QByteArray &p : params)
                sqlite3_bind_text(st, k++, p.constData(), int(p.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(st, k++, after);
            sqlite3_bind_int(st, k, pageSize);
            if (columns.isEmpty())
                for (int i = 1; i < sqlite3_column_count(st); ++i)
                    columns << QString::fromUtf8(sqlite3_column_name(st, i));
            const int count = sqlite3_column_count(st);
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
                Row row;
                row.rowid = sqlite3_column_int64(st, 0);
                row.cells.reserve(size_t(count - 1));
                for (int i = 1; i < count; ++i) row.cells.push_back(Cell::from(st, i));
                page.push_back(std::move(row));
            }
            sqlite3_reset(st);
            if (rc == SQLITE_DONE) break;
            page.clear();
            forget(st);
            if (!isBusy(rc)) return rc;
        }
        if (rc != SQLITE_DONE) return rc;
        more = int(page.size()) == pageSize;
        if (!page.empty()) after = page.back().rowid;
        // Small first pages for callers that look at a row or two; larger ones
        // for a walk over the whole table.
        pageSize = std::min(pageSize * 4, 1024);
        return SQLITE_DONE;
    }
    int restart() {
        after = std::numeric_limits<qint64>::min();
        pageSize = 16;
        open = true;
        return fetch();
    }
    // Moves past the current row, reading the next page when this one is done.
    int advance() {
        ++inPage;
        if (inPage >= page.size() && more) return fetch();
        return SQLITE_DONE;
    }
};

DataControl::DataControl(TableShape shape, QObject *parent)
    : QObject(parent), shape_(std::move(shape)), d_(std::make_unique<Impl>()) {}
DataControl::~DataControl() = default;

void DataControl::setDatabaseName(const QString &path) {
    d_->close();
    openReported_ = false;
    unwritableReason_.clear();
    databaseName_ = path;
}

void DataControl::setSelection(const Condition &where) {
    selection_ = where;
}

QVariant DataControl::storedField(const QString &name) const {
    const auto it = d_->stored.find(name.toUpper());
    return it == d_->stored.end() ? QVariant() : it->second;
}

QString DataControl::CanonicalDateTime(const QDateTime &at) {
    return at.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

void DataControl::readFailed() {
    settleDeepCheck();
    // The rows read so far stay; the walk ends here.
    d_->more = false;
    d_->page.clear();
    fail(errEngine,
         QStringLiteral("The %1 '%2' cannot be read: %3").arg(shape_.fileNoun, databaseName_, d_->dbError()));
}

void DataControl::fail(int number, const QString &text) {
    lastErrorNumber_ = number;
    lastError_ = text;
    if (number != 0) qCWarning(lcData).noquote() << "error" << number << text;
}

void DataControl::reportOwnError(int number, const QString &text) {
    fail(number, text);
    int response = dataErrDisplay;
    emit Error(number, response);
    qCInfo(lcData) << "error" << number << (response == dataErrDisplay ? "shown to the user" : "left to the caller");
    if (response == dataErrDisplay) dialogs::MsgBox(text, dialogs::vbExclamation);
}

// Opens the file and checks it. A file that another copy keeps locked is tried
// again; anything else that stops the open is reported once per file name.
bool DataControl::ensureOpen() {
    if (d_->db) return true;
    if (databaseName_.isEmpty()) {
        // Not pointed at any file yet: nothing to report.
        fail(errNotOpen, QStringLiteral("No database is named."));
        return false;
    }
    if (openFile()) return true;
    if (!openReported_) {
        openReported_ = true;
        reportOwnError(lastErrorNumber_, lastError_);
    }
    return false;
}

bool DataControl::openFile() {
    // A link another user could have put in the file's place, or any link in
    // its journal's, is named: the one is not followed, the other not taken for
    // damage.
    QString reached;
    if (const QString link = LinkInTheWay(databaseName_, &reached); !link.isEmpty()) {
        fail(errFileNotFound,
             QStringLiteral("The %1 \"%2\" cannot be opened: %3.").arg(shape_.fileNoun, databaseName_, link));
        return false;
    }
    const QFileInfo info(databaseName_);
    if (!info.isFile()) {
        // The reason every failed write gives: missing, its folder missing, a
        // folder; else a device or pipe.
        QString why = QStringLiteral("It is not an ordinary file.");
        struct stat st {};
        if (::stat(QFile::encodeName(databaseName_).constData(), &st) != 0 || S_ISDIR(st.st_mode)) {
            why = files::NotWrittenBecause(files::WhyNotWritten(databaseName_, S_ISDIR(st.st_mode) ? EISDIR : errno),
                                           false);
            why[0] = why[0].toUpper();
        }
        fail(errFileNotFound, QStringLiteral("Could not find file '%1'. %2").arg(databaseName_, why));
        return false;
    }
    if (info.size() == 0) {
        QString why;
        if (!fillEmptyFile(reached, shape_.templateFile, &why)) {
            fail(errNotADatabase, QStringLiteral("The %1 '%2' is empty and cannot be prepared: %3")
                                      .arg(shape_.fileNoun, databaseName_, why));
            return false;
        }
    }
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        sqlite3 *db = nullptr;
        // Never SQLITE_OPEN_CREATE: a missing database must not be replaced by an
        // empty one. A connection serves one thread, so SQLite need not lock it
        // on every call. The file checked is the file opened: a link put in its
        // place meanwhile is not followed.
        int rc = sqlite::Open(QFile::encodeName(reached).constData(), &db,
                              SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW);
        // The wait for another copy's lock holds from the very first statement.
        setBusyWait(db, &d_->lockWait);
        keepWritesOnDisk(db);
        if (rc == SQLITE_OK) {
            d_->db = db;
            bool damaged = false;
            const QString reason = checkFile(&damaged);
            if (lastErrorNumber_ == errLocked) {
                d_->close();
                continue;
            }
            if (lastErrorNumber_ == errNotADatabase) {
                d_->close();
                return false;
            }
            if (damaged) {
                // Read what can be read; never write to it.
                d_->close();
                rc = sqlite::Open(QFile::encodeName(databaseName_).constData(), &db,
                                  SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX);
                setBusyWait(db, &d_->lockWait);
                if (rc != SQLITE_OK) {
                    sqlite3_close(db);
                    fail(errDamaged, reason);
                    return false;
                }
                d_->db = db;
                d_->refuseWrites = true;
            }
            unwritableReason_ = reason;
            if (!d_->refuseWrites) {
                // The check starts once the event loop runs, so that it holds up
                // nothing the window needs to appear; what needs its finding
                // before then starts it at once.
                d_->checkWanted = true;
                d_->checkWritable = reason.isEmpty() && sqlite3_db_readonly(d_->db, "main") != 1;
                const int generation = d_->checkGeneration;
                QTimer::singleShot(0, this, [this, generation] {
                    if (generation == d_->checkGeneration && d_->checkWanted && !d_->besideHeld) startDeepCheck();
                });
            }
            if (!reason.isEmpty() && !openReported_) {
                openReported_ = true;
                reportOwnError(damaged ? errDamaged : errNoSuchTable, reason);
            }
            return true;
        }
        const QString why = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
        sqlite3_close(db);
        if (isBusy(rc)) continue;
        const int number = (rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT) ? errNotADatabase : errFileNotFound;
        fail(number, QStringLiteral("Cannot open the database '%1': %2").arg(databaseName_, why));
        return false;
    }
    fail(errLocked,
         QStringLiteral("The %1 '%2' is kept locked by another program.").arg(shape_.fileNoun, databaseName_));
    return false;
}

QString DataControl::rowChanged(const QString &notDone) const {
    return QStringLiteral("The %1 was changed or removed by another copy of the program meanwhile, so it was not %2.")
        .arg(shape_.rowNoun, notDone);
}

QString DataControl::damagedReason(const QString &why) const {
    return QStringLiteral(
               "%1 cannot be saved: the %2 \"%3\" is damaged (%4). It is left as it is; restore it from a copy.")
        .arg(shape_.rowsNoun, shape_.fileNoun, databaseName_, why);
}

// Checks every page of the file on a connection of its own, beside the
// program, so that a large file does not hold up the start. A file found sound
// and writable also gets the shape's indexes it lacks.
void DataControl::startDeepCheck() {
    d_->checkWanted = false;
    const bool writable = d_->checkWritable;
    const int generation = ++d_->checkGeneration;
    const QByteArray path = QFile::encodeName(databaseName_);
    std::vector<std::pair<QByteArray, QByteArray>> indexes;  // name, statement
    for (const Index &index : shape_.indexes) {
        QStringList columns;
        for (const QString &c : index.columns) columns << quoteIdent(c);
        indexes.emplace_back(
            index.name.toUtf8(),
            QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2(%3)%4")
                .arg(quoteIdent(index.name), quoteIdent(shape_.table), columns.join(QStringLiteral(", ")),
                     index.where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + index.where)
                .toUtf8());
    }
    auto stop = std::make_shared<std::atomic<bool>>(false);
    d_->checkStop = stop;
    d_->deepCheck = startBeside([this, path, writable, generation, stop, indexes] {
        DeepCheck r;
        sqlite3 *db = nullptr;
        r.rc = sqlite::Open(path.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
        if (r.rc == SQLITE_OK) {
            sqlite3_busy_timeout(db, kBusyWaitMs);
            keepWritesOnDisk(db);
            // A check no longer wanted (the file closed) ends within a moment.
            sqlite3_progress_handler(
                db, 1000, [](void *flag) { return static_cast<std::atomic<bool> *>(flag)->load() ? 1 : 0; },
                stop.get());
            sqlite3_stmt *st = nullptr;
            r.rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &st, nullptr);
            if (r.rc == SQLITE_OK) r.rc = sqlite3_step(st);
            if (r.rc == SQLITE_ROW)
                r.result = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
            else
                r.result = QString::fromUtf8(sqlite3_errmsg(db));
            sqlite3_finalize(st);
            if (r.rc == SQLITE_ROW && r.result == u"ok" && writable)
                for (const auto &[name, sql] : indexes)
                    if (!hasIndex(db, name)) sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
        }
        sqlite3_close(db);
        // Told in the owner's thread; the owner waits for this task before it goes.
        QMetaObject::invokeMethod(
            this,
            [this, generation] {
                if (generation == d_->checkGeneration) settleDeepCheck();
            },
            Qt::QueuedConnection);
        return r;
    });
}

// Takes the deep check's result, waiting for it when it is still running. A
// damaged file is reported once and from then on read only, never written.
void DataControl::settleDeepCheck() {
    if (d_->checkWanted) startDeepCheck();
    if (!d_->deepCheck.valid()) return;
    const DeepCheck r = d_->deepCheck.get();
    // A file another copy kept locked throughout, or a check ended early, does
    // not tell that the file is damaged.
    qCInfo(lcData).noquote() << "deep check of" << databaseName_ << "code" << r.rc << r.result;
    if (isBusy(r.rc) || (r.rc & 0xff) == SQLITE_INTERRUPT || (r.rc == SQLITE_ROW && r.result == u"ok")) return;
    const QString reason = damagedReason(r.result);
    sqlite3 *db = nullptr;
    if (sqlite::Open(QFile::encodeName(databaseName_).constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX) ==
        SQLITE_OK) {
        setBusyWait(db, &d_->lockWait);
        d_->dropStatements();
        sqlite3_close(d_->db);
        d_->db = db;
        ++d_->connection;
    } else {
        sqlite3_close(db);
    }
    d_->refuseWrites = true;
    unwritableReason_ = reason;
    if (!openReported_) {
        openReported_ = true;
        reportOwnError(errDamaged, reason);
    }
}

// Why rows cannot be stored in the open file, or "". Sets lastError to
// errLocked when the check itself found the file locked, and to errNotADatabase
// when the file is no database at all.
QString DataControl::checkFile(bool *damaged) {
    fail(0, QString());
    *damaged = false;
    const QString prefix =
        QStringLiteral("%1 cannot be saved: the %2 \"%3\" ").arg(shape_.rowsNoun, shape_.fileNoun, databaseName_);
    // The deep check of every page runs beside the program (startDeepCheck);
    // here only the table's shape is read, which also tells a file that is no
    // database, or whose schema is damaged, at once.
    QStringList present;
    {
        Statement info(d_->db, QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdent(shape_.table)));
        int rc = info.ok() ? SQLITE_ROW : info.prepareCode();
        while (info.ok() && (rc = sqlite3_step(info.get())) == SQLITE_ROW)
            present << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(info.get(), 1)));
        if (isBusy(rc)) {
            fail(errLocked, QString());
            return {};
        }
        if ((rc & 0xff) == SQLITE_NOTADB) {
            fail(errNotADatabase, QStringLiteral("The file '%1' is not a %2, or it is damaged: %3")
                                      .arg(databaseName_, shape_.fileNoun, d_->dbError()));
            return {};
        }
        if (rc != SQLITE_DONE) {
            *damaged = true;
            return damagedReason(d_->dbError());
        }
    }
    d_->tableColumns = present;
    if (present.isEmpty()) {
        d_->refuseWrites = true;
        return prefix + QStringLiteral("has no table \"%1\".").arg(shape_.table);
    }
    for (const QString &column : shape_.columns)
        if (!present.contains(column, Qt::CaseInsensitive)) {
            d_->refuseWrites = true;
            return prefix + QStringLiteral("has no column \"%1\" in its table \"%2\".").arg(column, shape_.table);
        }
    return {};
}

bool DataControl::Refresh() {
    d_->clearResult();
    d_->columns.clear();
    noMatch_ = false;
    if (!ensureOpen()) return false;
    if (!d_->sourceReady || d_->source != selection_) {
        if (!prepareSelection()) return false;
    }
    if (const int rc = d_->restart(); rc != SQLITE_DONE) {
        d_->clearResult();
        const QString err = d_->dbError();
        settleDeepCheck();
        fail(err.contains(QStringLiteral("no such table")) ? errNoSuchTable
             : isBusy(rc)                                  ? errLocked
                                                           : errEngine,
             QStringLiteral("The %1 '%2' cannot be read: %3").arg(shape_.fileNoun, databaseName_, err));
        return false;
    }
    return true;
}

bool DataControl::openSource() {
    d_->clearResult();
    noMatch_ = false;
    if (!ensureOpen()) return false;
    if (!d_->sourceReady || d_->source != selection_) {
        if (!prepareSelection()) return false;
    }
    // The columns a page would name, as the table spells them.
    d_->columns = d_->tableColumns;
    return true;
}

// Turns the selection into the SELECT its pages are read with; its value is
// bound, never part of the text.
bool DataControl::prepareSelection() {
    d_->sourceReady = false;
    d_->where.clear();
    d_->params.clear();
    QStringList terms;
    if (!selection_.column.isEmpty()) {
        // Only a column of the table: SQLite would take an unknown quoted name
        // for a text.
        const auto column = std::find_if(d_->tableColumns.begin(), d_->tableColumns.end(), [&](const QString &c) {
            return c.compare(selection_.column, Qt::CaseInsensitive) == 0;
        });
        if (column == d_->tableColumns.end()) {
            fail(errNoSuchField, QStringLiteral("Item not found in this collection: %1").arg(selection_.column));
            return false;
        }
        d_->params.push_back(selection_.value.toUtf8());
        terms << QStringLiteral("%1 = ?%2").arg(quoteIdent(*column)).arg(d_->params.size());
    }
    if (selection_.rowId != 0) {
        // Bound as text like every value of a selection; the cast makes it the
        // number a row id is, so the row is looked up by its id.
        d_->params.push_back(QByteArray::number(selection_.rowId));
        terms << QStringLiteral("rowid = CAST(?%1 AS INTEGER)").arg(d_->params.size());
    }
    if (!selection_.index.isEmpty()) {
        // The index's own condition, word for word, so that SQLite reads the
        // rows through it.
        const auto index = std::find_if(shape_.indexes.begin(), shape_.indexes.end(), [&](const Index &i) {
            return i.name == selection_.index && !i.where.isEmpty();
        });
        if (index == shape_.indexes.end()) {
            fail(errRefusedSource,
                 QStringLiteral("No partial index %1 of the table %2.").arg(selection_.index, shape_.table));
            return false;
        }
        terms << u'(' + index->where + u')';
    }
    d_->where = terms.join(QStringLiteral(" AND "));
    const int next = int(d_->params.size()) + 1;
    d_->pageSql =
        QStringLiteral("SELECT rowid, * FROM %1 WHERE %2rowid > ?%3 ORDER BY rowid LIMIT ?%4")
            .arg(quoteIdent(shape_.table), d_->where.isEmpty() ? QString() : d_->where + QStringLiteral(" AND "))
            .arg(next)
            .arg(next + 1);
    d_->table = shape_.table;
    d_->source = selection_;
    d_->sourceReady = true;
    return true;
}

bool DataControl::OpenDatabase() {
    return ensureOpen();
}

bool DataControl::quotedColumns(const QStringList &names, QStringList *columns) {
    for (const QString &name : names) {
        const int i = d_->columnIndex(name);
        if (i < 0) {
            fail(errNoSuchField, QStringLiteral("Item not found in this collection: %1").arg(name));
            return false;
        }
        *columns << quoteIdent(d_->columns[i]);
    }
    return true;
}

bool DataControl::ScanToEnd(const QStringList &names, const RowVisitor &visit, ScanRange *range) {
    if (range) range->rowsRead = 0;
    // The file open, its columns known; no page of the source is read.
    if (!openSource()) return false;
    if (!range)
        for (const Impl::ScanText &scan : d_->scans)
            if (scan.where == d_->where && scan.names == names)
                return visitRows(scan.sql, d_->params, 0, int(names.size()), visit);
    QStringList columns;
    if (!quotedColumns(names, &columns)) return false;
    QStringList where;
    if (!d_->where.isEmpty()) where << d_->where;
    std::vector<QByteArray> params = d_->params;
    if (range && !range->column.isEmpty()) {
        const int i = d_->columnIndex(range->column);
        if (i < 0) {
            fail(errNoSuchField, QStringLiteral("Item not found in this collection: %1").arg(range->column));
            return false;
        }
        const QString col = quoteIdent(d_->columns[i]);
        if (!range->from.isEmpty()) {
            params.push_back(range->from.toUtf8());
            where << QStringLiteral("%1 >= ?%2").arg(col).arg(params.size());
        }
        if (!range->to.isEmpty()) {
            params.push_back(range->to.toUtf8());
            where << QStringLiteral("%1 <= ?%2").arg(col).arg(params.size());
        }
    }
    const bool pages = range && range->maxRows > 0;
    if (pages) {
        params.push_back(QByteArray::number(range->afterRow));
        where << QStringLiteral("rowid > ?%1").arg(params.size());
    }
    const QString sql =
        QStringLiteral("SELECT rowid, %1 FROM %2%3%4")
            .arg(columns.join(u','), quoteIdent(d_->table),
                 where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND ")),
                 pages ? QStringLiteral(" ORDER BY rowid LIMIT %1").arg(range->maxRows) : QString());
    const RowVisitor counted = [&](qint64 row, const QByteArrayView *values) {
        visit(row, values);
        if (range) {
            range->afterRow = row;
            ++range->rowsRead;
        }
    };
    if (!range) {
        if (d_->scans.size() >= Impl::kScansKept) d_->scans.erase(d_->scans.begin());
        d_->scans.push_back({names, d_->where, sql});
    }
    // The row id is bound as a number: a text never compares below one.
    return visitRows(sql, params, pages ? int(params.size()) : 0, int(columns.size()), range ? counted : visit);
}

bool DataControl::visitRows(const QString &sql, const std::vector<QByteArray> &params, int numberParam, int count,
                            const RowVisitor &visit) {
    std::vector<QByteArrayView> values(static_cast<size_t>(count));
    int rc = SQLITE_OK;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        sqlite3_stmt *st = d_->statement(sql, &rc);
        if (!st) {
            if (isBusy(rc)) continue;
            break;
        }
        for (int k = 1; k <= int(params.size()); ++k) {
            const QByteArray &p = params[size_t(k - 1)];
            if (k == numberParam)
                sqlite3_bind_int64(st, k, p.toLongLong());
            else
                sqlite3_bind_text(st, k, p.constData(), int(p.size()), SQLITE_TRANSIENT);
        }
        bool visited = false;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            visited = true;
            for (int i = 0; i < count; ++i) {
                const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(st, i + 1));
                values[size_t(i)] = QByteArrayView(text, text ? sqlite3_column_bytes(st, i + 1) : 0);
            }
            visit(sqlite3_column_int64(st, 0), values.data());
        }
        sqlite3_reset(st);
        if (rc == SQLITE_DONE) break;
        d_->forget(st);
        // Rows handed over are not handed over twice.
        if (!isBusy(rc) || visited) break;
    }
    // The walk ends as the last MoveNext leaves it.
    d_->page.clear();
    d_->inPage = 0;
    d_->more = false;
    if (rc != SQLITE_DONE) {
        fail(isBusy(rc) ? errLocked : errEngine,
             QStringLiteral("The %1 '%2' cannot be read: %3").arg(shape_.fileNoun, databaseName_, d_->dbError()));
        return false;
    }
    return true;
}

bool DataControl::LastRowOfEach(const QString &key, const QString &from, const QString &to, const QString &value,
                                const RowVisitor &visit) {
    if (!openSource()) return false;
    QStringList columns;
    if (!quotedColumns({key, value}, &columns)) return false;
    const QString table = quoteIdent(d_->table);
    const int lead = d_->indexedLead({d_->columns[d_->columnIndex(key)], d_->columns[d_->columnIndex(value)]});
    if (lead == 0) {
        // Every row of the span, each text's last one kept.
        std::map<QByteArray, std::pair<qint64, QByteArray>> last;
        ScanRange span{key, from, to};
        const bool read = ScanToEnd(
            {key, value},
            [&last](qint64 row, const QByteArrayView *v) {
                if (v[1].isEmpty()) return;
                auto &l = last[v[0].toByteArray()];
                if (l.second.isEmpty() || row > l.first) l = {row, v[1].toByteArray()};
            },
            &span);
        if (!read) return false;
        for (const auto &[text, l] : last) {
            const QByteArrayView values[] = {text, l.second};
            visit(l.first, values);
        }
        return true;
    }
    // An index of both columns holds all that is asked: the span's entries in
    // it are walked in text order, and no row is read from the table. (Of the
    // values of a group, those of the row with the greatest row id are given.)
    // With an index of the texts alone, the texts of the span one after
    // another, each found by a look-up in it; then each one's last row with a
    // value.
    const QString sql =
        lead == 2
            ? QStringLiteral(
                  "SELECT max(rowid), %1, %2 FROM %3 WHERE %1 >= ?1 AND %1 <= ?2 AND %2 > '' "
                  "AND length(%2) > 0 GROUP BY %1 ORDER BY %1")
                  .arg(columns[0], columns[1], table)
            : QStringLiteral(
                  "WITH RECURSIVE k(t) AS ("
                  "SELECT (SELECT %1 FROM %3 WHERE %1 >= ?1 ORDER BY %1 LIMIT 1) "
                  "UNION ALL SELECT (SELECT %1 FROM %3 WHERE %1 > k.t ORDER BY %1 LIMIT 1) FROM k WHERE k.t <= ?2) "
                  "SELECT r.rowid, r.%1, r.%2 FROM k JOIN %3 r ON r.rowid = "
                  "(SELECT rowid FROM %3 WHERE %1 = k.t AND length(%2) > 0 ORDER BY rowid DESC LIMIT 1) "
                  "WHERE k.t <= ?2")
                  .arg(columns[0], columns[1], table);
    return visitRows(sql, {from.toUtf8(), to.toUtf8()}, 0, 2, visit);
}

bool DataControl::ScanBeside(const QStringList &names, RowVisitor visit, std::function<void(bool read)> done,
                             int rowsPerPart) {
    d_->cancelBeside();
    // The file open and checked, its columns known.
    if (!openSource()) return false;
    QStringList columns;
    if (!quotedColumns(names, &columns)) return false;
    const QByteArray sql = QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid > ?1 ORDER BY rowid LIMIT ?2")
                               .arg(columns.join(u','), quoteIdent(d_->table))
                               .toUtf8();
    const QByteArray path = QFile::encodeName(databaseName_);
    const int count = int(columns.size());
    const int generation = ++d_->besideGeneration;
    auto stop = std::make_shared<std::atomic<bool>>(false);
    d_->besideStop = stop;
    rowsPerPart = std::max(rowsPerPart, 1);
    auto work = [this, path, sql, count, rowsPerPart, stop, generation, visit = std::move(visit),
                 done = std::move(done)]() mutable {
        const bool read = readBeside(path, sql, count, rowsPerPart, visit, *stop);
        if (stop->load()) return;
        // Told in the owner's thread; a cancel waits for this task, so the owner
        // is still there.
        QMetaObject::invokeMethod(
            this,
            [this, generation, read, done = std::move(done)] {
                if (generation != d_->besideGeneration) return;
                d_->besideScan = {};
                d_->besideStop.reset();
                done(read);
            },
            Qt::QueuedConnection);
    };
    if (d_->besideHeld) {
        d_->heldScan = [this, work = std::move(work)]() mutable { d_->besideScan = startBeside(std::move(work)); };
        return true;
    }
    d_->besideScan = startBeside(std::move(work));
    return true;
}

bool DataControl::besideWorkHeld() const {
    return d_->besideHeld;
}

void DataControl::holdBesideWork(bool held) {
    d_->besideHeld = held;
    if (held) return;
    if (d_->heldScan) {
        const std::function<void()> start = std::move(d_->heldScan);
        d_->heldScan = nullptr;
        start();
    }
    if (d_->checkWanted) startDeepCheck();
}

void DataControl::CancelScanBeside() {
    d_->cancelBeside();
}

bool DataControl::scanBesideRunning() const {
    return d_->heldScan ||
           (d_->besideScan.valid() && d_->besideScan.wait_for(std::chrono::seconds(0)) != std::future_status::ready);
}

bool DataControl::Eof() const {
    return !d_->hasRow();
}

qint64 DataControl::rowId() const {
    return d_->hasRow() ? d_->page[d_->inPage].rowid : 0;
}

qint64 DataControl::ChangeMark() const {
    if (!d_->db) return 0;
    // The pager's count of changes as of its last read transaction: no lock
    // is taken and nothing is read to tell it.
    unsigned int version = 0;
    if (sqlite3_file_control(d_->db, "main", SQLITE_FCNTL_DATA_VERSION, &version) != SQLITE_OK) return 0;
    return (d_->connection << 32) + qint64(version);
}

bool DataControl::MoveFirst() {
    if (!d_->open) {
        fail(errNoCurrentRecord, QStringLiteral("No current record."));
        return false;
    }
    d_->mode = Impl::Mode::None;
    if (d_->restart() != SQLITE_DONE) readFailed();
    return d_->hasRow();
}

bool DataControl::MoveNext() {
    if (!d_->hasRow()) {
        fail(errNoCurrentRecord, QStringLiteral("No current record."));
        return false;
    }
    d_->mode = Impl::Mode::None;
    if (d_->advance() != SQLITE_DONE) readFailed();
    return true;
}

bool DataControl::FindFirst(const Condition &criterion) {
    if (!d_->open) {
        fail(errRefusedSource, QStringLiteral("No result to search."));
        return false;
    }
    const int col = d_->columnIndex(criterion.column);
    if (col < 0) {
        fail(errNoSuchField, QStringLiteral("Item not found in this collection: %1").arg(criterion.column));
        return false;
    }
    d_->mode = Impl::Mode::None;
    int rc = d_->restart();
    while (rc == SQLITE_DONE && d_->hasRow() && d_->current().cells[size_t(col)].text() != criterion.value)
        rc = d_->advance();
    if (rc != SQLITE_DONE) readFailed();
    noMatch_ = !d_->hasRow();
    return !noMatch_;
}

bool DataControl::AddNew() {
    if (!d_->db || d_->table.isEmpty()) {
        fail(errNotOpen, QStringLiteral("No record source is open."));
        return false;
    }
    d_->mode = Impl::Mode::Adding;
    d_->pending.clear();
    return true;
}

bool DataControl::Edit() {
    if (!d_->hasRow()) {
        fail(errNoCurrentRecord, QStringLiteral("No current record."));
        return false;
    }
    d_->mode = Impl::Mode::Editing;
    d_->editRow = d_->current();
    d_->pending.clear();
    return true;
}

void DataControl::CancelUpdate() {
    d_->mode = Impl::Mode::None;
    d_->pending.clear();
}

// Runs `body` in one write transaction. A file another copy keeps locked is
// waited for and the whole transaction tried again; what still fails is named
// in lastError with its reason. `body` returns SQLITE_DONE or the failing code,
// or -1 after setting its own error.
bool DataControl::write(const std::function<int()> &body) {
    settleDeepCheck();
    if (d_->refuseWrites) {
        fail(unwritableReason_.contains(u"damaged") ? errDamaged : errNoSuchTable, unwritableReason_);
        return false;
    }
    int rc = SQLITE_OK;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        // IMMEDIATE takes the write lock at once (waiting for it), so the checks
        // made inside see what the write will be made over.
        rc = d_->exec("BEGIN IMMEDIATE");
        if (rc == SQLITE_OK) {
            rc = body();
            if (rc == SQLITE_DONE) rc = d_->exec("COMMIT");
            if (rc == SQLITE_OK) return true;
            if (!sqlite3_get_autocommit(d_->db)) d_->exec("ROLLBACK");
            if (rc == -1) return false;
        }
        if (!isBusy(rc)) break;
    }
    const QString where = QStringLiteral("The %1 '%2' cannot be written: ").arg(shape_.fileNoun, databaseName_);
    // The change is rolled back: the file, where it still is, keeps what it held.
    const bool kept = QFileInfo(databaseName_).isFile();
    switch (rc & 0xff) {
        case SQLITE_FULL:
            fail(errDiskFull, where + files::NotWrittenBecause(files::Reason(ENOSPC), kept));
            break;
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_CANTOPEN:
            fail(errReadOnly, where + files::NotWrittenBecause(files::WhyNotWritten(databaseName_, EACCES), kept));
            break;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            fail(errLocked, where + QStringLiteral("another program keeps it locked."));
            break;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            // Never written again in this run.
            d_->refuseWrites = true;
            unwritableReason_ =
                QStringLiteral(
                    "%1 cannot be saved: the %2 \"%3\" is damaged. It is left as it is; restore it from a copy.")
                    .arg(shape_.rowsNoun, shape_.fileNoun, databaseName_);
            fail(errDamaged, where + QStringLiteral("it is damaged."));
            break;
        case SQLITE_IOERR:
            fail(errEngine, where + QStringLiteral("the disk reported an error (%1).").arg(d_->dbError()));
            break;
        default:
            fail(errEngine, where + d_->dbError() + u'.');
    }
    return false;
}

bool DataControl::Update() {
    if (d_->mode == Impl::Mode::None) {
        fail(errUpdateWithoutEdit, QStringLiteral("Update without AddNew or Edit."));
        return false;
    }
    const bool adding = d_->mode == Impl::Mode::Adding;
    if (!adding && d_->pending.empty()) {
        CancelUpdate();
        return true;
    }
    std::map<int, QVariant> values = d_->pending;
    const QString table = quoteIdent(d_->table);
    const int unique = adding && !shape_.uniqueColumn.isEmpty() ? d_->columnIndex(shape_.uniqueColumn) : -1;

    const bool ok = write([&]() -> int {
        values = d_->pending;
        if (unique >= 0 && values.count(unique)) {
            // A tag another copy stored already moves on past the table's last tag.
            const QString column = quoteIdent(d_->columns[unique]);
            Statement taken(d_->db, QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?1 LIMIT 1").arg(table, column));
            Statement last(d_->db, QStringLiteral("SELECT max(%2) FROM %1").arg(table, column));
            if (!taken.ok()) return taken.prepareCode();
            if (!last.ok()) return last.prepareCode();
            for (int tries = 0;; ++tries) {
                sqlite3_reset(taken.get());
                Cell::fromVariant(values[unique]).bind(taken.get(), 1);
                int rc = sqlite3_step(taken.get());
                if (rc == SQLITE_DONE) break;
                if (rc != SQLITE_ROW) return rc;
                if (tries > 100) return SQLITE_CONSTRAINT;
                sqlite3_reset(last.get());
                rc = sqlite3_step(last.get());
                if (rc != SQLITE_ROW) return rc;
                const QVariant highest = Cell::from(last.get(), 0).value();
                const QVariant mine = values[unique];
                values[unique] = nextTag(highest.toString() > mine.toString() ? highest : mine);
            }
        }
        QStringList names;
        for (const auto &[i, v] : values) names << quoteIdent(d_->columns[i]);
        QString sql;
        if (adding) {
            QStringList marks;
            for (int k = 1; k <= names.size(); ++k) marks << u'?' + QString::number(k);
            sql =
                names.isEmpty()
                    ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                    : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(u','), marks.join(u','));
        } else {
            QStringList sets, same;
            int k = 1;
            for (const QString &n : names) sets << n + QStringLiteral(" = ?") + QString::number(k++);
            same << QStringLiteral("rowid = ?") + QString::number(k++);
            for (const QString &c : d_->columns) same << quoteIdent(c) + QStringLiteral(" IS ?") + QString::number(k++);
            sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                      .arg(table, sets.join(u','), same.join(QStringLiteral(" AND ")));
        }
        Statement st(d_->db, sql);
        if (!st.ok()) return st.prepareCode();
        int k = 1;
        for (const auto &[i, v] : values) Cell::fromVariant(v).bind(st.get(), k++);
        if (!adding) {
            sqlite3_bind_int64(st.get(), k++, d_->editRow.rowid);
            for (const Cell &c : d_->editRow.cells) c.bind(st.get(), k++);
        }
        const int rc = sqlite3_step(st.get());
        if (rc != SQLITE_DONE) return rc;
        if (!adding && sqlite3_changes(d_->db) == 0) {
            fail(errDataChanged, rowChanged(QStringLiteral("overwritten")));
            return -1;
        }
        return SQLITE_DONE;
    });
    if (!ok) return false;
    storedRowId_ = adding ? sqlite3_last_insert_rowid(d_->db) : d_->editRow.rowid;
    d_->stored.clear();
    for (int i = 0; i < d_->columns.size(); ++i) {
        const auto it = values.find(i);
        const QVariant v = it != values.end() ? it->second : adding ? QVariant() : d_->editRow.cells[size_t(i)].value();
        d_->stored[d_->columns[i].toUpper()] = v;
    }
    if (!adding && d_->hasRow() && d_->current().rowid == d_->editRow.rowid)
        for (const auto &[i, v] : values) d_->current().cells[size_t(i)] = Cell::fromVariant(v);
    CancelUpdate();
    return true;
}

bool DataControl::Delete() {
    if (!d_->hasRow()) {
        fail(errNoCurrentRecord, QStringLiteral("No current record."));
        return false;
    }
    d_->mode = Impl::Mode::None;
    const Row row = d_->current();
    QStringList same{QStringLiteral("rowid = ?1")};
    int k = 2;
    for (const QString &c : d_->columns) same << quoteIdent(c) + QStringLiteral(" IS ?") + QString::number(k++);
    const QString sql =
        QStringLiteral("DELETE FROM %1 WHERE %2").arg(quoteIdent(d_->table), same.join(QStringLiteral(" AND ")));
    const bool ok = write([&]() -> int {
        Statement st(d_->db, sql);
        if (!st.ok()) return st.prepareCode();
        sqlite3_bind_int64(st.get(), 1, row.rowid);
        int i = 2;
        for (const Cell &c : row.cells) c.bind(st.get(), i++);
        const int rc = sqlite3_step(st.get());
        if (rc != SQLITE_DONE) return rc;
        if (sqlite3_changes(d_->db) == 0) {
            fail(errDataChanged, rowChanged(QStringLiteral("deleted")));
            return -1;
        }
        return SQLITE_DONE;
    });
    if (ok) {
        // The current row is gone; the next one (if any) becomes current.
        d_->page.erase(d_->page.begin() + std::ptrdiff_t(d_->inPage));
        if (d_->inPage >= d_->page.size() && d_->more && d_->fetch() != SQLITE_DONE) readFailed();
    }
    return ok;
}

QVariant DataControl::field(const QString &name) const {
    const int i = d_->columnIndex(name);
    if (i < 0) return {};
    if (d_->mode != Impl::Mode::None) {
        const auto it = d_->pending.find(i);
        if (it != d_->pending.end()) return it->second;
        if (d_->mode == Impl::Mode::Adding) return {};
    }
    return d_->hasRow() ? d_->page[d_->inPage].cells[size_t(i)].value() : QVariant();
}

bool DataControl::setField(const QString &name, const QVariant &value) {
    if (d_->mode == Impl::Mode::None) {
        fail(errUpdateWithoutEdit, QStringLiteral("Field written without AddNew or Edit."));
        return false;
    }
    const int i = d_->columnIndex(name);
    if (i < 0) {
        fail(errNoSuchField, QStringLiteral("Item not found in this collection: %1").arg(name));
        return false;
    }
    QVariant v = value;
    if (value.typeId() == QMetaType::QDate)
        v = value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    else if (value.typeId() == QMetaType::QDateTime)
        v = CanonicalDateTime(value.toDateTime());
    d_->pending[i] = v;
    return true;
}

QStringList DataControl::fieldNames() const {
    return d_->columns;
}

}  // namespace datacontrol
