// Each reminder list acts on the task a line was made from, whatever the line
// shows: with a column placed anywhere in its lines, a click still shows the
// chosen task and Remove still takes exactly that task away.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>

#include "reminders/Form3.h"
#include "reminders/Form7.h"
#include "reminders/Monthly.h"
#include "reminders/rules/Alarms.h"
#include "reminders/rules/ReminderLists.h"
#include "reminders/rules/WeeklyTasks.h"
#include "tests/reminders/ReminderHarness.h"

using namespace reminders;
using reminders_test::lines;
using reminders_test::ReminderHome;
using reminders_test::Settings;

namespace reminderlinedatatest {

namespace {

// Where a column goes in each line: after the n-th occurrence of `after` (the
// 0th being the line's start), or at the line's end when `after` is null.
struct Placement {
    // Shown by SCOPED_TRACE when a check in that round fails.
    const char *name;
    // With "" and occurrence 0 the search loop never runs, so the column goes at the line's start.
    const char *after;
    int occurrence;
};

// Puts a column ("Wk 51" and a TAB) into every line of the list, as a new
// column of the list's line format would.
void placeColumn(QListWidget *list, const Placement &p) {
    // The column ends in a TAB so that, put in front of existing text, it stays a separate field.
    const QString column = QStringLiteral("Wk 51\t");
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem *item = list->item(i);
        QString line = item->text();
        if (!p.after) {
            item->setText(line + QStringLiteral("\tWk 51"));
            continue;
        }
        // Each pass finds the next `after` from `at` and steps past it. For "Monday - 10:00 -
        // Standup" with " - " and occurrence 2: the first hit at 6 gives 9, the second at 14 gives
        // 17, making "Monday - 10:00 - Wk 51\tStandup".
        qsizetype at = 0;
        for (int n = 0; n < p.occurrence; ++n) {
            at = line.indexOf(QLatin1String(p.after), at);
            // A failed ASSERT in this void helper only leaves placeColumn; the calling test
            // carries on with the lines changed so far.
            ASSERT_GE(at, 0) << line.toStdString();
            at += qsizetype(qstrlen(p.after));
        }
        line.insert(at, column);
        item->setText(line);
    }
}

// Unlike reminders_test::clickLine this does not scroll first, so the row must already be in view.
void clickRow(QListWidget *list, int row) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

// Settling runs posted and deferred-delete events, so windows closed by the button are gone before
// the checks.
void click(QPushButton *b) {
    QTest::mouseClick(b, Qt::LeftButton);
    reminders_test::settle();
}

// A fresh store and clock for each placement.
struct Home {
    // Built anew in each loop round and destroyed at its end, so each placement starts on an empty
    // store and closes its windows.
    ReminderHome h;
    testsupport::FixedClock clock{QDateTime(QDate(2026, 12, 14), QTime(9, 30))};
};

}  // namespace

// Rows keep the order tasks were set in within a day, so row 1 is the 09:00 "Gym - swim" set after
// 10:00. Its text holds " - ", so splitting the line on the separator would find the wrong text.
TEST(ReminderLineData, WeeklyTasksClickAndRemoveTheTaskOfTheLine) {
    for (const Placement &p : {Placement{"before the day", "", 0}, Placement{"between day and time", " - ", 1},
                               Placement{"between time and text", " - ", 2}}) {
        SCOPED_TRACE(p.name);
        Home home;
        SetWeeklyTask(QStringLiteral("Monday"), QStringLiteral("10:00"), QStringLiteral("Standup"));
        SetWeeklyTask(QStringLiteral("Monday"), QStringLiteral("09:00"), QStringLiteral("Gym - swim"));
        SetWeeklyTask(QStringLiteral("Tuesday"), QStringLiteral("09:00"), QStringLiteral("Other day"));
        Form10 *w = Form10::Open();
        placeColumn(w->List1, p);
        clickRow(w->List1, 1);
        EXPECT_EQ(w->Text1->text(), "Gym - swim");
        // The hour and the minute of "09:00" go to separate labels.
        EXPECT_EQ(w->Label1->text(), "09");
        EXPECT_EQ(w->Label3->text(), "00");
        EXPECT_EQ(w->Label4->text(), "Monday");
        click(w->Command2);
        // Removal renumbers Monday so Standup becomes slot 1; the count is stored with a leading
        // blank.
        EXPECT_EQ(home.h.stored(QStringLiteral("Weekly\\")),
                  (Settings{{"Weekly\\Monday\\NumTasks", " 1"},
                            {"Weekly\\Monday\\1T", "10:00"},
                            {"Weekly\\Monday\\1M", "Standup"},
                            {"Weekly\\Tuesday\\NumTasks", " 1"},
                            {"Weekly\\Tuesday\\1T", "09:00"},
                            {"Weekly\\Tuesday\\1M", "Other day"}}));
        // The list is rebuilt from the store, so the placed column is gone from its lines.
        EXPECT_EQ(lines(w->List1), (QStringList{"Monday - 10:00 - Standup", "Tuesday - 09:00 - Other day"}));
    }
}

