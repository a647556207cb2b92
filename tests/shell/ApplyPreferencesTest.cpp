#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSet>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <thread>

#include "books/ContactList.h"
#include "common/Vesk.h"
#include "planner/rules/AppointStore.h"
#include "planner/rules/AppointTable.h"
#include "platform/calendarwidgets/SSDay.h"
#include "platform/calendarwidgets/SSMonth.h"
#include "platform/datacontrol/DataControl.h"
#include "platform/files/Paths.h"
#include "platform/settings/SettingsStore.h"
#include "platform/text/VbText.h"
#include "shell/ApplyPreferences.h"
#include "shell/PhonebookPane.h"
#include "shell/Setup.h"
#include "telephony/TelephonyLine.h"
#include "tests/shell/CalendarHarness.h"
#include "tests/testsupport/BookFixtures.h"
#include "tests/testsupport/PlannerDatabase.h"
#include "tests/testsupport/SmallDisk.h"
#include "tests/testsupport/TestSupport.h"

using shell::Calendar;
using shell::DatabaseMove;

namespace {

class ApplyPreferences : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(paths::EnsureDataFolder().ok);
        data.setDatabaseName(programDatabase());
        shell::Setup::SetTargetsProvider([this] { return targets(); });
    }
    void TearDown() override {
        delete shell::Setup::Existing();
        shell::Setup::SetTargetsProvider(nullptr);
    }
    shell::PreferenceTargets targets() {
        shell::PreferenceTargets t;
        t.planner = &pane;
        t.setDeviceActive = [this](bool on) { deviceCalls.push_back(on); };
        t.closeWeekWindow = [this] { ++weekWindowCloses; };
        return t;
    }
    static QString programDatabase() { return QDir(paths::DataFolder()).filePath(QStringLiteral("ruq.mdb")); }
    static void set(const QString &key, const QString &value) {
        Vesk::SetSettingValue(key, QString(), value, Vesk::REG_SZ);
    }
    static QString get(const QString &key) { return Vesk::QuerySettingValue(Vesk::HKEY_LOCAL_MACHINE, key, {}); }
    static void gone() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // Applies through the window, as the user does.
    void applyThroughWindow(const std::function<void(shell::Setup *)> &change = {}) {
        shell::Setup *s = shell::Setup::Open();
        if (change) change(s);
        s->Command1->click();
        gone();
    }

    testsupport::TempHome home;
    testsupport::ScriptedDialogs boxes;
    // The planner pane on a window of its own.
    QWidget client;
    planner::PlannerPane pane{&client};
    datacontrol::DataControl &data = *pane.store().findChild<datacontrol::DataControl *>();
    sscal::SSDay &day = *pane.SSDay1;
    sscal::SSMonth &month = *pane.SSMonth1;
    std::vector<bool> deviceCalls;
    int weekWindowCloses = 0;
};

// Adds one appointment to a planner database through the planner's store.
void AddAppointment(const QString &database, const QDate &day, const QString &text) {
    planner::AppointStore store;
    store.useFile(database);
    ASSERT_EQ(store.add(day, {QStringLiteral("9:00 AM"), QStringLiteral("10:00 AM"), text}).outcome,
              planner::AppointStore::Outcome::Done)
        << store.lastError().toStdString();
}

// The appointments of a planner database; -1 when it does not read whole.
int CountAppointments(const QString &database) {
    if (!testsupport::PlannerDatabaseFault(database).isEmpty()) return -1;
    return int(testsupport::ReadAppointRows(database).size());
}

// The keys of the store in the order in which each was first written.
QStringList KeysInWritingOrder() {
    QStringList keys;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(settings::StorePath()).constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt *query = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key FROM settings ORDER BY rowid", -1, &query, nullptr) == SQLITE_OK) {
            while (sqlite3_step(query) == SQLITE_ROW)
                keys << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(query, 0)));
        }
        sqlite3_finalize(query);
    }
    sqlite3_close(db);
    return keys;
}

}  // namespace

TEST_F(ApplyPreferences, KeysAreWrittenInTheirOrder) {
    const QStringList order = {"Browser",          "EMail",      "EMailSettings", "IEEnhanced",    "ComPort",
                               "ComType",          "ComPrefix",  "ComInit",       "LetterTel",     "LogPhone",
                               "LetterTab",        "DefaultSal", "Dialer",        "LocalAreaCode", "Custom1",
                               "Custom2",          "EventStart", "Wordwrap",      "Header",        "KeepDoc",
                               "EnvelopePrinting", "EnvTop",     "CallerID",      "EventDays",     "PlannerStart",
                               "PlannerEnd",       "White",      "Yellow",        "Calendar",      "AlarmSound"};
    const QSet<QString> optionKeys(order.begin(), order.end());
    for (bool plannerFolder : {false, true}) {
        SCOPED_TRACE(plannerFolder ? "with a planner folder" : "without a planner folder");
        testsupport::TempHome fresh;
        ASSERT_TRUE(paths::EnsureDataFolder().ok);
        QTemporaryDir folder;
        if (plannerFolder) boxes.answer(dialogs::vbOK);
        applyThroughWindow([&](shell::Setup *s) {
            if (plannerFolder) s->Text15->setText(folder.path());
        });
        QStringList written;
        for (const QString &key : KeysInWritingOrder())
            if (optionKeys.contains(key)) written << key;
        EXPECT_EQ(written, order);
    }
}

