// The phonebook pane on two books of 30,000 entries: filling the list for one
// letter tab against reading the book file's bytes, and the main window's
// start-up from construction to shown.
#include <benchmark/benchmark.h>

#include <QApplication>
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
#include "platform/fonts/Fonts.h"
#include "shell/Calendar.h"

namespace {

using benchbooks::kEntries;

// A home of its own with both books, and the application the widgets need.
struct Fixture {
    QTemporaryDir home;
    std::unique_ptr<QApplication> app;
    Fixture() {
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.path() + QStringLiteral("/data")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + QStringLiteral("/config")));
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        if (!QApplication::instance()) {
            static int argc = 1;
            static char name[] = "dorvane_bench";
            static char *argv[] = {name, nullptr};
            app = std::make_unique<QApplication>(argc, argv);
            QApplication::setApplicationName(QStringLiteral("Dorvane"));
            fonts::InstallSubstitutes();
        }
        paths::EnsureDataFolder();
        benchbooks::WriteBook(Vesk::BookFilePath(Vesk::YellowBookFile), 1234, benchbooks::Fill::NameAndFixedAddress);
        benchbooks::WriteBook(Vesk::BookFilePath(Vesk::WhiteBookFile), 4321, benchbooks::Fill::NameAndFixedAddress);
    }
};

Fixture &fixture() {
    static Fixture f;
    return f;
}

class ListOnly : public Vesk::ContactListView {
public:
    ContactListWidget list;
    void clearContactList() override { list.clear(); }
    void appendContactLines(const QStringList &lines) override { list.appendSorted(lines); }
    void clearSummary() override {}
    void showBookLabel(int) override {}
};

void BM_ContactList_ReadBookBytes(benchmark::State &state) {
    fixture();
    const QString path = Vesk::BookFilePath(Vesk::YellowBookFile);
    std::vector<char> buffer(static_cast<size_t>(kEntries) * Vesk::RecordLength);
    for (auto _ : state) benchmark::DoNotOptimize(benchbooks::ReadFileBytes(path, buffer));
}
BENCHMARK(BM_ContactList_ReadBookBytes)->Unit(benchmark::kMillisecond);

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
