// Merge printing a one-page letter to every entry of a book, on a recording
// printer that counts what it is sent, against one full pass over the same book
// that builds every entry's key; the merge of a book ten times larger against
// the merge of the first; and the letters written to files as a user with no
// printer receives them, against their layout on the recording printer in the
// same moments.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <map>
#include <memory>

#include "bench/BenchBooks.h"
#include "books/rules/BookFile.h"
#include "platform/printer/Printer.h"
#include "viroda/rules/MergePrint.h"

namespace {

// Keeps counts only: a record of every item of 300,000 letters would measure
// memory, not the merge.
class CountingBackend : public printer::Backend {
public:
    long long jobs = 0, texts = 0;
    QStringList printerNames() override { return {QStringLiteral("Recorder")}; }
    QString defaultPrinterName() override { return QStringLiteral("Recorder"); }
    QSizeF printableSize(const QString &, const QPageSize &paper, printer::PageOrientation o) override {
        return printer::DefaultPrintableSize(paper, o);
    }
    printer::JobResult jobEnded(const printer::Job &) override {
        ++jobs;
        printer::JobResult result;
        result.sent = true;
        return result;
    }
    void textPrinted(int, const printer::TextRef &) override { ++texts; }
};

CountingBackend &recorder() {
    static CountingBackend *backend = [] {
        auto owned = std::make_unique<CountingBackend>();
        CountingBackend *raw = owned.get();
        auto previous = std::make_shared<std::unique_ptr<printer::Backend>>(printer::SetBackend(std::move(owned)));
        benchbooks::AtRelease([previous] { printer::SetBackend(std::move(*previous)); });
        return raw;
    }();
    return *backend;
}

// A book of `entries` entries (a hundredth of them in a smoke run).
const QString &bookWith(int entries) {
    static QTemporaryDir dir;
    static std::map<int, QString> books;
    QString &path = books[entries];
    if (path.isEmpty()) {
        path = dir.path() + QStringLiteral("/DATAY%1.RUQ").arg(entries);
        benchbooks::WriteBook(path, 1234, benchbooks::Fill::NameAndFixedAddress,
                              benchbooks::Smoke() ? entries / 100 : entries);
    }
    return path;
}

// A one-page letter: 24 lines of about 70 characters, in paragraphs.
const viroda::MergeLetterStyle &letter() {
    static const viroda::MergeLetterStyle style = [] {
        viroda::MergeLetterStyle s;
        for (int i = 1; i <= 24; ++i)
            s.text += i % 6 == 0
                          ? QStringLiteral("\r\n")
                          : QStringLiteral("Line %1 of the letter, as a person would write it to a client.\r\n").arg(i);
        s.fontName = QStringLiteral("Arial");
        s.fontSize = 10;
        s.date = QStringLiteral("14-Dec-26");
        s.signature = QStringLiteral("Sincerely,\r\n\r\nAnn Lee");
        return s;
    }();
    return style;
}

// What the merge runs once its signature is confirmed: one pass collecting and
// sorting the entries, then a letter each; with `events`, events let through
// before each letter as the window does. The number of letters.
int merge(const QString &path, bool events = false) {
    viroda::MergeList entries;
    viroda::CollectMergeEntries(path, false, QStringLiteral("Dear Sir or Madam"), entries);
    return viroda::PrintMergeLetters(entries, letter(), [events] {
        if (events) QCoreApplication::processEvents();
    });
}

// Each merge is timed beside a book pass, the counter "pass".
void BM_MergePrint(benchmark::State &state) {
    const QString path = bookWith(int(state.range(0)));
    CountingBackend &r = recorder();
    printer::Printer().setScaleMode(printer::vbInches);
    int letters = 0;
    benchbooks::TimeWorkBeside(
        state, [&] { letters = merge(path); }, [&] { benchmark::DoNotOptimize(benchbooks::FullPass(path)); }, "pass");
    state.counters["letters"] = letters;
    state.counters["lines_per_letter"] = r.jobs ? double(r.texts) / double(r.jobs) : 0;
}
[[maybe_unused]] const int kMergePrint = benchbooks::AddBenchmark(
    "BM_MergePrint", BM_MergePrint, 10,
    [](benchmark::internal::Benchmark *b) { b->Arg(30000)->Unit(benchmark::kMillisecond)->UseManualTime(); });

// The merge to 300,000 entries timed beside the merge to 30,000, the counter
// "at30000".
void BM_MergePrintTenfold(benchmark::State &state) {
    const QString &large = bookWith(300000);
    const QString &small = bookWith(30000);
    recorder();
    printer::Printer().setScaleMode(printer::vbInches);
    int letters = 0;
    benchbooks::TimeBeside(
        state, [&] { return benchbooks::Seconds([&] { letters = merge(large); }); },
        [&] { return benchbooks::Seconds([&] { merge(small); }); }, "at30000");
    state.counters["letters"] = letters;
}
[[maybe_unused]] const int kMergePrintTenfold = benchbooks::AddBenchmark(
    "BM_MergePrintTenfold", BM_MergePrintTenfold, 7,
    [](benchmark::internal::Benchmark *b) { b->Unit(benchmark::kMillisecond)->UseManualTime(); });
// The letters to 30,000 entries written to files timed beside their layout on
// the recording printer, the counter "layout".
void BM_MergePrintToFiles(benchmark::State &state) {
    const QString path = bookWith(int(state.range(0)));
    recorder();
    benchbooks::NoPrinter files(state);
    if (state.error_occurred()) return;
    printer::Printer().setScaleMode(printer::vbInches);
    int written = 0;
    benchbooks::TimeBeside(
        state,
        [&] {
            const double seconds = benchbooks::Seconds([&] { merge(path, true); });
            written += files.takeFiles();
            return seconds;
        },
        [&] {
            auto system = printer::SetBackend(std::make_unique<CountingBackend>());
            const double seconds = benchbooks::Seconds([&] { merge(path, true); });
            printer::SetBackend(std::move(system));
            return seconds;
        },
        "layout");
    state.counters["files"] = benchmark::Counter(written, benchmark::Counter::kAvgIterations);
}
[[maybe_unused]] const int kMergePrintToFiles = benchbooks::AddBenchmark(
    "BM_MergePrintToFiles", BM_MergePrintToFiles, 7,
    [](benchmark::internal::Benchmark *b) { b->Arg(30000)->Unit(benchmark::kMillisecond)->UseManualTime(); });

[[maybe_unused]] const int kMergeRatio = benchbooks::AddRatio(
    "merge print, one-page letter to 30,000 entries / one book pass", "BM_MergePrint/30000", "pass", 10.0);
[[maybe_unused]] const int kMergeGrowth =
    benchbooks::AddRatio("merge print, 300,000 entries / 30,000 entries", "BM_MergePrintTenfold", "at30000", 11.0);
[[maybe_unused]] const int kMergeFiles = benchbooks::AddRatio("merge print, 30,000 letters to files / their layout",
                                                              "BM_MergePrintToFiles/30000", "layout", 5.0);

}  // namespace
