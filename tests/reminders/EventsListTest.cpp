// The lines of "Events for Today:": today's yearly events, those of the days
// ahead, then the monthly tasks of the same dates, across month, year and
// leap-day ends.
#include <gtest/gtest.h>

#include "reminders/rules/EventsList.h"
#include "reminders/rules/ReminderLists.h"
#include "tests/reminders/ReminderHarness.h"

using namespace Vesk;
using namespace reminders;
using reminders_test::ReminderHome;

namespace {

// One entry is appended per call. Yearly entries are keyed by month name and two-digit day,
// monthly ones by the day number without padding.
void yearly(const char *month, const char *dd, const char *text) {
    AppendSlot(YearlyFamily(QString::fromLatin1(month), QString::fromLatin1(dd)), QString::fromLatin1(text));
}
void monthly(int d, const char *text) {
    AppendSlot(MonthlyFamily(QString::number(d)), QString::fromLatin1(text));
}

// Yearly lines come first, today's then each day ahead in turn, followed by the monthly lines in
// the same order. "Day" is singular only for 1. A monthly day is matched only when that date
// exists, so 29 April plus two days reaches 1 May and never shows the 31st's "Month end".
TEST(EventsList, BuildsTheLinesOfTodayAndTheDaysAheadOverDates) {
    ReminderHome h;
    yearly("December", "31", "New Year's Eve");
    yearly("January", "01", "New Year");
    yearly("January", "02", "Back to work");
    yearly("February", "28", "Feb 28th");
    yearly("February", "29", "Leap day");
    yearly("March", "01", "Spring");
    yearly("May", "05", "Dad");
    monthly(1, "Rent");
    monthly(2, "Gas");
    monthly(5, "Water");
    monthly(31, "Month end");
    const struct {
        const char *name;
        QDate today;
        int ahead;
        QStringList lines;
    } cases[] = {
        {"the 5th, today only", {2026, 5, 5}, 0, {"TODAY - Dad", "TODAY: Monthly Event - Water"}},
        {"31 December with two days ahead",
         {2026, 12, 31},
         2,
         {"TODAY - New Year's Eve", "In  1 Day - New Year", "In  2 Days - Back to work",
          "TODAY: Monthly Event - Month end", "In  1 Day -  Monthly Event - Rent",
          "In  2 Days -  Monthly Event - Gas"}},
        {"28 February of a common year",
         {2027, 2, 28},
         1,
         {"TODAY - Feb 28th", "In  1 Day - Spring", "In  1 Day -  Monthly Event - Rent"}},
        {"28 February of a leap year",
         {2028, 2, 28},
         2,
         {"TODAY - Feb 28th", "In  1 Day - Leap day", "In  2 Days - Spring", "In  2 Days -  Monthly Event - Rent"}},
        {"no 31st in a 30-day month", {2026, 4, 29}, 2, {"In  2 Days -  Monthly Event - Rent"}},
        {"nothing stored for these days", {2026, 7, 10}, 3, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BuildEventsList(c.today, c.ahead), c.lines);
    }
}

// Only the leading whole number counts: "2.9" gives 2, and negative or non-numeric text gives 0.
// "1e9" is read as a number far above the cap and is clipped to 3660.
TEST(EventsList, TheDaysAheadAreTheWholeLeadingNumberOfTheSetting) {
    const struct {
        const char *setting;
        int days;
    } cases[] = {{"", 0}, {"3", 3}, {" 2 days", 2}, {"2.9", 2}, {"-4", 0}, {"many", 0}, {"1e9", 3660}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.setting);
        EXPECT_EQ(EventDaysAhead(QString::fromLatin1(c.setting)), c.days);
    }
}

}  // namespace
