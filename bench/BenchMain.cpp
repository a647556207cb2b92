// The benchmark program: one application for every benchmark, a temporary
// folder that holds every file they make, and the ratios each figure is judged
// by, each the median of the ratios of the turns that timed both its sides
// together.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchBooks.h"
#include "platform/files/Paths.h"
#include "platform/fonts/Fonts.h"

namespace {

// The console table as usual, and the turns of every benchmark timed beside
// its floors, kept by the benchmark's name.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, std::vector<benchbooks::Turn>> turnsByName;

    void ReportRuns(const std::vector<Run> &runs) override {
        ConsoleReporter::ReportRuns(runs);
        // TimeBeside ran since the last report for the library's trials that set
        // the iteration count and once for each repetition: a repetition's turns
        // are the run of as many turns as its iterations.
        std::vector<std::vector<benchbooks::Turn>> timed = benchbooks::TakeTimedRuns();
        for (const Run &run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
            const auto match = std::find_if(timed.begin(), timed.end(), [&](const auto &turns) {
                return !turns.empty() && static_cast<std::int64_t>(turns.size()) == run.iterations;
            });
            if (match == timed.end()) continue;
            // A ratio names its benchmark by its name and arguments alone: how
            // many turns a run takes is no part of what it measures.
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty()) name += '/' + run.run_name.args;
            auto &kept = turnsByName[name];
            kept.insert(kept.end(), match->begin(), match->end());
            match->clear();
        }
    }

    // Prints each ratio whose benchmark ran, judged against its goal unless
    // `judge` is false; the number of judged ratios that miss their goal or
    // were taken over too few turns.
    int printRatios(bool judge) const {
        int missed = 0;
        bool header = false;
        for (const benchbooks::Ratio &r : benchbooks::Ratios()) {
            const auto run = turnsByName.find(r.measure);
            if (run == turnsByName.end()) continue;
            std::vector<double> ratios, measured, floors;
            for (const benchbooks::Turn &turn : run->second) {
                const double floor = turn.floor(r.floor);
                if (turn.measured <= 0 || floor <= 0) continue;
                ratios.push_back(turn.measured / floor);
                measured.push_back(turn.measured);
                floors.push_back(floor);
            }
            if (ratios.empty()) continue;
            if (!header) {
                std::printf("\n%-84s %8s %17s %7s %6s %21s\n", "ratio (each turn's sides timed together)", "median",
                            "least - greatest", "goal", "turns", "median ms: side/floor");
                header = true;
            }
            const double value = median(ratios);
            const auto [least, greatest] = std::minmax_element(ratios.begin(), ratios.end());
            const bool judged = judge && r.goal > 0;
            const bool enough = ratios.size() >= static_cast<std::size_t>(benchbooks::kLeastJudgedTurns);
            const char *verdict = !judged ? "" : !enough ? "  TOO FEW TURNS" : value > r.goal ? "  NOT MET" : "";
            if (*verdict) ++missed;
            char goal[16] = "-";
            if (r.goal > 0) std::snprintf(goal, sizeof goal, "%.1fx", r.goal);
            std::printf("%-84s %7.2fx %7.2fx - %6.2fx %7s %6zu %10.3f/%10.3f%s\n", r.title.c_str(), value, *least,
                        *greatest, goal, ratios.size(), median(measured) * 1e3, median(floors) * 1e3, verdict);
        }
        return missed;
    }

private:
    static double median(std::vector<double> values) {
        std::sort(values.begin(), values.end());
        const std::size_t n = values.size();
        return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    }
};

// Both books of 30,000 entries and a planner of 100,000 appointments, ten of
// them today, in `home`'s data folder.
int writeStartHome(const char *home) {
    const QString dir = QFile::decodeName(home);
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir + QStringLiteral("/data")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir + QStringLiteral("/config")));
    int argc = 1;
    char name[] = "dorvane_bench";
    char *argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Dorvane"));
    if (!paths::EnsureDataFolder().ok) return 1;
    benchbooks::WriteStartData(100000);
    return 0;
}

}  // namespace

int main(int argc, char **argv) {
    // Everything the benchmarks write lands in one folder that goes with the run.
    QTemporaryDir root;
    if (!root.isValid()) {
        std::fprintf(stderr, "dorvane_bench: cannot make a temporary folder\n");
        return 1;
    }
    qputenv("TMPDIR", QFile::encodeName(root.path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(root.path() + QStringLiteral("/data")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root.path() + QStringLiteral("/config")));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");

    // "--write-start-home DIR": the data of the whole-process start with data
    // (scripts/bench-start.sh) written into DIR/data, nothing run.
    if (argc == 3 && std::strcmp(argv[1], "--write-start-home") == 0) return writeStartHome(argv[2]);

    // "--smoke": every benchmark once on small data, to show the program runs;
    // its ratios are shown, not judged.
    std::vector<char *> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--smoke") == 0)
            benchbooks::SetSmoke(true);
        else
            args.push_back(argv[i]);
    }
    int benchArgc = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchbooks::RegisterBenchmarks();

    int status = 0;
    {
        auto app = std::make_unique<QApplication>(benchArgc, args.data());
        QApplication::setApplicationName(QStringLiteral("Dorvane"));
        fonts::InstallSubstitutes();

        benchmark::Initialize(&benchArgc, args.data());
        if (benchmark::ReportUnrecognizedArguments(benchArgc, args.data())) return 1;
        RatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        const int missed = reporter.printRatios(!benchbooks::Smoke());
        // A judged ratio must be taken over enough turns, and name a benchmark
        // that ran: the smoke run, which every test run makes, checks both.
        std::vector<std::string> faults = benchbooks::JudgedTurnFaults();
        const std::string filter = benchmark::GetBenchmarkFilter();
        if (filter.empty() || filter == "." || filter == "all")
            for (const benchbooks::Ratio &r : benchbooks::Ratios())
                if (!reporter.turnsByName.count(r.measure))
                    faults.push_back("\"" + r.title + "\": its benchmark " + r.measure + " did not run");
        for (const std::string &fault : faults) std::fprintf(stderr, "dorvane_bench: %s\n", fault.c_str());
        if (!faults.empty()) status = 1;
        if (benchbooks::Smoke())
            std::printf("\nsmoke run: every benchmark once on small data; the ratios above are not judged\n");
        else if (missed)
            std::printf("\n%d judged ratio(s) not met\n", missed);
        else if (!reporter.turnsByName.empty())
            std::printf("\nevery judged ratio that ran met its goal\n");
        benchmark::Shutdown();

        // Windows and data the benchmarks keep go while the application stands.
        benchbooks::ReleaseFixtures();
    }
    return status;
}
