/*
 * Turns the modem's caller-ID text into call reports and matches callers against phonebook
 * records. The parser gathers bytes into lines, decodes each as Windows-1252, and pairs NMBR and
 * NAME fields into one report. A report closes on the next number, on a name following a number,
 * on any line that is not a field, or on flush. The remaining functions build the forms a stored
 * number may take, write a call report's "tag: name" line, parse such a line back into a lookup
 * key, and summarise a matching record as text.
 */
#include "telephony/rules/CallerId.h"

#include <QRegularExpression>

#include "books/rules/BookFile.h"
#include "books/rules/BookQuery.h"
#include "platform/text/VbText.h"
#include "platform/text/Windows1252.h"

namespace telephony {

// A chunk may hold several lines or only part of one; the unfinished tail stays in partial_ until
// a later call ends it. A "\r\n" pair leaves an empty line, which line() skips.
std::vector<CallerIdReport> CallerIdParser::feed(const QByteArray &bytes) {
    std::vector<CallerIdReport> out;
    partial_ += bytes;
    for (;;) {
        qsizetype end = -1;
        for (qsizetype i = 0; i < partial_.size(); ++i)
            if (partial_[i] == '\r' || partial_[i] == '\n') {
                end = i;
                break;
            }
        if (end < 0) break;
        const QString text = cp1252::decode(partial_.left(end));
        // Drops the line together with its terminator.
        partial_.remove(0, end + 1);
        line(text, out);
    }
    // A line that never ends is no line; keep the buffer from growing without limit.
    if (partial_.size() > 4096) partial_.clear();
    return out;
}

// A number still waiting for its name becomes a report with an empty name.
std::vector<CallerIdReport> CallerIdParser::flush() {
    std::vector<CallerIdReport> out;
    if (haveNumber_) complete(out);
    return out;
}

void CallerIdParser::line(const QString &text, std::vector<CallerIdReport> &out) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return;
    // Any upper-case key matches, but only NMBR and NAME are used; other keys are parsed and
    // ignored.
    static const QRegularExpression field(QStringLiteral("^([A-Z_]+)\\s*=\\s*(.*)$"));
    const QRegularExpressionMatch m = field.match(trimmed);
    if (!m.hasMatch()) {
        // "RING" or a modem answer: whatever number was announced is complete.
        if (haveNumber_) complete(out);
        // A name seen without a number is dropped here, so it cannot attach to the next call's
        // number.
        haveName_ = false;
        name_.clear();
        return;
    }
    const QString key = m.captured(1);
    const QString value = m.captured(2).trimmed();
    // Either order works: NAME then NMBR completes here, NMBR then NAME completes on the name. Two
    // numbers in a row make the first a report without a name.
    if (key == QLatin1String("NMBR")) {
        if (haveNumber_) complete(out);
        number_ = value;
        haveNumber_ = true;
        if (haveName_) complete(out);
    } else if (key == QLatin1String("NAME")) {
        name_ = value;
        haveName_ = true;
        if (haveNumber_) complete(out);
    }
}

void CallerIdParser::complete(std::vector<CallerIdReport> &out) {
    out.push_back({number_, haveName_ ? name_ : QString()});
    number_.clear();
    name_.clear();
    haveNumber_ = haveName_ = false;
}

// For "5551234567": a="555", b="123", c="4567", giving "5551234567", "123-4567", "(555) 123-4567",
// "555 123-4567" and "555-123-4567".
std::array<QString, 5> CallerNumberForms(const QString &number) {
    const QString a = vb::Trim(vb::Mid(number, 1, 3));
    const QString b = vb::Trim(vb::Mid(number, 4, 3));
    const QString c = vb::Trim(vb::Mid(number, 7));
    return {vb::Trim(number), vb::Trim(b + QLatin1Char('-') + c),
            vb::Trim(QLatin1Char('(') + a + QStringLiteral(") ") + b + QLatin1Char('-') + c),
            vb::Trim(a + QLatin1Char(' ') + b + QLatin1Char('-') + c),
            vb::Trim(a + QLatin1Char('-') + b + QLatin1Char('-') + c)};
}

// Only exact matches of trimmed values count, across home, work, fax and other numbers. An empty
// caller number matches no record.
bool RecordHoldsCaller(books::RecordView r, const std::array<QString, 5> &forms) {
    if (forms[0].isEmpty() || r.state() == books::RecordState::Deleted) return false;
    for (books::Field f : {books::Field::HomePhone, books::Field::WorkPhone, books::Field::FaxNumber, books::Field::OtherPhone}) {
        const QString value = r.trimmed(f);
        if (value.isEmpty()) continue;
        for (const QString &form : forms)
            if (value == form) return true;
    }
    return false;
}

