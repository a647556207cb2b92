// The address-book reports on a recording printer against one full pass over
// the same book (every record read and every live entry's key built): the
// Normal listing of 30,000 entries, of 300,000 against 30,000, and the Normal
// complete report; the complete report of a book whose memos run to several
// printed lines against the same report of the book with those lines typed in,
// each line break where the report breaks it; the complete report of a book
// whose memos are each one long word against the same letters in words; and
// the PDF a user receives of the listing and of the complete report, written
// with no printer installed, against their layout on the recording printer in
// the same moments. Every entry of the books has every field filled and a memo
// of several sentences.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstring>
#include <map>
#include <memory>

#include "bench/BenchBooks.h"
#include "books/rules/BookFile.h"
#include "common/LineBreaks.h"
#include "common/Sorts.h"
#include "platform/files/Paths.h"
#include "platform/printer/Printer.h"
#include "printing/rules/PrintState.h"
#include "printing/rules/ReportRun.h"
#include "printing/rules/Sheet.h"

// The test build compiles several files as one: this file's helpers and tests
// keep to a namespace of their own.
namespace reportbench {

namespace {

// A printer that is told every text, line and finished page and counts them: a
// copy of every item of 300,000 entries would measure the copy, not the report.
class Recorder : public printer::Backend {
public:
    long long texts = 0, lines = 0, sentItems = 0;
    QStringList printerNames() override { return {QStringLiteral("Bench")}; }
    QString defaultPrinterName() override { return QStringLiteral("Bench"); }
    QSizeF printableSize(const QString &, const QPageSize &paper, printer::PageOrientation o) override {
        return printer::DefaultPrintableSize(paper, o);
    }
    void pageFinished(int, const printer::PrintedPage &page, const std::vector<printer::PrintFont> &) override {
        sentItems += static_cast<long long>(page.marks.size());
    }
    printer::JobResult jobEnded(const printer::Job &) override { return {true, {}, {}}; }
    void jobStarted(const printer::Job &) override {
        texts = 0;
        lines = 0;
        sentItems = 0;
    }
    void textPrinted(int, const printer::TextRef &) override { ++texts; }
    void linePrinted(int, const printer::LineItem &) override { ++lines; }
};

struct Host : printing::ReportHost {
    QString listFontName() const override { return QStringLiteral("Arial"); }
    double listFontSize() const override { return 10; }
    int listTextColor() const override { return 0; }
    void setStatus(const QString &) override {}
    void showPrinterIcon(bool) override {}
    // As the main window does: the PDF is written between these points.
    void processEvents() override { QCoreApplication::processEvents(); }
    Vesk::PrintCancel &printCancel() override { return cancel; }
    Vesk::PrintCancel cancel;
};

// How the memos of a home's book are stored: as written, or with a line break
// (CR LF) typed in wherever the complete report breaks them within its page; or
// each one word of 250 letters, or the same letters with every eleventh a blank
// (words of ten letters).
enum class Memos { AsWritten, LinesTyped, OneLongWord, LongWordSpaced };

// Installs the recorder for the life of a benchmark.
struct Recording {
    Recorder *recorder = new Recorder;
    std::unique_ptr<printer::Backend> previous = printer::SetBackend(std::unique_ptr<printer::Backend>(recorder));
    ~Recording() { printer::SetBackend(std::move(previous)); }
};

// Types a line break into every memo of the book at `path` where the Normal
// complete report breaks it: the report's font and page on the recording
// printer, the memo broken after its caption by the report's own rule. The
// lines then fit their room as they are.
void TypeMemoLineBreaks(const QString &path) {
    Recording recording;
    printer::PrinterObject &p = printer::Printer();
    p.setOrientation(printer::vbPRORPortrait);
    p.setScaleMode(printer::vbInches);
    p.setFontName(Host().listFontName());
    p.setFontSize(10);
    const double right = printing::SheetMeasure(p).right();
    Vesk::PrintedWidths widths;
    widths.use(p);
    const QString caption = QStringLiteral("Memo: ");
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)) qFatal("cannot open %s", qPrintable(path));
    QByteArray bytes = file.readAll();
    for (qsizetype at = 0; at + books::RecordLength <= bytes.size(); at += books::RecordLength) {
        const books::RecordView view(bytes.constData() + at);
        if (!view.isLive()) continue;
        const QString memo = view.trimmed(books::Field::Memo);
        const QString typed = widths.breakLines(caption + memo, 0, 0, right).mid(caption.size());
        // The breaks must fit the field, or the book would lose words.
        if (typed.size() > books::Spec(books::Field::Memo).width)
            qFatal("a memo with its line breaks typed in is longer than its field: %d", int(typed.size()));
        books::ContactRecord record(view);
        record.set(books::Field::Memo, typed);
        std::memcpy(bytes.data() + at, record.data(), books::RecordLength);
    }
    file.seek(0);
    file.write(bytes);
    file.flush();
    ::fsync(file.handle());
}

