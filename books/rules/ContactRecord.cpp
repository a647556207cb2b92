/*
 * Defines the fixed 1595-byte record layout and reads and writes its fields. RecordView reads
 * bytes it does not own, and ContactRecord owns a copy of them. The blank-trimmed and
 * Windows-1252-decoded text feeds ListedName and ContactKey. SplitContactKey reverses that key
 * format.
 */
#include "books/rules/ContactRecord.h"

#include <algorithm>
#include <cstring>

#include "platform/text/VbText.h"
#include "platform/text/Windows1252.h"

namespace books {

// Each offset is the previous offset plus its width, ending at 1570 + 25 = 1595 = RecordLength,
// and the entries follow the Field enum's order so Spec can index by enum value.
const std::array<FieldSpec, FieldCount> RecordLayout = {{
    {Field::FirstName, "FirstName", 0, 15},
    {Field::LastName, "LastName", 15, 20},
    {Field::Title, "Title", 35, 10},
    {Field::Company, "Company", 45, 50},
    {Field::JobTitle, "JobTitle", 95, 60},
    {Field::Address1, "Address1", 155, 75},
    {Field::Address2, "Address2", 230, 75},
    {Field::Address3, "Address3", 305, 75},
    {Field::Address4, "Address4", 380, 75},
    {Field::Country, "Country", 455, 50},
    {Field::PostalCode, "PostalCode", 505, 30},
    {Field::HomePhone, "HomePhone", 535, 20},
    {Field::WorkPhone, "WorkPhone", 555, 20},
    {Field::FaxNumber, "FaxNumber", 575, 20},
    {Field::PagerNumber, "PagerNumber", 595, 25},
    {Field::OtherPhone, "OtherPhone", 620, 20},
    {Field::EMailAddress, "EMailAddress", 640, 100},
    {Field::WebPage, "WebPage", 740, 200},
    {Field::Salutation, "Salutation", 940, 30},
    {Field::Class, "Class", 970, 25},
    {Field::Memo, "Memo", 995, 250},
    {Field::DateReference, "DateReference", 1245, 20},
    {Field::CustomField1, "CustomField1", 1265, 25},
    {Field::CustomField2, "CustomField2", 1290, 25},
    {Field::FileAttachment, "FileAttachment", 1315, 255},
    {Field::SpouseName, "SpouseName", 1570, 25},
}};

// Most of a stored field is the blank padding after its text, so the end is
// trimmed eight bytes at a time.
std::string_view TrimBlanks(std::string_view s) {
    // Eight 0x20 bytes read as one word equal this constant on either byte order.
    constexpr uint64_t kBlanks = 0x2020202020202020ull;
    size_t b = 0, e = s.size();
    while (e - b >= 8) {
        uint64_t word;
        std::memcpy(&word, s.data() + e - 8, 8);
        if (word != kBlanks) break;
        e -= 8;
    }
    while (e > b && s[e - 1] == ' ') --e;
    while (b < e && s[b] == ' ') ++b;
    return s.substr(b, e - b);
}

QString RecordView::get(Field f) const {
    return cp1252::decode(raw(f));
}
QString RecordView::trimmed(Field f) const {
    return cp1252::decode(TrimBlanks(raw(f)));
}

bool RecordView::isBlank(Field f) const {
    const auto r = raw(f);
    return std::all_of(r.begin(), r.end(), [](char c) { return c == ' '; });
}

bool RecordView::isAllZero(Field f) const {
    const auto r = raw(f);
    return std::all_of(r.begin(), r.end(), [](char c) { return c == '\0'; });
}

RecordState RecordView::state() const {
    const auto last = TrimBlanks(raw(Field::LastName));
    // Only ASCII letters are raised to capitals, so " deleted " counts as the marker, but a
    // seven-byte name with other letters never does.
    if (last.size() == 7) {
        char up[7];
        for (int i = 0; i < 7; ++i)
            up[i] = static_cast<char>(last[i] >= 'a' && last[i] <= 'z' ? last[i] - 32 : last[i]);
        if (std::memcmp(up, "DELETED", 7) == 0) return RecordState::Deleted;
    }
    // Only an all-zero last name is tested here; a blank last name is a company listing and is
    // Live whatever its company holds.
    if (isAllZero(Field::LastName)) {
        // Another program writes a company listing's names as zero bytes: with a
        // company it is listed, so it is an entry like any other.
        const auto company = raw(Field::Company);
        const bool named = std::any_of(company.begin(), company.end(), [](char c) { return c != ' ' && c != '\0'; });
        return named ? RecordState::Live : RecordState::NeverWritten;
    }
    return RecordState::Live;
}

ContactRecord::ContactRecord(RecordView v) {
    // The view must point at RecordLength readable bytes.
    std::memcpy(bytes_.data(), v.bytes(), RecordLength);
}

ContactRecord ContactRecord::Blank() {
    ContactRecord r;
    // All blanks rather than zeros, so the last name is blank, not all zero, and state() reports
    // Live.
    r.bytes_.fill(' ');
    return r;
}

ContactRecord ContactRecord::DeletedMarker() {
    ContactRecord r;
    // Starts from the all-zero default, so only LastName is written.
    r.set(Field::LastName, QStringLiteral("DELETED"));
    return r;
}

void ContactRecord::set(Field f, const QString &value) {
    const FieldSpec &s = Spec(f);
    // Writes only the field's own width at its offset and leaves its neighbours untouched.
    cp1252::encodeFixed(value, bytes_.data() + s.offset, s.width);
}

namespace {
// Tab, line feed, vertical tab, form feed and carriage return: the characters
// that move the pen rather than draw.
bool breaksLine(char16_t c) {
    return c >= 0x09 && c <= 0x0D;
}
QString listed(std::string_view trimmed) {
    QString text = cp1252::decode(trimmed);
    // With no byte in 9..13, the decoded, already-trimmed text is returned as is. Otherwise
    // "Ann\tLee" becomes "Ann Lee", and a trailing line feed becomes a blank that vb::Trim then
    // removes.
    if (std::none_of(trimmed.begin(), trimmed.end(), [](char c) { return breaksLine(static_cast<unsigned char>(c)); }))
        return text;
    return ListedName(text);
}
}  // namespace

QString ListedName(const QString &text) {
    QString out = text;
    for (QChar &c : out)
        if (breaksLine(c.unicode())) c = QLatin1Char(' ');
    return vb::Trim(out);
}

QString ListedName(RecordView r, Field f) {
    return listed(TrimBlanks(r.raw(f)));
}

QString ContactKey(RecordView r) {
    const auto last = TrimBlanks(r.raw(Field::LastName));
    // TrimBlanks keeps zero bytes, so an all-zero last name is not empty here and such a record
    // gets the "Last, First" form.
    if (!last.empty()) {
        QString key = listed(last);
        // SplitContactKey relies on this two-character separator when it skips two characters
        // after the comma.
        key += QLatin1String(", ");
        key += ListedName(r, Field::FirstName);
        return key;
    }
    return ListedName(r, Field::Company);
}

SplitKey SplitContactKey(const QString &key) {
    SplitKey s;
    const qsizetype comma = key.indexOf(QLatin1Char(','));
    if (comma < 0) {
        s.isCompany = true;
        s.company = key;
        return s;
    }
    // Splits at the first comma only: "Smith, Jr, Ann" gives last "Smith" and first "Jr, Ann", and
    // a key with no comma is taken whole as a company.
    s.lastName = vb::Trim(key.left(comma));
    // The first name starts at the second character after the comma.
    s.firstName = vb::Trim(key.mid(comma + 2));
    return s;
}

}  // namespace books
