// The to-do, yearly-event and monthly-task lists in the settings store: their
// keys and numbering, adding, duplicates, and the removal that closes the gap.
#include <gtest/gtest.h>

#include "reminders/rules/ReminderLists.h"
#include "tests/reminders/ReminderHarness.h"

using namespace Vesk;
using namespace reminders;
using reminders_test::ReminderHome;
using reminders_test::Settings;

namespace {

TEST(TodoList, TheFirstTaskWritesTheCountThenSlotOne) {
    ReminderHome h;
    EXPECT_TRUE(TodoLines().isEmpty());
    EXPECT_EQ(AppendSlot(TodoFamily(), QStringLiteral("Buy stamps")), 1);
    EXPECT_EQ(h.stored(QStringLiteral("Tasks\\")), (Settings{{"Tasks\\NumTasks", " 1"}, {"Tasks\\1", "Buy stamps"}}));
}

TEST(TodoList, RemovingADuplicateTakesTheEarlierSlotAndRenumbers) {
    ReminderHome h;
    for (const char *t : {"A", "B", "A"}) AppendSlot(TodoFamily(), QString::fromLatin1(t));
    const SlotFamily f = TodoFamily();
    EXPECT_TRUE(RemoveSlot(f, FindListText(f, QStringLiteral(" A "))));
    EXPECT_EQ(h.stored(QStringLiteral("Tasks\\")),
              (Settings{{"Tasks\\NumTasks", " 2"}, {"Tasks\\1", "B"}, {"Tasks\\2", "A"}}));
    EXPECT_EQ(TodoLines(), (QStringList{"B", "A"}));
}

TEST(TodoList, AnEmptySlotInTheMiddleIsSkippedAndDroppedByARemoval) {
    ReminderHome h;
    h.set(QStringLiteral("Tasks\\NumTasks"), QStringLiteral(" 3"));
    h.set(QStringLiteral("Tasks\\1"), QStringLiteral("A"));
    h.set(QStringLiteral("Tasks\\2"), QString());
    h.set(QStringLiteral("Tasks\\3"), QStringLiteral("C"));
    EXPECT_EQ(TodoLines(), (QStringList{"A", "C"}));
    const SlotFamily f = TodoFamily();
    RemoveSlot(f, FindListText(f, QStringLiteral("A")));
    EXPECT_EQ(h.stored(QStringLiteral("Tasks\\")),
              (Settings{{"Tasks\\NumTasks", " 2"}, {"Tasks\\1", "C"}, {"Tasks\\2", ""}}));
}

TEST(TodoList, RemovingTheOnlyTaskKeepsTheCountAndATextNotThereChangesNothing) {
    ReminderHome h;
    AppendSlot(TodoFamily(), QStringLiteral("Only"));
    const SlotFamily f = TodoFamily();
    const Settings before = h.stored(QStringLiteral("Tasks\\"));
    EXPECT_FALSE(RemoveSlot(f, FindListText(f, QStringLiteral("Other"))));
    EXPECT_EQ(h.stored(QStringLiteral("Tasks\\")), before);
    EXPECT_TRUE(RemoveSlot(f, FindListText(f, QStringLiteral("Only"))));
    EXPECT_EQ(h.stored(QStringLiteral("Tasks\\")), (Settings{{"Tasks\\NumTasks", " 0"}}));
}

TEST(YearlyEvents, KeysUseTheEnglishMonthAndATwoDigitDay) {
    ReminderHome h;
    AppendSlot(YearlyFamily(QStringLiteral("May"), QStringLiteral("05")), QStringLiteral("Dad's birthday"));
    AppendSlot(YearlyFamily(QStringLiteral("December"), QStringLiteral("25")), QStringLiteral("  "));
    AppendSlot(YearlyFamily(QStringLiteral("December"), QStringLiteral("25")), QStringLiteral("Christmas"));
    EXPECT_EQ(h.stored(QStringLiteral("Events\\")), (Settings{{"Events\\May\\05\\NumTasks", " 1"},
                                                              {"Events\\May\\05\\1M", "Dad's birthday"},
                                                              {"Events\\December\\25\\NumTasks", " 2"},
                                                              {"Events\\December\\25\\1M", "  "},
                                                              {"Events\\December\\25\\2M", "Christmas"}}));
    EXPECT_EQ(YearlyLines(), (QStringList{"May 05 - Dad's birthday", "December 25 - Christmas"}))
        << "a text of blanks is counted but not listed";
    // A removal on that day drops the blank text and writes the last slot empty.
    const SlotFamily dec = YearlyFamily(QStringLiteral("December"), QStringLiteral("25"));
    RemoveSlot(dec, FindListText(dec, QStringLiteral("Christmas")));
    EXPECT_EQ(h.stored(QStringLiteral("Events\\December")),
              (Settings{{"Events\\December\\25\\NumTasks", " 1"}, {"Events\\December\\25\\1M", ""}}));
}

TEST(YearlyEvents, ALineSplitsIntoMonthDayAndText) {
    const YearlyLine l = SplitYearlyLine(QStringLiteral("September 09 - Exam - part 2 "));
    EXPECT_EQ(l.monthName, "September");
    EXPECT_EQ(l.dd, "09");
    EXPECT_EQ(l.text, "Exam - part 2");
    EXPECT_EQ(LastDayOfferedIn(2), 29);
    EXPECT_EQ(LastDayOfferedIn(4), 30);
    EXPECT_EQ(LastDayOfferedIn(12), 31);
}

TEST(MonthlyTasks, KeysUseTheDayWithoutALeadingZeroAndTextsMayHoldTheSeparator) {
    ReminderHome h;
    AppendSlot(MonthlyFamily(QStringLiteral("9")), QStringLiteral("Backup"));
    AppendSlot(MonthlyFamily(QStringLiteral("1")), QStringLiteral("Rent - flat"));
    AppendSlot(MonthlyFamily(QStringLiteral("1")), QStringLiteral("Bills"));
    EXPECT_EQ(h.get(QStringLiteral("Monthly\\9\\NumTasks")), " 1");
    EXPECT_EQ(h.get(QStringLiteral("Monthly\\9\\1M")), "Backup");
    EXPECT_EQ(MonthlyLines(), (QStringList{"1 - Rent - flat", "1 - Bills", "9 - Backup"}));
    const MonthlyLine l = SplitMonthlyLine(QStringLiteral("1 - Rent - flat"));
    EXPECT_EQ(l.day, "1");
    EXPECT_EQ(l.text, "Rent - flat");
    const SlotFamily first = MonthlyFamily(l.day);
    EXPECT_TRUE(RemoveSlot(first, FindListText(first, l.text)));
    EXPECT_EQ(h.stored(QStringLiteral("Monthly\\1\\")),
              (Settings{{"Monthly\\1\\NumTasks", " 1"}, {"Monthly\\1\\1M", "Bills"}}));
}

}  // namespace
