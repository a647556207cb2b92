/*
 * Reaches the planner's SQLite file directly through the C API. Rows of the Appoint table are read
 * in rowid order, or inserted inside one BEGIN/COMMIT. The fault check combines SQLite's integrity
 * check with a comparison of the table's row count against what ReadAppointRows returns, and the
 * template is copied from the share folder. Each helper opens and closes its own connection and
 * waits up to kWaitMs while another connection holds a lock.
 */
#include "tests/testsupport/PlannerDatabase.h"

#include <sqlite3.h>

#include <QFile>

#include "platform/files/Paths.h"

namespace testsupport {

namespace {
// How long a helper waits for the file while a connection of the program reads it.
constexpr int kWaitMs = 10000;
}  // namespace

std::vector<AppointRow> ReadAppointRows(const QString &path) {
    std::vector<AppointRow> rows;
    sqlite3 *db = nullptr;
    // A failed open can still leave a handle, which is closed before no rows are returned.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return rows;
    }
    // The program's own check of the file may be reading it meanwhile.
    sqlite3_busy_timeout(db, kWaitMs);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(
        db, "SELECT TagVariant, \"Date\", BeginTime, EndTime, \"Desc\", StyleSet FROM Appoint ORDER BY rowid", -1, &st,
        nullptr);
    // Turns a column into text; NULL gives a null QString, so an AppointRow can tell NULL apart
    // from an empty string.
    auto col = [&](int i) {
        const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(st, i));
        return p ? QString::fromUtf8(p) : QString();
    };
    while (st && sqlite3_step(st) == SQLITE_ROW) rows.push_back({col(0), col(1), col(2), col(3), col(4), col(5)});
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

void InsertAppointRows(const QString &path, const std::vector<AppointRow> &rows) {
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(db, kWaitMs);
    // BEGIN and COMMIT wrap every insert in a single transaction.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Appoint VALUES (?1, ?2, ?3, ?4, ?5, ?6)", -1, &st, nullptr);
    for (const AppointRow &r : rows) {
        const QString v[] = {r.tag, r.date, r.begin, r.end, r.desc, r.style};
        // Columns bind in table order, 1 to 6. A null QString binds NULL and any other string,
        // even an empty one, binds text; SQLITE_TRANSIENT makes SQLite copy it, so the temporary
        // byte array may go away.
        for (int i = 0; i < 6; ++i) {
            if (v[i].isNull()) {
                sqlite3_bind_null(st, i + 1);
            } else {
                const QByteArray b = v[i].toUtf8();
                sqlite3_bind_text(st, i + 1, b.constData(), b.size(), SQLITE_TRANSIENT);
            }
        }
        sqlite3_step(st);
        // Resetting lets the same prepared statement be stepped again for the next row, whose six
        // values are all bound afresh.
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

QString PlannerDatabaseFault(const QString &path) {
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        const QString why = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        return QStringLiteral("does not open: ") + why;
    }
    QString fault;
    // Runs a query that yields one value and returns its first column. A failure to prepare or
    // step records the SQL and SQLite's message in fault, and a later failure replaces an earlier
    // one.
    const auto scalar = [&](const char *sql) {
        sqlite3_stmt *st = nullptr;
        QString value;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
            const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
            value = p ? QString::fromUtf8(p) : QString();
        } else {
            fault = QStringLiteral("%1 fails: %2").arg(QLatin1String(sql), QString::fromUtf8(sqlite3_errmsg(db)));
        }
        sqlite3_finalize(st);
        return value;
    };
    const QString integrity = scalar("PRAGMA integrity_check");
    if (fault.isEmpty() && integrity != QLatin1String("ok")) fault = QStringLiteral("integrity check: ") + integrity;
    const QString count = scalar("SELECT COUNT(*) FROM Appoint");
    sqlite3_close(db);
    // The connection is closed before the rows are read again through ReadAppointRows, which opens
    // its own.
    if (!fault.isEmpty()) return fault;
    const auto rows = ReadAppointRows(path);
    // The count is compared as text: 3 rows read against a COUNT(*) of 4 gives "3 of 4 rows read".
    if (QString::number(rows.size()) != count) return QStringLiteral("%1 of %2 rows read").arg(rows.size()).arg(count);
    return {};
}

bool CopyTemplateDatabase(const QString &path) {
    // Also fails when something already exists at path, since QFile::copy does not overwrite.
    if (!QFile::copy(paths::ShareFolder() + QStringLiteral("/ruq.mdb"), path)) return false;
    // The delivered file may be read-only; the copy is for writing.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return true;
}

// Built once on first use and returned by reference. The AppointOtherDates entry carries a
// condition that holds for rows whose Date does not fit the four-digit, two-digit, two-digit dash
// pattern.
const datacontrol::DataControl::TableShape &AppointShape() {
    static const datacontrol::DataControl::TableShape shape{
        QStringLiteral("Appoint"),
        {QStringLiteral("TagVariant"), QStringLiteral("Date"), QStringLiteral("BeginTime"), QStringLiteral("EndTime"),
         QStringLiteral("Desc"), QStringLiteral("StyleSet")},
        QStringLiteral("TagVariant"),
        {{QStringLiteral("AppointMarks"), {QStringLiteral("Date"), QStringLiteral("StyleSet")}},
         {QStringLiteral("AppointOtherDates"),
          {QStringLiteral("Date")},
          QStringLiteral("NOT (\"Date\" GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]')")}},
        QStringLiteral("ruq.mdb"),
        QStringLiteral("planner database"),
        QStringLiteral("Appointments"),
        QStringLiteral("appointment"),
    };
    return shape;
}

}  // namespace testsupport