// Lines sort by text, December before May, so row 2 is "May 05 - Picnic - park".
TEST(ReminderLineData, YearlyEventsClickAndRemoveTheEventOfTheLine) {
    for (const Placement &p : {Placement{"before the month", "", 0}, Placement{"between month and day", " ", 1},
                               Placement{"between day and text", " - ", 1}}) {
        SCOPED_TRACE(p.name);
        Home home;
        AppendSlot(YearlyFamily(QStringLiteral("May"), QStringLiteral("05")), QStringLiteral("Dad's birthday"));
        AppendSlot(YearlyFamily(QStringLiteral("May"), QStringLiteral("05")), QStringLiteral("Picnic - park"));
        AppendSlot(YearlyFamily(QStringLiteral("December"), QStringLiteral("10")), QStringLiteral("Party"));
        Form7 *w = Form7::Open();
        placeColumn(w->List1, p);
        clickRow(w->List1, 2);
        EXPECT_EQ(w->Label1->text(), "May");
        EXPECT_EQ(w->Label2->text(), "05");
        EXPECT_EQ(w->Text1->text(), "Picnic - park");
        // The removal first asks a yes/no question; the scripted answer is Yes.
        home.h.boxes.answer(dialogs::vbYes);
        click(w->Command2);
        EXPECT_EQ(home.h.stored(QStringLiteral("Events\\May\\")),
                  (Settings{{"Events\\May\\05\\NumTasks", " 1"}, {"Events\\May\\05\\1M", "Dad's birthday"}}));
        // The event of another month is untouched.
        EXPECT_EQ(home.h.get(QStringLiteral("Events\\December\\10\\1M")), "Party");
    }
}

// Rows are "1 - Rent", "15 - Backup", "15 - Water - plants"; the click on row 2 sets the day
// scroll to 15.
TEST(ReminderLineData, MonthlyTasksClickAndRemoveTheTaskOfTheLine) {
    for (const Placement &p : {Placement{"before the day", "", 0}, Placement{"between day and text", " - ", 1}}) {
        SCOPED_TRACE(p.name);
        Home home;
        AppendSlot(MonthlyFamily(QStringLiteral("1")), QStringLiteral("Rent"));
        AppendSlot(MonthlyFamily(QStringLiteral("15")), QStringLiteral("Backup"));
        AppendSlot(MonthlyFamily(QStringLiteral("15")), QStringLiteral("Water - plants"));
        Monthly *w = Monthly::Open();
        placeColumn(w->List1, p);
        clickRow(w->List1, 2);
        EXPECT_EQ(w->VScroll1->value(), 15);
        click(w->Command2);
        EXPECT_EQ(home.h.stored(QStringLiteral("Monthly\\15\\")),
                  (Settings{{"Monthly\\15\\NumTasks", " 1"}, {"Monthly\\15\\1M", "Backup"}}));
        EXPECT_EQ(home.h.get(QStringLiteral("Monthly\\1\\1M")), "Rent");
    }
}

TEST(ReminderLineData, TodoClickDragAndRemoveTheTaskOfTheLine) {
    for (const Placement &p : {Placement{"before the task", "", 0}, Placement{"after the task", nullptr, 0}}) {
        SCOPED_TRACE(p.name);
        Home home;
        AppendSlot(TodoFamily(), QStringLiteral("First"));
        AppendSlot(TodoFamily(), QStringLiteral(" Second "));
        Form3 *w = Form3::Open();
        placeColumn(w->List1, p);
        clickRow(w->List1, 1);
        // The edit box keeps the stored blanks around " Second ", while the list's text is
        // trimmed.
        EXPECT_EQ(w->Text1->text(), " Second ");
        EXPECT_EQ(w->List1->text(), "Second") << "what a drag of the line carries";
        click(w->Command2);
        EXPECT_EQ(home.h.stored(QStringLiteral("Tasks\\")), (Settings{{"Tasks\\NumTasks", " 1"}, {"Tasks\\1", "First"}}));
    }
}

// Alarms are listed in stored order, so row 1 is the 07:05 alarm added second; removal here is
// Command1.
TEST(ReminderLineData, AlarmsClickAndRemoveTheAlarmOfTheLine) {
    for (const Placement &p : {Placement{"before the time", "", 0}, Placement{"between hour and minute", ":", 1},
                               Placement{"after the time", nullptr, 0}}) {
        SCOPED_TRACE(p.name);
        Home home;
        AppendAlarm(QStringLiteral("12142026"), QStringLiteral("08:15"), QStringLiteral("Wake"));
        AppendAlarm(QStringLiteral("12142026"), QStringLiteral("07:05"), QStringLiteral("Early"));
        Alarm *w = Alarm::Open([] { return QDate(2026, 12, 14); });
        placeColumn(w->List1, p);
        clickRow(w->List1, 1);
        EXPECT_EQ(w->Text1->text(), "Early");
        EXPECT_EQ(w->Label1->text(), "07");
        EXPECT_EQ(w->Label2->text(), "05");
        click(w->Command1);
        // The day's count key is "Alarms\\" plus the day, and each slot key adds the slot number
        // and T or M.
        EXPECT_EQ(home.h.stored(QStringLiteral("Alarms\\")), (Settings{{"Alarms\\12142026", " 1"},
                                                                       {"Alarms\\121420261T", "08:15"},
                                                                       {"Alarms\\121420261M", "Wake"}}));
    }
}

}  // namespace reminderlinedatatest
