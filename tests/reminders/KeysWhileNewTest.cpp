// Windows the program's clock or a device opens while the user types a letter
// in VirOda. The user types on from before the window comes until long after:
// every key reaches the letter, whether the window system leaves the keyboard
// with the main window or hands it to the new window, and neither a blank,
// Enter, Esc nor a button's letter answers it; the window stays open on top.
// Once the user goes to it (a click in it, Alt+Tab), its key answers it at once.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QtTest/qtestspontaneevent.h>
#include <functional>
#include <ostream>

#include "common/PrintJob.h"
#include "printing/Form6.h"
#include "platform/clock/Clock.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/serial/SerialPort.h"
#include "reminders/Form8.h"
#include "reminders/rules/Alarms.h"
#include "reminders/rules/ReminderLists.h"
#include "reminders/rules/ReminderStore.h"
#include "reminders/rules/WeeklyTasks.h"
#include "telephony/CallID.h"
#include "telephony/CallerIdentification.h"
#include "telephony/DialerPane.h"
#include "telephony/rules/PhoneLog.h"
#include "tests/reminders/ReminderHarness.h"
#include "tests/shell/CalendarHarness.h"
#include "tests/testsupport/HumanKeys.h"
#include "viroda/ViroDaPane.h"

namespace keyswhilenewtest {
namespace {

using shell::Calendar;
using namespace reminders;

const QDateTime kMondayMorning(QDate(2026, 12, 14), QTime(10, 15, 2));

// The kinds of window the clock or a device opens, each as the main window's
// timers or the device's signal open it.
struct UnaskedWindow {
    const char *name;
    // Puts what comes due now, by the program's clock, in the store.
    std::function<void()> makeDue;
    // The timer's or the device's work that opens the window.
    std::function<void(Calendar &)> open;
    // The window opened, once it is up; null when there is none.
    std::function<QWidget *()> opened;
    // The key that answers it once the user went to it, and whether it was answered.
    Qt::Key answerKey;
    Qt::KeyboardModifiers answerModifiers;
    std::function<bool()> answered;
};

void PrintTo(const UnaskedWindow &kind, std::ostream *out) {
    *out << kind.name;
}

QWidget *openMessageBox(const QString &title) {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible() && box->windowTitle() == title)
            return box;
    return nullptr;
}

void runAlarmTimer(Calendar &w) {
    ASSERT_TRUE(QMetaObject::invokeMethod(w.Timer3, "timeout"));
}

const UnaskedWindow kUnaskedWindows[] = {
    {"AlarmPopUp",
     [] { AppendAlarm(AlarmDayText(clk::Today()), AlarmTimeText(clk::Now().time()), QStringLiteral("Call the bank")); },
     runAlarmTimer, [] { return static_cast<QWidget *>(AlarmAlert::Existing()); }, Qt::Key_Space, {},
     [] { return AlarmAlert::Existing() == nullptr; }},
    {"WeeklyTaskBox",
     [] { SetWeeklyTask(WeekdayOf(clk::Today()), AlarmTimeText(clk::Now().time()), QStringLiteral("Team meeting")); },
     runAlarmTimer, [] { return openMessageBox(QStringLiteral("Alarm")); }, Qt::Key_Return, {},
     [] { return openMessageBox(QStringLiteral("Alarm")) == nullptr; }},
    // The start-up's digest of yearly events and monthly tasks, which its timer
    // brings up once the main window has drawn its first frame.
    {"EventsForToday",
     [] {
         const QDate today = clk::Today();
         AppendSlot(YearlyFamily(clk::MonthName(today.month()), clk::Format(today, QStringLiteral("dd"))),
                    QStringLiteral("Anniversary"));
         AppendSlot(MonthlyFamily(QString::number(today.day())), QStringLiteral("Pay the rent"));
     },
     [](Calendar &w) { w.ShowEventsForToday(true); }, [] { return static_cast<QWidget *>(Form8::Existing()); },
     Qt::Key_C, Qt::AltModifier, [] { return Form8::Existing() == nullptr; }},
    // The modem goes away: its port tells so.
    {"ModemLostBox", [] {},
     [](Calendar &w) { ASSERT_TRUE(QMetaObject::invokeMethod(w.dialer().MSComm1, "deviceLost")); },
     [] { return openMessageBox(QStringLiteral("Hardware Error")); }, Qt::Key_Return, {},
     [] { return openMessageBox(QStringLiteral("Hardware Error")) == nullptr; }},
    // The modem announces a caller.
    {"IncomingCallReport", [] { harness::CalendarHarness::set(QStringLiteral("CallerID"), QStringLiteral("ON")); },
     [](Calendar &) { telephony::CallerIdentified(QStringLiteral("5550100")); },
     [] { return static_cast<QWidget *>(telephony::CallID::Existing()); }, Qt::Key_Escape, {},
     [] { return telephony::CallID::Existing() == nullptr; }},
    // The modem announces a caller whose line the phone log cannot take (a
    // folder stands in its place): the box that tells so.
    {"IncomingCallNotLoggedBox",
     [] {
         harness::CalendarHarness::set(QStringLiteral("CallerID"), QStringLiteral("ON"));
         harness::CalendarHarness::set(QStringLiteral("LogPhone"), QStringLiteral("1"));
         ASSERT_TRUE(QDir().mkpath(telephony::PhoneLogFile()));
     },
     [](Calendar &) { telephony::CallerIdentified(QStringLiteral("5550100")); },
     [] { return openMessageBox(dialogs::ProgramTitle()); }, Qt::Key_Return, {},
     [] { return openMessageBox(dialogs::ProgramTitle()) == nullptr; }},
};

// Runs the work that opens `kind`'s window and calls `atIt` once the window is
// up and that work has returned, or waits inside it for an answer. A window
// `atIt` leaves open is closed after it, so that a box's wait ends.
void WithWindowUp(const UnaskedWindow &kind, Calendar &w, const std::function<void(QPointer<QWidget> &)> &atIt) {
    bool openedReturned = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QPointer<QWidget> window = kind.opened();
        if (!window || !(openedReturned || QApplication::activeModalWidget())) return;
        poll.stop();
        atIt(window);
        if (window && window->isVisible()) window->close();
    });
    poll.start(0);
    kind.open(w);
    openedReturned = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !poll.isActive(); }, testsupport::kHangMs)) << "the window did not open";
    reminders_test::settle();
}

