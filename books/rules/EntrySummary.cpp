/*
 * Builds the text shown for the contact list's selected entry. EntrySummary opens the book
 * read-only, finds the record the list line names, hands it back through `shown`, and passes it to
 * EntrySummaryText. EntrySummaryText lays the fields out as CR LF joined lines, leaving out the
 * address and telephone lines whose fields are all blank.
 */
#include "books/rules/EntrySummary.h"

#include <QStringList>

#include "books/rules/BookFile.h"
#include "books/rules/BookQuery.h"
#include "platform/text/VbText.h"

namespace books {

QString EntrySummaryText(RecordView r, bool company) {
    // A field of one line shows a tab or line break in it as a blank, as the list
    // does; the memo keeps its lines.
    const auto f = [&](Field field) { return ListedName(FieldText(r, field)); };
    QStringList lines;
    // A company listing gets one name line; a person gets a name line and a job line. LTrim drops
    // the lead blanks left by an empty title, so a blank title with first name "Ann" gives "Ann
    // ..." rather than " Ann ...".
    if (company) {
        lines << f(Field::Company);
    } else {
        lines << vb::LTrim(f(Field::Title) + QLatin1Char(' ') + f(Field::FirstName) + QLatin1Char(' ') +
                           f(Field::LastName) + QLatin1String("    Spouse: ") + f(Field::SpouseName));
        lines << vb::LTrim(f(Field::JobTitle) + QLatin1String("  ") + f(Field::Company));
    }
    if (AnyFieldText(r, {Field::Address1, Field::Address2}))
        lines << f(Field::Address1) + QLatin1String(" , ") + f(Field::Address2);
    if (AnyFieldText(r, {Field::Address3, Field::Address4, Field::PostalCode}))
        lines << f(Field::Address3) + QLatin1String("  ") + f(Field::Address4) + f(Field::PostalCode);
    // From here the country, custom, class and memo lines are always added, even when blank,
    // unlike the grouped lines above.
    lines << f(Field::Country);
    if (AnyFieldText(r, {Field::HomePhone, Field::WorkPhone, Field::FaxNumber}))
        lines << QLatin1String("H: ") + f(Field::HomePhone) + QLatin1String("    W: ") + f(Field::WorkPhone) +
                     QLatin1String("    F: ") + f(Field::FaxNumber);
    if (AnyFieldText(r, {Field::PagerNumber, Field::OtherPhone, Field::EMailAddress}))
        lines << QLatin1String("P: ") + f(Field::PagerNumber) + QLatin1String("    O: ") + f(Field::OtherPhone) +
                     QLatin1String("    Em: ") + f(Field::EMailAddress);
    lines << f(Field::CustomField1) + QString(10, QLatin1Char(' ')) + f(Field::CustomField2);
    lines << f(Field::Class);
    lines << FieldText(r, Field::Memo);
    QString text = lines.join(QLatin1String("\r\n"));
    // Only the first ampersand changes: "A & B & C" becomes "A + B & C".
    const qsizetype amp = text.indexOf(QLatin1Char('&'));
    if (amp >= 0) text[amp] = QLatin1Char('+');
    return text;
}

QString EntrySummary(const QString &bookFileName, const ContactEntry &entry, std::optional<FoundRecord> *shown) {
    // Cleared first so that every early return leaves the caller with no record.
    if (shown) shown->reset();
    if (entry.isEmpty()) return {};
    auto book = BookFile::Open(BookFilePath(bookFileName), BookFile::Mode::Read, nullptr, true);
    if (!book) return {};
    const auto found = FindListed(*book, entry, MatchRule::ExactAnyFirstName());
    // Copied even when empty, so a failed search reports no record.
    if (shown) *shown = found;
    return found ? EntrySummaryText(found->record.view(), entry.names.isCompany) : QString();
}

}  // namespace books
