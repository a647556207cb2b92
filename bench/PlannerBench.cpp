// The planner database at 1,000, 100,000 and 1,000,000 appointments over ten
// years: loading one day (which holds the same ten appointments in each) against
// the same prepared SELECT alone, so that a day's load stays as flat as the
// indexed SELECT itself; the same with every tenth row's date stored in another
// form, as another tool writes it; and marking every day against one plain
// SELECT of all dates and style sets.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QFile>
#include <QTemporaryDir>
#include <map>
#include <memory>

#include "bench/BenchBooks.h"
#include "planner/PlannerPane.h"
#include "planner/rules/AppointStore.h"
#include "planner/rules/AppointTable.h"
#include "platform/calendarwidgets/SSDay.h"
#include "platform/calendarwidgets/SSMonth.h"
#include "platform/calendarwidgets/SSYear.h"
#include "platform/datacontrol/DataControl.h"
#include "platform/files/Paths.h"

namespace {

const QDate kLoadedDay(2025, 6, 18);
constexpr int kRowsOnLoadedDay = 10;

// Every so many rows of the database with dates of another form.
constexpr int kOtherFormEvery = 10;

// A database of `rows` appointments: ten on the loaded day, the rest spread
// over ten years; with `otherForms`, every tenth row's date (one of the loaded
// day's among them) in another form. Made once per size and kind.
QString databaseOf(int rows, bool otherForms = false) {
    static QTemporaryDir dir;
    static std::map<std::pair<int, bool>, QString> made;
    if (auto it = made.find({rows, otherForms}); it != made.end()) return it->second;
    const QString path = dir.path() + QStringLiteral("/ruq-%1%2.mdb").arg(rows).arg(otherForms ? "-other" : "");
    benchbooks::WritePlanner(path, benchbooks::Smoke() ? kRowsOnLoadedDay + rows / 1000 : rows, kLoadedDay,
                             kRowsOnLoadedDay, otherForms ? kOtherFormEvery : 0);
    return made[{rows, otherForms}] = path;
}

// The planner pane on a window of its own.
struct Pane {
    QWidget client;
    planner::PlannerPane c{&client};
    datacontrol::DataControl &data = *c.store().findChild<datacontrol::DataControl *>();
    sscal::SSDay &day = *c.SSDay1;
    explicit Pane(const QString &path) {
        data.setDatabaseName(path);
        c.InitStyleSets();
    }
};

// The floor of a day's load: the same SELECT, prepared once, stepped to its end
// with every column read as text. With other forms, the SELECT of the day's two
// texts, as if the forms were known before.
class SelectOneDay {
public:
    explicit SelectOneDay(const QString &path, bool otherForms = false) {
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_prepare_v2(db_,
                           otherForms ? "SELECT * FROM Appoint WHERE \"Date\" IN (?1, ?2)"
                                      : "SELECT * FROM Appoint WHERE \"Date\" = ?1",
                           -1, &st_, nullptr);
        otherForms_ = otherForms;
    }
    ~SelectOneDay() {
        sqlite3_finalize(st_);
        sqlite3_close(db_);
    }
    int rows() {
        sqlite3_bind_text(st_, 1, day_.constData(), day_.size(), SQLITE_STATIC);
        if (otherForms_) sqlite3_bind_text(st_, 2, otherDay_.constData(), otherDay_.size(), SQLITE_STATIC);
        int rows = 0;
        while (sqlite3_step(st_) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(st_); ++c)
                benchmark::DoNotOptimize(
                    QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st_, c))));
            ++rows;
        }
        sqlite3_reset(st_);
        return rows;
    }

private:
    sqlite3 *db_ = nullptr;
    sqlite3_stmt *st_ = nullptr;
    bool otherForms_ = false;
    const QByteArray day_ = kLoadedDay.toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
    const QByteArray otherDay_ = kLoadedDay.toString(QStringLiteral("M/d/yy")).toUtf8();
};

// Each load is timed beside the prepared SELECT, the counter "select".
void BM_LoadOneDay(benchmark::State &state) {
    const QString path = databaseOf(int(state.range(0)));
    Pane pane(path);
    SelectOneDay select(path);
    pane.c.UpdateDays();  // the record source a load finds after a store
    benchbooks::TimeWorkBeside(
        state,
        [&] {
            pane.c.SelectedDateText = kLoadedDay.toString(QStringLiteral("MM/dd/yyyy"));
            pane.data.setSelection({});
            pane.c.LoadDayTasks();
            if (pane.day.Tasks().Count() != kRowsOnLoadedDay) state.SkipWithError("wrong day loaded");
        },
        [&] {
            if (select.rows() != kRowsOnLoadedDay) state.SkipWithError("wrong day selected");
        },
        "select");
}
[[maybe_unused]] const int kLoadOneDay =
    benchbooks::AddBenchmark("BM_LoadOneDay", BM_LoadOneDay, 2000, [](benchmark::internal::Benchmark *b) {
        b->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond)->UseManualTime();
    });