class UnaskedWindows : public ::testing::TestWithParam<UnaskedWindow> {};

TEST_P(UnaskedWindows, KeysTypedThroughItGoOnIntoTheLetterAndItStaysOpen) {
    const UnaskedWindow &kind = GetParam();
    harness::CalendarHarness h;
    reminders_test::RecordedSounds sounds;
    // The boxes are the real ones, shown on the screen.
    std::unique_ptr<dialogs::Backend> scripted = dialogs::SetBackend(nullptr);
    testsupport::FixedClock clock(kMondayMorning);
    h.set(QStringLiteral("EventStart"), QStringLiteral("0"));
    Calendar &w = h.start();
    ASSERT_TRUE(testsupport::FinishStart(w));
    kind.makeDue();

    // The user writes a letter in VirOda.
    QPlainTextEdit *letter = w.viroDa().Text4;
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w, testsupport::kHangMs));
    letter->setFocus();
    testsupport::TypeIntoWindow(&w, QStringLiteral("Im "));

    bool wasUp = false;
    bool openWhileTyped = false, answeredByItsKey = false;
    QString typed;
    WithWindowUp(kind, w, [&](QPointer<QWidget> &window) {
        wasUp = true;
        // Typed on, into the main window and into the new window where the
        // window system hands it the keyboard: blanks, Enter and Esc, and the
        // letters of the new windows' buttons with Alt, which reach the letter
        // as they do typed there, the main window having no use for them.
        testsupport::TypeIntoWindow(window, QStringLiteral("Dezember. "));
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) testsupport::KeyIntoWindow(window, key);
        for (Qt::Key key : {Qt::Key_S, Qt::Key_M, Qt::Key_W}) testsupport::KeyIntoWindow(window, key, Qt::AltModifier);
        testsupport::TypeIntoWindow(&w, QStringLiteral("Zweiter "));
        clk::Advance(1);
        testsupport::TypeIntoWindow(window, QStringLiteral("Absatz "));
        clk::Advance(2);
        testsupport::TypeIntoWindow(window, QStringLiteral("folgt"));
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Space, Qt::Key_Escape}) testsupport::KeyIntoWindow(window, key);
        testsupport::TypeIntoWindow(&w, QStringLiteral("Ende."));
        reminders_test::settle();
        typed = letter->toPlainText();
        openWhileTyped = window && window->isVisible() && !kind.answered();
        if (!window) return;

        // The user goes to it: a click in it. Its key answers it.
        testsupport::ClickAt(window, QPoint(2, 2));
        reminders_test::settle();
        testsupport::KeyIntoWindow(window, kind.answerKey, kind.answerModifiers);
        answeredByItsKey = QTest::qWaitFor([&] { return kind.answered(); }, testsupport::kHangMs);
    });

    ASSERT_TRUE(wasUp);
    EXPECT_EQ(typed, "Im Dezember. \nsmwZweiter Absatz folgt\n Ende.") << "every key reached the letter";
    EXPECT_TRUE(openWhileTyped) << "no key answered the window, which stayed open";
    EXPECT_TRUE(answeredByItsKey) << "once the user went to it, its key answers it";

    reminders_test::closeReminderWindows();
    dialogs::SetBackend(std::move(scripted));
}