namespace {

// A last name that is blank or all zeros counts as missing.
bool lastNameEmpty(books::RecordView r) {
    return r.isBlank(books::Field::LastName) || r.isAllZero(books::Field::LastName);
}

}  // namespace

// People appear as "Last, First"; a record without a last name appears under its company.
CallReportEntry ReportEntryOf(QChar tag, books::RecordView r) {
    return {tag, lastNameEmpty(r) ? r.trimmed(books::Field::Company)
                                  : r.trimmed(books::Field::LastName) + QStringLiteral(", ") +
                                        r.trimmed(books::Field::FirstName)};
}

QString CallReportLine(const CallReportEntry &entry) {
    return QString(entry.tag) + QStringLiteral(": ") + entry.name;
}

// The tag "Y" in either case picks the yellow book, any other the white one. A name without a
// comma is a company. mid(comma + 2) skips the ", " that ReportEntryOf writes, so "Doe, Jane"
// gives last "Doe" and first "Jane".
CallReportKey ReportKeyOf(const CallReportEntry &entry) {
    CallReportKey key;
    key.bookFileName = entry.tag.toUpper() == u'Y' ? books::YellowBookFile : books::WhiteBookFile;
    const qsizetype comma = entry.name.indexOf(QLatin1Char(','));
    if (comma < 0) {
        key.isCompany = true;
        key.company = vb::Trim(entry.name);
        return key;
    }
    key.lastName = vb::Trim(entry.name.left(comma));
    key.firstName = vb::Trim(entry.name.mid(comma + 2));
    return key;
}

bool RecordMatchesReport(books::RecordView r, const CallReportKey &key) {
    if (r.state() == books::RecordState::Deleted) return false;
    // A company key matches only records without a last name, so a person filed under that company
    // is not taken for it.
    if (key.isCompany) {
        const QString company = r.trimmed(books::Field::Company);
        return !company.isEmpty() && !r.isAllZero(books::Field::Company) && company == key.company && lastNameEmpty(r);
    }
    return r.trimmed(books::Field::FirstName) == key.firstName && r.trimmed(books::Field::LastName) == key.lastName;
}

// Address and phone lines appear only when one of their fields has text. Country, custom fields,
// class and memo are always added, even when empty. The final LTrim drops leading spaces, such as
// those left by an empty title.
QString CallReportSummary(books::RecordView r, bool company) {
    const auto f = [&](books::Field field) { return FieldText(r, field); };
    QStringList lines;
    if (company) {
        lines << f(books::Field::Company);
    } else {
        lines << f(books::Field::Title) + QLatin1Char(' ') + f(books::Field::FirstName) + QLatin1Char(' ') + f(books::Field::LastName);
        lines << vb::LTrim(f(books::Field::JobTitle) + QStringLiteral("  ") + f(books::Field::Company));
    }
    if (AnyFieldText(r, {books::Field::Address1, books::Field::Address2}))
        lines << f(books::Field::Address1) + QStringLiteral(" , ") + f(books::Field::Address2);
    if (AnyFieldText(r, {books::Field::Address3, books::Field::Address4}))
        lines << f(books::Field::Address3) + QStringLiteral(" , ") + f(books::Field::Address4) + f(books::Field::PostalCode);
    lines << f(books::Field::Country);
    if (AnyFieldText(r, {books::Field::HomePhone, books::Field::WorkPhone, books::Field::FaxNumber}))
        lines << QStringLiteral("H: ") + f(books::Field::HomePhone) + QStringLiteral("    W: ") + f(books::Field::WorkPhone) +
                     QStringLiteral("    F: ") + f(books::Field::FaxNumber);
    if (AnyFieldText(r, {books::Field::PagerNumber, books::Field::OtherPhone, books::Field::EMailAddress}))
        lines << QStringLiteral("P: ") + f(books::Field::PagerNumber) + QStringLiteral("    O: ") + f(books::Field::OtherPhone) +
                     QStringLiteral("    Em: ") + f(books::Field::EMailAddress);
    lines << f(books::Field::CustomField1) + QStringLiteral("   ") + f(books::Field::CustomField2);
    lines << f(books::Field::Class);
    lines << f(books::Field::Memo);
    return vb::LTrim(lines.join(QStringLiteral("\r\n")));
}

}  // namespace telephony