// Makes every memo of the book at `path` one word of the field's 250 letters,
// drawn from the entry's place in the book, or with `spaced` the same letters
// with every eleventh a blank.
void WriteLongWordMemos(const QString &path, bool spaced) {
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)) qFatal("cannot open %s", qPrintable(path));
    QByteArray bytes = file.readAll();
    const int width = books::Spec(books::Field::Memo).width;
    for (qsizetype at = 0; at + books::RecordLength <= bytes.size(); at += books::RecordLength) {
        const books::RecordView view(bytes.constData() + at);
        if (!view.isLive()) continue;
        QRandomGenerator rng(quint32(at / books::RecordLength));
        QString memo(width, Qt::Uninitialized);
        for (int i = 0; i < width; ++i)
            memo[i] = spaced && i % 11 == 10 ? QChar(u' ') : QChar(char16_t(u'a' + rng.bounded(26)));
        books::ContactRecord record(view);
        record.set(books::Field::Memo, memo);
        std::memcpy(bytes.data() + at, record.data(), books::RecordLength);
    }
    file.seek(0);
    file.write(bytes);
    file.flush();
    ::fsync(file.handle());
}

// A home of its own whose "Yellow Pages" holds `entries` entries with every field filled.
class Home {
public:
    Home(int entries, Memos memos) {
        use();
        paths::EnsureDataFolder();
        const QString path = books::BookFilePath(books::YellowBookFile);
        benchbooks::WriteBook(path, 4321, benchbooks::Fill::Notes, benchbooks::Smoke() ? entries / 100 : entries);
        if (memos == Memos::LinesTyped) TypeMemoLineBreaks(path);
        if (memos == Memos::OneLongWord || memos == Memos::LongWordSpaced)
            WriteLongWordMemos(path, memos == Memos::LongWordSpaced);
        // On the disk and read once before it is measured, as the program's
        // contact list reads it at start: a report reads a book written long
        // before, not one whose pages are still being written out.
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
        if (fd >= 0) {
            ::fsync(fd);
            ::close(fd);
        }
        std::vector<char> buffer = benchbooks::PassBuffer();
        benchbooks::ReadThroughBuffer(path, buffer);
    }
    void use() const {
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir_.path() + QStringLiteral("/data")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir_.path() + QStringLiteral("/config")));
    }

private:
    QTemporaryDir dir_;
};

void UseHomeWith(int entries, Memos memos = Memos::AsWritten) {
    static std::map<std::pair<int, Memos>, std::unique_ptr<Home>> homes;
    auto &home = homes[{entries, memos}];
    if (!home) home = std::make_unique<Home>(entries, memos);
    home->use();
}

// One full pass over the book: every record read and every live entry's key built.
void bookPass(const QString &path) {
    // The keys' slots are made once, as a report's list is.
    static std::vector<QString> keys(30001);
    auto file = books::BookFile::Open(path, books::BookFile::Mode::Read);
    size_t n = 0;
    file->forEach([&](int, books::RecordView r) {
        if (!r.isLive()) return true;
        if (n >= keys.size()) keys.resize(n + 1);
        keys[n++] = books::ContactKey(r);
        return true;
    });
    benchmark::DoNotOptimize(n);
}

// Each report is timed beside a book pass, the counter "pass".
void RunReport(benchmark::State &state, printing::ReportKind kind) {
    UseHomeWith(int(state.range(0)));
    const QString path = books::BookFilePath(books::YellowBookFile);
    Recording recording;
    Host host;
    int pages = 0;
    benchbooks::TimeWorkBeside(
        state, [&] { pages = printing::RunReport(kind, printing::PageStyle::Normal, 1, host).PageCount; },
        [&] { bookPass(path); }, "pass");
    state.counters["pages"] = pages;
    state.counters["texts"] = static_cast<double>(recording.recorder->texts);
}