TEST_F(ApplyPreferences, UnchangedWindowWritesEveryKeyAndCloses) {
    set(QStringLiteral("http\\shell\\open\\command"), QStringLiteral("/usr/bin/web %1"));
    // Values the window shows in another form are written back in the window's form.
    set(QStringLiteral("Wordwrap"), QStringLiteral("maybe"));
    set(QStringLiteral("EMail"), QStringLiteral("   "));
    set(QStringLiteral("EventDays"), QStringLiteral("0"));
    set(QStringLiteral("PlannerEnd"), QStringLiteral("0"));
    set(QStringLiteral("ComPort"), QStringLiteral(" com1"));
    applyThroughWindow();
    EXPECT_EQ(shell::Setup::Existing(), nullptr);

    const std::pair<const char *, const char *> expected[] = {
        {"Browser", "/usr/bin/web"},
        {"EMail", ""},
        {"EMailSettings", "/n"},
        {"IEEnhanced", "YES"},
        {"ComPort", "COM1"},
        {"ComType", "Tone"},
        {"ComPrefix", ""},
        {"ComInit", ""},
        {"LetterTel", "1"},
        {"LogPhone", "0"},
        {"LetterTab", "0"},
        {"DefaultSal", ""},
        {"Dialer", "/usr/bin/dialer.exe"},
        {"LocalAreaCode", ""},
        {"Custom1", ""},
        {"Custom2", ""},
        {"EventStart", "1"},
        {"Wordwrap", "0"},
        {"Header", "1"},
        {"KeepDoc", "0"},
        {"EnvelopePrinting", "Center"},
        {"EnvTop", "OFF"},
        {"CallerID", "OFF"},
        {"EventDays", "03"},
        {"PlannerStart", "00"},
        {"PlannerEnd", "23"},
        {"White", ""},
        {"Yellow", ""},
        {"Calendar", ""},
        {"AlarmSound", ""},
    };
    for (const auto &[key, value] : expected) {
        SCOPED_TRACE(key);
        EXPECT_EQ(get(QString::fromLatin1(key)), QString::fromLatin1(value));
    }
    EXPECT_EQ(deviceCalls, std::vector<bool>{false});
    EXPECT_EQ(day.firstHour(), QStringLiteral("12:00 AM"));
    EXPECT_EQ(day.lastHour(), QStringLiteral("11:00 PM"));
    // No planner folder: the program's database, no message, the week window stays.
    EXPECT_EQ(data.databaseName(), programDatabase());
    EXPECT_EQ(boxes.shown().size(), 0u);
    EXPECT_EQ(weekWindowCloses, 0);
}

TEST_F(ApplyPreferences, ChoicesAreStoredInTheirForms) {
    applyThroughWindow([](shell::Setup *s) {
        s->ComOptions[4]->setChecked(true);
        s->Option10->setChecked(true);
        s->Check6->setChecked(false);
        s->Check5->setChecked(true);
        s->Check9->setChecked(true);
        s->Option11->setChecked(true);
        s->Check1->setChecked(false);
        s->Check3->setChecked(true);
        s->VScroll3->setValue(3);
        s->VScroll1->setValue(7);
        s->VScroll2->setValue(17);
        s->Text10->setText(QStringLiteral("  /x/ring.wav  "));
        s->Text6->setText(QStringLiteral(" Dear "));
    });
    const std::pair<const char *, const char *> expected[] = {
        {"ComPort", "COM5"},      {"ComType", "Pulse"},         {"IEEnhanced", "NO"}, {"CallerID", "ON"},
        {"EnvTop", "ON"},         {"EnvelopePrinting", "Left"}, {"LetterTel", "0"},   {"LogPhone", "1"},
        {"EventDays", "03"},      {"PlannerStart", "07"},       {"PlannerEnd", "17"}, {"AlarmSound", "/x/ring.wav"},
        {"DefaultSal", " Dear "},
    };
    for (const auto &[key, value] : expected) {
        SCOPED_TRACE(key);
        EXPECT_EQ(get(QString::fromLatin1(key)), QString::fromLatin1(value));
    }
    EXPECT_EQ(deviceCalls, std::vector<bool>{true});
    EXPECT_EQ(day.firstHour(), QStringLiteral("7:00 AM"));
    EXPECT_EQ(day.lastHour(), QStringLiteral("5:00 PM"));
}

TEST_F(ApplyPreferences, OddStoredPortAndPhoneType) {
    set(QStringLiteral("ComPort"), QStringLiteral("LPT1"));
    set(QStringLiteral("ComType"), QStringLiteral("rotary"));
    applyThroughWindow();
    EXPECT_EQ(get(QStringLiteral("ComPort")), QStringLiteral("COM1"));
    // With neither button selected the key is left as it was.
    EXPECT_EQ(get(QStringLiteral("ComType")), QStringLiteral("rotary"));
}

TEST_F(ApplyPreferences, EndHourBeforeStartIsCorrected) {
    struct Case {
        int start, end;
        const char *storedStart, *storedEnd, *firstShown, *lastShown;
    } cases[] = {
        {9, 5, "09", "10", "9:00 AM", "10:00 AM"},   {9, 9, "09", "09", "9:00 AM", "9:00 AM"},
        {0, 23, "00", "23", "12:00 AM", "11:00 PM"}, {12, 13, "12", "13", "12:00 PM", "1:00 PM"},
        {22, 1, "22", "23", "10:00 PM", "11:00 PM"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.storedStart + std::string("-") + c.storedEnd);
        int shownEnd = -1;
        applyThroughWindow([&](shell::Setup *s) {
            s->VScroll1->setValue(c.start);
            s->VScroll2->setValue(c.end);
            QObject::connect(s->VScroll2, &QScrollBar::valueChanged, [&](int v) { shownEnd = v; });
        });
        EXPECT_EQ(get(QStringLiteral("PlannerStart")), QString::fromLatin1(c.storedStart));
        EXPECT_EQ(get(QStringLiteral("PlannerEnd")), QString::fromLatin1(c.storedEnd));
        EXPECT_EQ(day.firstHour(), QString::fromLatin1(c.firstShown));
        EXPECT_EQ(day.lastHour(), QString::fromLatin1(c.lastShown));
        if (c.end < c.start) {
            EXPECT_EQ(shownEnd, c.start + 1);
        }
    }
}

