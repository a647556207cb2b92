#pragma once
// The text forms in which the calendar widgets take and give dates and times.
#include <QDate>
#include <QString>
#include <QTime>

namespace sscal {

// Reads a date text: yyyy-MM-dd, M/d/yyyy, M/d/yy (00..49 are 2000s, 50..99 the
// 1900s), or a long form such as "Sunday, December 13, 2026" / "December 13, 2026".
// An invalid QDate when the text is none of these.
QDate ParseDate(const QString &text);

// The widgets' own text of a date: MM/dd/yyyy.
QString DateText(const QDate &d);

// Reads a time of day: "8:00 AM", "08:30 PM", "8:30:15 pm", "20:30", "20:30:15".
// Minutes after midnight, or -1.
int ParseTimeMinutes(const QString &text);

// "hh:mm AM" text of minutes after midnight; 1440 reads as "12:00 AM".
QString TimeText(int minutes);

}  // namespace sscal
