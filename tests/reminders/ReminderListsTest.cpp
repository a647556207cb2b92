// The to-do, yearly-event and monthly-task lists in the settings store: their
// keys and numbering, adding, duplicates, and the removal that closes the gap.
#include <gtest/gtest.h>

#include "reminders/rules/ReminderLists.h"
#include "tests/reminders/ReminderHarness.h"

using namespace Vesk;
using namespace reminders;
using reminders_test::linesOf;
using reminders_test::ReminderHome;
using reminders_test::Settings;

namespace {

// The first append returns slot 1 and writes the count as " 1", with a leading blank.
TEST(TodoList, TheFirstTaskWritesTheCountThenSlotOne) {
    ReminderHome h;
    EXPECT_TRUE(ReadListTexts(TodoFamily()).isEmpty());
    EXPECT_EQ(AppendSlot(TodoFamily(), QStringLiteral("Buy stamps")), 1);
    EXPECT_EQ(h.stored(QStringLiteral("Tasks\\")), (Settings{{"Tasks\\NumTasks", " 1"}, {"Tasks\\1", "Buy stamps"}}));
}

// FindListText matches " A " to "A" and returns the earlier of the two slots; the later ones move
// down one.
TEST(TodoList, RemovingADuplicateTakesTheEarlierSlotAndRenumbers) {
    ReminderHome h;
    for (const char *t : {"A", "B", "A"}) AppendSlot(TodoFamily(), QString::fromLatin1(t));
    const SlotFamily f = TodoFamily();
    EXPECT_TRUE(RemoveSlot(f, FindListText(f, QStringLiteral(" A "))));
    EXPECT_EQ(h.stored(QStringLiteral("Tasks\\")),
              (Settings{{"Tasks\\NumTasks", " 2"}, {"Tasks\\1", "B"}, {"Tasks\\2", "A"}}));
    EXPECT_EQ(ReadListTexts(TodoFamily()), (QStringList{"B", "A"}));
}

// A stored empty text is skipped when listing. After removing A, C is packed into slot 1, slot 2
// is written empty, the count drops to 2 and key 3 is no longer stored.
TEST(TodoList, AnEmptySlotInTheMiddleIsSkippedAndDroppedByARemoval) {
    ReminderHome h;
    h.set(QStringLiteral("Tasks\\NumTasks"), QStringLiteral(" 3"));
    h.set(QStringLiteral("Tasks\\1"), QStringLiteral("A"));
    h.set(QStringLiteral("Tasks\\2"), QString());
    h.set(QStringLiteral("Tasks\\3"), QStringLiteral("C"));
    EXPECT_EQ(ReadListTexts(TodoFamily()), (QStringList{"A", "C"}));
    const SlotFamily f = TodoFamily();
    RemoveSlot(f, FindListText(f, QStringLiteral("A")));
    EXPECT_EQ(h.stored(QStringLiteral("Tasks\\")),
              (Settings{{"Tasks\\NumTasks", " 2"}, {"Tasks\\1", "C"}, {"Tasks\\2", ""}}));
}

// A text not in the list gives false and leaves every key as it was. Removing the only task leaves
// count " 0" and no slot key.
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

// The month is the English name and the day keeps its leading zero, "05".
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
    // The "  " text raises December 25's count to 2 yet gives no line; lines sort by text,
    // December before May.
    EXPECT_EQ(linesOf(ListYearlyEvents(), YearlyEventLine),
              (QStringList{"December 25 - Christmas", "May 05 - Dad's birthday"}))
        << "a text of blanks is counted but not listed, and the lines are sorted";
    // A removal on that day drops the blank text and writes the last slot empty.
    const SlotFamily dec = YearlyFamily(QStringLiteral("December"), QStringLiteral("25"));
    RemoveSlot(dec, FindListText(dec, QStringLiteral("Christmas")));
    // Removing Christmas also drops the blank text: count 1, slot 1 written empty, slot 2's key
    // gone.
    EXPECT_EQ(h.stored(QStringLiteral("Events\\December")),
              (Settings{{"Events\\December\\25\\NumTasks", " 1"}, {"Events\\December\\25\\1M", ""}}));
}

// A text keeps its trailing blank and its own " - ".
TEST(YearlyEvents, AnEventIsListedWithItsOwnMonthDayAndText) {
    ReminderHome h;
    AppendSlot(YearlyFamily(QStringLiteral("September"), QStringLiteral("09")), QStringLiteral("Exam - part 2 "));
    const std::vector<ListedYearlyEvent> events = ListYearlyEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].monthName, "September");
    EXPECT_EQ(events[0].dd, "09");
    EXPECT_EQ(events[0].text, "Exam - part 2 ");
    EXPECT_EQ(YearlyEventLine(events[0]), "September 09 - Exam - part 2 ");
    // February always offers day 29, whatever the year; April 30; December 31.
    EXPECT_EQ(LastDayOfferedIn(2), 29);
    EXPECT_EQ(LastDayOfferedIn(4), 30);
    EXPECT_EQ(LastDayOfferedIn(12), 31);
}

// The key's day has no leading zero ("9"). Lines list day 1 before day 9, and within a day in slot
// order. The removal finds Rent by its text, and Bills moves up to slot 1.
TEST(MonthlyTasks, KeysUseTheDayWithoutALeadingZeroAndTextsMayHoldTheSeparator) {
    ReminderHome h;
    AppendSlot(MonthlyFamily(QStringLiteral("9")), QStringLiteral("Backup"));
    AppendSlot(MonthlyFamily(QStringLiteral("1")), QStringLiteral("Rent - flat"));
    AppendSlot(MonthlyFamily(QStringLiteral("1")), QStringLiteral("Bills"));
    EXPECT_EQ(h.get(QStringLiteral("Monthly\\9\\NumTasks")), " 1");
    EXPECT_EQ(h.get(QStringLiteral("Monthly\\9\\1M")), "Backup");
    const std::vector<ListedMonthlyTask> tasks = ListMonthlyTasks();
    EXPECT_EQ(linesOf(tasks, MonthlyTaskLine), (QStringList{"1 - Rent - flat", "1 - Bills", "9 - Backup"}));
    ASSERT_EQ(tasks.size(), 3u);
    EXPECT_EQ(tasks[0].day, 1);
    EXPECT_EQ(tasks[0].text, "Rent - flat");
    const SlotFamily first = MonthlyFamily(QString::number(tasks[0].day));
    EXPECT_TRUE(RemoveSlot(first, FindListText(first, tasks[0].text)));
    EXPECT_EQ(h.stored(QStringLiteral("Monthly\\1\\")),
              (Settings{{"Monthly\\1\\NumTasks", " 1"}, {"Monthly\\1\\1M", "Bills"}}));
}

}  // namespace
