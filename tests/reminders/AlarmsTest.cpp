// The dated alarms in the settings store: key names, the count's form, time
// normalising, appending, finding and the removal that closes the gap.
#include <gtest/gtest.h>

#include "reminders/rules/Alarms.h"
#include "tests/reminders/ReminderHarness.h"

using namespace Vesk;
using namespace reminders;
using reminders_test::ReminderHome;
using reminders_test::Settings;

namespace {

// The day is month, day and four-digit year, with no separators.
const QString kDay = QStringLiteral("01032026");  // 3 January 2026

QString key(const QString &rest) {
    return QStringLiteral("Alarms\\") + rest;
}

// AppendAlarm returns the new slot's number, starting at 1. The message is stored as given, CR LF
// included. With a two-digit slot number, the digits are simply joined to the day, as
// "0103202612T" shows.
TEST(AlarmStore, KeysCarryTheDayAndNumberWithoutSeparators) {
    ReminderHome h;
    EXPECT_EQ(AlarmDayText(QDate(2026, 1, 3)), kDay);
    EXPECT_EQ(AppendAlarm(kDay, QStringLiteral("09:00"), QStringLiteral("Dentist")), 1);
    EXPECT_EQ(AppendAlarm(kDay, QStringLiteral("17:30"), QStringLiteral("Call\r\nhome")), 2);
    EXPECT_EQ(h.stored(QStringLiteral("Alarms\\")), (Settings{{key("01032026"), " 2"},
                                                              {key("010320261T"), "09:00"},
                                                              {key("010320261M"), "Dentist"},
                                                              {key("010320262T"), "17:30"},
                                                              {key("010320262M"), "Call\r\nhome"}}));
    EXPECT_EQ(AlarmFamily(kDay).timeKey(12), key("0103202612T"));
}

// The count is the whole number at the start of the value after any leading blanks, and trailing
// text is ignored. Empty, non-numeric and negative values all give 0.
TEST(AlarmStore, CountIsTheNumberAtTheStartOfItsValue) {
    ReminderHome h;
    const struct {
        const char *stored;
        int count;
    } cases[] = {{" 2", 2}, {"2", 2}, {"    2", 2}, {"3 alarms", 3}, {"", 0}, {"many", 0}, {"-1", 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        h.set(key(kDay), QString::fromLatin1(c.stored));
        EXPECT_EQ(ReadAlarmCount(kDay), c.count);
    }
}

// Times written with AM or PM, in either case, become 24-hour: 7:05 PM gives 19:05, 12:00 AM gives
// 00:00, 12:30 pm stays 12:30. The hour is padded to two digits, seconds and surrounding blanks
// are dropped. Empty, non-time and out-of-range text ("25:00") comes back unchanged.
TEST(AlarmStore, TimesAreNormalisedToTheTwentyFourHourClock) {
    const struct {
        const char *stored;
        const char *normal;
    } cases[] = {
        {"7:05 PM", "19:05"}, {"7:05", "07:05"}, {"19:05:30", "19:05"}, {"12:00 AM", "00:00"}, {"12:30 pm", "12:30"},
        {" 08:15 ", "08:15"}, {"", ""},          {"soon", "soon"},      {"25:00", "25:00"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(NormaliseTime(QString::fromLatin1(c.stored)), QString::fromLatin1(c.normal));
    }
}

// Slot 2 holds only blanks, so it is left out of the list and never matches. FindAlarm normalises
// both sides, so " 19:05 " finds the "7:05 PM" in slot 1. It returns 0 when no slot matches.
TEST(AlarmStore, FindAndListUseTheNormalisedTimeAndSkipBlankSlots) {
    ReminderHome h;
    h.set(key(kDay), QStringLiteral("3"));
    h.set(key("010320261T"), QStringLiteral("7:05 PM"));
    h.set(key("010320262T"), QStringLiteral("  "));
    h.set(key("010320263T"), QStringLiteral("08:00"));
    EXPECT_EQ(ListAlarmTimes(kDay), (QStringList{"19:05", "08:00"}));
    EXPECT_EQ(FindAlarm(kDay, QStringLiteral(" 19:05 ")), 1);
    EXPECT_EQ(FindAlarm(kDay, QStringLiteral("08:00")), 3);
    EXPECT_EQ(FindAlarm(kDay, QString()), 0) << "a blank slot is no alarm";
    EXPECT_EQ(FindAlarm(kDay, QStringLiteral("09:00")), 0);
}

// Slot 3 is copied into slot 2, its old keys are deleted and the count drops to 2. The moved
// values arrive trimmed: " 10:00" becomes "10:00" and " three " becomes "three".
TEST(AlarmStore, RemovingTheSecondOfThreeMovesTheThirdDown) {
    ReminderHome h;
    AppendAlarm(kDay, QStringLiteral("08:00"), QStringLiteral("one"));
    AppendAlarm(kDay, QStringLiteral("09:00"), QStringLiteral("two"));
    AppendAlarm(kDay, QStringLiteral(" 10:00"), QStringLiteral(" three "));
    EXPECT_TRUE(RemoveAlarm(kDay, 2));
    EXPECT_EQ(h.stored(QStringLiteral("Alarms\\")), (Settings{{key("01032026"), " 2"},
                                                              {key("010320261T"), "08:00"},
                                                              {key("010320261M"), "one"},
                                                              {key("010320262T"), "10:00"},
                                                              {key("010320262M"), "three"}}));
}

// The count key stays behind with " 0" rather than being deleted, and the day then lists no times.
TEST(AlarmStore, RemovingTheOnlyAlarmKeepsACountOfNought) {
    ReminderHome h;
    AppendAlarm(kDay, QStringLiteral("08:00"), QStringLiteral("one"));
    EXPECT_TRUE(RemoveAlarm(kDay, 1));
    EXPECT_EQ(h.stored(QStringLiteral("Alarms\\")), (Settings{{key("01032026"), " 0"}}));
    EXPECT_TRUE(ListAlarmTimes(kDay).isEmpty());
}

// A slot whose message is only blanks keeps its time, with the message stored as "".
TEST(AlarmStore, AnAlarmWithABlankMessageSurvivesARemovalWithItsTime) {
    ReminderHome h;
    AppendAlarm(kDay, QStringLiteral("08:00"), QStringLiteral("   "));
    AppendAlarm(kDay, QStringLiteral("09:00"), QStringLiteral("two"));
    RemoveAlarm(kDay, 2);
    EXPECT_EQ(h.stored(QStringLiteral("Alarms\\")),
              (Settings{{key("01032026"), " 1"}, {key("010320261T"), "08:00"}, {key("010320261M"), ""}}));
}

// Slot 0, a slot past the count (3) and a negative slot return false and change nothing. A day
// with no count gets nothing written, not even a count of 0.
TEST(AlarmStore, RemovingANumberThatIsNoAlarmChangesNothing) {
    ReminderHome h;
    AppendAlarm(kDay, QStringLiteral("08:00"), QStringLiteral("one"));
    AppendAlarm(kDay, QStringLiteral("09:00"), QStringLiteral("two"));
    const Settings before = h.stored(QStringLiteral("Alarms\\"));
    for (int n : {0, 3, -1}) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(RemoveAlarm(kDay, n));
        EXPECT_EQ(h.stored(QStringLiteral("Alarms\\")), before);
    }
    EXPECT_FALSE(RemoveAlarm(QStringLiteral("01042026"), 1)) << "a day without alarms";
    EXPECT_EQ(h.stored(QStringLiteral("Alarms\\01042026")), Settings{});
}

// The minutes are added to now and the seconds dropped: 10:58:40 plus 5 gives 11:03. The day
// follows the real calendar over midnight, the year's end and 29 February 2028.
TEST(AlarmStore, SnoozeTargetsCrossMidnightMonthAndYearEnds) {
    const struct {
        QDateTime now;
        int minutes;
        const char *day;
        const char *time;
    } cases[] = {
        {QDateTime(QDate(2026, 12, 14), QTime(10, 58, 40)), 5, "12142026", "11:03"},
        {QDateTime(QDate(2026, 12, 14), QTime(23, 55, 0)), 10, "12152026", "00:05"},
        {QDateTime(QDate(2026, 12, 31), QTime(23, 57, 59)), 5, "01012027", "00:02"},
        {QDateTime(QDate(2028, 2, 28), QTime(23, 58, 0)), 5, "02292028", "00:03"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.now.toString(Qt::ISODate).toStdString());
        const SnoozeTarget t = SnoozeFrom(c.now, c.minutes);
        EXPECT_EQ(t.day, QString::fromLatin1(c.day));
        EXPECT_EQ(t.time, QString::fromLatin1(c.time));
    }
}

}  // namespace
