// The phonebook pane on two books of 30,000 entries: filling the list for one
// letter tab against reading the book file's bytes, and the main window's
// start-up from construction to shown.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "books/BookContext.h"
#include "books/BookFile.h"
#include "books/ContactList.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/files/Paths.h"
#include "platform/fonts/Fonts.h"
#include "shell/Calendar.h"

namespace {

constexpr int kEntries = 30000;

QString word(QRandomGenerator &rng, int minLen, int maxLen) {
    const int len = minLen + static_cast<int>(rng.bounded(maxLen - minLen + 1));
    QString s;
    for (int i = 0; i < len; ++i) s += QChar((i == 0 ? 'A' : 'a') + static_cast<char>(rng.bounded(26)));
    return s;
}

void writeBook(const QString &path, quint32 seed) {
    QRandomGenerator rng(seed);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    for (int i = 0; i < kEntries; ++i) {
        auto r = Vesk::ContactRecord::Blank();
        if (i % 10 == 0) {
            r.set(Vesk::Field::Company, word(rng, 5, 30) + QStringLiteral(" Inc."));
        } else {
            r.set(Vesk::Field::LastName, word(rng, 3, 14));
            r.set(Vesk::Field::FirstName, word(rng, 3, 10));
        }
        r.set(Vesk::Field::HomePhone, QStringLiteral("555-0100"));
        r.set(Vesk::Field::Address1, QStringLiteral("12 Main Street"));
        f.write(i % 97 == 0 ? Vesk::ContactRecord::DeletedMarker().data() : r.data(), Vesk::RecordLength);
    }
}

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
        writeBook(Vesk::BookFilePath(Vesk::YellowBookFile), 1234);
        writeBook(Vesk::BookFilePath(Vesk::WhiteBookFile), 4321);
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
    const QByteArray name = QFile::encodeName(Vesk::BookFilePath(Vesk::YellowBookFile));
    std::vector<char> buffer(static_cast<size_t>(kEntries) * Vesk::RecordLength);
    for (auto _ : state) {
        const int fd = ::open(name.constData(), O_RDONLY);
        size_t got = 0;
        ssize_t r;
        while ((r = ::read(fd, buffer.data() + got, buffer.size() - got)) > 0) got += static_cast<size_t>(r);
        ::close(fd);
        benchmark::DoNotOptimize(got);
    }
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
