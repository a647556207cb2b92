// Weekly repetitive tasks: their keys per weekday, one task per day and time,
// the removal that closes the gap, and the "Weekly Repetitive Tasks" window.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>

#include "reminders/rules/WeeklyTasks.h"
#include "tests/reminders/ReminderHarness.h"

using namespace Vesk;
using namespace reminders;
using reminders_test::clickLine;
using reminders_test::lines;
using reminders_test::linesOf;
using reminders_test::ReminderHome;
using reminders_test::Settings;

// The test build compiles several files as one: this file's helpers and tests
// keep to a namespace of their own.
namespace weeklytaskstest {

namespace {

const QString kMonday = QStringLiteral("Monday");

// Builds a full stored key, so key("Monday\\1T") gives Weekly\Monday\1T, the time of Monday's
// first slot; the text of slot N is kept beside it under NM.
QString key(const QString &rest) {
    return QStringLiteral("Weekly\\") + rest;
}

TEST(WeeklyTasks, TheFirstTaskOfADayWritesItsCountAndSlotOne) {
    ReminderHome h;
    // SetWeeklyTask returns the slot it wrote to. The count is stored as text with a leading
    // space, so one task is " 1", not "1".
    EXPECT_EQ(SetWeeklyTask(kMonday, QStringLiteral("10:00"), QStringLiteral("Standup")), 1);
    EXPECT_EQ(
        h.stored(QStringLiteral("Weekly\\")),
        (Settings{{key("Monday\\NumTasks"), " 1"}, {key("Monday\\1T"), "10:00"}, {key("Monday\\1M"), "Standup"}}));
}

TEST(WeeklyTasks, TheSameDayAndTimeChangesOnlyThatTasksText) {
    ReminderHome h;
    SetWeeklyTask(kMonday, QStringLiteral("10:00"), QStringLiteral("Standup"));
    SetWeeklyTask(kMonday, QStringLiteral("9:00"), QStringLiteral("Gym"));
    SetWeeklyTask(QStringLiteral("Tuesday"), QStringLiteral("09:00"), QStringLiteral("Other day"));
    // The time typed as "9:00" was stored as "09:00", so "09:00" finds slot 2 and only its text
    // becomes Swim. Tuesday's 09:00 task is left alone because the match is made within one day.
    // The count stays at 2.
    EXPECT_EQ(SetWeeklyTask(kMonday, QStringLiteral("09:00"), QStringLiteral("Swim")), 2);
    EXPECT_EQ(h.stored(QStringLiteral("Weekly\\Monday")), (Settings{{key("Monday\\NumTasks"), " 2"},
                                                                    {key("Monday\\1T"), "10:00"},
                                                                    {key("Monday\\1M"), "Standup"},
                                                                    {key("Monday\\2T"), "09:00"},
                                                                    {key("Monday\\2M"), "Swim"}}));
    // Within a day the lines follow slot numbers, not times, so 10:00 is listed above 09:00.
    EXPECT_EQ(linesOf(ListWeeklyTasks(), WeeklyTaskLine),
              (QStringList{"Monday - 10:00 - Standup", "Monday - 09:00 - Swim", "Tuesday - 09:00 - Other day"}))
        << "slots keep the order of adding, Sunday's tasks would come first";
}

TEST(WeeklyTasks, RemovalRenumbersAndKeepsBlankTextsWithTheirTimes) {
    ReminderHome h;
    SetWeeklyTask(kMonday, QStringLiteral("08:00"), QStringLiteral("first"));
    // A text of blanks is trimmed to "" and " third " to "third", but both keep their slot and
    // time.
    SetWeeklyTask(kMonday, QStringLiteral("09:00"), QStringLiteral("   "));
    SetWeeklyTask(kMonday, QStringLiteral("10:00"), QStringLiteral(" third "));
    // Removing slot 1 moves slots 2 and 3 down to 1 and 2 and lowers the count, so no 3T or 3M key
    // is left behind.
    EXPECT_TRUE(RemoveWeeklyTask(kMonday, 1));
    EXPECT_EQ(h.stored(QStringLiteral("Weekly\\")), (Settings{{key("Monday\\NumTasks"), " 2"},
                                                              {key("Monday\\1T"), "09:00"},
                                                              {key("Monday\\1M"), ""},
                                                              {key("Monday\\2T"), "10:00"},
                                                              {key("Monday\\2M"), "third"}}));
    EXPECT_TRUE(RemoveWeeklyTask(kMonday, 2));
    EXPECT_TRUE(RemoveWeeklyTask(kMonday, 1));
    // Once the last task is gone, the count key remains with " 0" rather than being deleted.
    EXPECT_EQ(h.stored(QStringLiteral("Weekly\\")), (Settings{{key("Monday\\NumTasks"), " 0"}}));
}

TEST(WeeklyTasks, RemovingASlotThatIsNoTaskChangesNothing) {
    ReminderHome h;
    SetWeeklyTask(kMonday, QStringLiteral("08:00"), QStringLiteral("first"));
    const Settings before = h.stored(QStringLiteral("Weekly\\"));
    // A time with no task on that day gives no slot that RemoveWeeklyTask accepts, so it returns
    // false.
    EXPECT_FALSE(RemoveWeeklyTask(kMonday, FindWeeklyTask(kMonday, QStringLiteral("11:00"))));
    // Slot 2 lies past a count of 1, so it is refused as well, and no stored key changes.
    EXPECT_FALSE(RemoveWeeklyTask(kMonday, 2));
    EXPECT_EQ(h.stored(QStringLiteral("Weekly\\")), before);
}

TEST(WeeklyTasks, ATaskIsListedWithItsOwnDayAndNormalisedTime) {
    ReminderHome h;
    // "7:30 PM" is stored in 24-hour form as "19:30". The dashes inside the text are kept as they
    // are.
    SetWeeklyTask(QStringLiteral("Friday"), QStringLiteral("7:30 PM"), QStringLiteral("Pay - rent - now"));
    const std::vector<ListedWeeklyTask> tasks = ListWeeklyTasks();
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0].day, "Friday");
    EXPECT_EQ(tasks[0].time, "19:30");
    EXPECT_EQ(tasks[0].text, "Pay - rent - now");
    EXPECT_EQ(WeeklyTaskLine(tasks[0]), "Friday - 19:30 - Pay - rent - now");
    // WeekdayOf gives English day names, the same names used as keys.
    EXPECT_EQ(WeekdayOf(QDate(2026, 12, 13)), "Sunday");
    EXPECT_EQ(WeekdayOf(QDate(2026, 12, 19)), "Saturday");
}