TEST_F(ApplyPreferences, DatabaseIsCopiedIntoAnEmptyFolder) {
    QTemporaryDir folder;
    const QByteArray program = testsupport::ReadFileBytes(programDatabase());
    ASSERT_FALSE(program.isEmpty());
    boxes.answer(dialogs::vbOK);
    applyThroughWindow([&](shell::Setup *s) { s->Text15->setText(folder.path()); });

    const QString copy = QDir(folder.path()).filePath(QStringLiteral("ruq.mdb"));
    EXPECT_EQ(testsupport::ReadFileBytes(copy), program);
    EXPECT_EQ(testsupport::ReadFileBytes(programDatabase()), program);  // the program folder keeps its own
    EXPECT_EQ(data.databaseName(), copy);
    EXPECT_EQ(get(QStringLiteral("Calendar")), folder.path());
    EXPECT_EQ(weekWindowCloses, 1);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, QString::fromLatin1(shell::NetworkSettingsMessage));
    EXPECT_EQ(boxes.shown()[0].icon(), dialogs::vbExclamation);
    EXPECT_EQ(boxes.shown()[0].buttons(), dialogs::vbOKOnly);
}

TEST_F(ApplyPreferences, DatabaseAlreadyInTheFolderIsUsedAndNeverReplaced) {
    QTemporaryDir folder;
    // The folder's own planner, with an appointment the program's copy lacks.
    const QString theirs = QDir(folder.path()).filePath(QStringLiteral("ruq.mdb"));
    ASSERT_TRUE(QFile::copy(programDatabase(), theirs));
    const QDate budgetDay(2026, 12, 14);
    AddAppointment(theirs, budgetDay, QStringLiteral("Budget meeting"));
    const QByteArray before = testsupport::ReadFileBytes(theirs);

    for (int round = 0; round < 2; ++round) {  // a second Apply changes nothing either
        SCOPED_TRACE(round);
        boxes.answer(dialogs::vbOK);
        applyThroughWindow([&](shell::Setup *s) { s->Text15->setText(QStringLiteral(" ") + folder.path() + " "); });
        EXPECT_EQ(testsupport::ReadFileBytes(theirs), before);
        EXPECT_EQ(CountAppointments(theirs), 1);
        EXPECT_EQ(data.databaseName(), theirs);
        // The days of its appointments are marked.
        EXPECT_EQ(month.Day(budgetDay).StyleSet(), QStringLiteral("Event"));
        // The box is stored as shown; readers trim it.
        EXPECT_EQ(get(QStringLiteral("Calendar")), QStringLiteral(" ") + folder.path() + " ");
    }
    EXPECT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(CountAppointments(programDatabase()), 0);

    // Back to the program folder, its empty database chosen over a copy: no day
    // keeps the folder's mark.
    boxes.answer(dialogs::vbNo);
    applyThroughWindow([](shell::Setup *s) { s->Command15->click(); });
    EXPECT_EQ(data.databaseName(), programDatabase());
    EXPECT_EQ(month.Day(budgetDay).StyleSet(), QString());
}

// The marks start-up reads beside the program belong to the file they were read
// from: a switch to another folder's planner before they arrive leaves none of them.
TEST_F(ApplyPreferences, MarksStillComingFromTheOldDatabaseAreDropped) {
    const QDate oldDay(2020, 1, 1);
    const QDate budgetDay(2026, 12, 14);
    AddAppointment(programDatabase(), oldDay, QStringLiteral("old file's"));
    QTemporaryDir folder;
    const QString theirs = QDir(folder.path()).filePath(QStringLiteral("ruq.mdb"));
    ASSERT_TRUE(testsupport::CopyTemplateDatabase(theirs));
    AddAppointment(theirs, budgetDay, QStringLiteral("Budget meeting"));

    month.setDate(QDate(2026, 12, 13));
    pane.FinishPlannerStartup();
    ASSERT_TRUE(pane.DayMarksPending());
    // The read is done; what it found waits for the event loop.
    while (data.scanBesideRunning()) std::this_thread::yield();
    boxes.answer(dialogs::vbOK);
    applyThroughWindow([&](shell::Setup *s) { s->Text15->setText(folder.path()); });
    ASSERT_EQ(data.databaseName(), theirs);
    QCoreApplication::processEvents();
    EXPECT_FALSE(pane.DayMarksPending());
    EXPECT_EQ(month.Day(oldDay).StyleSet(), QString());
    EXPECT_EQ(month.Day(budgetDay).StyleSet(), QStringLiteral("Event"));
}