void BM_Report_NormalListing(benchmark::State &state) {
    RunReport(state, printing::ReportKind::Listing);
}
[[maybe_unused]] const int kReportNormalListing = benchbooks::AddBenchmark(
    "BM_Report_NormalListing", BM_Report_NormalListing, 10,
    [](benchmark::internal::Benchmark *b) { b->Arg(30000)->Unit(benchmark::kMillisecond)->UseManualTime(); });

void BM_Report_NormalListingTenfold(benchmark::State &state) {
    Recording recording;
    Host host;
    const auto listing = [&](int entries) {
        UseHomeWith(entries);
        return benchbooks::Seconds(
            [&] { printing::RunReport(printing::ReportKind::Listing, printing::PageStyle::Normal, 1, host); });
    };
    benchbooks::TimeBeside(
        state, [&] { return listing(300000); }, [&] { return listing(30000); }, "at30000");
}
[[maybe_unused]] const int kReportNormalListingTenfold = benchbooks::AddBenchmark(
    "BM_Report_NormalListingTenfold", BM_Report_NormalListingTenfold, 7,
    [](benchmark::internal::Benchmark *b) { b->Unit(benchmark::kMillisecond)->UseManualTime(); });

void BM_Report_NormalComplete(benchmark::State &state) {
    RunReport(state, printing::ReportKind::Complete);
}
[[maybe_unused]] const int kReportNormalComplete = benchbooks::AddBenchmark(
    "BM_Report_NormalComplete", BM_Report_NormalComplete, 10,
    [](benchmark::internal::Benchmark *b) { b->Arg(30000)->Unit(benchmark::kMillisecond)->UseManualTime(); });

// The complete report of a book whose memos each take several printed lines,
// timed beside the same report of the book with those lines typed in, the
// counter "typed": what breaking the memos into lines within their room adds.
// Both print the same lines on the same pages, or the run is an error.
void BM_Report_NormalCompleteNotes(benchmark::State &state) {
    Recording recording;
    Host host;
    struct Printed {
        int pages = -1;
        long long texts = -1;
    };
    Printed wrapped, typed;
    bool same = true;
    const auto report = [&](Memos memos, Printed &printed) {
        UseHomeWith(int(state.range(0)), memos);
        int pages = 0;
        const double seconds = benchbooks::Seconds([&] {
            pages = printing::RunReport(printing::ReportKind::Complete, printing::PageStyle::Normal, 1, host).PageCount;
        });
        const Printed now{pages, recording.recorder->texts};
        if (printed.pages >= 0 && (now.pages != printed.pages || now.texts != printed.texts)) same = false;
        printed = now;
        return seconds;
    };
    benchbooks::TimeBeside(
        state, [&] { return report(Memos::AsWritten, wrapped); }, [&] { return report(Memos::LinesTyped, typed); },
        "typed");
    if (!same || wrapped.pages != typed.pages || wrapped.texts != typed.texts)
        state.SkipWithError("the report with the memos' lines typed in prints other lines than the wrapped one");
    state.counters["pages"] = wrapped.pages;
    state.counters["texts"] = static_cast<double>(wrapped.texts);
    state.counters["typed_texts"] = static_cast<double>(typed.texts);
}
[[maybe_unused]] const int kReportNormalCompleteNotes = benchbooks::AddBenchmark(
    "BM_Report_NormalCompleteNotes", BM_Report_NormalCompleteNotes, 10,
    [](benchmark::internal::Benchmark *b) { b->Arg(30000)->Unit(benchmark::kMillisecond)->UseManualTime(); });

