// Windows the program's clock opens while the user types a letter in VirOda:
// the keys typed in a window's first second, a blank, Enter and Esc among them,
// neither go into it nor answer it; they go on into the letter. After the
// second the window takes keys as any other.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <ostream>

#include "platform/clock/Clock.h"
#include "platform/dialogs/MessageBox.h"
#include "reminders/Form8.h"
#include "reminders/rules/Alarms.h"
#include "reminders/rules/ReminderLists.h"
#include "reminders/rules/ReminderStore.h"
#include "reminders/rules/WeeklyTasks.h"
#include "tests/reminders/ReminderHarness.h"
#include "tests/shell/CalendarHarness.h"
#include "tests/testsupport/HumanKeys.h"
#include "viroda/ViroDaPane.h"

namespace keyswhilenewtest {
namespace {

using shell::Calendar;
using namespace reminders;

const QDateTime kMondayMorning(QDate(2026, 12, 14), QTime(10, 15, 2));

// The kinds of window the clock opens, each as the main window's timers open it.
struct ClockWindow {
    const char *name;
    // Puts what comes due at kMondayMorning in the store.
    std::function<void()> makeDue;
    // The timer's work that opens the window. A box that waits for its answer
    // returns once it is answered.
    std::function<void(Calendar &)> open;
    // The window opened, once it is up; null when there is none.
    std::function<QWidget *()> opened;
    // The key that answers it once it has been read, and whether it was answered.
    Qt::Key answerKey;
    std::function<bool()> answered;
};

void PrintTo(const ClockWindow &kind, std::ostream *out) {
    *out << kind.name;
}

QWidget *openMessageBox() {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible()) return box;
    return nullptr;
}

void runAlarmTimer(Calendar &w) {
    ASSERT_TRUE(QMetaObject::invokeMethod(w.Timer3, "timeout"));
}

const ClockWindow kClockWindows[] = {
    {"AlarmPopUp",
     [] { AppendAlarm(QStringLiteral("12142026"), QStringLiteral("10:15"), QStringLiteral("Call the bank")); },
     runAlarmTimer, [] { return static_cast<QWidget *>(AlarmAlert::Existing()); }, Qt::Key_Space,
     [] { return AlarmAlert::Existing() == nullptr; }},
    {"WeeklyTaskBox",
     [] { SetWeeklyTask(QStringLiteral("Monday"), QStringLiteral("10:15"), QStringLiteral("Team meeting")); },
     runAlarmTimer, openMessageBox, Qt::Key_Return, [] { return openMessageBox() == nullptr; }},
    // The start-up's digest of yearly events and monthly tasks, which its timer
    // brings up once the main window has drawn its first frame.
    {"EventsForToday",
     [] {
         AppendSlot(YearlyFamily(QStringLiteral("December"), QStringLiteral("14")), QStringLiteral("Anniversary"));
         AppendSlot(MonthlyFamily(QStringLiteral("14")), QStringLiteral("Pay the rent"));
     },
     [](Calendar &w) { w.ShowEventsForToday(true); }, [] { return static_cast<QWidget *>(Form8::Existing()); },
     Qt::Key_Escape, [] { return Form10::Existing() != nullptr || Form8::Existing() == nullptr; }},
};

// Where a keyboard sends a key while the window has it: to the control with
// the focus in it.
void press(QWidget *window, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget *focus = window->focusWidget();
    QTest::keyClick(focus ? focus : window, key, mods);
}

class KeysWhileNew : public ::testing::TestWithParam<ClockWindow> {};

TEST_P(KeysWhileNew, KeysTypedInItsFirstSecondGoOnIntoTheLetter) {
    const ClockWindow &kind = GetParam();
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
    ASSERT_EQ(QApplication::focusWidget(), letter);
    testsupport::TypeAsPerson(letter, QStringLiteral("Im "));

    bool wasUp = false;
    QString inFirstSecond, afterSecond;
    bool answeredInFirstSecond = true, answeredAfterSecond = false;
    // Runs once the window is up: inside the wait of a box that waits for its
    // answer, else as soon as the clock's work has returned.
    QTimer::singleShot(0, [&] {
        QPointer<QWidget> window = kind.opened();
        if (!window) return;
        wasUp = true;
        // The rest of the word, a blank, then Enter and Esc, landing on the new
        // window; then the buttons' letters.
        testsupport::TypeAsPerson(window, QStringLiteral("Dezember. "));
        press(window, Qt::Key_Return);
        press(window, Qt::Key_Escape);
        for (Qt::Key letterKey : {Qt::Key_O, Qt::Key_C, Qt::Key_W}) press(window, letterKey, Qt::AltModifier);
        reminders_test::settle();
        answeredInFirstSecond = kind.answered();
        inFirstSecond = letter->toPlainText();
        if (!window) return;

        clk::Advance(1);
        press(window, kind.answerKey);
        reminders_test::settle();
        answeredAfterSecond = kind.answered();
        afterSecond = letter->toPlainText();
        // A box that was not answered is closed, so that its wait ends.
        if (window && window->isVisible()) window->close();
    });
    kind.open(w);
    reminders_test::settle();

    ASSERT_TRUE(wasUp) << "the clock opened no window";
    EXPECT_FALSE(answeredInFirstSecond) << "keys answered the window in its first second";
    EXPECT_EQ(inFirstSecond, "Im Dezember. \n") << "the keys typed in its first second";
    EXPECT_TRUE(answeredAfterSecond) << "after the second its key answers it";
    EXPECT_EQ(afterSecond, inFirstSecond) << "the key after the second is the window's";

    reminders_test::closeReminderWindows();
    dialogs::SetBackend(std::move(scripted));
}

INSTANTIATE_TEST_SUITE_P(ClockWindows, KeysWhileNew, ::testing::ValuesIn(kClockWindows),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace keyswhilenewtest
