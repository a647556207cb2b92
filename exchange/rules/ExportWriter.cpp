#include "exchange/rules/ExportWriter.h"

#include <QSaveFile>
#include <algorithm>
#include <vector>

#include "books/rules/BookFile.h"
#include "platform/text/Windows1252.h"

namespace DATAIMP {

using Vesk::Field;
using Vesk::RecordView;

namespace {

// The record fields of the 25 columns, in order.
constexpr Field kColumns[ExportColumnCount] = {
    Field::Title,      Field::FirstName,     Field::LastName,     Field::JobTitle,     Field::Company,
    Field::Address1,   Field::Address2,      Field::Address3,     Field::Address4,     Field::PostalCode,
    Field::Country,    Field::HomePhone,     Field::WorkPhone,    Field::FaxNumber,    Field::PagerNumber,
    Field::OtherPhone, Field::EMailAddress,  Field::WebPage,      Field::Memo,         Field::Class,
    Field::Salutation, Field::DateReference, Field::CustomField1, Field::CustomField2, Field::SpouseName,
};

// A field's text: zero bytes dropped, blanks removed at both ends.
QByteArray FieldBytes(RecordView r, Field f) {
    const std::string_view raw = r.raw(f);
    QByteArray out;
    out.reserve(static_cast<qsizetype>(raw.size()));
    for (char c : raw)
        if (c != '\0') out += c;
    qsizetype b = 0, e = out.size();
    while (b < e && out[b] == ' ') ++b;
    while (e > b && out[e - 1] == ' ') --e;
    return out.mid(b, e - b);
}

struct Line {
    QString key;  // upper-cased
    int record;
    QByteArray text;
};

}  // namespace

QByteArray ExportValue(const QByteArray &value, const QByteArray &separator) {
    const bool quote = value.contains('"') || value.contains('\r') || value.contains('\n') ||
                       (!separator.isEmpty() && value.contains(separator));
    if (!quote) return value;
    QByteArray out = "\"";
    for (char c : value) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + '"';
}

QByteArray ExportHeader(const QString &separator, const QString &custom1, const QString &custom2) {
    const QStringList titles{"Title",        "First Name",     "Last Name", "Title",
                             "Company Name", "Address 1",      "Address 2", "Address 3",
                             "Address 4",    "Address 5",      "Country",   "Phone Number",
                             "Work Number",  "Fax Number",     "Pager",     "Other Phone Number",
                             "E-Mail",       "Web Page",       "Note",      "Class",
                             "Salutation",   "Date Reference", custom1,     custom2,
                             "Spouse"};
    const QByteArray sep = cp1252::encode(separator);
    QByteArray out;
    for (int i = 0; i < titles.size(); ++i) {
        if (i) out += sep;
        out += ExportValue(cp1252::encode(titles[i]), sep);
    }
    return out + "\r\n";
}

bool ExportBookLines(const QString &bookPath, const QString &separator, QByteArray &out, QString *error) {
    auto book = Vesk::BookFile::Open(bookPath, Vesk::BookFile::Mode::Read, error, true);
    if (!book) return false;
    const QByteArray sep = cp1252::encode(separator);
    std::vector<Line> lines;
    book->forEach([&](int n, RecordView r) {
        const QByteArray last = FieldBytes(r, Field::LastName);
        QByteArray key;
        if (!last.isEmpty()) {
            // The deleted mark in exactly these letters; other spellings are names.
            if (last == "DELETED") return true;
            key = last + ", " + FieldBytes(r, Field::FirstName);
        } else {
            key = FieldBytes(r, Field::Company);
            if (key.isEmpty()) return true;
        }
        QByteArray text;
        for (int i = 0; i < ExportColumnCount; ++i) {
            if (i) text += sep;
            text += ExportValue(FieldBytes(r, kColumns[i]), sep);
        }
        lines.push_back({cp1252::decode(key).toUpper(), n, text + "\r\n"});
        return true;
    });
    std::stable_sort(lines.begin(), lines.end(), [](const Line &a, const Line &b) {
        return QString::compare(a.key, b.key, Qt::CaseSensitive) < 0;
    });
    for (const Line &l : lines) out += l.text;
    return true;
}

bool WriteExportFile(const QString &target, const QString &separator, const QString &custom1, const QString &custom2,
                     const QStringList &bookPaths, QString *error) {
    QByteArray text = ExportHeader(separator, custom1, custom2);
    for (const QString &path : bookPaths)
        if (!ExportBookLines(path, separator, text, error)) return false;
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        if (error) *error = QStringLiteral("The file \"%1\" could not be written: %2.").arg(target, file.errorString());
        return false;
    }
    return true;
}

}  // namespace DATAIMP