class WeeklyWindowTest : public ::testing::Test {
protected:
    ReminderHome h;
    // 13 December 2026 is a Sunday.
    testsupport::FixedClock clock{QDateTime(QDate(2026, 12, 13), QTime(7, 45))};
    // Presses the left mouse button on a button, as a user would.
    static void click(QPushButton *b) { QTest::mouseClick(b, Qt::LeftButton); }
};

TEST_F(WeeklyWindowTest, OpensOnTodayAndAddsUnderTheWeekdayShown) {
    Form10 *w = Form10::Open();
    EXPECT_EQ(w->windowTitle(), "Weekly Repetitive Tasks");
    EXPECT_EQ(w->Label4->text(), "Sunday");
    // The day scroll counts from Sunday as 1, so Wednesday is 4 in the next test.
    EXPECT_EQ(w->VScroll3->value(), 1);
    EXPECT_EQ(w->Label1->text(), "07");
    EXPECT_EQ(w->Label3->text(), "45");
    EXPECT_EQ(w->Text1->text(), "Task");
    w->Text1->clear();
    // Pressing Command1 with an empty text box puts "Weekly Task Set At This Time." in the box and
    // stores that text.
    click(w->Command1);
    EXPECT_EQ(w->Text1->text(), "Weekly Task Set At This Time.");
    QTest::keyClick(w->VScroll3, Qt::Key_Down);  // Monday
    EXPECT_EQ(w->Label4->text(), "Monday");
    // The second task uses the weekday now shown, the same time and the text left in the box.
    click(w->Command1);
    EXPECT_EQ(lines(w->List1), (QStringList{"Sunday - 07:45 - Weekly Task Set At This Time.",
                                            "Monday - 07:45 - Weekly Task Set At This Time."}));
    EXPECT_EQ(h.get(key("Sunday\\1T")), "07:45");
}

TEST_F(WeeklyWindowTest, ALineChosenShowsItsTaskAndRemoveTakesItAway) {
    SetWeeklyTask(QStringLiteral("Wednesday"), QStringLiteral("6:05 PM"), QStringLiteral("Choir - bring music"));
    SetWeeklyTask(QStringLiteral("Wednesday"), QStringLiteral("08:00"), QStringLiteral("Bins"));
    Form10 *w = Form10::Open();
    // The line's own " - " separators and those inside the text do not confuse the choice: the box
    // gets the whole text back.
    ASSERT_TRUE(clickLine(w->List1, QStringLiteral("Wednesday - 18:05 - Choir - bring music")));
    EXPECT_EQ(w->Text1->text(), "Choir - bring music");
    EXPECT_EQ(w->Label4->text(), "Wednesday");
    EXPECT_EQ(w->VScroll3->value(), 4);
    EXPECT_EQ(w->Label1->text(), "18");
    EXPECT_EQ(w->VScroll2->value(), 5);
    click(w->Command2);
    // The remaining task is renumbered into slot 1.
    EXPECT_EQ(lines(w->List1), QStringList{"Wednesday - 08:00 - Bins"});
    EXPECT_EQ(w->Text1->text(), "Choir - bring music") << "the text box keeps its text";
    EXPECT_EQ(h.stored(QStringLiteral("Weekly\\")), (Settings{{key("Wednesday\\NumTasks"), " 1"},
                                                              {key("Wednesday\\1T"), "08:00"},
                                                              {key("Wednesday\\1M"), "Bins"}}));
}

TEST_F(WeeklyWindowTest, RemoveWithNoLineChosenDoesNothingAndEscCloses) {
    SetWeeklyTask(kMonday, QStringLiteral("08:00"), QStringLiteral("Bins"));
    Form10 *w = Form10::Open();
    const Settings before = h.stored(QStringLiteral("Weekly\\"));
    click(w->Command2);
    EXPECT_EQ(h.stored(QStringLiteral("Weekly\\")), before);
    // Esc pressed in the list closes the window. After settle() Existing() returns null, so the
    // window is destroyed rather than only hidden.
    QTest::keyClick(w->List1, Qt::Key_Escape);
    reminders_test::settle();
    EXPECT_EQ(Form10::Existing(), nullptr);
}

}  // namespace

}  // namespace weeklytaskstest
