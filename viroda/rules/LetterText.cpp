/*
 * Builds letter text from a contact book: it finds the record matching a contact list entry, then
 * formats that record as a letter heading or as its full data. Fields are read trimmed. Empty ones
 * produce no line, except the first address line of a heading, which is always written. Each line
 * ends in CrLf.
 */
#include "viroda/rules/LetterText.h"

#include <QLocale>

#include "books/rules/BookFile.h"
#include "books/rules/BookQuery.h"
#include "platform/text/VbText.h"

namespace viroda {

namespace {

// Every field is read trimmed of surrounding blanks, so a blank field counts as empty everywhere
// below.
QString field(books::RecordView r, books::Field f) {
    return r.trimmed(f);
}

}  // namespace

std::optional<books::ContactRecord> FindEntryRecord(const QString &bookPath, const books::ContactEntry &entry) {
    const books::SplitKey &key = entry.names;
    const QString company = vb::UCase(vb::Trim(key.company));
    // A company entry needs a company and a person entry a last name; without one, no book is
    // opened.
    if (key.isCompany ? company.isEmpty() : key.lastName.isEmpty()) return std::nullopt;
    const QString last = vb::UCase(key.lastName);
    const QString first = vb::UCase(key.firstName);

    auto book = books::BookFile::Open(bookPath, books::BookFile::Mode::Read, nullptr, true);
    if (!book) return std::nullopt;
    // Trimming removes blanks only, so the zero bytes of deleted and never-written
    // records never compare equal to a name.
    const auto found = FindFirst(*book, [&](books::RecordView r) {
        // A company record is one with no last name. Persons match on last and first name,
        // compared in upper case, so case does not matter.
        return key.isCompany ? (r.trimmed(books::Field::LastName).isEmpty() &&
                                vb::UCase(r.trimmed(books::Field::Company)) == company)
                             : (vb::UCase(r.trimmed(books::Field::LastName)) == last &&
                                vb::UCase(r.trimmed(books::Field::FirstName)) == first);
    });
    if (!found) return std::nullopt;
    // The first match in book order wins when several records share the name.
    return found->record;
}

bool IsZipCode(const QString &postalCode) {
    const QString code = vb::Trim(postalCode);
    // Any hyphen counts as a zip. Otherwise the code must parse as a number in the system locale:
    // "90210" does, "SW1A 1AA" does not.
    if (code.contains(QLatin1Char('-'))) return true;
    bool ok = false;
    QLocale::system().toDouble(code, &ok);
    return ok;
}

QString NameLine(books::RecordView r) {
    // The outer Trim removes blanks left by empty parts: no title gives "Ann Lee", not " Ann Lee".
    return vb::Trim(field(r, books::Field::Title) + QLatin1Char(' ') + field(r, books::Field::FirstName) +
                    QLatin1Char(' ') + field(r, books::Field::LastName));
}

QString LetterHeading(books::RecordView r, bool tabBeforeSalutation, const QString &defaultSalutation) {
    QString t;
    // A record without a last name, such as a company, starts with its job title or company
    // instead.
    if (!field(r, books::Field::LastName).isEmpty()) t += NameLine(r) + CrLf;
    if (const QString v = field(r, books::Field::JobTitle); !v.isEmpty()) t += v + CrLf;
    if (const QString v = field(r, books::Field::Company); !v.isEmpty()) t += v + CrLf;
    // The first address line is written even when empty, so the following lines still start after
    // a break.
    t += field(r, books::Field::Address1);
    for (books::Field f : {books::Field::Address2, books::Field::Address3, books::Field::Address4})
        if (const QString v = field(r, f); !v.isEmpty()) t += CrLf + v;
    if (const QString zip = field(r, books::Field::PostalCode); !zip.isEmpty())
        t += (IsZipCode(zip) ? QStringLiteral(" ") : CrLf) + zip;
    t += CrLf;
    if (const QString v = field(r, books::Field::Country); !v.isEmpty()) t += v + CrLf;
    // A blank line separates the address from the salutation.
    t += CrLf;
    if (tabBeforeSalutation) t += QLatin1Char('\t');
    // The record's own salutation wins over the default. With neither, the heading ends after the
    // blank line (and the tab, when that option is on).
    if (const QString own = field(r, books::Field::Salutation); !own.isEmpty())
        t += own + CrLf;
    else if (!defaultSalutation.isEmpty())
        t += defaultSalutation + CrLf;
    return t;
}

QString FullEntryData(books::RecordView r, bool withPhones, const QString &custom1Caption,
                      const QString &custom2Caption) {
    QString t;
    auto line = [&](books::Field f, const QString &label) {
        if (const QString v = field(r, f); !v.isEmpty()) t += label + v + CrLf;
    };
    if (!field(r, books::Field::LastName).isEmpty()) t += NameLine(r) + CrLf;
    line(books::Field::SpouseName, QStringLiteral("Spouse: "));
    line(books::Field::JobTitle, QString());
    line(books::Field::Company, QString());
    line(books::Field::Address1, QString());
    line(books::Field::Address2, QString());
    line(books::Field::Address3, QString());
    line(books::Field::Address4, QString());
    line(books::Field::PostalCode, QString());
    line(books::Field::Country, QString());
    if (withPhones) {
        line(books::Field::HomePhone, QStringLiteral("Home Phone: "));
        line(books::Field::WorkPhone, QStringLiteral("Work Phone: "));
        line(books::Field::PagerNumber, QStringLiteral("Pager: "));
        line(books::Field::OtherPhone, QStringLiteral("Other Phone: "));
        line(books::Field::FaxNumber, QStringLiteral("Fax: "));
        line(books::Field::EMailAddress, QStringLiteral("E-Mail: "));
        line(books::Field::WebPage, QStringLiteral("Web Page: "));
    }
    line(books::Field::Memo, QStringLiteral("Memo: "));
    line(books::Field::Class, QStringLiteral("Class: "));
    line(books::Field::DateReference, QStringLiteral("Date Reference: "));
    // Custom captions are trimmed before the ": " is added, so stray blanks in a caption do not
    // show.
    line(books::Field::CustomField1, vb::Trim(custom1Caption) + QStringLiteral(": "));
    line(books::Field::CustomField2, vb::Trim(custom2Caption) + QStringLiteral(": "));
    return t;
}

}  // namespace viroda
