#pragma once
// The plain rules of the scheduling commands: the text an appointment begins
// with, the contact a list line names, and the stamp the contact's entry gets.
#include <QString>

#include "books/rules/BookQuery.h"
#include "books/rules/ContactRecord.h"

namespace books {
class BookFile;
}  // namespace books

namespace planner {

// In menu order.
enum class ScheduleCommand { ScheduleMeeting, Meeting, Call, Lunch, Dinner, Appointment, Visit, Go, Other };

// The text that begins the appointment. For Other it is the user's answer,
// trimmed, and " with ".
QString SchedulePrefix(ScheduleCommand command, const QString &otherAnswer = QString());

// "HH:MM" on the 24-hour clock as "hh:mm AM"/"hh:mm PM"; "" when it is no time.
QString TwelveHourTime(const QString &hhmm);

// The DateReference stamp: the day, ", " and the begin time, cut or padded with
// blanks to the field's 20 characters.
QString DateReferenceStamp(const QString &selectedDateText, const QString &beginTime);

// Whether a record is a contact list entry. A person matches on last and first
// name, a company listing on the company of an entry without last name; both
// trimmed and without regard to case. An empty name matches nothing.
bool ScheduledContactMatches(books::RecordView r, const books::SplitKey &names);
// The record of the book that holds the entry: the record it was made from while
// that still holds it, else the first that matches; 0 for none.
int FindScheduledContact(const books::BookFile &book, const books::ContactEntry &entry);

// The contact as the appointment names it: the company for an entry without
// last name, else first and last name; its first "&" reads "+".
QString AppointmentNamePart(books::RecordView r);
// The prefix, the name part, a blank and the home phone.
QString AppointmentText(const QString &prefix, books::RecordView r);

}  // namespace planner
