#include "exchange/rules/ExportWriter.h"

#include <QSaveFile>
#include <algorithm>
#include <string>
#include <string_view>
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
std::string_view FieldText(RecordView r, Field f, std::string &scratch) {
    std::string_view v = r.raw(f);
    if (v.find('\0') != std::string_view::npos) {
        scratch.clear();
        for (char c : v)
            if (c != '\0') scratch += c;
        v = scratch;
    }
    const size_t b = v.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    return v.substr(b, v.find_last_not_of(' ') - b + 1);
}

// Appends one value as it stands in a line: quoted (quotes doubled) when it holds
// a quote, a line break or the separator.
void AppendValue(QByteArray &out, std::string_view value, std::string_view separator) {
    const bool quote = value.find_first_of("\"\r\n") != std::string_view::npos ||
                       (!separator.empty() && value.find(separator) != std::string_view::npos);
    if (!quote) {
        out.append(value.data(), static_cast<qsizetype>(value.size()));
        return;
    }
    out += '"';
    for (char c : value) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

struct Line {
    QString key;  // upper-cased
    int record;
    QByteArray text;
};

}  // namespace

QByteArray ExportValue(const QByteArray &value, const QByteArray &separator) {
    QByteArray out;
    AppendValue(out, std::string_view(value.constData(), static_cast<size_t>(value.size())),
                std::string_view(separator.constData(), static_cast<size_t>(separator.size())));
    return out;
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
    const QByteArray sepBytes = cp1252::encode(separator);
    const std::string_view sep(sepBytes.constData(), static_cast<size_t>(sepBytes.size()));
    std::vector<Line> lines;
    lines.reserve(static_cast<size_t>(book->recordCount()));
    std::string scratch;
    book->forEach([&](int n, RecordView r) {
        const std::string_view last = FieldText(r, Field::LastName, scratch);
        QByteArray key;
        if (!last.empty()) {
            // The deleted mark in exactly these letters; other spellings are names.
            if (last == "DELETED") return true;
            key = QByteArray(last.data(), static_cast<qsizetype>(last.size())) + ", ";
            const std::string_view first = FieldText(r, Field::FirstName, scratch);
            key.append(first.data(), static_cast<qsizetype>(first.size()));
        } else {
            const std::string_view company = FieldText(r, Field::Company, scratch);
            if (company.empty()) return true;
            key = QByteArray(company.data(), static_cast<qsizetype>(company.size()));
        }
        QByteArray text;
        text.reserve(512);
        for (int i = 0; i < ExportColumnCount; ++i) {
            if (i) text.append(sep.data(), static_cast<qsizetype>(sep.size()));
            AppendValue(text, FieldText(r, kColumns[i], scratch), sep);
        }
        text += "\r\n";
        lines.push_back({cp1252::decode(key).toUpper(), n, std::move(text)});
        return true;
    });
    std::stable_sort(lines.begin(), lines.end(), [](const Line &a, const Line &b) {
        return QString::compare(a.key, b.key, Qt::CaseSensitive) < 0;
    });
    qsizetype size = out.size();
    for (const Line &l : lines) size += l.text.size();
    out.reserve(size);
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
