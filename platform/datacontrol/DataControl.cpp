#include "platform/datacontrol/DataControl.h"

#include "platform/clock/Clock.h"
#include "platform/dialogs/MessageBox.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTime>
#include <map>
#include <optional>
#include <sqlite3.h>

namespace {

// A condition on one column: equality with a text, or a half-open text range
// (used for date-times given only to the second, which match every stored tag
// of that second).
struct Condition {
    QString column;
    QString equals;
    QString from, below;
    bool isRange = false;

    bool matches(const QString &value) const {
        return isRange ? (value >= from && value < below) : value == equals;
    }
};

struct Source {
    QString table;
    std::optional<Condition> where;
};

QString quoteIdent(const QString &name) { return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"'; }

const QRegularExpression &identRe() {
    static const QRegularExpression re(QStringLiteral("^\\[?([A-Za-z_][A-Za-z0-9_]*)\\]?$"));
    return re;
}

std::optional<QDateTime> parseDateTimeLiteral(const QString &text, bool *toTheSecond) {
    const QString t = text.trimmed();
    *toTheSecond = false;
    for (const char *f : {"yyyy-MM-ddTHH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss.zzz"}) {
        const QDateTime dt = QDateTime::fromString(t, QString::fromLatin1(f));
        if (dt.isValid()) return dt;
    }
    *toTheSecond = true;
    for (const char *f : {"yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm:ss"}) {
        const QDateTime dt = QDateTime::fromString(t, QString::fromLatin1(f));
        if (dt.isValid()) return dt;
    }
    // The general date form: a short date, a blank and a time with seconds.
    static const QRegularExpression general(QStringLiteral(
        "^(\\d{1,2}/\\d{1,2}/\\d{2,4})\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?\\s*([AaPp][Mm])?$"));
    const auto m = general.match(t);
    if (!m.hasMatch()) return std::nullopt;
    const QDate d = DataControl::ParseDateLiteral(m.captured(1));
    int h = m.captured(2).toInt();
    const int mi = m.captured(3).toInt();
    const int s = m.captured(4).isEmpty() ? 0 : m.captured(4).toInt();
    const QString ap = m.captured(5).toUpper();
    if (!ap.isEmpty()) {
        if (h < 1 || h > 12) return std::nullopt;
        h = h % 12 + (ap == u"PM" ? 12 : 0);
    }
    const QTime tm(h, mi, s);
    if (!d.isValid() || !tm.isValid()) return std::nullopt;
    return QDateTime(d, tm);
}

// "[Column] = #literal#" or "[Column] = 'text'". The literal becomes the stored
// text form: a date as yyyy-MM-dd, a date-time as the canonical form.
std::optional<Condition> parseCondition(const QString &text, QString *why) {
    static const QRegularExpression re(QStringLiteral(
        "^\\[?([A-Za-z_][A-Za-z0-9_]*)\\]?\\s*=\\s*(?:#([^#]*)#|'((?:[^']|'')*)')$"));
    const auto m = re.match(text.trimmed());
    if (!m.hasMatch()) {
        *why = QStringLiteral("Only a comparison of one column with one value is accepted: %1").arg(text);
        return std::nullopt;
    }
    Condition c;
    c.column = m.captured(1);
    if (m.capturedStart(2) >= 0) {
        const QString lit = m.captured(2);
        bool toTheSecond = false;
        if (const auto dt = parseDateTimeLiteral(lit, &toTheSecond)) {
            if (toTheSecond) {
                c.isRange = true;
                c.from = DataControl::CanonicalDateTime(*dt);
                c.below = DataControl::CanonicalDateTime(dt->addSecs(1));
            } else {
                c.equals = DataControl::CanonicalDateTime(*dt);
            }
            return c;
        }
        const QDate d = DataControl::ParseDateLiteral(lit);
        if (!d.isValid()) {
            *why = QStringLiteral("Not a date: #%1#").arg(lit);
            return std::nullopt;
        }
        c.equals = d.toString(QStringLiteral("yyyy-MM-dd"));
        return c;
    }
    c.equals = m.captured(3).replace(QStringLiteral("''"), QStringLiteral("'"));
    return c;
}

std::optional<Source> parseSource(const QString &text, QString *why) {
    const QString t = text.trimmed();
    if (const auto m = identRe().match(t); m.hasMatch()) return Source{m.captured(1), std::nullopt};
    static const QRegularExpression sel(
        QStringLiteral("^select\\s+\\*\\s+from\\s+(\\[?[A-Za-z_][A-Za-z0-9_]*\\]?)(?:\\s+where\\s+(.+))?$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const auto m = sel.match(t);
    if (!m.hasMatch()) {
        *why = QStringLiteral("This record source is not accepted: %1").arg(text);
        return std::nullopt;
    }
    Source s{identRe().match(m.captured(1)).captured(1), std::nullopt};
    if (m.capturedStart(2) >= 0) {
        s.where = parseCondition(m.captured(2), why);
        if (!s.where) return std::nullopt;
    }
    return s;
}

}  // namespace

struct DataControl::Impl {
    sqlite3 *db = nullptr;
    sqlite3_stmt *stmt = nullptr;
    bool openFailed = false;  // reported once per database name
    bool hasRow = false;
    qint64 position = -1;  // rows stepped over since the last reset
    QString table;
    std::optional<Condition> where;
    QStringList columns;  // as the table spells them, without the rowid

    enum class Mode { None, Adding, Editing } mode = Mode::None;
    qint64 editRowid = 0;
    std::map<int, QVariant> pending;  // column index -> value

    ~Impl() { close(); }

    void finalize() {
        if (stmt) sqlite3_finalize(stmt);
        stmt = nullptr;
        hasRow = false;
        position = -1;
        mode = Mode::None;
        pending.clear();
    }
    void close() {
        finalize();
        if (db) sqlite3_close(db);
        db = nullptr;
    }
    QString dbError() const { return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString(); }

    int columnIndex(const QString &name) const {
        for (int i = 0; i < columns.size(); ++i)
            if (columns[i].compare(name, Qt::CaseInsensitive) == 0) return i;
        return -1;
    }

    QVariant columnValue(int i) const {
        if (!stmt || !hasRow) return {};
        switch (sqlite3_column_type(stmt, i + 1)) {
        case SQLITE_NULL: return {};
        case SQLITE_INTEGER: return QVariant::fromValue<qlonglong>(sqlite3_column_int64(stmt, i + 1));
        case SQLITE_FLOAT: return sqlite3_column_double(stmt, i + 1);
        case SQLITE_BLOB:
            return QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt, i + 1)),
                              sqlite3_column_bytes(stmt, i + 1));
        default:
            return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, i + 1)),
                                     sqlite3_column_bytes(stmt, i + 1));
        }
    }

    // Steps to the next row that meets `cond` (every row when none); false at the end.
    bool step(const Condition *cond, int condColumn) {
        while (stmt) {
            const int rc = sqlite3_step(stmt);
            if (rc != SQLITE_ROW) {
                hasRow = false;
                return false;
            }
            hasRow = true;
            ++position;
            if (!cond) return true;
            const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(stmt, condColumn + 1));
            if (cond->matches(p ? QString::fromUtf8(p) : QString())) return true;
        }
        return false;
    }
};

