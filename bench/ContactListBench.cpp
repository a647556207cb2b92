// The phonebook pane on a book of 30,000 and of 300,000 entries: filling the list for one
// letter tab, and the list shown and painted, against reading the book through
// the pass's own buffer.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTest>
#include <functional>
#include <map>
#include <memory>

#include "bench/BenchBooks.h"
#include "books/ContactList.h"
#include "books/rules/BookContext.h"
#include "books/rules/BookFile.h"
#include "common/Twips.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/files/Paths.h"
#include "shell/PhonebookPane.h"

namespace {

// A home of its own with a "Yellow Pages" of `entries` entries.
struct Home : benchbooks::Home {
    explicit Home(int entries) {
        benchbooks::WriteBook(books::BookFilePath(books::YellowBookFile), 1234, benchbooks::Fill::NameAndFixedAddress,
                              benchbooks::Smoke() ? entries / 100 : entries);
    }
};

const Home &homeWith(int entries) {
    static std::map<int, std::unique_ptr<Home>> homes;
    auto &home = homes[entries];
    if (!home) home = std::make_unique<Home>(entries);
    home->use();
    return *home;
}

// The real list in a window of its own at its size in the main window.
class ListOnly : public books::ContactListView {
public:
    shell::ContactListWidget list;
    ListOnly() { list.resize(Vesk::TwipsRect(0, 0, 3510, 2430).size()); }
    void clearContactList() override { list.clear(); }
    void appendContactEntries(const std::vector<books::ContactEntry> &entries) override { list.appendSorted(entries); }
    void clearSummary() override {}
    void showBookLabel(int) override {}
};

// Tab M of "Yellow Pages" as the letter tab shows it, through ListOnly: the
// whole file is read, about a twenty-sixth listed.
struct TabM {
    ListOnly view;
    books::ContactListView *previous = books::CurrentContactListView();
    books::BookContext book;  // "Yellow Pages"
    TabM() { books::SetContactListView(&view); }
    ~TabM() { books::SetContactListView(previous); }
    void show() { books::ShowLetterTab(book, 12); }
};

// Each fill is timed beside a read of the book through the pass's own buffer,
// the counter "read".
void TimeBesideRead(benchmark::State &state, const std::function<void()> &work) {
    const QString path = books::BookFilePath(books::YellowBookFile);
    std::vector<char> buffer = benchbooks::PassBuffer();
    benchbooks::TimeWorkBeside(
        state, work, [&] { benchmark::DoNotOptimize(benchbooks::ReadThroughBuffer(path, buffer)); }, "read");
}

// The list filled and never shown.
void BM_LoadContactList_OneTab(benchmark::State &state) {
    homeWith(int(state.range(0)));
    TabM tab;
    TimeBesideRead(state, [&] {
        tab.show();
        benchmark::DoNotOptimize(tab.view.list.count());
    });
    state.counters["lines"] = tab.view.list.count();
}
[[maybe_unused]] const int kLoadContactListOneTab = benchbooks::AddBenchmark(
    "BM_LoadContactList_OneTab", BM_LoadContactList_OneTab, 20, [](benchmark::internal::Benchmark *b) {
        b->Arg(30000)->Arg(300000)->Unit(benchmark::kMillisecond)->UseManualTime();
    });

// The list as the user sees it: shown in a window, filled, its laying out and
// repainting let run as the event loop runs them, and a paint of what shows
// forced through to the window.
void BM_ContactListShownAndPainted(benchmark::State &state) {
    homeWith(int(state.range(0)));
    TabM tab;
    shell::ContactListWidget &list = tab.view.list;
    list.show();
    if (!QTest::qWaitForWindowExposed(&list)) state.SkipWithError("the list was never shown");
    TimeBesideRead(state, [&] {
        tab.show();
        QCoreApplication::processEvents();
        list.viewport()->repaint();
    });
    state.counters["lines"] = list.count();
    state.counters["shown"] = list.count() ? list.visualItemRect(list.item(0)).isValid() : 0;
    list.hide();
}
[[maybe_unused]] const int kContactListShownAndPainted = benchbooks::AddBenchmark(
    "BM_ContactListShownAndPainted", BM_ContactListShownAndPainted, 20, [](benchmark::internal::Benchmark *b) {
        b->Arg(30000)->Arg(300000)->Unit(benchmark::kMillisecond)->UseManualTime();
    });

[[maybe_unused]] const int kTabRatios[] = {
    benchbooks::AddRatio("LoadContactList one tab / reused-buffer read, 30,000 entries",
                         "BM_LoadContactList_OneTab/30000", "read", 2.0),
    benchbooks::AddRatio("LoadContactList one tab / reused-buffer read, 300,000 entries",
                         "BM_LoadContactList_OneTab/300000", "read", 2.0),
    benchbooks::AddRatio("contact list shown and painted / reused-buffer read, 30,000 entries",
                         "BM_ContactListShownAndPainted/30000", "read", 2.0),
    benchbooks::AddRatio("contact list shown and painted / reused-buffer read, 300,000 entries",
                         "BM_ContactListShownAndPainted/300000", "read", 2.0),
};

}  // namespace
