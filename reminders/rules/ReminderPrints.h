#pragma once
// The printed pages of the reminders, on the program's printer: the to-do list,
// the "Events for Today:" digest, and the appointments of the planner's day.
// None sets margins or page numbers: lines run down from the top and the
// printer moves to the next page where one does not fit.
#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace reminders {

// Title "Task Manager - To Do" and the long date in 14 pt, two empty lines,
// then every line in 11 pt, in the list's font.
void PrintTodoList(const QString &fontName, const QStringList &lines, const QDate &today);

// "Events and Occasions for " and the date in bold 13 pt, 0.3 inch lower every
// line of the digest.
void PrintEventsDigest(const QStringList &lines, const QDate &today);

struct DayAppointment {
    QString begin;  // "hh:mm", 24-hour
    QString end;
    QString text;
};
struct DayEventsPage {
    QString fontName;
    double fontSize = 10;
    int color = 0;        // r + 256 g + 65536 b
    QString dateCaption;  // the planner's date caption
    std::vector<DayAppointment> appointments;
};

// The heading, the date 5 points larger, then each appointment sorted by its
// text (so by begin time): the time range in bold, its text, two empty lines.
void PrintDayEvents(const DayEventsPage &page);

}  // namespace reminders