DataControl::DataControl(QObject *parent) : QObject(parent), d_(std::make_unique<Impl>()) {}
DataControl::~DataControl() = default;

void DataControl::setDatabaseName(const QString &path) {
    d_->close();
    d_->openFailed = false;
    databaseName_ = path;
}

void DataControl::setRecordSource(const QString &source) { recordSource_ = source; }

QString DataControl::CanonicalDateTime(const QDateTime &at) {
    return at.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

QDate DataControl::ParseDateLiteral(const QString &text) { return clk::ParseNumericDate(text); }

void DataControl::fail(int number, const QString &text) {
    lastErrorNumber_ = number;
    lastError_ = text;
}

void DataControl::reportOwnError(int number, const QString &text) {
    fail(number, text);
    int response = dataErrDisplay;
    emit Error(number, response);
    if (response == dataErrDisplay) dialogs::MsgBox(text, dialogs::vbExclamation);
}

bool DataControl::ensureOpen() {
    if (d_->db) return true;
    if (d_->openFailed) {
        fail(errNotOpen, QStringLiteral("The database '%1' is not open.").arg(databaseName_));
        return false;
    }
    if (databaseName_.isEmpty()) {
        // Not pointed at any file yet: nothing to report.
        fail(errNotOpen, QStringLiteral("No database is named."));
        return false;
    }
    d_->openFailed = true;
    if (!QFileInfo(databaseName_).isFile()) {
        reportOwnError(errFileNotFound, QStringLiteral("Could not find file '%1'.").arg(databaseName_));
        return false;
    }
    sqlite3 *db = nullptr;
    // Never SQLITE_OPEN_CREATE: a missing database must not be replaced by an empty one.
    int rc = sqlite3_open_v2(QFile::encodeName(databaseName_).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        const QString why = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
        sqlite3_close(db);
        const int number = (rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT) ? errNotADatabase : errFileNotFound;
        reportOwnError(number, QStringLiteral("Cannot open the database '%1': %2").arg(databaseName_, why));
        return false;
    }
    sqlite3_busy_timeout(db, 2000);
    d_->db = db;
    d_->openFailed = false;
    return true;
}

bool DataControl::Refresh() {
    d_->finalize();
    d_->columns.clear();
    noMatch_ = false;
    if (!ensureOpen()) return false;
    QString why;
    const auto src = parseSource(recordSource_, &why);
    if (!src) {
        fail(errRefusedSource, why);
        return false;
    }
    QString sql = QStringLiteral("SELECT rowid, * FROM ") + quoteIdent(src->table);
    if (src->where) {
        const QString col = quoteIdent(src->where->column);
        sql += src->where->isRange ? QStringLiteral(" WHERE %1 >= ?1 AND %1 < ?2").arg(col)
                                   : QStringLiteral(" WHERE %1 = ?1").arg(col);
    }
    const QByteArray utf = sql.toUtf8();
    if (sqlite3_prepare_v2(d_->db, utf.constData(), -1, &d_->stmt, nullptr) != SQLITE_OK) {
        const QString err = d_->dbError();
        d_->stmt = nullptr;
        fail(err.contains(QStringLiteral("no such table")) ? errNoSuchTable : errEngine, err);
        return false;
    }
    if (src->where) {
        const Condition &c = *src->where;
        const QByteArray a = (c.isRange ? c.from : c.equals).toUtf8();
        sqlite3_bind_text(d_->stmt, 1, a.constData(), a.size(), SQLITE_TRANSIENT);
        if (c.isRange) {
            const QByteArray b = c.below.toUtf8();
            sqlite3_bind_text(d_->stmt, 2, b.constData(), b.size(), SQLITE_TRANSIENT);
        }
    }
    for (int i = 1; i < sqlite3_column_count(d_->stmt); ++i)
        d_->columns << QString::fromUtf8(sqlite3_column_name(d_->stmt, i));
    d_->table = src->table;
    d_->step(nullptr, -1);
    return true;
}

bool DataControl::Eof() const { return !d_->hasRow; }

bool DataControl::MoveFirst() {
    if (!d_->stmt) {
        fail(errNoCurrentRecord, QStringLiteral("No current record."));
        return false;
    }
    d_->mode = Impl::Mode::None;
    if (d_->position == 0 && d_->hasRow) return true;
    sqlite3_reset(d_->stmt);
    d_->position = -1;
    return d_->step(nullptr, -1);
}

bool DataControl::MoveNext() {
    if (!d_->hasRow) {
        fail(errNoCurrentRecord, QStringLiteral("No current record."));
        return false;
    }
    d_->mode = Impl::Mode::None;
    d_->step(nullptr, -1);
    return true;
}

bool DataControl::FindFirst(const QString &criteria) {
    QString why;
    const auto cond = parseCondition(criteria, &why);
    if (!cond || !d_->stmt) {
        fail(errRefusedSource, cond ? QStringLiteral("No result to search.") : why);
        return false;
    }
    const int col = d_->columnIndex(cond->column);
    if (col < 0) {
        fail(errNoSuchField, QStringLiteral("Item not found in this collection: %1").arg(cond->column));
        return false;
    }
    d_->mode = Impl::Mode::None;
    sqlite3_reset(d_->stmt);
    d_->position = -1;
    noMatch_ = !d_->step(&*cond, col);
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
    if (!d_->hasRow) {
        fail(errNoCurrentRecord, QStringLiteral("No current record."));
        return false;
    }
    d_->mode = Impl::Mode::Editing;
    d_->editRowid = sqlite3_column_int64(d_->stmt, 0);
    d_->pending.clear();
    return true;
}

void DataControl::CancelUpdate() {
    d_->mode = Impl::Mode::None;
    d_->pending.clear();
}

bool DataControl::Update() {
    if (d_->mode == Impl::Mode::None) {
        fail(errUpdateWithoutEdit, QStringLiteral("Update without AddNew or Edit."));
        return false;
    }
    QString sql;
    QStringList names;
    for (const auto &[i, v] : d_->pending) names << quoteIdent(d_->columns[i]);
    if (d_->mode == Impl::Mode::Adding) {
        if (names.isEmpty()) {
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteIdent(d_->table));
        } else {
            QStringList marks;
            for (int k = 1; k <= names.size(); ++k) marks << u'?' + QString::number(k);
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(quoteIdent(d_->table), names.join(u','), marks.join(u','));
        }
    } else {
        if (names.isEmpty()) {
            CancelUpdate();
            return true;
        }
        QStringList sets;
        for (int k = 0; k < names.size(); ++k) sets << names[k] + QStringLiteral(" = ?") + QString::number(k + 1);
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?%3")
                  .arg(quoteIdent(d_->table), sets.join(u','), QString::number(names.size() + 1));
    }
    sqlite3_stmt *st = nullptr;
    const QByteArray utf = sql.toUtf8();
    if (sqlite3_prepare_v2(d_->db, utf.constData(), -1, &st, nullptr) != SQLITE_OK) {
        fail(errEngine, d_->dbError());
        return false;
    }
    int k = 1;
    for (const auto &[i, v] : d_->pending) {
        if (v.isNull()) {
            sqlite3_bind_null(st, k);
        } else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong ||
                   v.typeId() == QMetaType::Bool) {
            sqlite3_bind_int64(st, k, v.toLongLong());
        } else if (v.typeId() == QMetaType::Double) {
            sqlite3_bind_double(st, k, v.toDouble());
        } else {
            const QByteArray t = v.toString().toUtf8();
            sqlite3_bind_text(st, k, t.constData(), t.size(), SQLITE_TRANSIENT);
        }
        ++k;
    }
    if (d_->mode == Impl::Mode::Editing) sqlite3_bind_int64(st, k, d_->editRowid);
    const int rc = sqlite3_step(st);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        fail(errEngine, d_->dbError());
        return false;
    }
    CancelUpdate();
    return true;
}

