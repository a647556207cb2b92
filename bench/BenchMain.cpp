// The benchmark program: one application for every benchmark, a temporary
// folder that holds every file they make, and the ratios each figure is judged
// by, printed from the run that measured both sides.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "bench/BenchBooks.h"
#include "platform/fonts/Fonts.h"

namespace {

// The console table as usual, and the real time of every run kept by name,
// with the counters of the same repetition.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    struct Kept {
        double nanoseconds = 0;
        std::map<std::string, double> counters;
    };
    std::map<std::string, Kept> runsByName;

    void ReportRuns(const std::vector<Run> &runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
            const double perIteration =
                run.iterations ? run.real_accumulated_time / static_cast<double>(run.iterations) : 0.0;
            // Repetitions keep their fastest: on a busy machine the least disturbed.
            const std::string name = run.run_name.str();
            const auto [it, added] = runsByName.try_emplace(name);
            if (!added && it->second.nanoseconds <= perIteration * 1e9) continue;
            it->second.nanoseconds = perIteration * 1e9;
            it->second.counters.clear();
            for (const auto &[counter, value] : run.counters) it->second.counters[counter] = value.value;
        }
    }

    // A side of a ratio: a run's time, or with "#counter" after its name that
    // counter of the run's kept repetition, in seconds; 0 when it did not run.
    double nanosecondsOf(const std::string &side) const {
        const auto mark = side.find('#');
        const auto run = runsByName.find(side.substr(0, mark));
        if (run == runsByName.end()) return 0;
        if (mark == std::string::npos) return run->second.nanoseconds;
        const auto counter = run->second.counters.find(side.substr(mark + 1));
        return counter == run->second.counters.end() ? 0 : counter->second * 1e9;
    }

    // Prints each ratio whose both sides ran; true when every such ratio meets its goal.
    bool printRatios() const {
        bool allMet = true;
        bool header = false;
        for (const benchbooks::Ratio &r : benchbooks::Ratios()) {
            const double top = nanosecondsOf(r.measure);
            const double bottom = nanosecondsOf(r.floor);
            if (top <= 0 || bottom <= 0) continue;
            if (!header) {
                std::printf("\n%-74s %9s %7s\n", "ratio (same run)", "value", "goal");
                header = true;
            }
            const double value = top / bottom;
            if (r.goal <= 0) {
                // A figure shown beside the others, not judged.
                std::printf("%-74s %8.2fx %7s\n", r.title.c_str(), value, "-");
                continue;
            }
            const bool met = value <= r.goal;
            allMet = allMet && met;
            std::printf("%-74s %8.2fx %6.1fx%s\n", r.title.c_str(), value, r.goal, met ? "" : "  NOT MET");
        }
        return allMet;
    }
};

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

    // "--smoke": every benchmark once on small data, to show the program runs.
    std::vector<char *> args(argv, argv + argc);
    static char minTime[] = "--benchmark_min_time=0";
    for (auto it = args.begin(); it != args.end(); ++it) {
        if (std::strcmp(*it, "--smoke") == 0) {
            benchbooks::SetSmoke(true);
            *it = minTime;
        }
    }
    int benchArgc = static_cast<int>(args.size());
    args.push_back(nullptr);

    int status = 0;
    {
        auto app = std::make_unique<QApplication>(benchArgc, args.data());
        QApplication::setApplicationName(QStringLiteral("Dorvane"));
        fonts::InstallSubstitutes();

        benchmark::Initialize(&benchArgc, args.data());
        if (benchmark::ReportUnrecognizedArguments(benchArgc, args.data())) return 1;
        RatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        reporter.printRatios();
        benchmark::Shutdown();

        // Windows and data the benchmarks keep go while the application stands.
        benchbooks::ReleaseFixtures();
    }
    return status;
}
