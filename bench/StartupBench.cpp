// The program from start to ready (the main window shown and its event loop
// running): with no data at all, and with two books of 30,000 entries and a
// planner of 100,000 or 1,000,000 appointments.
#include <benchmark/benchmark.h>

#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <map>
#include <memory>

#include "bench/BenchBooks.h"
#include "shell/Calendar.h"

// The test build compiles several files as one: this file's helpers and tests
// keep to a namespace of their own.
namespace startupbench {

namespace {

// A home of its own, made once per kind of data.
struct Home : benchbooks::Home {
    explicit Home(int appointments) {
        if (appointments >= 0) benchbooks::WriteStartData(appointments);
    }
};

// -1: no books and the delivered empty planner; otherwise both books and that
// many appointments.
const Home &homeWith(int appointments) {
    static std::map<int, std::unique_ptr<Home>> homes;
    auto &home = homes[appointments];
    if (!home) home = std::make_unique<Home>(appointments);
    return *home;
}

// The window made and started, shown, and one turn of its event loop run.
std::unique_ptr<shell::Calendar> startToReady() {
    auto window = std::make_unique<shell::Calendar>();
    window->setProgramEnd([] {});
    window->Form_Load();
    benchmark::DoNotOptimize(QTest::qWaitForWindowExposed(window.get()));
    QEventLoop loop;
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
    return window;
}

// Seconds from the window's making to ready, the window then taken down.
double secondsToReady(const Home &home) {
    home.use();
    std::unique_ptr<shell::Calendar> window;
    const double took = benchbooks::Seconds([&] { window = startToReady(); });
    window.reset();
    return took;
}

// With data, each start with the data is timed beside a start with none, the
// counter "empty".
void BM_StartToReady(benchmark::State &state) {
    const Home &home = homeWith(int(state.range(0)));
    const Home &none = homeWith(-1);
    // One start before the timing: what the first window of the process sets
    // up once (fonts, styles, icons) belongs to no kind of data.
    secondsToReady(home);
    if (&home == &none) {
        for (auto _ : state) state.SetIterationTime(secondsToReady(none));
        return;
    }
    benchbooks::TimeBeside(
        state, [&] { return secondsToReady(home); }, [&] { return secondsToReady(none); }, "empty");
}
[[maybe_unused]] const int kStartToReady =
    benchbooks::AddBenchmark("BM_StartToReady", BM_StartToReady, 20, [](benchmark::internal::Benchmark *b) {
        b->Arg(-1)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseManualTime()->Repetitions(3);
    });

[[maybe_unused]] const int kStartRatio = benchbooks::AddRatio(
    "start to ready, 2 books x 30,000 + 100,000 appointments / empty data", "BM_StartToReady/100000", "empty", 1.2);
[[maybe_unused]] const int kStartMillionRatio = benchbooks::AddRatio(
    "start to ready, 2 books x 30,000 + 1,000,000 appointments / empty data", "BM_StartToReady/1000000", "empty", 1.5);

}  // namespace

}  // namespace startupbench
