// A book of 30,000 entries: a full pass that builds every key, against reading
// the file through the pass's own buffer; and the comb sort against std::sort on
// the same keys.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <algorithm>

#include "bench/BenchBooks.h"
#include "books/rules/BookFile.h"
#include "common/Sorts.h"

namespace {

// Written on the first call only, by a benchmark that uses it, with the seed the start data's
// first book uses. The temporary folder, a static, lasts until the program ends.
const QString &bookPath() {
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.path() + QStringLiteral("/DATAY.RUQ");
        benchbooks::WriteBook(p, 1234, benchbooks::Fill::NameAndFixedAddress);
        return p;
    }();
    return path;
}

// Keys of live entries only, in file order: the input both sorts start from.
std::vector<QString> allKeys() {
    std::vector<QString> keys;
    auto book = books::BookFile::Open(bookPath(), books::BookFile::Mode::Read);
    book->forEach([&](int, books::RecordView r) {
        if (r.isLive()) keys.push_back(books::ContactKey(r));
        return true;
    });
    return keys;
}

// Each pass is timed beside a read of the file through the pass's own buffer,
// the counter "read".
void BM_BuildAllContactKeys(benchmark::State &state) {
    std::vector<char> buffer = benchbooks::PassBuffer();
    // The keys' slots are made once, as a report's list is.
    std::vector<QString> keys(30001);
    benchbooks::TimeWorkBeside(
        state,
        [&] {
            size_t n = 0;
            auto book = books::BookFile::Open(bookPath(), books::BookFile::Mode::Read);
            book->forEach([&](int, books::RecordView r) {
                if (r.isLive()) {
                    if (n >= keys.size()) keys.resize(n + 1);
                    keys[n++] = books::ContactKey(r);
                }
                return true;
            });
            benchmark::DoNotOptimize(n);
        },
        [&] { benchmark::DoNotOptimize(benchbooks::ReadThroughBuffer(bookPath(), buffer)); }, "read");
}
// 30 turns a run, above kLeastJudgedTurns. UseManualTime is needed because TimeBeside sets each
// turn's time itself.
[[maybe_unused]] const int kBuildAllContactKeys = benchbooks::AddBenchmark(
    "BM_BuildAllContactKeys", BM_BuildAllContactKeys, 30,
    [](benchmark::internal::Benchmark *b) { b->Unit(benchmark::kMillisecond)->UseManualTime(); });
// The pass is judged met while the median of its turns' pass time over read time is at most 2.
[[maybe_unused]] const int kKeysRatio =
    benchbooks::AddRatio("book pass building every key / reused-buffer read", "BM_BuildAllContactKeys", "read", 2.0);

void BM_SortKeysCombMode5(benchmark::State &state) {
    const std::vector<QString> keys = allKeys();
    std::vector<QString> sorted;
    for (auto _ : state) {
        // The copy of the keys is left out of the timing, so only the sort is measured.
        state.PauseTiming();
        sorted = keys;
        state.ResumeTiming();
        // The range's ends are inclusive indexes, 0 to size − 1.
        SORTS::CombSort(sorted, 0, static_cast<int>(sorted.size()) - 1, 5);
    }
}
// Turns 0: the library picks the count, since no ratio judges this figure.
[[maybe_unused]] const int kSortKeysCombMode5 =
    benchbooks::AddBenchmark("BM_SortKeysCombMode5", BM_SortKeysCombMode5, 0,
                             [](benchmark::internal::Benchmark *b) { b->Unit(benchmark::kMillisecond); });

void BM_StdSortUpperCased(benchmark::State &state) {
    const std::vector<QString> keys = allKeys();
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<QString> copy = keys;
        state.ResumeTiming();
        std::sort(copy.begin(), copy.end(), [](const QString &a, const QString &b) {
            // Both keys are upper-cased on every comparison, so conversions grow with the number
            // of comparisons, not with the number of keys.
            return QString::compare(a.toUpper(), b.toUpper(), Qt::CaseSensitive) < 0;
        });
        benchmark::DoNotOptimize(copy.data());
    }
}
[[maybe_unused]] const int kStdSortUpperCased =
    benchbooks::AddBenchmark("BM_StdSortUpperCased", BM_StdSortUpperCased, 0,
                             [](benchmark::internal::Benchmark *b) { b->Unit(benchmark::kMillisecond); });

// The same order with the upper-cased keys made once, as the comb sort does.
void BM_StdSortPrecomputedUpper(benchmark::State &state) {
    const std::vector<QString> keys = allKeys();
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::pair<QString, QString>> copy;
        copy.reserve(keys.size());
        state.ResumeTiming();
        // Inside the timing: one upper-cased copy per key, made before sorting. The reserve above
        // stays outside the timing.
        for (const QString &k : keys) copy.emplace_back(k.toUpper(), k);
        std::sort(copy.begin(), copy.end(), [](const auto &a, const auto &b) {
            return QString::compare(a.first, b.first, Qt::CaseSensitive) < 0;
        });
        benchmark::DoNotOptimize(copy.data());
    }
}
[[maybe_unused]] const int kStdSortPrecomputedUpper =
    benchbooks::AddBenchmark("BM_StdSortPrecomputedUpper", BM_StdSortPrecomputedUpper, 0,
                             [](benchmark::internal::Benchmark *b) { b->Unit(benchmark::kMillisecond); });

}  // namespace
