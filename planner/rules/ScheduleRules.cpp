/*
 * Builds the texts of the scheduling commands: the opening words, a 12-hour time, the date
 * reference stamp, and the contact's name and phone. It also finds the book record a contact list
 * entry names. FindScheduledContact passes ScheduledContactMatches to books::FindListed as the
 * test of a match, and it returns the number of the record found, or 0.
 */
#include "planner/rules/ScheduleRules.h"

#include <QRegularExpression>

#include "books/rules/BookFile.h"
#include "books/rules/BookQuery.h"
#include "platform/text/VbText.h"

namespace planner {

QString SchedulePrefix(ScheduleCommand command, const QString &otherAnswer) {
    switch (command) {
        case ScheduleCommand::ScheduleMeeting:
            return QStringLiteral("Schedule meeting with ");
        case ScheduleCommand::Meeting:
            return QStringLiteral("Meeting with ");
        case ScheduleCommand::Call:
            return QStringLiteral("Call ");
        case ScheduleCommand::Lunch:
            return QStringLiteral("Lunch with ");
        case ScheduleCommand::Dinner:
            return QStringLiteral("Dinner with ");
        case ScheduleCommand::Appointment:
            return QStringLiteral("Appointment with ");
        case ScheduleCommand::Visit:
            return QStringLiteral("Visit with ");
        case ScheduleCommand::Go:
            return QStringLiteral("Go with ");
        case ScheduleCommand::Other:
            return vb::Trim(otherAnswer) + QStringLiteral(" with ");
    }
    // Reached only for a value outside the enum, which gives empty text.
    return QString();
}

QString TwelveHourTime(const QString &hhmm) {
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2}):(\\d{2})$"));
    const auto m = re.match(vb::Trim(hhmm));
    if (!m.hasMatch()) return QString();
    // The regular expression allows 0 to 99 hours, so the range is checked next.
    const int h = m.captured(1).toInt();
    const int mi = m.captured(2).toInt();
    if (h > 23 || mi > 59) return QString();
    // Example: "13:05" gives "01:05 PM", "0:30" gives "12:30 AM", and "12:00" gives "12:00 PM".
    const int h12 = h % 12 == 0 ? 12 : h % 12;
    return vb::TwoDigits(h12) + u':' + vb::TwoDigits(mi) + (h < 12 ? QStringLiteral(" AM") : QStringLiteral(" PM"));
}

QString DateReferenceStamp(const QString &selectedDateText, const QString &beginTime) {
    const int width = Spec(books::Field::DateReference).width;
    // The text is cut first and then padded, so the stamp always has exactly the field's width.
    // Example: "03/04/2031" with "09:00 AM" gives 10 + 2 + 8 = 20 characters.
    return (selectedDateText + QStringLiteral(", ") + beginTime).left(width).leftJustified(width, u' ');
}

bool ScheduledContactMatches(books::RecordView r, const books::SplitKey &key) {
    if (key.isCompany) {
        const QString company = vb::Trim(key.company).toUpper();
        if (company.isEmpty()) return false;
        // A person whose record also names the company has a last name, so a company listing does
        // not match it.
        return r.isBlank(books::Field::LastName) && r.trimmed(books::Field::Company).toUpper() == company;
    }
    const QString last = vb::Trim(key.lastName).toUpper();
    if (last.isEmpty()) return false;
    // The first name has no emptiness check: a key without a first name matches only records whose
    // first name trims to empty.
    return r.trimmed(books::Field::LastName).toUpper() == last &&
           r.trimmed(books::Field::FirstName).toUpper() == vb::Trim(key.firstName).toUpper();
}

int FindScheduledContact(const books::BookFile &book, const books::ContactEntry &entry) {
    const auto found =
        books::FindListed(book, entry, [&](books::RecordView r) { return ScheduledContactMatches(r, entry.names); });
    return found ? found->number : 0;
}

QString AppointmentNamePart(books::RecordView r) {
    const QString last = FieldText(r, books::Field::LastName);
    QString name =
        last.isEmpty() ? FieldText(r, books::Field::Company) : FieldText(r, books::Field::FirstName) + u' ' + last;
    const qsizetype amp = name.indexOf(u'&');
    if (amp >= 0) name[amp] = u'+';
    return name;
}

QString AppointmentText(const QString &prefix, books::RecordView r) {
    // Example: prefix "Call " and the contact "Jane Doe" give "Call Jane Doe " followed by the
    // home phone.
    return prefix + AppointmentNamePart(r) + u' ' + FieldText(r, books::Field::HomePhone);
}

}  // namespace planner
