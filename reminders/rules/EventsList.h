#pragma once
// The lines of the "Events for Today:" window: the yearly events of today and of
// the next `eventDays` days, then the monthly tasks of the same dates.
#include <QDate>
#include <QString>
#include <QStringList>

namespace reminders {

// The days ahead of the setting "EventDays": its leading number, whole days
// only; nothing readable, or below 1, is none.
int EventDaysAhead(const QString &setting);

// Empty when nothing falls on those dates (the window then shows "No Events Today.").
QStringList BuildEventsList(const QDate &today, int eventDays);

}  // namespace reminders
