// The "Alarms..." window driven as a person does: it opens on the present time,
// lists the planner day's alarms, adds, changes and removes them, and always
// acts on the day the planner shows at that moment.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>

#include "reminders/rules/Alarms.h"
#include "tests/reminders/ReminderHarness.h"
#include "tests/testsupport/HumanKeys.h"

using namespace Vesk;
using namespace reminders;
using reminders_test::clickLine;
using reminders_test::lines;
using reminders_test::ReminderHome;
using reminders_test::Settings;

namespace {

// Each test gets its own ReminderHome, whose stored values under "Alarms\" the tests read back,
// and a clock fixed at 09:05:30 on 14 December 2026. The planner day is 20 December, a different
// day, so every key written shows which of the two the window used.
class AlarmWindowTest : public ::testing::Test {
protected:
    ReminderHome h;
    testsupport::FixedClock clock{QDateTime(QDate(2026, 12, 14), QTime(9, 5, 30))};
    // The lambda in open() captures `this` and reads this member on every call, so a test that
    // changes plannerDay after opening changes the day the window's next action sees.
    QDate plannerDay{2026, 12, 20};
    Alarm *open() {
        return Alarm::Open([this] { return plannerDay; });
    }
    static void click(QPushButton *b) { QTest::mouseClick(b, Qt::LeftButton); }
    // The box is cleared with select-all and Delete, then the text arrives as key clicks, so the
    // window gets ordinary edits; an empty text leaves the box empty.
    static void retype(QLineEdit *box, const QString &text) {
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }
};

// The hour and minute come from the clock with the seconds dropped and are padded to two digits
// (9:05:30 gives "09" and "05"). The message box starts on "Alarm triggered" and the list is
// empty.
TEST_F(AlarmWindowTest, OpensOnThePresentTimeWithTheDesignMessage) {
    Alarm *w = open();
    EXPECT_EQ(w->windowTitle(), "Alarms...");
    EXPECT_EQ(w->Label1->text(), "09");
    EXPECT_EQ(w->Label2->text(), "05");
    EXPECT_EQ(w->VScroll1->value(), 9);
    EXPECT_EQ(w->VScroll2->value(), 5);
    EXPECT_EQ(w->Text1->text(), "Alarm triggered");
    EXPECT_EQ(w->List1->count(), 0);
    click(w->Command1);  // Remove with nothing chosen
    // An empty Settings means Remove, with no line chosen, wrote nothing at all under the alarms
    // group.
    EXPECT_EQ(h.stored(QStringLiteral("Alarms\\")), Settings{});
    // The second Open passes a different day callback yet gets the same pointer back: while the
    // window exists, Open returns it.
    EXPECT_EQ(Alarm::Open([] { return QDate(); }), w) << "a second opening shows the same window";
}

// With the box cleared, Add stores "Alarm Set For This Time." and writes that text back into the
// box. A key is "Alarms\" plus the day as MMDDYYYY, the slot number, then T for the time or M for
// the message. The day's count is stored with a leading blank.
TEST_F(AlarmWindowTest, AddStoresTheDefaultMessageForAnEmptyBoxAndAppendsNewTimes) {
    Alarm *w = open();
    retype(w->Text1, QString());
    click(w->Command2);
    EXPECT_EQ(w->Text1->text(), "Alarm Set For This Time.");
    // Key_Up on the hour bar lowers the value, here from 9 to 8.
    QTest::keyClick(w->VScroll1, Qt::Key_Up);  // 08
    retype(w->Text1, QStringLiteral("Earlier"));
    click(w->Command2);
    EXPECT_EQ(lines(w->List1), (QStringList{"09:05", "08:05"})) << "a new time goes last, whatever its hour";
    EXPECT_EQ(h.stored(QStringLiteral("Alarms\\")), (Settings{{"Alarms\\12202026", " 2"},
                                                              {"Alarms\\122020261T", "09:05"},
                                                              {"Alarms\\122020261M", "Alarm Set For This Time."},
                                                              {"Alarms\\122020262T", "08:05"},
                                                              {"Alarms\\122020262M", "Earlier"}}));
}

// A stored "7:00 AM" is listed as "07:00". Choosing that line loads its message and sets both bars
// and labels to its time. Add at a time the day already has rewrites that slot in place: the count
// stays 2, and the time is stored normalised.
TEST_F(AlarmWindowTest, AddAtATimeTheDayHasChangesThatAlarmOnly) {
    AppendAlarm(QStringLiteral("12202026"), QStringLiteral("7:00 AM"), QStringLiteral("Gym"));
    AppendAlarm(QStringLiteral("12202026"), QStringLiteral("09:05"), QStringLiteral("Call"));
    Alarm *w = open();
    EXPECT_EQ(lines(w->List1), (QStringList{"07:00", "09:05"}));
    ASSERT_TRUE(clickLine(w->List1, QStringLiteral("07:00")));
    EXPECT_EQ(w->Text1->text(), "Gym");
    EXPECT_EQ(w->Label1->text(), "07");
    EXPECT_EQ(w->VScroll1->value(), 7);
    EXPECT_EQ(w->Label2->text(), "00");
    retype(w->Text1, QStringLiteral("Gym, bring shoes"));
    click(w->Command2);
    EXPECT_EQ(lines(w->List1), (QStringList{"07:00", "09:05"}));
    EXPECT_EQ(h.stored(QStringLiteral("Alarms\\")), (Settings{{"Alarms\\12202026", " 2"},
                                                              {"Alarms\\122020261T", "07:00"},
                                                              {"Alarms\\122020261M", "Gym, bring shoes"},
                                                              {"Alarms\\122020262T", "09:05"},
                                                              {"Alarms\\122020262M", "Call"}}));
}

// Removing the middle of three empties the message box and moves slot 3 down to slot 2, which is
// why "Work" is now under 2M.
TEST_F(AlarmWindowTest, RemoveTakesTheChosenTimeAndAStaleLineRemovesNothing) {
    AppendAlarm(QStringLiteral("12202026"), QStringLiteral("07:00"), QStringLiteral("Gym"));
    AppendAlarm(QStringLiteral("12202026"), QStringLiteral("08:00"), QStringLiteral("Bus"));
    AppendAlarm(QStringLiteral("12202026"), QStringLiteral("09:00"), QStringLiteral("Work"));
    Alarm *w = open();
    ASSERT_TRUE(clickLine(w->List1, QStringLiteral("08:00")));
    click(w->Command1);
    EXPECT_EQ(w->Text1->text(), "");
    EXPECT_EQ(lines(w->List1), (QStringList{"07:00", "09:00"}));
    EXPECT_EQ(h.get(QStringLiteral("Alarms\\122020262M")), "Work");

    // The 07:00 alarm fires (or the planner moves on) while the window still lists it.
    RemoveAlarm(QStringLiteral("12202026"), 1);
    // The snapshot is taken after the outside removal, so the comparison below checks only what
    // the window's Remove does.
    const Settings before = h.stored(QStringLiteral("Alarms\\"));
    // The list still shows 07:00, but after the outside removal slot 1 holds 09:00, so the chosen
    // time matches no alarm.
    ASSERT_TRUE(clickLine(w->List1, QStringLiteral("07:00")));
    EXPECT_EQ(w->Text1->text(), "") << "a time no alarm carries shows no message";
    click(w->Command1);
    EXPECT_EQ(h.stored(QStringLiteral("Alarms\\")), before);
    // The stale line leaves the list even though nothing was removed from the store.
    EXPECT_EQ(lines(w->List1), QStringList{"09:00"});
}

// The planner moves to 2 January 2027 after the window opened. Add with no line chosen uses the
// clock's 09:05 and the default message, and writes slot 1 of 01022027. The list then shows only
// the new day. The first day keeps its single alarm.
TEST_F(AlarmWindowTest, EveryActionReadsThePlannerDayAnew) {
    AppendAlarm(QStringLiteral("12202026"), QStringLiteral("07:00"), QStringLiteral("Gym"));
    Alarm *w = open();
    plannerDay = QDate(2027, 1, 2);
    click(w->Command2);
    EXPECT_EQ(lines(w->List1), QStringList{"09:05"});
    EXPECT_EQ(h.get(QStringLiteral("Alarms\\010220271T")), "09:05");
    EXPECT_EQ(h.get(QStringLiteral("Alarms\\010220271M")), "Alarm triggered");
    EXPECT_EQ(ReadAlarmCount(QStringLiteral("12202026")), 1);
}

// Without a mouse: Tab stops on every control in the design's order, a bar
// that has the focus shows it (and only while it has it), and the arrows move it.
TEST_F(AlarmWindowTest, TabReachesEveryControlAndAFocusedBarShowsItsFocus) {
    Alarm *w = open();
    // The window is made active so that focus, Tab and the focus frame behave as they do for a
    // person.
    QApplication::setActiveWindow(w);
    EXPECT_EQ(
        testsupport::TabThrough(w->List1),
        (std::vector<QWidget *>{w->List1, w->Command1, w->Command2, w->Command3, w->VScroll1, w->VScroll2, w->Text1}));
    const struct {
        QScrollBar *bar;
        QLabel *label;
        const char *afterDown;
    } bars[] = {{w->VScroll1, w->Label1, "10"}, {w->VScroll2, w->Label2, "06"}};
    for (const auto &b : bars) {
        SCOPED_TRACE(b.bar->objectName().toStdString());
        w->Text1->setFocus(Qt::TabFocusReason);
        // The baseline picture is taken while Text1 has the focus, so it shows the bar without its
        // focus mark.
        const QImage unfocused = b.bar->grab().toImage();
        b.bar->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(b.bar->hasFocus());
        EXPECT_NE(b.bar->grab().toImage(), unfocused) << "the focused bar looks as it does without the focus";
        w->Text1->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(b.bar->grab().toImage(), unfocused) << "the mark goes with the focus";
        b.bar->setFocus(Qt::TabFocusReason);
        QTest::keyClick(b.bar, Qt::Key_Down);
        EXPECT_EQ(b.label->text(), b.afterDown);
    }
}

// Esc closes the window. settle() lets the deferred close finish, so Existing() is null
// afterwards. Opening again builds a new window with the design text, not the "typed" left behind.
TEST_F(AlarmWindowTest, EscClosesAndTheNextOpeningLoadsAfresh) {
    Alarm *w = open();
    retype(w->Text1, QStringLiteral("typed"));
    QTest::keyClick(w->Text1, Qt::Key_Escape);
    reminders_test::settle();
    EXPECT_EQ(Alarm::Existing(), nullptr);
    EXPECT_EQ(open()->Text1->text(), "Alarm triggered");
}

}  // namespace
