// The phonebook pane on a book of 30,000 and of 300,000 entries: filling the list for one
// letter tab against reading the book through the pass's own buffer.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include "bench/BenchBooks.h"
#include "books/ContactList.h"
#include "books/rules/BookContext.h"
#include "books/rules/BookFile.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/files/Paths.h"
#include "shell/Calendar.h"

namespace {

// A home of its own with a "Yellow Pages" of `entries` entries.
struct Home : benchbooks::Home {
    explicit Home(int entries) {
        benchbooks::WriteBook(Vesk::BookFilePath(Vesk::YellowBookFile), 1234, benchbooks::Fill::NameAndFixedAddress,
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

class ListOnly : public Vesk::ContactListView {
public:
    ContactListWidget list;
    void clearContactList() override { list.clear(); }
    void appendContactLines(const QStringList &lines) override { list.appendSorted(lines); }
    void clearSummary() override {}
    void showBookLabel(int) override {}
};

void BM_ContactList_ReadBookReusedBuffer(benchmark::State &state) {
    homeWith(int(state.range(0)));
    const QString path = Vesk::BookFilePath(Vesk::YellowBookFile);
    std::vector<char> buffer = benchbooks::PassBuffer();
    for (auto _ : state) benchmark::DoNotOptimize(benchbooks::ReadThroughBuffer(path, buffer));
}
BENCHMARK(BM_ContactList_ReadBookReusedBuffer)->Arg(30000)->Arg(300000)->Unit(benchmark::kMillisecond);

// Tab M of "Yellow Pages": the whole file is read, about a twenty-sixth listed.
void BM_LoadContactList_OneTab(benchmark::State &state) {
    homeWith(int(state.range(0)));
    ListOnly view;
    Vesk::ContactListView *previous = Vesk::CurrentContactListView();
    Vesk::SetContactListView(&view);
    Vesk::CurrentBook = 1;
    Vesk::CurrentBookFile = Vesk::YellowBookFile;
    Vesk::CurrentTab = QStringLiteral("MName");
    for (auto _ : state) {
        view.list.clear();
        Vesk::LoadContactList();
        benchmark::DoNotOptimize(view.list.count());
    }
    state.counters["lines"] = view.list.count();
    Vesk::SetContactListView(previous);
}
BENCHMARK(BM_LoadContactList_OneTab)->Arg(30000)->Arg(300000)->Unit(benchmark::kMillisecond);
[[maybe_unused]] const int kTabRatio =
    benchbooks::AddRatio("LoadContactList one tab / reused-buffer read, 30,000 entries",
                         "BM_LoadContactList_OneTab/30000", "BM_ContactList_ReadBookReusedBuffer/30000", 2.0);
[[maybe_unused]] const int kBigTabRatio =
    benchbooks::AddRatio("LoadContactList one tab / reused-buffer read, 300,000 entries",
                         "BM_LoadContactList_OneTab/300000", "BM_ContactList_ReadBookReusedBuffer/300000", 2.0);

}  // namespace
