#include "viroda/rules/LetterText.h"

#include <QLocale>

#include "books/rules/BookFile.h"
#include "books/rules/BookQuery.h"
#include "platform/text/VbText.h"

namespace Vesk {

namespace {

QString field(RecordView r, Field f) {
    return r.trimmed(f);
}

}  // namespace

std::optional<ContactRecord> FindEntryRecord(const QString &bookPath, const QString &line) {
    const SplitKey key = SplitContactKey(line);
    const QString company = vb::UCase(vb::Trim(key.company));
    if (key.isCompany ? company.isEmpty() : key.lastName.isEmpty()) return std::nullopt;
    const QString last = vb::UCase(key.lastName);
    const QString first = vb::UCase(key.firstName);

    auto book = BookFile::Open(bookPath, BookFile::Mode::Read, nullptr, true);
    if (!book) return std::nullopt;
    // Trimming removes blanks only, so the zero bytes of deleted and never-written
    // records never compare equal to a name.
    const auto found = FindFirst(*book, [&](RecordView r) {
        return key.isCompany
                   ? (r.trimmed(Field::LastName).isEmpty() && vb::UCase(r.trimmed(Field::Company)) == company)
                   : (vb::UCase(r.trimmed(Field::LastName)) == last && vb::UCase(r.trimmed(Field::FirstName)) == first);
    });
    if (!found) return std::nullopt;
    return found->record;
}

bool IsZipCode(const QString &postalCode) {
    const QString code = vb::Trim(postalCode);
    if (code.contains(QLatin1Char('-'))) return true;
    bool ok = false;
    QLocale::system().toDouble(code, &ok);
    return ok;
}

QString NameLine(RecordView r) {
    return vb::Trim(field(r, Field::Title) + QLatin1Char(' ') + field(r, Field::FirstName) + QLatin1Char(' ') +
                    field(r, Field::LastName));
}

QString LetterHeading(RecordView r, bool tabBeforeSalutation, const QString &defaultSalutation) {
    QString t;
    if (!field(r, Field::LastName).isEmpty()) t += NameLine(r) + CrLf;
    if (const QString v = field(r, Field::JobTitle); !v.isEmpty()) t += v + CrLf;
    if (const QString v = field(r, Field::Company); !v.isEmpty()) t += v + CrLf;
    t += field(r, Field::Address1);
    for (Field f : {Field::Address2, Field::Address3, Field::Address4})
        if (const QString v = field(r, f); !v.isEmpty()) t += CrLf + v;
    if (const QString zip = field(r, Field::PostalCode); !zip.isEmpty())
        t += (IsZipCode(zip) ? QStringLiteral(" ") : CrLf) + zip;
    t += CrLf;
    if (const QString v = field(r, Field::Country); !v.isEmpty()) t += v + CrLf;
    t += CrLf;
    if (tabBeforeSalutation) t += QLatin1Char('\t');
    if (const QString own = field(r, Field::Salutation); !own.isEmpty())
        t += own + CrLf;
    else if (!defaultSalutation.isEmpty())
        t += defaultSalutation + CrLf;
    return t;
}

QString FullEntryData(RecordView r, bool withPhones, const QString &custom1Caption, const QString &custom2Caption) {
    QString t;
    auto line = [&](Field f, const QString &label) {
        if (const QString v = field(r, f); !v.isEmpty()) t += label + v + CrLf;
    };
    if (!field(r, Field::LastName).isEmpty()) t += NameLine(r) + CrLf;
    line(Field::SpouseName, QStringLiteral("Spouse: "));
    line(Field::JobTitle, QString());
    line(Field::Company, QString());
    line(Field::Address1, QString());
    line(Field::Address2, QString());
    line(Field::Address3, QString());
    line(Field::Address4, QString());
    line(Field::PostalCode, QString());
    line(Field::Country, QString());
    if (withPhones) {
        line(Field::HomePhone, QStringLiteral("Home Phone: "));
        line(Field::WorkPhone, QStringLiteral("Work Phone: "));
        line(Field::PagerNumber, QStringLiteral("Pager: "));
        line(Field::OtherPhone, QStringLiteral("Other Phone: "));
        line(Field::FaxNumber, QStringLiteral("Fax: "));
        line(Field::EMailAddress, QStringLiteral("E-Mail: "));
        line(Field::WebPage, QStringLiteral("Web Page: "));
    }
    line(Field::Memo, QStringLiteral("Memo: "));
    line(Field::Class, QStringLiteral("Class: "));
    line(Field::DateReference, QStringLiteral("Date Reference: "));
    line(Field::CustomField1, vb::Trim(custom1Caption) + QStringLiteral(": "));
    line(Field::CustomField2, vb::Trim(custom2Caption) + QStringLiteral(": "));
    return t;
}

}  // namespace Vesk
