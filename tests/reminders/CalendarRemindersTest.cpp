// The main window's way into the reminders: its menu items and toolbar button
// open the reminder windows, and its 25-second timer runs the alarm check.
#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>
#include <QTimer>

#include "platform/calendarwidgets/SSMonth.h"
#include "reminders/rules/Alarms.h"
#include "tests/reminders/ReminderHarness.h"
#include "tests/shell/CalendarHarness.h"

using shell::Calendar;
using namespace reminders;

namespace {

// The 25-second interval gives every minute at least two ticks (60 / 25 = 2.4). Invoking the
// timeout signal directly runs one check at 11:00:12, which fires the 11:00 alarm stored for 14
// December.
TEST(CalendarReminders, TheAlarmTimerTicksEveryTwentyFiveSecondsAndFiresTodaysAlarms) {
    harness::CalendarHarness h;
    reminders_test::RecordedSounds sounds;
    testsupport::FixedClock clock(QDateTime(QDate(2026, 12, 14), QTime(11, 0, 12)));
    Calendar &w = h.start();
    ASSERT_NE(w.Timer3, nullptr);
    EXPECT_EQ(w.Timer3->interval(), 25000);
    EXPECT_TRUE(w.Timer3->isActive());
    reminders::AppendAlarm(QStringLiteral("12142026"), QStringLiteral("11:00"), QStringLiteral("Coffee"));
    ASSERT_TRUE(QMetaObject::invokeMethod(w.Timer3, "timeout"));
    ASSERT_NE(AlarmAlert::Existing(), nullptr);
    EXPECT_EQ(AlarmAlert::Existing()->messageText(), "Coffee");
    // Later tests must start with no reminder window left open.
    reminders_test::closeReminderWindows();
}

TEST(CalendarReminders, MenuItemsOpenTheAlarmAndWeeklyWindows) {
    harness::CalendarHarness h;
    testsupport::FixedClock clock(QDateTime(QDate(2026, 12, 14), QTime(11, 0)));
    Calendar &w = h.start();
    // The month view is set to 24 December while the clock says 14 December, so the key written
    // below shows which day the alarm window takes.
    w.planner().SSMonth1->setDate(QDate(2026, 12, 24));
    w.menuItem(QStringLiteral("alset"))->trigger();
    Alarm *alarm = Alarm::Existing();
    ASSERT_NE(alarm, nullptr);
    EXPECT_TRUE(alarm->isVisible());
    QTest::mouseClick(alarm->Command2, Qt::LeftButton);
    EXPECT_EQ(Vesk::QuerySettingValue(0, QStringLiteral("Alarms\\122420261T"), QString()), "11:00")
        << "the alarm goes to the day the month view shows";
    w.menuItem(QStringLiteral("reptmnu"))->trigger();
    ASSERT_NE(Form10::Existing(), nullptr);
    EXPECT_TRUE(Form10::Existing()->isVisible());
    reminders_test::closeReminderWindows();
}

}  // namespace