// The window system's close of `window`, as Alt+F4 or the close button on its
// title asks it.
void CloseByWindowSystem(QWidget *window) {
    QCloseEvent close;
    QSpontaneKeyEvent::setSpontaneous(&close);
    QApplication::sendEvent(window->windowHandle(), &close);
}

// Records the window system's closes of a window and refuses them, so that the
// main window stays.
struct CloseRecorder : QObject {
    explicit CloseRecorder(QWidget *window) : window(window) { window->installEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched != window || event->type() != QEvent::Close) return false;
        ++closes;
        event->ignore();
        return true;
    }
    QWidget *window;
    int closes = 0;
};

// The window that has the keyboard, if any: keys as the window system sends
// them go to it.
QWidget *WithTheKeyboard() {
    for (QWidget *window : QApplication::topLevelWidgets())
        if (QGuiApplication::focusWindow() && window->windowHandle() == QGuiApplication::focusWindow()) return window;
    return nullptr;
}

// The window comes while a window the user opened has the keyboard, and leaves
// it there. The user closes that window; the window system hands the keyboard
// to the window left on top, the new one, but the program hands it back to the
// main window. What the user types then, soon or long after, reaches the
// letter and the main window's commands, and the new window stays open
// unanswered; so does the window system's close, which the main window gets.
// Once the user goes to the window (Alt+Tab), its key answers it at once.
TEST_P(UnaskedWindows, AfterTheUsersOwnWindowClosesTheKeyboardGoesBackToTheMainWindow) {
    const UnaskedWindow &kind = GetParam();
    const struct {
        const char *name;
        std::function<QWidget *(Calendar &)> open;
        Qt::Key closeKey;
        qint64 typedAfterMs;
    } cases[] = {
        {"the refused print's box, keys half a second after",
         [](Calendar &) {
             Vesk::RefuseWhilePrinting();
             return openMessageBox(QStringLiteral("Print"));
         },
         Qt::Key_Return, 500},
        {"the print dialog, keys a second and a half after",
         [](Calendar &w) {
             testsupport::KeyIntoWindow(&w, Qt::Key_L, Qt::ControlModifier);
             return static_cast<QWidget *>(printing::Form6::Existing());
         },
         Qt::Key_Escape, 1500},
        {"the refused print's box, keys 14 seconds after",
         [](Calendar &) {
             Vesk::RefuseWhilePrinting();
             return openMessageBox(QStringLiteral("Print"));
         },
         Qt::Key_Return, 14000},
    };
    // Each in a week of its own: a weekly task is told once in its minute.
    int week = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        harness::CalendarHarness h;
        reminders_test::RecordedSounds sounds;
        std::unique_ptr<dialogs::Backend> scripted = dialogs::SetBackend(nullptr);
        testsupport::FixedClock clock(kMondayMorning.addDays(7 * ++week));
        h.set(QStringLiteral("EventStart"), QStringLiteral("0"));
        Calendar &w = h.start();
        ASSERT_TRUE(testsupport::FinishStart(w));
        kind.makeDue();
        QPlainTextEdit *letter = w.viroDa().Text4;
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w, testsupport::kHangMs));
        letter->setFocus();
        testsupport::TypeIntoWindow(&w, QStringLiteral("Lieber Hans,"));
        CloseRecorder mainCloses(&w);

        QPointer<QWidget> own = c.open(w);
        ASSERT_NE(own, nullptr);
        // A dialog counts as active while the window it belongs to is: the
        // window system's focus tells which has the keyboard.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == own->windowHandle(); },
                                    testsupport::kHangMs));

        bool ownKept = false, ownClosed = false, backInMain = false, commandRan = false, open = false,
             answered = false;
        QString typed;
        WithWindowUp(kind, w, [&](QPointer<QWidget> &window) {
            ownKept = WithTheKeyboard() == own;
            clk::Advance(8);
            testsupport::KeyIntoWindow(own, c.closeKey);
            reminders_test::settle();
            ownClosed = !own || !own->isVisible();
            // The window system hands the keyboard to the window left on top.
            window->activateWindow();
            reminders_test::settle();
            backInMain = WithTheKeyboard() == &w;

            clk::SetFixed(clk::Now().addMSecs(c.typedAfterMs));
            if (QWidget *keyboard = WithTheKeyboard()) {
                testsupport::KeyIntoWindow(keyboard, Qt::Key_Return);
                testsupport::TypeIntoWindow(keyboard, QStringLiteral(" Hallo Welt"));
                testsupport::KeyIntoWindow(keyboard, Qt::Key_L, Qt::ControlModifier);
            }
            reminders_test::settle();
            if (QPointer<printing::Form6> listing = printing::Form6::Existing(); listing && listing->isVisible()) {
                commandRan = true;
                listing->close();
                reminders_test::settle();
            }
            if (QWidget *keyboard = WithTheKeyboard()) CloseByWindowSystem(keyboard);
            if (window) CloseByWindowSystem(window);
            reminders_test::settle();
            typed = letter->toPlainText();
            open = window && window->isVisible() && !kind.answered();
            if (!open) return;

            // Alt+Tab: Alt pressed in the main window, then the window system
            // makes the window active.
            testsupport::TapModifier(&w, Qt::Key_Alt);
            window->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window, testsupport::kHangMs));
            testsupport::KeyIntoWindow(window, kind.answerKey, kind.answerModifiers);
            answered = QTest::qWaitFor([&] { return kind.answered(); }, testsupport::kHangMs);
        });

        EXPECT_TRUE(ownKept) << "the user's window kept the keyboard as the window came";
        EXPECT_TRUE(ownClosed) << "its key closed the user's window";
        EXPECT_TRUE(backInMain) << "the keyboard went back to the main window";
        EXPECT_EQ(typed, "Lieber Hans,\n Hallo Welt") << "the keys reached the letter";
        EXPECT_TRUE(commandRan) << "Ctrl+L reached the main window's command";
        EXPECT_EQ(mainCloses.closes, 1) << "the window system's close reached the main window";
        EXPECT_TRUE(open) << "nothing answered the window, which stayed open";
        EXPECT_TRUE(answered) << "once the user went to it, its key answered it at once";
        reminders_test::closeReminderWindows();
        dialogs::SetBackend(std::move(scripted));
    }
}

INSTANTIATE_TEST_SUITE_P(ClockAndDeviceWindows, UnaskedWindows, ::testing::ValuesIn(kUnaskedWindows),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace keyswhilenewtest