TEST_F(ApplyPreferences, FailingCopyKeepsTheDatabaseAndTheStoredFolder) {
    QTemporaryDir parent;
    struct Case {
        const char *name;
        QString folder;
        std::function<void()> prepare;
        const char *reasonPart;
    } cases[] = {
        {"missing folder", QDir(parent.path()).filePath(QStringLiteral("not/there")), [] {}, "does not exist"},
        {"a broken link in the database's place", parent.path(),
         [&] {
             QFile::link(QDir(parent.path()).filePath(QStringLiteral("nowhere")),
                         QDir(parent.path()).filePath(QStringLiteral("ruq.mdb")));
         },
         "already exists"},
        {"a folder in the database's place", parent.path(),
         [&] { QDir(parent.path()).mkdir(QStringLiteral("ruq.mdb")); }, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(paths::EnsureDataFolder().ok);
        c.prepare();
        // The planner works on a database of an earlier folder.
        QTemporaryDir earlier;
        const QString before = QDir(earlier.path()).filePath(QStringLiteral("ruq.mdb"));
        ASSERT_TRUE(QFile::copy(QDir(paths::ShareFolder()).filePath(QStringLiteral("ruq.mdb")), before));
        set(QStringLiteral("Calendar"), earlier.path());
        data.setDatabaseName(before);
        const size_t shownBefore = boxes.shown().size();
        boxes.answer(dialogs::vbOK);

        applyThroughWindow([&](shell::Setup *s) {
            s->Text15->setText(c.folder);
            s->Text10->setText(QStringLiteral("/x/ring.wav"));
        });

        EXPECT_EQ(data.databaseName(), before);
        EXPECT_EQ(get(QStringLiteral("Calendar")), earlier.path());
        EXPECT_EQ(get(QStringLiteral("AlarmSound")), QStringLiteral("/x/ring.wav"));  // the rest goes on
        ASSERT_EQ(boxes.shown().size(), shownBefore + 1);
        const dialogs::BoxRequest &told = boxes.shown().back();
        EXPECT_TRUE(told.text.contains(c.folder)) << told.text.toStdString();
        EXPECT_TRUE(told.text.contains(QString::fromLatin1(c.reasonPart))) << told.text.toStdString();
        EXPECT_TRUE(told.text.contains(before)) << told.text.toStdString();
        EXPECT_EQ(told.icon(), dialogs::vbExclamation);
        EXPECT_FALSE(QFile::exists(QDir(c.folder).filePath(QStringLiteral("ruq.mdb"))) &&
                     QFileInfo(QDir(c.folder).filePath(QStringLiteral("ruq.mdb"))).isFile());
        QDir(parent.path()).rmdir(QStringLiteral("ruq.mdb"));
        QFile::remove(QDir(parent.path()).filePath(QStringLiteral("ruq.mdb")));
    }
}

TEST_F(ApplyPreferences, ClearingTheFolderReturnsToTheProgramsDatabase) {
    QTemporaryDir folder;
    boxes.answer(dialogs::vbOK);
    applyThroughWindow([&](shell::Setup *s) { s->Text15->setText(folder.path()); });
    ASSERT_EQ(data.databaseName(), QDir(folder.path()).filePath(QStringLiteral("ruq.mdb")));

    applyThroughWindow([](shell::Setup *s) { s->Command15->click(); });
    EXPECT_EQ(data.databaseName(), programDatabase());
    EXPECT_EQ(get(QStringLiteral("Calendar")), QString());
    EXPECT_TRUE(QFile::exists(QDir(folder.path()).filePath(QStringLiteral("ruq.mdb"))));  // the copy stays
    EXPECT_EQ(boxes.shown().size(), 1u);  // only the first Apply's message
}

TEST_F(ApplyPreferences, DeviceFollowsCallerIdOnEveryApply) {
    for (bool ticked : {true, true, false}) {
        SCOPED_TRACE(ticked);
        applyThroughWindow([&](shell::Setup *s) { s->Check5->setChecked(ticked); });
        ASSERT_FALSE(deviceCalls.empty());
        EXPECT_EQ(deviceCalls.back(), ticked);
        EXPECT_EQ(get(QStringLiteral("CallerID")), ticked ? QStringLiteral("ON") : QStringLiteral("OFF"));
    }
    EXPECT_EQ(deviceCalls.size(), 3u);
}

TEST(TwoDigits, PadsOneDigit) {
    EXPECT_EQ(vb::TwoDigits(0), QStringLiteral("00"));
    EXPECT_EQ(vb::TwoDigits(7), QStringLiteral("07"));
    EXPECT_EQ(vb::TwoDigits(20), QStringLiteral("20"));
}

// Without a provider of its own, Apply acts on the main window's planner and
// caller-ID line.
TEST(ApplyPreferencesOnTheMainWindow, ActsOnTheMainWindowsControls) {
    harness::CalendarHarness h;
    Calendar &w = h.start();
    ASSERT_FALSE(w.dialer().etLine1->DeviceActive());
    shell::Setup *s = shell::Setup::Open();
    s->Check5->setChecked(true);
    s->VScroll1->setValue(8);
    s->VScroll2->setValue(18);
    s->Command1->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(shell::Setup::Existing(), nullptr);
    EXPECT_TRUE(w.dialer().etLine1->DeviceActive());
    EXPECT_EQ(w.planner().SSDay1->firstHour(), QStringLiteral("8:00 AM"));
    EXPECT_EQ(w.planner().SSDay1->lastHour(), QStringLiteral("6:00 PM"));
    EXPECT_EQ(w.planner().store().file(), QDir(paths::DataFolder()).filePath(QStringLiteral("ruq.mdb")));
}

// Blocks shown from the old database would address rows the new one lacks; the
// shown day is loaded from the new database.
TEST_F(ApplyPreferences, TheShownDayComesFromTheNewDatabase) {
    QTemporaryDir folder;
    const QString theirs = QDir(folder.path()).filePath(QStringLiteral("ruq.mdb"));
    ASSERT_TRUE(QFile::copy(programDatabase(), theirs));
    const QDate shown(2026, 12, 14);
    AddAppointment(theirs, shown, QStringLiteral("Budget meeting"));
    pane.DayViewDate = shown;
    day.Tasks().Add(QStringLiteral("1:00 PM"), QStringLiteral("2:00 PM"), QStringLiteral("from the old database"));

    boxes.answer(dialogs::vbOK);
    applyThroughWindow([&](shell::Setup *s) { s->Text15->setText(folder.path()); });
    ASSERT_EQ(day.Tasks().Count(), 1);
    EXPECT_EQ(day.Tasks().Item(0).Text(), QStringLiteral("Budget meeting"));
}

// The day view shows the selected day's blocks on every path that does not
// change the date: start-up, going to today while today is shown, and Apply.
TEST(ApplyPreferencesOnTheMainWindow, TodaysBlocksShowAfterStartUpGoToTodayAndApply) {
    harness::CalendarHarness h;
    testsupport::FixedClock clock(QDateTime(QDate(2026, 12, 13), QTime(17, 7, 30)));
    testsupport::InsertAppointRows(paths::DataFolder() + QStringLiteral("/ruq.mdb"),
                                   {{"t1", "2026-12-13", "09:00 AM", "10:00 AM", "Dentist", "Event"},
                                    {"t2", "2026-12-14", "11:00 AM", "12:00 PM", "tomorrow", "Event"}});
    Calendar &w = h.start();
    auto shown = [&w] {
        QStringList out;
        for (int i = 0; i < w.planner().SSDay1->Tasks().Count(); ++i) out << w.planner().SSDay1->Tasks().Item(i).Text();
        return out;
    };
    EXPECT_EQ(shown(), QStringList{"Dentist"}) << "after start-up";
    w.menuItem(QStringLiteral("totoday"))->trigger();
    EXPECT_EQ(shown(), QStringList{"Dentist"}) << "after Go To Today";
    shell::Setup *s = shell::Setup::Open();
    s->Command1->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(shown(), QStringList{"Dentist"}) << "after Apply";
}

// The test build compiles several files as one: these helpers and tests keep to
// a namespace of their own.
namespace bookfolderinpreferencestest {

namespace {

struct BookInPreferences {
    const char *name;  // as the question names it
    const char *file;
    const char *setting;
    QPushButton *shell::Setup::*setPath;
    void (shell::PhonebookPane::*show)();
};
const BookInPreferences kBooks[] = {
    {"White Pages", "DATAW.RUQ", "White", &shell::Setup::Command4, &shell::PhonebookPane::SwitchToWhitePages},
    {"Yellow Pages", "DATAY.RUQ", "Yellow", &shell::Setup::Command7, &shell::PhonebookPane::SwitchToYellowPages},
};

// The lines the book shown lists on the tabs of `letters`, tab by tab.
QStringList LinesOnTabs(Calendar &w, const QString &letters) {
    QStringList out;
    for (const QChar letter : letters) {
        w.phonebook().Command23_Click(books::TabIndexForKey(QString(letter)));
        for (const QString &line : w.phonebook().List1->lines()) out << line;
    }
    return out;
}

// Every file of a folder, hidden ones too, with its bytes.
QMap<QString, QByteArray> FilesIn(const QString &folder) {
    QMap<QString, QByteArray> out;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        out.insert(name, testsupport::ReadFileBytes(QDir(folder).filePath(name)));
    return out;
}

}  // namespace

// A book's folder set in the Preferences as a person sets it: the folder picked
// in the folder list, "Set White Pages Path" (or Yellow), Apply. A folder that
// holds no file of the book asks first: Yes copies the book there (the old file
// stays), No starts an empty book there, Cancel keeps the stored folder. A
// folder holding the book, its name in any case, is used as it is, unasked.
// Whatever the answer, the old book is left byte for byte, nothing in the
// folder is written over, and the list shows the book as the folder now holds it.
TEST(BookFolderInPreferences, AFolderWithoutTheBookIsAskedAboutBeforeItIsUsed) {
    const int holdsABook = 0;
    for (const BookInPreferences &book : kBooks) {
        for (const int answer : {int(dialogs::vbYes), int(dialogs::vbNo), int(dialogs::vbCancel), holdsABook}) {
            SCOPED_TRACE(std::string(book.name) + " / " + std::to_string(answer));
            harness::CalendarHarness h;
            const QString current = QDir(paths::DataFolder()).filePath(QString::fromLatin1(book.file));
            testsupport::WriteBook(current, {testsupport::Person(QStringLiteral("Adams"), QStringLiteral("Al")),
                                             testsupport::Person(QStringLiteral("Baker"), QStringLiteral("Bo"))});
            const QByteArray ours = testsupport::ReadFileBytes(current);
            QTemporaryDir chosen;
            // A shared book, its name in small letters.
            if (answer == holdsABook)
                testsupport::WriteBook(QDir(chosen.path()).filePath(QString::fromLatin1(book.file).toLower()),
                                       {testsupport::Person(QStringLiteral("Cole"), QStringLiteral("Cy"))});
            const QMap<QString, QByteArray> shared = FilesIn(chosen.path());

            Calendar &w = h.start();
            w.Picture1_Click(1);
            (w.phonebook().*book.show)();
            ASSERT_EQ(LinesOnTabs(w, QStringLiteral("ABC")), (QStringList{"Adams, Al", "Baker, Bo"}));

            shell::Setup *s = shell::Setup::Open();
            QTest::mouseClick(s->TabStrip1, Qt::LeftButton, {}, s->TabStrip1->tabRect(1).center());
            s->openDir1(chosen.path());
            QTest::mouseClick(s->*book.setPath, Qt::LeftButton);
            if (answer != holdsABook) h.boxes.answer(answer);
            QTest::mouseClick(s->Command1, Qt::LeftButton);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(shell::Setup::Existing(), nullptr);

            EXPECT_EQ(h.boxes.pending(), 0);
            if (answer == holdsABook) {
                EXPECT_TRUE(h.boxes.shown().empty());
            } else {
                ASSERT_EQ(h.boxes.shown().size(), 1u);
                const dialogs::BoxRequest &asked = h.boxes.shown()[0];
                const shell::FolderData data{QString::fromLatin1(book.name), QString::fromLatin1(book.file),
                                             QStringLiteral("entries"), shell::BookFolderTitle};
                EXPECT_EQ(asked.text, shell::FolderQuestion(data, chosen.path(), paths::DataFolder(), false));
                EXPECT_EQ(asked.title, QString::fromLatin1(shell::BookFolderTitle));
                EXPECT_EQ(asked.style, dialogs::vbYesNoCancel | dialogs::vbQuestion);
            }
            // The old book stays where it was, as it was.
            EXPECT_EQ(testsupport::ReadFileBytes(current), ours);
            const QString stored =
                Vesk::QuerySettingValue(Vesk::HKEY_LOCAL_MACHINE, QString::fromLatin1(book.setting), {});
            EXPECT_EQ(stored, answer == dialogs::vbCancel ? QString() : chosen.path());

            QMap<QString, QByteArray> expected = shared;
            QStringList listed;
            if (answer == dialogs::vbYes) {
                expected.insert(QString::fromLatin1(book.file), ours);
                listed = {"Adams, Al", "Baker, Bo"};
            } else if (answer == dialogs::vbNo) {
                expected.insert(QString::fromLatin1(book.file), QByteArray());
            } else if (answer == dialogs::vbCancel) {
                listed = {"Adams, Al", "Baker, Bo"};
            } else {
                listed = {"Cole, Cy"};
            }
            EXPECT_EQ(FilesIn(chosen.path()), expected);
            EXPECT_EQ(LinesOnTabs(w, QStringLiteral("ABC")), listed);
        }
    }
}

}  // namespace bookfolderinpreferencestest

// The test build compiles several files as one: these helpers and tests keep to
// a namespace of their own.
namespace plannerfolderinpreferencestest {

namespace {

const QDate kDentistDay(2026, 12, 14);

const shell::FolderData kPlanner{QStringLiteral("planner"), QStringLiteral("ruq.mdb"), QStringLiteral("appointments"),
                                 shell::PlannerFolderTitle};

QString PlannerIn(const QString &folder) { return QDir(folder).filePath(QStringLiteral("ruq.mdb")); }

// The appointments the planner in use shows on `day`, loaded afresh.
QStringList ShownOn(planner::PlannerPane &pane, const QDate &day) {
    pane.DayViewDate = day;
    pane.ShowDayAgain();
    QStringList out;
    for (int i = 0; i < pane.SSDay1->Tasks().Count(); ++i) out << pane.SSDay1->Tasks().Item(i).Text();
    return out;
}

// Every file of a folder, hidden ones too.
QStringList NamesIn(const QString &folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// The planner folder as a person sets it in the Preferences: the Network
// Settings tab, the folder opened in the folder list and "Set Calendar Path",
// or "&Clear" when `folder` is empty; then Apply.
void SetPlannerFolderThroughWindow(const QString &folder) {
    shell::Setup *s = shell::Setup::Open();
    QTest::mouseClick(s->TabStrip1, Qt::LeftButton, {}, s->TabStrip1->tabRect(1).center());
    if (folder.isEmpty()) {
        QTest::mouseClick(s->Command15, Qt::LeftButton);
    } else {
        s->openDir1(folder);
        QTest::mouseClick(s->Command16, Qt::LeftButton);
    }
    ASSERT_EQ(s->Text15->text(), folder);
    QTest::mouseClick(s->Command1, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(shell::Setup::Existing(), nullptr);
}

}  // namespace

// A planner folder set while the planner in use holds appointments, in a folder
// without a planner: the user is asked. Yes copies the planner in use there and
// its appointments show from the new folder; No starts an empty planner there;
// Cancel keeps the stored folder and the planner in use. The planner left is
// never written.
TEST_F(ApplyPreferences, SettingAPlannerFolderWithoutAPlannerAsksFirst) {
    for (const int answer : {int(dialogs::vbYes), int(dialogs::vbNo), int(dialogs::vbCancel)}) {
        SCOPED_TRACE(answer);
        testsupport::TempHome fresh;
        ASSERT_TRUE(paths::EnsureDataFolder().ok);
        AddAppointment(programDatabase(), kDentistDay, QStringLiteral("Dentist"));
        data.setDatabaseName(programDatabase());
        pane.ClearDayMarks();
        pane.UpdateDays();
        ASSERT_EQ(month.Day(kDentistDay).StyleSet(), QStringLiteral("Event"));
        const QByteArray left = testsupport::ReadFileBytes(programDatabase());
        QTemporaryDir chosen;
        const size_t shownBefore = boxes.shown().size();
        boxes.answer(answer);
        if (answer != dialogs::vbCancel) boxes.answer(dialogs::vbOK);

        SetPlannerFolderThroughWindow(chosen.path());

        EXPECT_EQ(boxes.pending(), 0);
        ASSERT_GT(boxes.shown().size(), shownBefore);
        const dialogs::BoxRequest &asked = boxes.shown()[shownBefore];
        EXPECT_EQ(asked.text, shell::FolderQuestion(kPlanner, chosen.path(), paths::DataFolder(), false));
        EXPECT_EQ(asked.title, QString::fromLatin1(shell::PlannerFolderTitle));
        EXPECT_EQ(asked.style, dialogs::vbYesNoCancel | dialogs::vbQuestion);
        EXPECT_EQ(testsupport::ReadFileBytes(programDatabase()), left);

        const QString there = PlannerIn(chosen.path());
        if (answer == dialogs::vbCancel) {
            EXPECT_EQ(get(QStringLiteral("Calendar")), QString());
            EXPECT_EQ(data.databaseName(), programDatabase());
            EXPECT_EQ(NamesIn(chosen.path()), QStringList());
            EXPECT_EQ(weekWindowCloses, 0);
        } else {
            EXPECT_EQ(get(QStringLiteral("Calendar")), chosen.path());
            EXPECT_EQ(data.databaseName(), there);
            EXPECT_EQ(NamesIn(chosen.path()), QStringList{"ruq.mdb"});
            EXPECT_EQ(CountAppointments(there), answer == dialogs::vbYes ? 1 : 0);
            EXPECT_EQ(boxes.shown().back().text, QString::fromLatin1(shell::NetworkSettingsMessage));
        }
        const bool dentistShown = answer != dialogs::vbNo;
        EXPECT_EQ(month.Day(kDentistDay).StyleSet(), dentistShown ? QStringLiteral("Event") : QString());
        EXPECT_EQ(ShownOn(pane, kDentistDay), dentistShown ? QStringList{"Dentist"} : QStringList());
        weekWindowCloses = 0;
    }
}

// The planner folder cleared while the folder's planner holds appointments:
// the program's folder holds an empty planner, or none at all, so the user is
// asked. Yes puts the appointments in the program folder's planner, No uses an
// empty one there, Cancel keeps the stored folder and its planner. The folder
// left keeps its planner as it was.
TEST_F(ApplyPreferences, ClearingThePlannerFolderAsksWhenTheProgramsPlannerIsEmpty) {
    for (const bool programHasPlanner : {true, false}) {
        for (const int answer : {int(dialogs::vbYes), int(dialogs::vbNo), int(dialogs::vbCancel)}) {
            SCOPED_TRACE(std::to_string(answer) + (programHasPlanner ? " empty planner" : " no planner"));
            testsupport::TempHome fresh;
            ASSERT_TRUE(paths::EnsureDataFolder().ok);
            if (!programHasPlanner) {
                ASSERT_TRUE(QFile::remove(programDatabase()));
            }
            QTemporaryDir folder;
            const QString theirs = PlannerIn(folder.path());
            ASSERT_TRUE(testsupport::CopyTemplateDatabase(theirs));
            AddAppointment(theirs, kDentistDay, QStringLiteral("Dentist"));
            const QByteArray left = testsupport::ReadFileBytes(theirs);
            set(QStringLiteral("Calendar"), folder.path());
            data.setDatabaseName(theirs);
            pane.ClearDayMarks();
            pane.UpdateDays();
            ASSERT_EQ(month.Day(kDentistDay).StyleSet(), QStringLiteral("Event"));
            const size_t shownBefore = boxes.shown().size();
            boxes.answer(answer);

            SetPlannerFolderThroughWindow(QString());

            EXPECT_EQ(boxes.pending(), 0);
            ASSERT_EQ(boxes.shown().size(), shownBefore + 1);  // the question only
            const dialogs::BoxRequest &asked = boxes.shown().back();
            EXPECT_EQ(asked.text,
                      shell::FolderQuestion(kPlanner, paths::DataFolder(), folder.path(), programHasPlanner));
            EXPECT_EQ(asked.title, QString::fromLatin1(shell::PlannerFolderTitle));
            EXPECT_EQ(testsupport::ReadFileBytes(theirs), left);

            if (answer == dialogs::vbCancel) {
                EXPECT_EQ(get(QStringLiteral("Calendar")), folder.path());
                EXPECT_EQ(data.databaseName(), theirs);
                EXPECT_EQ(QFile::exists(programDatabase()), programHasPlanner);
            } else {
                EXPECT_EQ(get(QStringLiteral("Calendar")), QString());
                EXPECT_EQ(data.databaseName(), programDatabase());
                EXPECT_EQ(CountAppointments(programDatabase()), answer == dialogs::vbYes ? 1 : 0);
            }
            const bool dentistShown = answer != dialogs::vbNo;
            EXPECT_EQ(month.Day(kDentistDay).StyleSet(), dentistShown ? QStringLiteral("Event") : QString());
            EXPECT_EQ(ShownOn(pane, kDentistDay), dentistShown ? QStringList{"Dentist"} : QStringList());
        }
    }
}

// A folder whose planner holds appointments is used as it is, unasked, both
// when it is set and when the program's folder is returned to; neither planner
// is written.
TEST_F(ApplyPreferences, APlannerWithAppointmentsIsUsedAsItIsUnasked) {
    AddAppointment(programDatabase(), kDentistDay, QStringLiteral("Dentist"));
    QTemporaryDir folder;
    const QString theirs = PlannerIn(folder.path());
    ASSERT_TRUE(testsupport::CopyTemplateDatabase(theirs));
    AddAppointment(theirs, kDentistDay, QStringLiteral("Budget meeting"));
    const QByteArray ours = testsupport::ReadFileBytes(programDatabase());
    const QByteArray shared = testsupport::ReadFileBytes(theirs);

    boxes.answer(dialogs::vbOK);
    SetPlannerFolderThroughWindow(folder.path());
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, QString::fromLatin1(shell::NetworkSettingsMessage));
    EXPECT_EQ(data.databaseName(), theirs);
    EXPECT_EQ(ShownOn(pane, kDentistDay), QStringList{"Budget meeting"});

    SetPlannerFolderThroughWindow(QString());
    EXPECT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(data.databaseName(), programDatabase());
    EXPECT_EQ(get(QStringLiteral("Calendar")), QString());
    EXPECT_EQ(ShownOn(pane, kDentistDay), QStringList{"Dentist"});
    EXPECT_EQ(testsupport::ReadFileBytes(programDatabase()), ours);
    EXPECT_EQ(testsupport::ReadFileBytes(theirs), shared);
}

// Run on a small file system of its own by the test below: the planner in use
// is larger than the disk that is to take its copy, and smaller than what is
// left on it when the program folder's empty planner is to take its rows.
TEST(PlannerFolderChild, AFullDiskLeavesNothingHalfMade) {
    const QString mount = testsupport::SmallDiskMount();
    if (mount.isEmpty()) GTEST_SKIP() << "run on its own file system by TheCopyOfThePlannerNeedsRoom";
    testsupport::TempHome home;
    testsupport::ScriptedDialogs boxes;
    ASSERT_TRUE(paths::EnsureDataFolder().ok);
    QWidget client;
    planner::PlannerPane pane{&client};
    shell::Setup::SetTargetsProvider([&pane] {
        shell::PreferenceTargets t;
        t.planner = &pane;
        return t;
    });
    // The planner in use lies outside the small disk.
    QTemporaryDir elsewhere;
    const QString inUse = PlannerIn(elsewhere.path());
    ASSERT_TRUE(testsupport::CopyTemplateDatabase(inUse));
    std::vector<testsupport::AppointRow> rows;
    for (int i = 0; i < 200; ++i)
        rows.push_back({QStringLiteral("t%1").arg(i), QStringLiteral("2026-11-01"), QStringLiteral("09:00 AM"),
                        QStringLiteral("10:00 AM"), QString(2000, QLatin1Char('x')), QStringLiteral("Event")});
    testsupport::InsertAppointRows(inUse, rows);
    AddAppointment(inUse, kDentistDay, QStringLiteral("Dentist"));
    const QByteArray before = testsupport::ReadFileBytes(inUse);
    ASSERT_GT(before.size(), 256 * 1024);
    pane.store().useFile(inUse);
    Vesk::SetSettingValue(QStringLiteral("Calendar"), QString(), elsewhere.path(), Vesk::REG_SZ);

    const QString small = mount + QStringLiteral("/planner");
    ASSERT_TRUE(QDir().mkpath(small));
    boxes.answer(dialogs::vbYes);
    boxes.answer(dialogs::vbOK);
    SetPlannerFolderThroughWindow(small);
    EXPECT_EQ(boxes.pending(), 0);
    ASSERT_EQ(boxes.shown().size(), 2u);
    const dialogs::BoxRequest &told = boxes.shown()[1];
    EXPECT_TRUE(told.text.contains(small)) << told.text.toStdString();
    EXPECT_TRUE(told.text.contains(QStringLiteral("No space left on device"))) << told.text.toStdString();
    EXPECT_TRUE(told.text.contains(inUse)) << told.text.toStdString();
    EXPECT_EQ(NamesIn(small), QStringList());
    EXPECT_EQ(Vesk::QuerySettingValue(Vesk::HKEY_LOCAL_MACHINE, QStringLiteral("Calendar"), {}), elsewhere.path());
    EXPECT_EQ(pane.store().file(), inUse);
    EXPECT_EQ(testsupport::ReadFileBytes(inUse), before);
    EXPECT_EQ(ShownOn(pane, kDentistDay).count(QStringLiteral("Dentist")), 1);

    // The program folder, on the small disk, holds an empty planner that the
    // rows do not fit into: it stays empty, and whole.
    testsupport::PutDataFolderIn(mount);
    ASSERT_TRUE(paths::EnsureDataFolder().ok);
    const QString program = PlannerIn(paths::DataFolder());
    const QByteArray empty = testsupport::ReadFileBytes(program);
    boxes.answer(dialogs::vbYes);
    boxes.answer(dialogs::vbOK);
    SetPlannerFolderThroughWindow(QString());
    ASSERT_EQ(boxes.shown().size(), 4u);
    EXPECT_TRUE(boxes.shown()[3].text.contains(QStringLiteral("full"))) << boxes.shown()[3].text.toStdString();
    EXPECT_EQ(testsupport::ReadFileBytes(program), empty);
    EXPECT_EQ(CountAppointments(program), 0);
    EXPECT_EQ(NamesIn(paths::DataFolder()).filter(QStringLiteral("ruq")), QStringList{"ruq.mdb"});
    EXPECT_EQ(Vesk::QuerySettingValue(Vesk::HKEY_LOCAL_MACHINE, QStringLiteral("Calendar"), {}), elsewhere.path());
    EXPECT_EQ(pane.store().file(), inUse);
    shell::Setup::SetTargetsProvider(nullptr);
}

TEST(PlannerFolderDisks, TheCopyOfThePlannerNeedsRoom) {
    testsupport::ExpectPassesOnSmallDisk(QStringLiteral("PlannerFolderChild.AFullDiskLeavesNothingHalfMade"), 256);
}

}  // namespace plannerfolderinpreferencestest