// The complete report of a book whose memos are each one word of 250 letters,
// broken where the room ends, timed beside the same report of the book whose
// memos have a blank after every ten letters, broken after a blank, the counter
// "spaced".
void BM_Report_NormalCompleteLongWords(benchmark::State &state) {
    Recording recording;
    Host host;
    struct Printed {
        int pages = 0;
        long long texts = 0;
    };
    Printed word, spaced;
    const auto report = [&](Memos memos, Printed &printed) {
        UseHomeWith(int(state.range(0)), memos);
        return benchbooks::Seconds([&] {
            printed.pages =
                printing::RunReport(printing::ReportKind::Complete, printing::PageStyle::Normal, 1, host).PageCount;
            printed.texts = recording.recorder->texts;
        });
    };
    benchbooks::TimeBeside(
        state, [&] { return report(Memos::OneLongWord, word); },
        [&] { return report(Memos::LongWordSpaced, spaced); }, "spaced");
    state.counters["pages"] = word.pages;
    state.counters["texts"] = static_cast<double>(word.texts);
    state.counters["spaced_pages"] = spaced.pages;
    state.counters["spaced_texts"] = static_cast<double>(spaced.texts);
}
[[maybe_unused]] const int kReportNormalCompleteLongWords = benchbooks::AddBenchmark(
    "BM_Report_NormalCompleteLongWords", BM_Report_NormalCompleteLongWords, 10,
    [](benchmark::internal::Benchmark *b) { b->Arg(30000)->Unit(benchmark::kMillisecond)->UseManualTime(); });

// A report written as a PDF timed beside its layout on the recording printer,
// the counter "layout".
void RunReportToPdf(benchmark::State &state, printing::ReportKind kind) {
    UseHomeWith(int(state.range(0)));
    Host host;
    benchbooks::NoPrinter pdf(state);
    if (state.error_occurred()) return;
    int files = 0;
    int pages = 0;
    qint64 bytes = 0;
    const auto run = [&] { pages = printing::RunReport(kind, printing::PageStyle::Normal, 1, host).PageCount; };
    benchbooks::TimeBeside(
        state,
        [&] {
            const double seconds = benchbooks::Seconds(run);
            // With no printer installed the job goes to the documents folder.
            const QDir documents(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
            for (const QFileInfo &file : documents.entryInfoList(QDir::Files | QDir::Hidden)) bytes += file.size();
            files += pdf.takeFiles();
            return seconds;
        },
        [&] {
            Recording recording;
            return benchbooks::Seconds(run);
        },
        "layout");
    state.counters["pages"] = pages;
    state.counters["files"] = benchmark::Counter(files, benchmark::Counter::kAvgIterations);
    state.counters["pdf_kB"] = benchmark::Counter(double(bytes) / 1024, benchmark::Counter::kAvgIterations);
}

void BM_Report_NormalListingPdf(benchmark::State &state) {
    RunReportToPdf(state, printing::ReportKind::Listing);
}
[[maybe_unused]] const int kReportNormalListingPdf = benchbooks::AddBenchmark(
    "BM_Report_NormalListingPdf", BM_Report_NormalListingPdf, 7,
    [](benchmark::internal::Benchmark *b) { b->Arg(30000)->Unit(benchmark::kMillisecond)->UseManualTime(); });

void BM_Report_NormalCompletePdf(benchmark::State &state) {
    RunReportToPdf(state, printing::ReportKind::Complete);
}
[[maybe_unused]] const int kReportNormalCompletePdf = benchbooks::AddBenchmark(
    "BM_Report_NormalCompletePdf", BM_Report_NormalCompletePdf, 7,
    [](benchmark::internal::Benchmark *b) { b->Arg(30000)->Unit(benchmark::kMillisecond)->UseManualTime(); });

const int ratios[] = {
    benchbooks::AddRatio("Normal listing, 30,000 entries / one book pass", "BM_Report_NormalListing/30000", "pass", 5),
    benchbooks::AddRatio("Normal listing, 300,000 entries / 30,000", "BM_Report_NormalListingTenfold", "at30000", 12),
    benchbooks::AddRatio("Normal complete report, 30,000 entries / one book pass", "BM_Report_NormalComplete/30000",
                         "pass", 8),
    benchbooks::AddRatio("Normal complete report, 30,000 entries, memos wrapped / the same lines typed in",
                         "BM_Report_NormalCompleteNotes/30000", "typed", 1.15),
    benchbooks::AddRatio("Normal complete report, 30,000 entries, memos one 250-letter word / words of ten",
                         "BM_Report_NormalCompleteLongWords/30000", "spaced", 1.3),
    benchbooks::AddRatio("Normal listing, 30,000 entries, to a PDF / its layout", "BM_Report_NormalListingPdf/30000",
                         "layout", 2.5),
    benchbooks::AddRatio("Normal complete report, 30,000 entries, to a PDF / its layout",
                         "BM_Report_NormalCompletePdf/30000", "layout", 2.5),
};

}  // namespace

}  // namespace reportbench
