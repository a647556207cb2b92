#pragma once
// Weekly repetitive tasks: per English day name a count under
// "Weekly\" + day + "\NumTasks" and, for slot n, its time under
// "Weekly\" + day + "\" + n + "T" and its text under "Weekly\" + day + "\" + n + "M".
// At most one task per day and time; slots keep the order in which they were added.
#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

#include "reminders/rules/ReminderStore.h"

namespace reminders {

// 1 "Sunday" .. 7 "Saturday", whatever the user's language; "" outside 1..7.
QString WeeklyDayName(int number);
// The number of a day name (compared exactly), 0 for none.
int WeeklyDayNumber(const QString &name);
// The day name of a date.
QString WeekdayOf(const QDate &date);

SlotFamily WeeklyFamily(const QString &day);

struct WeeklyTask {
    QString time;  // as stored
    QString text;
};
int ReadWeeklyCount(const QString &day);
WeeklyTask ReadWeeklyTask(const QString &day, int n);

// The first slot of the day whose normalised time equals the trimmed `time`; 0 for none.
int FindWeeklyTask(const QString &day, const QString &time);
// Sets the text of the day's task at `time`, appending a task when the day has
// none at that time, in one change. Returns the slot written, 0 when the store
// refused it.
int SetWeeklyTask(const QString &day, const QString &time, const QString &text);
// A slot that is no task of the day changes nothing.
bool RemoveWeeklyTask(const QString &day, int n);
// Removes the day's first task at `time`, found and removed in one change.
ListChange RemoveWeeklyTaskAt(const QString &day, const QString &time);

// A task as the list shows it: the weekday and the normalised time that find it
// in the store, and its text as stored.
struct ListedWeeklyTask {
    QString day;
    QString time;
    QString text;
};
// Every task of the week, Sunday first, each day's in slot order; a slot whose
// normalised time is empty is no task and is left out.
std::vector<ListedWeeklyTask> ListWeeklyTasks();
// The list's line of a task: day + " - " + time + " - " + text.
QString WeeklyTaskLine(const ListedWeeklyTask &task);

}  // namespace reminders
