// The phonebook pane on two books of 30,000 entries: filling the list for one
// letter tab against reading the book through the pass's own buffer, and the
// main window's start-up from construction to shown.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "bench/BenchBooks.h"
#include "books/BookContext.h"
#include "books/BookFile.h"
#include "books/ContactList.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/files/Paths.h"
#include "shell/Calendar.h"

namespace {

// A home of its own with both books.
struct Fixture {
    QTemporaryDir home;
    Fixture() {
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.path() + QStringLiteral("/data")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + QStringLiteral("/config")));
        paths::EnsureDataFolder();
        benchbooks::WriteBook(Vesk::BookFilePath(Vesk::YellowBookFile), 1234, benchbooks::Fill::NameAndFixedAddress);
        benchbooks::WriteBook(Vesk::BookFilePath(Vesk::WhiteBookFile), 4321, benchbooks::Fill::NameAndFixedAddress);
    }
};

Fixture &fixture() {
    static Fixture *f = [] {
        auto *made = new Fixture;
        benchbooks::AtRelease([made] { delete made; });
        return made;
    }();
    return *f;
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
    fixture();
    const QString path = Vesk::BookFilePath(Vesk::YellowBookFile);
    std::vector<char> buffer = benchbooks::PassBuffer();
    for (auto _ : state) benchmark::DoNotOptimize(benchbooks::ReadThroughBuffer(path, buffer));
}
BENCHMARK(BM_ContactList_ReadBookReusedBuffer)->Unit(benchmark::kMillisecond);

// Tab M of "Yellow Pages": the whole file is read, about a twenty-sixth listed.
void BM_LoadContactList_OneTab(benchmark::State &state) {
    fixture();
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
BENCHMARK(BM_LoadContactList_OneTab)->Unit(benchmark::kMillisecond);
[[maybe_unused]] const int kTabRatio =
    benchbooks::AddRatio("LoadContactList one tab / reused-buffer read", "BM_LoadContactList_OneTab",
                         "BM_ContactList_ReadBookReusedBuffer", 2.0);

// Construction, start-up and the first showing of the main window, with both
// books of 30,000 entries and an empty planner.
void BM_MainWindowStartup(benchmark::State &state) {
    fixture();
    for (auto _ : state) {
        auto window = std::make_unique<Calendar>();
        window->setProgramEnd([] {});
        window->Form_Load();
        const bool shown = QTest::qWaitForWindowExposed(window.get());
        benchmark::DoNotOptimize(shown);
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MainWindowStartup)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
