// The address-book reports on a recording printer, each against one full pass
// over the same book in the same run: the Normal listing of 30,000 entries
// (and of 300,000 against 30,000), and the Normal complete report.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <chrono>

#include "bench/BenchBooks.h"
#include "books/rules/BookFile.h"
#include "platform/printer/Printer.h"
#include "printing/rules/ReportRun.h"
#include "common/Sorts.h"
#include "common/Vesk.h"

namespace {

// A printer that keeps every text and line it is given, as the tests' recorder does.
class Recorder : public printer::Backend {
public:
    std::vector<printer::TextItem> texts;
    std::vector<printer::LineItem> lines;
    Recorder() {
        texts.reserve(1 << 21);
        lines.reserve(1 << 16);
    }
    QStringList printerNames() override { return {QStringLiteral("Bench")}; }
    QString defaultPrinterName() override { return QStringLiteral("Bench"); }
    QSizeF printableSize(const QString &, const QPageSize &paper, printer::PageOrientation o) override {
        return printer::DefaultPrintableSize(paper, o);
    }
    printer::JobResult send(const printer::Document &) override { return {true, {}, {}}; }
    void jobStarted() override {
        texts.clear();
        lines.clear();
    }
    void textPrinted(int, const printer::TextItem &t) override { texts.push_back(t); }
    void linePrinted(int, const printer::LineItem &l) override { lines.push_back(l); }
};

struct Host : printing::ReportHost {
    QString listFontName() const override { return QStringLiteral("Arial"); }
    double listFontSize() const override { return 10; }
    int listTextColor() const override { return 0; }
    void setStatus(const QString &) override {}
    void showPrinterIcon(bool) override {}
    void processEvents() override {}
};

// A data folder whose Yellow Pages holds `copies` × 30,000 entries and whose
// White Pages holds 30,000.
struct Books {
    QTemporaryDir config, data;
    std::unique_ptr<QGuiApplication> app;
    Books() {
        if (!QGuiApplication::instance()) {
            static int argc = 1;
            static char name[] = "dorvane_bench";
            static char *argv[] = {name, nullptr};
            qputenv("QT_QPA_PLATFORM", "offscreen");
            app = std::make_unique<QGuiApplication>(argc, argv);
        }
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
        QDir().mkpath(data.path() + QStringLiteral("/small"));
        QDir().mkpath(data.path() + QStringLiteral("/large"));
        const QString small = data.path() + QStringLiteral("/small/DATAY.RUQ");
        benchbooks::WriteBook(small, 77, benchbooks::Fill::EveryField);
        QFile large(data.path() + QStringLiteral("/large/DATAW.RUQ"));
        large.open(QIODevice::WriteOnly);
        for (int i = 0; i < 10; ++i) {
            const QString part = data.path() + QStringLiteral("/part.ruq");
            benchbooks::WriteBook(part, 100 + static_cast<quint32>(i), benchbooks::Fill::EveryField);
            QFile f(part);
            f.open(QIODevice::ReadOnly);
            large.write(f.readAll());
            f.close();
            QFile::remove(part);
        }
        large.close();
        Vesk::SetSettingValue(QStringLiteral("Yellow"), QString(), data.path() + QStringLiteral("/small"),
                              Vesk::REG_SZ);
        Vesk::SetSettingValue(QStringLiteral("White"), QString(), data.path() + QStringLiteral("/large"), Vesk::REG_SZ);
        printer::SetBackend(std::make_unique<Recorder>());
    }
};

Books &books() {
    static Books b;
    return b;
}

double Seconds(const std::function<void()> &work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One full pass: every record of the book read and every live entry's key built.
void BookPass(int book) {
    auto file = Vesk::BookFile::Open(Vesk::BookFilePath(book == 2 ? Vesk::WhiteBookFile : Vesk::YellowBookFile),
                                     Vesk::BookFile::Mode::Read);
    int n = 0;
    file->forEach([&](int, Vesk::RecordView r) {
        if (r.isLive()) Vesk::ContactKeys[n++] = Vesk::ContactKey(r);
        return true;
    });
    benchmark::DoNotOptimize(n);
}

void Report(printing::ReportKind kind, int book) {
    Host host;
    printing::RunReport(kind, printing::PageStyle::Normal, book, host);
}

void RatioToBookPass(benchmark::State &state, printing::ReportKind kind) {
    books();
    double pass = 0, report = 0;
    for (auto _ : state) {
        pass += Seconds([] { BookPass(1); });
        report += Seconds([kind] { Report(kind, 1); });
    }
    state.counters["book_pass_ms"] = 1000 * pass / static_cast<double>(state.iterations());
    state.counters["report_ms"] = 1000 * report / static_cast<double>(state.iterations());
    state.counters["ratio"] = report / pass;
}

void BM_NormalListing30000AgainstBookPass(benchmark::State &state) {
    RatioToBookPass(state, printing::ReportKind::Listing);
}
BENCHMARK(BM_NormalListing30000AgainstBookPass)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_NormalCompleteReport30000AgainstBookPass(benchmark::State &state) {
    RatioToBookPass(state, printing::ReportKind::Complete);
}
BENCHMARK(BM_NormalCompleteReport30000AgainstBookPass)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_NormalListing300000Against30000(benchmark::State &state) {
    books();
    double small = 0, large = 0;
    for (auto _ : state) {
        small += Seconds([] { Report(printing::ReportKind::Listing, 1); });
        large += Seconds([] { Report(printing::ReportKind::Listing, 2); });
    }
    state.counters["listing_30000_ms"] = 1000 * small / static_cast<double>(state.iterations());
    state.counters["listing_300000_ms"] = 1000 * large / static_cast<double>(state.iterations());
    state.counters["ratio"] = large / small;
}
BENCHMARK(BM_NormalListing300000Against30000)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
