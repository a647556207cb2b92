#pragma once
// Dated alarms: per day D ("mmddyyyy") a count under "Alarms\" + D and, for
// alarm n, its time under "Alarms\" + D + n + "T" and its message under
// "Alarms\" + D + n + "M". Alarms keep the order in which they were added.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

#include "reminders/rules/ReminderStore.h"

namespace reminders {

struct DayAlarm {
    int number = 0;
    QString time;
    QString message;
};

// The day's key text: two digits of the month, two of the day, four of the year.
QString AlarmDayText(const QDate &day);
// The time of day as alarms store it: "hh:mm" on the 24-hour clock.
QString AlarmTimeText(const QTime &time);

SlotFamily AlarmFamily(const QString &day);

int ReadAlarmCount(const QString &day);
// Time and message exactly as stored ("" for a missing key).
DayAlarm ReadAlarm(const QString &day, int n);
// The first alarm whose normalised, trimmed time equals the trimmed `time`; 0 for none.
int FindAlarm(const QString &day, const QString &time);
// Appends an alarm; 0 when the store refused it.
int AppendAlarm(const QString &day, const QString &time, const QString &message);
// A number that is no alarm of the day changes nothing.
bool RemoveAlarm(const QString &day, int n);
// The Alarm window's Add/Change, as one change: the message of the day's alarm
// at `time` is replaced, or a new alarm is appended when the day has none then.
ListChange SetAlarm(const QString &day, const QString &time, const QString &message);
// Removes the day's first alarm at `time`, found and removed in one change.
ListChange RemoveAlarmAt(const QString &day, const QString &time);
// Removes the alarm `fired` as it was read from number n: the alarm at n when it
// still holds that time and message, else the first that does. NotFound when
// none does any longer (another running copy has fired it). `alongside`, where
// given, runs in the same change once the alarm is out: what it writes is kept
// with the removal or nothing is, and its false keeps nothing.
ListChange TakeAlarm(const QString &day, int n, const DayAlarm &fired,
                     const std::function<bool()> &alongside = {});
// The normalised times of the day's alarms, in number order, blank slots skipped.
QStringList ListAlarmTimes(const QString &day);

// The alarm a snooze of `minutes` stores when clicked at `now`: its day and time.
struct SnoozeTarget {
    QString day;
    QString time;
};
SnoozeTarget SnoozeFrom(const QDateTime &now, int minutes);

}  // namespace reminders