[[maybe_unused]] const int kDayRatio =
    benchbooks::AddRatio("one day's load / the same prepared SELECT alone", "BM_LoadOneDay/100000", "select", 2.0);
[[maybe_unused]] const int kDayMillionRatio = benchbooks::AddRatio(
    "one day's load of 1,000,000 / the same prepared SELECT alone", "BM_LoadOneDay/1000000", "select", 2.0);

// A day's load with every tenth row's date in another form, one of the day's
// ten among them: timed beside the SELECT of the day's two texts, the counter
// "select". The rows of other forms are read once; the loads after find them
// without reading them again while the file does not change, and read each
// of the day's by its row id: one look-up more than the SELECT, which knows
// the other form beforehand, needs.
void BM_LoadOneDayWithOtherForms(benchmark::State &state) {
    const QString path = databaseOf(int(state.range(0)), true);
    Pane pane(path);
    SelectOneDay select(path, true);
    pane.c.UpdateDays();
    benchbooks::TimeWorkBeside(
        state,
        [&] {
            pane.c.SelectedDateText = kLoadedDay.toString(QStringLiteral("MM/dd/yyyy"));
            pane.c.LoadDayTasks();
            if (pane.day.Tasks().Count() != kRowsOnLoadedDay) state.SkipWithError("wrong day loaded");
        },
        [&] {
            if (select.rows() != kRowsOnLoadedDay) state.SkipWithError("wrong day selected");
        },
        "select");
}
[[maybe_unused]] const int kLoadOneDayWithOtherForms = benchbooks::AddBenchmark(
    "BM_LoadOneDayWithOtherForms", BM_LoadOneDayWithOtherForms, 2000,
    [](benchmark::internal::Benchmark *b) { b->Arg(100000)->Unit(benchmark::kMicrosecond)->UseManualTime(); });
[[maybe_unused]] const int kOtherFormsRatio =
    benchbooks::AddRatio("one day's load, a tenth of 100,000 dates in another form / SELECT of the day's two texts",
                         "BM_LoadOneDayWithOtherForms/100000", "select", 2.5);

// The same load each time after another copy has stored a change, so that the
// rows of other forms are read again: the cost of a load after each such change.
// Only the load is timed.
void BM_LoadOneDayAfterAnotherCopysChange(benchmark::State &state) {
    const QString path = databaseOf(int(state.range(0)), true);
    Pane pane(path);
    sqlite3 *other = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &other, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(other, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
    for (auto _ : state) {
        // A change of a row's value: an update that writes the same bytes changes
        // nothing in the file.
        sqlite3_exec(other,
                     "UPDATE Appoint SET StyleSet = CASE StyleSet WHEN 'Event' THEN 'Other' ELSE 'Event' END "
                     "WHERE rowid = 1",
                     nullptr, nullptr, nullptr);
        pane.c.SelectedDateText = kLoadedDay.toString(QStringLiteral("MM/dd/yyyy"));
        state.SetIterationTime(benchbooks::Seconds([&] { pane.c.LoadDayTasks(); }));
        if (pane.day.Tasks().Count() != kRowsOnLoadedDay) state.SkipWithError("wrong day loaded");
    }
    sqlite3_close(other);
}
[[maybe_unused]] const int kLoadOneDayAfterAnotherCopysChange = benchbooks::AddBenchmark(
    "BM_LoadOneDayAfterAnotherCopysChange", BM_LoadOneDayAfterAnotherCopysChange, 50,
    [](benchmark::internal::Benchmark *b) { b->Arg(100000)->Unit(benchmark::kMicrosecond)->UseManualTime(); });

// The floor UpdateDays is measured against: one SELECT of every row's date and
// style set, read as text.
void selectAllDatesAndStyleSets(sqlite3 *db) {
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

// Each marking of every day is timed beside that SELECT, the counter "select".
void BM_UpdateDays(benchmark::State &state) {
    const QString path = databaseOf(int(state.range(0)));
    Pane pane(path);
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    benchbooks::TimeWorkBeside(
        state, [&] { pane.c.UpdateDays(); }, [&] { selectAllDatesAndStyleSets(db); }, "select");
    sqlite3_close(db);
}
[[maybe_unused]] const int kUpdateDays = benchbooks::AddBenchmark(
    "BM_UpdateDays", BM_UpdateDays, 10,
    [](benchmark::internal::Benchmark *b) { b->Arg(100000)->Unit(benchmark::kMillisecond)->UseManualTime(); });
[[maybe_unused]] const int kMarksRatio = benchbooks::AddRatio(
    "UpdateDays over 100,000 rows / one SELECT of dates and style sets", "BM_UpdateDays/100000", "select", 1.5);

}  // namespace