bool DataControl::Delete() {
    if (!d_->hasRow) {
        fail(errNoCurrentRecord, QStringLiteral("No current record."));
        return false;
    }
    d_->mode = Impl::Mode::None;
    sqlite3_stmt *st = nullptr;
    const QByteArray sql = QStringLiteral("DELETE FROM %1 WHERE rowid = ?1").arg(quoteIdent(d_->table)).toUtf8();
    if (sqlite3_prepare_v2(d_->db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
        fail(errEngine, d_->dbError());
        return false;
    }
    sqlite3_bind_int64(st, 1, sqlite3_column_int64(d_->stmt, 0));
    const int rc = sqlite3_step(st);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        fail(errEngine, d_->dbError());
        return false;
    }
    return true;
}

QVariant DataControl::field(const QString &name) const {
    const int i = d_->columnIndex(name);
    if (i < 0) return {};
    if (d_->mode != Impl::Mode::None) {
        const auto it = d_->pending.find(i);
        if (it != d_->pending.end()) return it->second;
        if (d_->mode == Impl::Mode::Adding) return {};
    }
    return d_->columnValue(i);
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
    if (value.typeId() == QMetaType::QDate) v = value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    else if (value.typeId() == QMetaType::QDateTime) v = CanonicalDateTime(value.toDateTime());
    d_->pending[i] = v;
    return true;
}

QStringList DataControl::fieldNames() const { return d_->columns; }
