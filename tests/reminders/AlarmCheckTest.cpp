// The alarm check of the main window's 25-second timer: today's alarms of the
// current minute fire in order and leave the store, weekly tasks are announced
// once in their minute, and the alarm sound falls back to three beeps.
#include <gtest/gtest.h>

#include "platform/clock/Clock.h"
#include "reminders/rules/AlarmCheck.h"
#include "reminders/rules/Alarms.h"
#include "reminders/rules/WeeklyTasks.h"
#include "tests/reminders/ReminderHarness.h"

using namespace Vesk;
using namespace reminders;
using reminders_test::ReminderHome;
using reminders_test::Settings;

// The test build compiles several files as one: this file's helpers and tests
// keep to a namespace of their own.
namespace alarmchecktest {

namespace {

QDateTime at(int y, int mo, int d, int h, int mi, int s = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

// Each test gets a fresh ReminderHome and an AlarmCheck whose pop-up callback only appends the
// message to `shown`, so what fired is read from a list, not a window. The home is declared before
// the check, so it is built first and outlives it.
class AlarmCheckTest : public ::testing::Test {
protected:
    ReminderHome h;
    QStringList shown;
    AlarmCheck check{[this](const QString &m) { shown << m; }};
};

TEST_F(AlarmCheckTest, TheMatchingAlarmsOfTodayFireInOrderAndTheRestMoveDown) {
    h.useAlarmSound();
    const QString today = QStringLiteral("12142026");
    AppendAlarm(today, QStringLiteral("09:00"), QStringLiteral("A"));
    AppendAlarm(today, QStringLiteral("14:30"), QStringLiteral("B\r\nsecond line"));
    // Written in 12-hour form, "2:30 PM" still names 14:30, so at 14:30:20 both B and C fire in
    // store order, while A and D stay and are renumbered 1 and 2 under a count of " 2".
    AppendAlarm(today, QStringLiteral("2:30 PM"), QStringLiteral("C"));
    AppendAlarm(today, QStringLiteral("16:00"), QStringLiteral("D"));
    testsupport::FixedClock clock(at(2026, 12, 14, 14, 30, 20));
    check.Tick();
    EXPECT_EQ(shown, (QStringList{"B\r\nsecond line", "C"}));
    // useAlarmSound chose an existing wave, so each fired alarm plays it once: two fired, two
    // plays and no beeps.
    EXPECT_EQ(h.played().size(), 2);
    EXPECT_EQ(h.stored(QStringLiteral("Alarms\\")), (Settings{{"Alarms\\12142026", " 2"},
                                                              {"Alarms\\121420261T", "09:00"},
                                                              {"Alarms\\121420261M", "A"},
                                                              {"Alarms\\121420262T", "16:00"},
                                                              {"Alarms\\121420262M", "D"}}));
    // The same clock again: the fired alarms were deleted by the first tick, so nothing more is
    // found.
    check.Tick();
    EXPECT_EQ(shown.size(), 2) << "a fired alarm is gone and fires once";
}

TEST_F(AlarmCheckTest, AnAlarmFiresOnlyWithinItsMinuteOfItsOwnDay) {
    const struct {
        const char *name;
        QDateTime now;
        bool fires;
    } cases[] = {
        {"a second early", at(2026, 12, 14, 14, 29, 59), false},
        {"first second", at(2026, 12, 14, 14, 30, 0), true},
        {"last second", at(2026, 12, 14, 14, 30, 59), true},
        {"a minute late", at(2026, 12, 14, 14, 31, 0), false},
        {"the next day at that time", at(2026, 12, 15, 14, 30, 10), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from exactly one stored alarm. The day's entry is removed and one alarm
        // appended again, so an alarm fired by an earlier case cannot leave the count at 0 for the
        // next.
        shown.clear();
        DeleteReminderSetting(QStringLiteral("Alarms\\12142026"));
        AppendAlarm(QStringLiteral("12142026"), QStringLiteral("14:30"), QStringLiteral("tea"));
        testsupport::FixedClock clock(c.now);
        check.Tick();
        EXPECT_EQ(shown.size(), c.fires ? 1 : 0);
        // A fired alarm leaves the store (count 0); one outside its minute or day stays (count 1).
        EXPECT_EQ(ReadAlarmCount(QStringLiteral("12142026")), c.fires ? 0 : 1);
    }
}

// The tick's own clock picks the day key. At 23:59:40 only 12142026 is read; at 00:00:05 only
// 12152026, so "midnight" fires on the next day's tick and never early.
TEST_F(AlarmCheckTest, AroundMidnightEachTickExaminesItsOwnDay) {
    AppendAlarm(QStringLiteral("12142026"), QStringLiteral("23:59"), QStringLiteral("late"));
    AppendAlarm(QStringLiteral("12152026"), QStringLiteral("00:00"), QStringLiteral("midnight"));
    {
        testsupport::FixedClock clock(at(2026, 12, 14, 23, 59, 40));
        check.Tick();
    }
    EXPECT_EQ(shown, QStringList{"late"});
    {
        testsupport::FixedClock clock(at(2026, 12, 15, 0, 0, 5));
        check.Tick();
    }
    EXPECT_EQ(shown, (QStringList{"late", "midnight"}));
}

TEST_F(AlarmCheckTest, TheAlarmPopUpComesBeforeTheWeeklyBox) {
    // 14 December 2026 is a Monday.
    AppendAlarm(QStringLiteral("12142026"), QStringLiteral("08:00"), QStringLiteral("dated"));
    SetWeeklyTask(QStringLiteral("Monday"), QStringLiteral("08:00"), QStringLiteral("Team meeting"));
    int boxesWhenPopUpOpened = -1;
    // A second check whose callback records how many weekly boxes were already up when the pop-up
    // opened; 0 means the dated alarm was handled first.
    AlarmCheck ordered([&](const QString &) { boxesWhenPopUpOpened = int(h.boxes.shown().size()); });
    testsupport::FixedClock clock(at(2026, 12, 14, 8, 0, 10));
    ordered.Tick();
    EXPECT_EQ(boxesWhenPopUpOpened, 0);
    ASSERT_EQ(h.boxes.shown().size(), 1u);
    const dialogs::BoxRequest &box = h.boxes.shown()[0];
    EXPECT_EQ(box.text, "Ruq Tavrel and Kiv Weekly Task Alarm\r\n\r\nTeam meeting");
    EXPECT_EQ(box.title, "Alarm");
    EXPECT_EQ(box.style, 4144);
    // The box is marked unasked and not waiting, so the tick does not block on the user's answer.
    EXPECT_TRUE(box.unasked) << "the program's own box, which takes no key until the user goes to it";
    EXPECT_FALSE(box.waits);
}

TEST_F(AlarmCheckTest, AWeeklyTaskIsAnnouncedOnceInItsMinuteEveryWeekAndStaysStored) {
    // "8:00" without a leading zero still matches the 08:00 tick.
    SetWeeklyTask(QStringLiteral("Monday"), QStringLiteral("8:00"), QStringLiteral("Team meeting"));
    const Settings before = h.stored(QStringLiteral("Weekly\\"));
    // Three ticks at 8:00:05, 8:00:30 and 8:00:55 fall in one minute, the same window that fires a
    // dated alarm, yet the task shows only one box.
    for (int second : {5, 30, 55}) {
        testsupport::FixedClock clock(at(2026, 12, 14, 8, 0, second));
        check.Tick();
    }
    EXPECT_EQ(h.boxes.shown().size(), 1u) << "three ticks of one minute announce it once";
    {
        testsupport::FixedClock clock(at(2026, 12, 15, 8, 0, 5));  // Tuesday
        check.Tick();
    }
    EXPECT_EQ(h.boxes.shown().size(), 1u);
    {
        testsupport::FixedClock clock(at(2026, 12, 21, 8, 0, 20));  // the next Monday
        check.Tick();
    }
    EXPECT_EQ(h.boxes.shown().size(), 2u);
    // Unlike dated alarms, a weekly task is not removed when announced, so the Weekly entries are
    // the same as before any tick.
    EXPECT_EQ(h.stored(QStringLiteral("Weekly\\")), before);
}

// A weekly box does not wait for its answer: while the user leaves it open,
// the next tick rings the alarm that came due meanwhile.
TEST_F(AlarmCheckTest, AWeeklyBoxLeftOpenHoldsBackNoLaterAlarm) {
    SetWeeklyTask(QStringLiteral("Monday"), QStringLiteral("08:00"), QStringLiteral("Team meeting"));
    AppendAlarm(QStringLiteral("12142026"), QStringLiteral("08:01"), QStringLiteral("dated"));
    testsupport::FixedClock clock(at(2026, 12, 14, 8, 0, 50));
    check.Tick();
    ASSERT_EQ(h.boxes.shown().size(), 1u);
    EXPECT_FALSE(h.boxes.shown()[0].waits);
    // Tick has returned while the box is still open, so the check is not left running and the next
    // tick is not skipped.
    EXPECT_FALSE(check.running());
    // From 08:00:50 plus 30 s the clock reads 08:01:20, inside the dated alarm's minute.
    clk::Advance(30);  // 08:01:20, the box still open
    check.Tick();
    EXPECT_EQ(shown, QStringList{"dated"});
}

TEST_F(AlarmCheckTest, TheAlarmSoundIsTheChosenWaveOrThreeBeeps) {
    // The wave returned here is an existing file; each case sets the AlarmSound setting to another
    // value.
    const QString wave = h.useAlarmSound();
    const struct {
        const char *name;
        QString setting;
        bool plays;
    } cases[] = {
        {"a wave file that exists", wave, true},
        {"none chosen", QString(), false},
        {"a file that is gone", wave + QStringLiteral(".missing"), false},
        {"a folder", h.home.root(), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Calls are cleared per case, so played() and beeps() count only this case's
        // PlayAlarmSound. Only an existing wave plays; an empty setting, a missing file or a
        // folder gives three beeps.
        h.sounds->calls.clear();
        h.set(QStringLiteral("AlarmSound"), c.setting);
        PlayAlarmSound();
        EXPECT_EQ(h.played(), c.plays ? QStringList{wave} : QStringList{});
        EXPECT_EQ(h.beeps(), c.plays ? 0 : 3);
    }
}

}  // namespace

}  // namespace alarmchecktest
