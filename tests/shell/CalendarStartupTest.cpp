// Start-up and shutdown of the main window, and the rules start-up uses.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>

#include "CalendarHarness.h"
#include "platform/calendarwidgets/SSDay.h"
#include "planner/rules/AppointStore.h"
#include "reminders/Form8.h"
#include "shell/StartupRules.h"
#include "telephony/TelephonyLine.h"

using harness::CalendarHarness;
using harness::hidden;
using shell::Calendar;

namespace {

// A fixed clock reading for the tests that pin the time: 17:07:30 shows as "05:07 PM" on the
// twelve-hour clock and as "17:07" on the twenty-four-hour one, with the seconds dropped in both.
const QDateTime kFiveOhSeven(QDate(2026, 12, 13), QTime(17, 7, 30));

// Opening with WriteOnly empties any existing file first, and the file is closed when `f` goes out
// of scope. A failed open ends only this helper, not the calling test, which then goes on without
// the file.
void writeBytes(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

namespace {

// Whether start-up showed the "Events for Today:" window, which comes once the
// main window has drawn its first frame. The window is closed for the next start.
bool EventsWindowShown(QWidget &main) {
    // `shown` is read before the delete, so the window is gone by the next start. Existing() may
    // give null when no events window was made; the test then counts it as not shown, and deleting
    // null does nothing.
    EXPECT_TRUE(testsupport::FinishStart(main));
    reminders::Form8 *events = reminders::Form8::Existing();
    const bool shown = events && events->isVisible();
    delete events;
    return shown;
}

}  // namespace

// With no stored options, every control keeps its default: the data folder's store, the
// twelve-hour clock, a planner spanning the whole day, book 1 at tab A, and no message box at all.
TEST(CalendarStartup, FirstRunWithEmptyStoreUsesTheDesignedState) {
    CalendarHarness h;
    testsupport::FixedClock clock(kFiveOhSeven);
    Calendar &w = h.start();

    // With no "Calendar" option set, the store falls back to ruq.mdb in the data folder.
    EXPECT_EQ(w.planner().store().file(), paths::DataFolder() + QStringLiteral("/ruq.mdb"));
    EXPECT_FALSE(w.menuItem(QStringLiteral("twentyfourhr"))->isChecked());
    EXPECT_EQ(w.Label8->text(), QStringLiteral("05:07 PM"));
    EXPECT_EQ(w.dialer().Label16->text(), QString());
    EXPECT_FALSE(w.dialer().etLine1->DeviceActive());
    EXPECT_TRUE(EventsWindowShown(w));
    EXPECT_EQ(w.planner().SSDay1->firstHour(), QStringLiteral("12:00 AM"));
    EXPECT_EQ(w.planner().SSDay1->lastHour(), QStringLiteral("11:00 PM"));
    EXPECT_TRUE(w.viroDa().Text4->toPlainText().isEmpty());
    EXPECT_EQ(w.viroDa().VirOdaChanged, 0);
    EXPECT_EQ(w.planner().Label1->text(), QStringLiteral("Sunday, December 13, 2026"));

    // The yellow book (number 1) at tab "AName", with BookRequest at -1, is the state before any
    // book is chosen.
    EXPECT_EQ(w.bookContext().CurrentBook, 1);
    EXPECT_EQ(w.bookContext().CurrentBookFile, QStringLiteral("\\DATAY.RUQ"));
    EXPECT_EQ(w.bookContext().CurrentTab, QStringLiteral("AName"));
    EXPECT_EQ(w.bookContext().BookRequest, -1);
    // Reading the book at tab A makes no file: only a write does.
    EXPECT_FALSE(QFile::exists(h.yellowPath()));

    // Start-up shows the planner pane, so the phonebook list and the dialer's number label stay
    // hidden.
    EXPECT_FALSE(hidden(w, QStringLiteral("SSDay1")));
    EXPECT_FALSE(hidden(w, QStringLiteral("Label1")));
    EXPECT_TRUE(hidden(w, QStringLiteral("List1")));
    EXPECT_TRUE(hidden(w, QStringLiteral("Label16")));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(h.boxes.shown().size(), 0u);
}

TEST(CalendarStartup, TheMainWindowShowsItsTitle) {
    CalendarHarness h;
    Calendar &w = h.start();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Ruq Tavrel & Kivorama"));
}

TEST(CalendarStartup, StoredOptionsReachTheirControls) {
    CalendarHarness h;
    testsupport::FixedClock clock(kFiveOhSeven);
    const QString calendarFolder = h.home.root() + QStringLiteral("/planner");
    QDir().mkpath(calendarFolder);
    writeBytes(calendarFolder + QStringLiteral("/ruq.mdb"), "x");
    // The blanks around the folder are trimmed: the expected store path below has none.
    h.set(QStringLiteral("Calendar"), QStringLiteral(" ") + calendarFolder + QStringLiteral(" "));
    h.set(QStringLiteral("24hr"), QStringLiteral("yes"));
    h.set(QStringLiteral("DocFont"), QStringLiteral("Courier New"));
    h.set(QStringLiteral("DocFontS"), QStringLiteral("12"));
    // The colours are read as blue-green-red integers: 255 gives red (255,0,0), 16711680 gives
    // blue (0,0,255), and 32768 gives green (0,128,0), as the checks below expect.
    h.set(QStringLiteral("DocFontC"), QStringLiteral("255"));
    h.set(QStringLiteral("ListFont"), QStringLiteral("Times New Roman"));
    h.set(QStringLiteral("ListFontS"), QStringLiteral("10"));
    h.set(QStringLiteral("ListFontC"), QStringLiteral("16711680"));
    h.set(QStringLiteral("PlanFont"), QStringLiteral("Arial"));
    h.set(QStringLiteral("PlanFontS"), QStringLiteral("9"));
    h.set(QStringLiteral("PlanFontC"), QStringLiteral("32768"));
    h.set(QStringLiteral("LastNumber"), QStringLiteral("555-0199"));
    h.set(QStringLiteral("CallerID"), QStringLiteral("ON"));
    // EventStart 0 keeps the events window from showing, and the planner hours 8 and 17 become
    // "8:00 AM" and "5:00 PM".
    h.set(QStringLiteral("EventStart"), QStringLiteral("0"));
    h.set(QStringLiteral("PlannerStart"), QStringLiteral("8"));
    h.set(QStringLiteral("PlannerEnd"), QStringLiteral("17"));
    // The one-byte stand-in holds no appointment table: start-up says so, once.
    h.boxes.answer(dialogs::vbOK);
    // The vbOK answer queued above is used by the box that start-up raises for the one-byte store
    // file.
    Calendar &w = h.start();

    EXPECT_EQ(w.planner().store().file(), calendarFolder + QStringLiteral("/ruq.mdb"));
    ASSERT_EQ(h.boxes.shown().size(), 1u);
    EXPECT_TRUE(h.boxes.shown()[0].text.contains(calendarFolder + QStringLiteral("/ruq.mdb")));
    EXPECT_TRUE(w.menuItem(QStringLiteral("twentyfourhr"))->isChecked());
    EXPECT_EQ(w.Label8->text(), QStringLiteral("17:07"));
    EXPECT_EQ(w.viroDa().Text4->font().family(), QStringLiteral("Courier New"));
    EXPECT_EQ(w.viroDa().Text4->font().pointSize(), 12);
    EXPECT_EQ(w.viroDa().Text4->palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_EQ(w.phonebook().List1->font().family(), QStringLiteral("Times New Roman"));
    EXPECT_EQ(w.phonebook().List1->palette().color(QPalette::Text), QColor(0, 0, 255));
    EXPECT_EQ(w.planner().SSDay1->font().pointSize(), 9);
    EXPECT_EQ(w.planner().SSDay1->foreColor(), QColor(0, 128, 0));
    EXPECT_EQ(w.dialer().Label16->text(), QStringLiteral("555-0199"));
    EXPECT_TRUE(w.dialer().etLine1->DeviceActive());
    // Caller ID on with no port set says so once the start has run its course.
    h.boxes.answer(dialogs::vbOK);
    // The caller ID box comes only while the start finishes, so its answer is queued just before
    // this call and it is the second box shown.
    EXPECT_FALSE(EventsWindowShown(w));
    ASSERT_EQ(h.boxes.shown().size(), 2u);
    EXPECT_TRUE(h.boxes.shown()[1].text.startsWith(QStringLiteral("Caller ID cannot listen for calls.")));
    EXPECT_EQ(w.planner().SSDay1->firstHour(), QStringLiteral("8:00 AM"));
    EXPECT_EQ(w.planner().SSDay1->lastHour(), QStringLiteral("5:00 PM"));
}

// Each case sets one option on a fresh harness. CallerID must be exactly "ON", with no blanks and
// in capitals. 24hr "yes" counts in any case. EventStart is trimmed, so "1" and blank both show
// the events window, while "2" hides it.
TEST(CalendarStartup, OptionTestsAreExactWhereTheyMustBe) {
    struct Case {
        const char *name, *key, *value;
        bool callerId, twentyFour, eventsShown;
    } cases[] = {
        {"caller id in lower case stays off", "CallerID", "on", false, false, true},
        {"caller id with a blank stays off", "CallerID", "ON ", false, false, true},
        {"24hr in lower case counts", "24hr", "yes", false, true, true},
        {"24hr NO is twelve-hour", "24hr", "NO", false, false, true},
        {"EventStart 1 with blanks shows", "EventStart", " 1 ", false, false, true},
        {"EventStart blank shows", "EventStart", "   ", false, false, true},
        {"EventStart 2 hides", "EventStart", "2", false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CalendarHarness h;
        h.set(QString::fromLatin1(c.key), QString::fromLatin1(c.value));
        Calendar &w = h.start();
        EXPECT_EQ(w.dialer().etLine1->DeviceActive(), c.callerId);
        EXPECT_EQ(w.menuItem(QStringLiteral("twentyfourhr"))->isChecked(), c.twentyFour);
        EXPECT_EQ(EventsWindowShown(w), c.eventsShown);
    }
}

// A set folder is used only when it holds ruq.mdb; an empty folder falls back to the data folder's
// store.
TEST(CalendarStartup, CalendarFolderWithoutDatabaseFallsBackToTheProgramFolder) {
    CalendarHarness h;
    const QString folder = h.home.root() + QStringLiteral("/empty");
    QDir().mkpath(folder);
    h.set(QStringLiteral("Calendar"), folder);
    Calendar &w = h.start();
    EXPECT_EQ(w.planner().store().file(), paths::DataFolder() + QStringLiteral("/ruq.mdb"));
}

// The limit is inclusive: 40000 bytes load, and 40001 are refused with a titled message naming the
// file. With KeepDoc off, the file is not read at all.
TEST(CalendarStartup, KeptDocumentUpToFortyThousandBytesIsReloaded) {
    struct Case {
        const char *name;
        int size;
        bool keep;
        bool loaded;
        bool told;  // a refused document is named in a message
    } cases[] = {
        {"exactly 40000 bytes", 40000, true, true, false},
        {"40001 bytes is refused", 40001, true, false, true},
        {"KeepDoc off", 100, false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CalendarHarness h;
        const QString doc = h.home.root() + QStringLiteral("/letter.txt");
        QByteArray bytes(c.size, 'a');
        // The first byte is read as Windows-1252, so the text keeps one character per byte and its
        // length still equals `c.size`.
        bytes[0] = '\xE9';  // one Windows-1252 letter: é
        writeBytes(doc, bytes);
        h.set(QStringLiteral("KeepDoc"), c.keep ? QStringLiteral("1") : QStringLiteral("0"));
        h.set(QStringLiteral("Doc"), doc);
        // A vbOK answer is queued only where a box is expected, and the count of boxes shown is
        // checked below in every case.
        if (c.told) h.boxes.answer(dialogs::vbOK);
        Calendar &w = h.start();
        if (c.loaded) {
            EXPECT_EQ(w.viroDa().Text4->toPlainText().size(), c.size);
            EXPECT_EQ(w.viroDa().Text4->toPlainText().at(0), QChar(0xE9));
            // A reloaded document counts as changed, and its path becomes the dialog's file name.
            EXPECT_EQ(w.viroDa().VirOdaChanged, 1);
            EXPECT_EQ(w.CMDialog1.FileName, doc);
            EXPECT_EQ(w.viroDa().Label4->text(), QStringLiteral("VirOda"));
        } else {
            EXPECT_TRUE(w.viroDa().Text4->toPlainText().isEmpty());
            EXPECT_EQ(w.viroDa().VirOdaChanged, 0);
        }
        ASSERT_EQ(h.boxes.shown().size(), c.told ? 1u : 0u);
        if (c.told) {
            const dialogs::BoxRequest &box = h.boxes.shown().front();
            EXPECT_EQ(box.text,
                      QStringLiteral("The kept document %1 is larger than 40000 bytes, so VirOda starts empty.").arg(doc));
            EXPECT_EQ(box.title, QStringLiteral("File Exceeded Maximum Length."));
        }
        // Placing and day marking still happen.
        EXPECT_TRUE(w.isVisible());
    }
}

TEST(CalendarStartup, KeptUtf8DocumentIsReadAsUtf8AndSavedBackTheSame) {
    CalendarHarness h;
    const QString doc = h.home.root() + QStringLiteral("/gruss.txt");
    // The literal is split after "\x9F" so that the hex escape does not take in the following "e".
    // The bytes begin with a UTF-8 byte order mark and end in CR LF.
    const QByteArray bytes("\xEF\xBB\xBFGr\xC3\xBC\xC3\x9F" "e aus K\xC3\xB6ln \xE2\x80\x93\r\n");
    writeBytes(doc, bytes);
    h.set(QStringLiteral("KeepDoc"), QStringLiteral("1"));
    h.set(QStringLiteral("Doc"), doc);
    Calendar &w = h.start();
    // The byte order mark is not part of the text, and CR LF reads as a single "\n". Saving
    // restores both, as the byte comparison below shows.
    EXPECT_EQ(w.viroDa().Text4->toPlainText(), QStringLiteral("Gr\u00FC\u00DFe aus K\u00F6ln \u2013\n"));
    h.commonDialogs.answerFile(doc);
    w.SaveVirOda();
    EXPECT_EQ(testsupport::ReadFileBytes(doc), bytes);
}

TEST(CalendarStartup, MissingKeptDocumentLeavesVirOdaEmpty) {
    CalendarHarness h;
    h.set(QStringLiteral("KeepDoc"), QStringLiteral("1"));
    h.set(QStringLiteral("Doc"), h.home.root() + QStringLiteral("/gone.txt"));
    Calendar &w = h.start();
    EXPECT_TRUE(w.viroDa().Text4->toPlainText().isEmpty());
    EXPECT_EQ(w.viroDa().VirOdaChanged, 0);
}

// Empty, "0" and non-numeric values give the whole day, from 12:00 AM to 11:00 PM. Any other hour
// gives the same text for start and end. Leading zeros and blanks are accepted, 12 is noon and 13
// is "1:00 PM".
TEST(StartupRules, PlannerHourTexts) {
    struct Case {
        const char *stored;
        const char *start;
        const char *end;
    } cases[] = {
        {"", "12:00 AM", "11:00 PM"},    {"0", "12:00 AM", "11:00 PM"}, {"8", "8:00 AM", "8:00 AM"},
        {"08", "8:00 AM", "8:00 AM"},    {" 9", "9:00 AM", "9:00 AM"},  {"12", "12:00 PM", "12:00 PM"},
        {"13", "1:00 PM", "1:00 PM"},    {"17", "5:00 PM", "5:00 PM"},  {"23", "11:00 PM", "11:00 PM"},
        {"abc", "12:00 AM", "11:00 PM"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(shell::PlannerStartText(QString::fromLatin1(c.stored)), QString::fromLatin1(c.start));
        EXPECT_EQ(shell::PlannerEndText(QString::fromLatin1(c.stored)), QString::fromLatin1(c.end));
    }
}

// Left is half the free width, and top is half the free height less 170. First case:
// (15360-9600)/2 = 2880 and (11520-7200)/2-170 = 1990. Odd sizes truncate: (15361-9600)/2 = 2880
// and (11521-7200)/2-170 = 1990. Taller window: (11520-12000)/2-170 = -410.
TEST(StartupRules, CentringLiftsTheWindow170TwipsAboveTheCentre) {
    struct Case {
        QSize screen, window;
        QPoint expected;
    } cases[] = {
        {{15360, 11520}, {9600, 7200}, {2880, 1990}},
        {{19200, 15360}, {9600, 7200}, {4800, 3910}},
        // A window taller than the screen goes above its top edge, as the arithmetic says.
        {{15360, 11520}, {9600, 12000}, {2880, -410}},
        {{15361, 11521}, {9600, 7200}, {2880, 1990}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.window.height());
        EXPECT_EQ(shell::CentredTopLeft(c.screen, c.window), c.expected);
    }
}

TEST(CalendarShutdown, ChangedVirOdaAsksAndYesSaves) {
    CalendarHarness h;
    Calendar &w = h.start();
    w.viroDa().Text4->setPlainText(QStringLiteral("Dear Ann,"));
    ASSERT_EQ(w.viroDa().VirOdaChanged, 1);
    // The line is turned on here so the test can check that closing turns it off again.
    w.dialer().etLine1->setDeviceActive(true);
    h.boxes.answer(dialogs::vbYes);
    const QString path = h.home.root() + QStringLiteral("/ann.txt");
    // The queued file name answers the save dialog that the Yes reply leads to.
    h.commonDialogs.answerFile(path);
    w.close();

    ASSERT_EQ(h.boxes.shown().size(), 1u);
    const dialogs::BoxRequest &box = h.boxes.shown().front();
    EXPECT_EQ(box.text, QStringLiteral("Save your VirOda changes?"));
    EXPECT_EQ(box.title, QStringLiteral("Save"));
    EXPECT_EQ(box.buttons(), dialogs::vbYesNo);
    EXPECT_EQ(box.icon(), dialogs::vbQuestion);
    // The saved text gains a CR LF line end, the change flag is cleared, and the program ends
    // once, with its tray icon removed.
    EXPECT_EQ(testsupport::ReadFileBytes(path), QByteArray("Dear Ann,\r\n"));
    EXPECT_EQ(w.viroDa().VirOdaChanged, 0);
    EXPECT_FALSE(w.dialer().etLine1->DeviceActive());
    EXPECT_FALSE(w.trayIconShown());
    EXPECT_EQ(h.programEnds, 1);
}

TEST(CalendarShutdown, NoSavesNothingAndStillEnds) {
    CalendarHarness h;
    Calendar &w = h.start();
    w.viroDa().Text4->setPlainText(QStringLiteral("Dear Ann,"));
    h.boxes.answer(dialogs::vbNo);
    // Even after No, the change flag is cleared and the program end is counted.
    w.ExitProgram();
    EXPECT_EQ(h.boxes.shown().size(), 1u);
    // Saving would ask for a file name: the harness fails a file dialog nobody scripted.
    EXPECT_TRUE(w.CMDialog1.FileName.isEmpty());
    EXPECT_EQ(w.viroDa().VirOdaChanged, 0);
    EXPECT_EQ(h.programEnds, 1);
}

TEST(CalendarShutdown, UnchangedVirOdaAsksNothingAndEndsOnce) {
    CalendarHarness h;
    Calendar &w = h.start();
    bool cancel = true;
    // With nothing changed, the query clears `cancel` without asking. After both this call and the
    // close, the program end is counted just once.
    w.Form_QueryUnload(cancel, 1);
    EXPECT_FALSE(cancel);
    w.close();
    EXPECT_EQ(h.boxes.shown().size(), 0u);
    EXPECT_EQ(h.programEnds, 1);
}

}  // namespace
