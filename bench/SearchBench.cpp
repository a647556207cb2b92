// The contact search over both books of 30,000 entries each with every field
// ticked, against reading both files' bytes alone: the pass alone, and the
// search window filling its list.
#include <benchmark/benchmark.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "bench/BenchBooks.h"
#include "books/Form4.h"
#include "books/rules/BookFile.h"
#include "books/rules/ContactSearch.h"
#include "common/Vesk.h"

namespace {

// Both books in a data folder of their own, found through the folder settings.
struct Books {
    QTemporaryDir config, data;
    QString yellow, white;
    Books() {
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
        yellow = data.path() + QStringLiteral("/DATAY.RUQ");
        white = data.path() + QStringLiteral("/DATAW.RUQ");
        benchbooks::WriteBook(yellow, 11, benchbooks::Fill::EveryField);
        benchbooks::WriteBook(white, 22, benchbooks::Fill::EveryField);
        Vesk::SetSettingValue(QStringLiteral("Yellow"), QString(), data.path(), Vesk::REG_SZ);
        Vesk::SetSettingValue(QStringLiteral("White"), QString(), data.path(), Vesk::REG_SZ);
    }
};

Books &books() {
    static Books b;
    return b;
}

struct BenchHost : books::SearchHost {
    QString text;
    int lines = 0;
    QString searchText() override { return text; }
    books::FieldTicks ticks() override {
        books::FieldTicks t;
        t.fill(true);
        return t;
    }
    bool bothBooks() override { return true; }
    void addMatches(const std::vector<books::SearchMatch> &m) override { lines += static_cast<int>(m.size()); }
    bool pause() override {
        if (QCoreApplication::instance()) QCoreApplication::processEvents();
        return true;
    }
};

// Both books' bytes read through one reused buffer.
void readBoth(std::vector<char> &buffer) {
    Books &b = books();
    size_t total = 0;
    for (const QString &path : {b.yellow, b.white}) total += benchbooks::ReadThroughBuffer(path, buffer);
    benchmark::DoNotOptimize(total);
}

void BM_ReadBothBooksReusedBuffer(benchmark::State &state) {
    std::vector<char> buffer = benchbooks::PassBuffer();
    for (auto _ : state) readBoth(buffer);
}
[[maybe_unused]] const int kReadBothBooksReusedBuffer =
    benchbooks::AddBenchmark("BM_ReadBothBooksReusedBuffer", BM_ReadBothBooksReusedBuffer, 0,
                             [](benchmark::internal::Benchmark *b) { b->Unit(benchmark::kMillisecond); });

// Arg 0: a text that few entries hold; arg 1: one in every entry's address, so
// the pass also builds lines until the list is full. Each search is timed
// beside the read of both books, the counter "read".
void BM_SearchBothBooksEveryField(benchmark::State &state) {
    books();
    BenchHost host;
    host.text = state.range(0) == 0 ? QStringLiteral("qux") : QStringLiteral(" street ");
    std::vector<char> buffer = benchbooks::PassBuffer();
    int lines = 0;
    benchbooks::TimeBeside(
        state,
        [&] {
            return benchbooks::Seconds([&] {
                host.lines = 0;
                books::RunContactSearch(host, QStringLiteral("Custom 1"), QStringLiteral("Custom 2"));
                lines = host.lines;
            });
        },
        [&] { return benchbooks::Seconds([&] { readBoth(buffer); }); }, "read");
    state.counters["lines"] = lines;
}
[[maybe_unused]] const int kSearchBothBooksEveryField = benchbooks::AddBenchmark(
    "BM_SearchBothBooksEveryField", BM_SearchBothBooksEveryField, 10,
    [](benchmark::internal::Benchmark *b) { b->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime(); });
[[maybe_unused]] const int kSearchRatio = benchbooks::AddRatio("search of both books / reused-buffer read of both",
                                                               "BM_SearchBothBooksEveryField/0", "read", 2.0);
// Shown beside the others, not judged: a match in every entry makes its result
// lines, as text, until the list is full, and costs what making them costs.
[[maybe_unused]] const int kSearchAllRatio =
    benchbooks::AddRatio("search of both books, every entry matching / reused-buffer read of both",
                         "BM_SearchBothBooksEveryField/1", "read", 0.0);

// The search window as the user runs it: "Inc." typed, every field ticked, both
// books, Search pressed; the matches (the companies, one entry in ten) fill the
// window's list, which is then painted. Timed beside the read of both books, the
// counter "read".
void BM_SearchWindowOneInTen(benchmark::State &state) {
    books();
    books::BookContext book;
    books::Form4 *window = books::Form4::Open(book);
    if (!QTest::qWaitForWindowExposed(window)) state.SkipWithError("the search window was never shown");
    window->Text1->setText(QStringLiteral("Inc."));
    window->Check1->setChecked(true);
    window->Check11->setChecked(true);
    std::vector<char> buffer = benchbooks::PassBuffer();
    const auto search = [&] {
        QTest::mouseClick(window->Command1, Qt::LeftButton);
        QCoreApplication::processEvents();
        window->List1->viewport()->repaint();
    };
    // One search before the timing: what the window's first search sets up
    // once (the list's font) belongs to no search.
    search();
    benchbooks::TimeWorkBeside(
        state, search, [&] { readBoth(buffer); }, "read");
    state.counters["lines"] = window->List1->count();
    window->close();
    QCoreApplication::processEvents();
}
[[maybe_unused]] const int kSearchWindowOneInTen = benchbooks::AddBenchmark(
    "BM_SearchWindowOneInTen", BM_SearchWindowOneInTen, 20,
    [](benchmark::internal::Benchmark *b) { b->Unit(benchmark::kMillisecond)->UseManualTime(); });
[[maybe_unused]] const int kSearchWindowRatio =
    benchbooks::AddRatio("search window, 1 entry in 10 matching, into its list / reused-buffer read of both",
                         "BM_SearchWindowOneInTen", "read", 3.0);

}  // namespace
