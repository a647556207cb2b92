#pragma once
// The reminder lists of texts: the to-do tasks ("Tasks\NumTasks", "Tasks\" + n),
// the yearly events of a day of the year ("Events\" + month name + "\" + dd +
// "\NumTasks" and "\" + n + "M") and the monthly tasks of a day of the month
// ("Monthly\" + d + "\NumTasks" and "\" + n + "M"). Items keep the order of
// adding; a removal closes the gap.
#include <QString>
#include <QStringList>
#include <vector>

#include "reminders/rules/ReminderStore.h"

namespace reminders {

// 1 "January" .. 12 "December", whatever the user's language; "" outside 1..12.
QString EnglishMonthName(int month);
// The number of a month name (compared exactly), 0 for none.
int EnglishMonthNumber(const QString &name);
// The last day the yearly-events window offers for a month: February has 29.
int LastDayOfferedIn(int month);

SlotFamily TodoFamily();
// Yearly events of a month name and a two-digit day ("05").
SlotFamily YearlyFamily(const QString &monthName, const QString &dd);
// Monthly tasks of a day of the month written without a leading zero ("5").
SlotFamily MonthlyFamily(const QString &d);

// The texts of the list's slots 1 to the count, as stored, blank ones left out.
QStringList ReadListTexts(const SlotFamily &family);
// The first slot whose trimmed text equals the trimmed `text`; 0 for none.
int FindListText(const SlotFamily &family, const QString &text);
QString ReadListText(const SlotFamily &family, int n);

// An event as the yearly-events list shows it: the month name and two-digit day
// that find its day in the store, and its text as stored.
struct ListedYearlyEvent {
    QString monthName;
    QString dd;
    QString text;
};
// Every yearly event, from every month and day 01 to 31, in the list's order:
// by their lines, alphabetically without regard to case.
std::vector<ListedYearlyEvent> ListYearlyEvents();
// The list's line of an event: month name + " " + dd + " - " + text.
QString YearlyEventLine(const ListedYearlyEvent &event);

// A task as the monthly-tasks list shows it: its day of the month and its text as stored.
struct ListedMonthlyTask {
    int day = 0;
    QString text;
};
// Every monthly task, days 1 to 31 in order, each day's in slot order.
std::vector<ListedMonthlyTask> ListMonthlyTasks();
// The list's line of a task: day + " - " + text.
QString MonthlyTaskLine(const ListedMonthlyTask &task);

}  // namespace reminders
