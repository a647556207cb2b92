// The planner database at 1,000 and 100,000 appointments over ten years: loading
// one day (which holds the same ten appointments in both), and marking every day
// against one plain SELECT of all dates and style sets.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <map>
#include <memory>

#include "bench/BenchBooks.h"
#include "planner/PlannerPane.h"
#include "platform/calendarwidgets/SSDay.h"
#include "platform/calendarwidgets/SSMonth.h"
#include "platform/calendarwidgets/SSYear.h"
#include "platform/datacontrol/DataControl.h"
#include "platform/files/Paths.h"

namespace {

const QDate kFirstDay(2020, 1, 1);
const QDate kLoadedDay(2025, 6, 18);
constexpr int kRowsOnLoadedDay = 10;

// A database of `rows` appointments: ten on the loaded day, the rest spread
// over ten years. Made once per size.
QString databaseOf(int rows) {
    static QTemporaryDir dir;
    static std::map<int, QString> made;
    if (auto it = made.find(rows); it != made.end()) return it->second;
    const QString path = dir.path() + QStringLiteral("/ruq-%1.mdb").arg(rows);
    const int made_rows = benchbooks::Smoke() ? kRowsOnLoadedDay + rows / 1000 : rows;
    QFile::copy(paths::ShareFolder() + QStringLiteral("/ruq.mdb"), path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Appoint VALUES (?1, ?2, ?3, ?4, ?5, 'Event')", -1, &st, nullptr);
    QRandomGenerator rng(42);
    for (int i = 0; i < made_rows; ++i) {
        QDate day = i < kRowsOnLoadedDay ? kLoadedDay : kFirstDay.addDays(rng.bounded(3652));
        if (i >= kRowsOnLoadedDay && day == kLoadedDay) day = day.addDays(1);
        const int begin = 7 * 60 + int(rng.bounded(20)) * 30;
        const QByteArray v[] = {
            QDateTime(QDate(2019, 1, 1), QTime(0, 0))
                .addMSecs(qint64(i) * 1000 + 1)
                .toString(Qt::ISODateWithMs)
                .toUtf8(),
            day.toString(QStringLiteral("yyyy-MM-dd")).toUtf8(),
            QTime(begin / 60, begin % 60).toString(QStringLiteral("hh:mm AP")).toUtf8(),
            QTime(begin / 60 + 1, begin % 60).toString(QStringLiteral("hh:mm AP")).toUtf8(),
            QStringLiteral("Appointment %1").arg(i).toUtf8(),
        };
        for (int k = 0; k < 5; ++k) sqlite3_bind_text(st, k + 1, v[k].constData(), v[k].size(), SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return made[rows] = path;
}

struct Pane {
    DataControl data;
    SSDay day;
    SSMonth month;
    SSYear year;
    PlannerControls c{&data, &day, &month, &year, nullptr, nullptr};
    explicit Pane(const QString &path) {
        data.setDatabaseName(path);
        Vesk::InitStyleSets(c);
    }
};

void BM_LoadOneDay(benchmark::State &state) {
    Pane pane(databaseOf(int(state.range(0))));
    Vesk::UpdateDays(pane.c);  // the record source a load finds after a store
    for (auto _ : state) {
        Vesk::SelectedDateText = kLoadedDay.toString(QStringLiteral("MM/dd/yyyy"));
        pane.data.setRecordSource(QStringLiteral("Appoint"));
        Vesk::LoadDayTasks(pane.c);
        if (pane.day.Tasks().Count() != kRowsOnLoadedDay) state.SkipWithError("wrong day loaded");
    }
}
BENCHMARK(BM_LoadOneDay)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_UpdateDays(benchmark::State &state) {
    Pane pane(databaseOf(int(state.range(0))));
    for (auto _ : state) Vesk::UpdateDays(pane.c);
}
BENCHMARK(BM_UpdateDays)->Arg(100000)->Unit(benchmark::kMillisecond);

// The floor UpdateDays is measured against: one SELECT of every row's date and
// style set, read as text.
void BM_SelectAllDatesAndStyleSets(benchmark::State &state) {
    const QString path = databaseOf(int(state.range(0)));
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    for (auto _ : state) {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, "SELECT \"Date\", StyleSet FROM Appoint", -1, &st, nullptr);
        qsizetype total = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            const QString date = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
            const QString style = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)));
            total += date.size() + style.size();
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(total);
    }
    sqlite3_close(db);
}
BENCHMARK(BM_SelectAllDatesAndStyleSets)->Arg(100000)->Unit(benchmark::kMillisecond);
[[maybe_unused]] const int kMarksRatio =
    benchbooks::AddRatio("UpdateDays over 100,000 rows / one SELECT of dates and style sets", "BM_UpdateDays/100000",
                         "BM_SelectAllDatesAndStyleSets/100000", 1.5);

}  // namespace
