#pragma once
// One address-book entry as it lies in a book file: 26 fixed-width fields of
// Windows-1252 text, 1595 bytes, left-justified and padded with blanks. Fields
// never written hold zero bytes.
#include <QString>
#include <array>
#include <string_view>

namespace books {

enum class Field : int {
    FirstName,
    LastName,
    Title,
    Company,
    JobTitle,
    Address1,
    Address2,
    Address3,
    Address4,
    Country,
    PostalCode,
    HomePhone,
    WorkPhone,
    FaxNumber,
    PagerNumber,
    OtherPhone,
    EMailAddress,
    WebPage,
    Salutation,
    Class,
    Memo,
    DateReference,
    CustomField1,
    CustomField2,
    FileAttachment,
    SpouseName,
};

inline constexpr int FieldCount = 26;
inline constexpr int RecordLength = 1595;

struct FieldSpec {
    Field field;
    const char *name;
    int offset;
    int width;
};

// In file order.
extern const std::array<FieldSpec, FieldCount> RecordLayout;
inline const FieldSpec &Spec(Field f) {
    return RecordLayout[static_cast<int>(f)];
}

enum class RecordState { Deleted, NeverWritten, Live };

// Read access to the bytes of one record, wherever they lie.
class RecordView {
public:
    explicit RecordView(const char *bytes) : p_(bytes) {}

    std::string_view raw(Field f) const {
        const FieldSpec &s = Spec(f);
        return {p_ + s.offset, static_cast<size_t>(s.width)};
    }
    // The field as stored, padding included.
    QString get(Field f) const;
    // Blanks removed at both ends (zero bytes stay).
    QString trimmed(Field f) const;
    bool isBlank(Field f) const;    // only blanks
    bool isAllZero(Field f) const;  // never written

    RecordState state() const;
    bool isLive() const { return state() == RecordState::Live; }
    bool isCompanyListing() const { return isBlank(Field::LastName); }
    const char *bytes() const { return p_; }

private:
    const char *p_;
};

class ContactRecord {
public:
    // A record of zero bytes: what a never-written slot holds.
    ContactRecord() { bytes_.fill('\0'); }
    explicit ContactRecord(RecordView v);

    // A live entry with every field written blank.
    static ContactRecord Blank();
    // The record that marks a freed slot: "DELETED" in LastName, zero bytes elsewhere.
    static ContactRecord DeletedMarker();

    // Stores `value` with each letter the code page lacks as its closest letter,
    // else "?" (cp1252::encodeFixed), cut to the field's width and padded with blanks.
    void set(Field f, const QString &value);
    QString get(Field f) const { return view().get(f); }
    QString trimmed(Field f) const { return view().trimmed(f); }

    RecordView view() const { return RecordView(bytes_.data()); }
    const char *data() const { return bytes_.data(); }
    char *data() { return bytes_.data(); }
    bool operator==(const ContactRecord &o) const { return bytes_ == o.bytes_; }

private:
    std::array<char, RecordLength> bytes_;
};

// A name as every list shows it and every key names it: a tab or a line break
// inside it is a blank, and blanks at both ends are removed. A list draws a tab
// as a jump to the next column and a line break as a new line, so a name holding
// one would not read as one name on one line.
QString ListedName(RecordView r, Field f);
QString ListedName(const QString &text);

// The text that names an entry: "Last, First" for a person, the company name for
// a company listing, "" for a company listing without one; each name as listed.
QString ContactKey(RecordView r);
inline QString ContactKey(const ContactRecord &r) {
    return ContactKey(r.view());
}

struct SplitKey {
    bool isCompany = false;
    QString lastName;   // person
    QString firstName;  // person
    QString company;    // company listing
};

// A field's bytes without the blanks that pad them on either side.
std::string_view TrimBlanks(std::string_view s);

// Turns a key back into names at its first comma.
SplitKey SplitContactKey(const QString &key);

}  // namespace books
