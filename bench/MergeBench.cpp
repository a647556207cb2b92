// Merge printing a one-page letter to every entry of a book on a recording
// printer that counts what it is sent, against one full pass over the same book
// (every live entry's key built), both timed in the same run; and the merge of a
// book ten times larger against the merge of the first.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <memory>

#include "bench/BenchBooks.h"
#include "books/BookFile.h"
#include "platform/fonts/Fonts.h"
#include "platform/printer/Printer.h"
#include "viroda/rules/MergePrint.h"

namespace {

using Clock = std::chrono::steady_clock;

// Keeps counts only: a record of every item of 300,000 letters would measure
// memory, not the merge.
class CountingBackend : public printer::Backend {
public:
    long long jobs = 0, pages = 0, texts = 0;
    QStringList printerNames() override { return {QStringLiteral("Recorder")}; }
    QString defaultPrinterName() override { return QStringLiteral("Recorder"); }
    QSizeF printableSize(const QString &, const QPageSize &paper, printer::PageOrientation o) override {
        return printer::DefaultPrintableSize(paper, o);
    }
    printer::JobResult send(const printer::Document &) override {
        ++jobs;
        return {true, {}, {}};
    }
    void pageStarted(int, printer::PageOrientation) override { ++pages; }
    void textPrinted(int, const printer::TextItem &) override { ++texts; }
};

struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<QApplication> app;
    QString book30k, book300k;
    CountingBackend *backend = nullptr;
    Vesk::MergeLetterStyle style;

    Fixture() {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        if (!QApplication::instance()) {
            static int argc = 1;
            static char name[] = "dorvane_bench";
            static char *argv[] = {name, nullptr};
            app = std::make_unique<QApplication>(argc, argv);
            fonts::InstallSubstitutes();
        }
        book30k = dir.path() + QStringLiteral("/DATAY.RUQ");
        benchbooks::WriteBook(book30k, 1234, benchbooks::Fill::NameAndFixedAddress);
        // Ten copies of the book one after the other: 300,000 entries, each key ten times.
        book300k = dir.path() + QStringLiteral("/DATAW.RUQ");
        QFile small(book30k);
        small.open(QIODevice::ReadOnly);
        const QByteArray bytes = small.readAll();
        QFile large(book300k);
        large.open(QIODevice::WriteOnly);
        for (int i = 0; i < 10; ++i) large.write(bytes);

        auto counting = std::make_unique<CountingBackend>();
        backend = counting.get();
        printer::SetBackend(std::move(counting));
        printer::Printer().setScaleMode(printer::vbInches);

        // A one-page letter: 24 lines of about 70 characters, in paragraphs.
        for (int i = 1; i <= 24; ++i)
            style.text +=
                i % 6 == 0
                    ? QStringLiteral("\r\n")
                    : QStringLiteral("Line %1 of the letter, as a person would write it to a client.\r\n").arg(i);
        style.fontName = QStringLiteral("Arial");
        style.fontSize = 10;
        style.date = QStringLiteral("14-Dec-26");
        style.signature = QStringLiteral("Sincerely,\r\n\r\nAnn Lee");
    }
};

Fixture &fixture() {
    static Fixture f;
    return f;
}

int BookPass(const QString &path) {
    int n = 0;
    auto book = Vesk::BookFile::Open(path, Vesk::BookFile::Mode::Read);
    book->forEach([&](int, Vesk::RecordView r) {
        if (r.isLive()) {
            benchmark::DoNotOptimize(Vesk::ContactKey(r));
            ++n;
        }
        return true;
    });
    return n;
}

int Merge(const QString &path) {
    Fixture &f = fixture();
    std::vector<Vesk::MergeEntry> entries;
    Vesk::CollectMergeEntries(path, false, QStringLiteral("Dear Sir or Madam"), entries);
    return Vesk::PrintMergeLetters(entries, f.style);
}

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

void BM_BookPass30k(benchmark::State &state) {
    const QString path = fixture().book30k;
    for (auto _ : state) benchmark::DoNotOptimize(BookPass(path));
}
BENCHMARK(BM_BookPass30k)->Unit(benchmark::kMillisecond);

void BM_Merge30k(benchmark::State &state) {
    const QString path = fixture().book30k;
    for (auto _ : state) state.counters["letters"] = Merge(path);
}
BENCHMARK(BM_Merge30k)->Unit(benchmark::kMillisecond)->Iterations(3);

// The two ratios, each from timings taken side by side in one iteration.
void BM_MergeRatios(benchmark::State &state) {
    Fixture &f = fixture();
    double overPass = 0, growth = 0;
    for (auto _ : state) {
        // The pass is short: its best of five stands for it.
        double pass = 1e9;
        for (int i = 0; i < 5; ++i) {
            const auto t0 = Clock::now();
            BookPass(f.book30k);
            pass = std::min(pass, Seconds(Clock::now() - t0));
        }
        const auto t1 = Clock::now();
        const int letters30k = Merge(f.book30k);
        const auto t2 = Clock::now();
        const int letters300k = Merge(f.book300k);
        const auto t3 = Clock::now();
        overPass = Seconds(t2 - t1) / pass;
        growth = Seconds(t3 - t2) / Seconds(t2 - t1);
        state.counters["letters_30k"] = letters30k;
        state.counters["letters_300k"] = letters300k;
    }
    state.counters["merge30k_over_pass"] = overPass;
    state.counters["merge300k_over_merge30k"] = growth;
}
BENCHMARK(BM_MergeRatios)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
