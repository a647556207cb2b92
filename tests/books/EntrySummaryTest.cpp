/*
 * Tests EntrySummary, which looks an entry up by key in a named book and formats it, and
 * EntrySummaryText, which formats a record view directly. The summary is a series of lines joined
 * by CRLF, which the lines helper splits for comparison. The cases fix the layout of each line,
 * how lines without content are dropped or shortened, the layout for company listings, the lookup
 * rules, an unopenable book, and fields cut short by zero bytes.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "books/rules/BookFile.h"
#include "books/rules/EntrySummary.h"
#include "tests/books/EntryFakes.h"
#include "tests/testsupport/BookFixtures.h"
#include "tests/testsupport/TestSupport.h"

using namespace books;
using testsupport::Company;
using testsupport::Person;
using testsupport::WriteBook;

namespace {

// Needs only the book folder; no host is involved, and no boxes are expected from the summary.
class EntrySummaryTest : public entrytest::BookHome {};

// A person with title, company, first address line, home phone and class set; the ampersand in the
// company shows how the summary treats "&".
ContactRecord annLee() {
    ContactRecord r = Person(QStringLiteral("Lee"), QStringLiteral("Ann"));
    r.set(Field::Title, QStringLiteral("Dr."));
    r.set(Field::Company, QStringLiteral("Acme & Sons"));
    r.set(Field::Address1, QStringLiteral("12 High St"));
    r.set(Field::HomePhone, QStringLiteral("555 0100"));
    r.set(Field::Class, QStringLiteral("Business"));
    return r;
}

// The memo is the last line, so an empty memo appears as a final empty element.
QStringList lines(const QString &summary) {
    return summary.split(QStringLiteral("\r\n"));
}

}  // namespace

// The first "&" in a field shows as "+" ("Acme + Sons"). The spouse label appears even with no
// spouse. Address lines are joined with " , ". The custom-field line is 10 blanks even when both
// fields are empty.
TEST_F(EntrySummaryTest, APersonLineByLine) {
    WriteBook(yellow(), {annLee()});
    EXPECT_EQ(lines(EntrySummary(YellowBookFile, ContactEntryOfKey(QStringLiteral("Lee, Ann")))),
              QStringList({QStringLiteral("Dr. Ann Lee    Spouse: "), QStringLiteral("Acme + Sons"),
                           QStringLiteral("12 High St , "), QString(), QStringLiteral("H: 555 0100    W:     F: "),
                           QString(10, QLatin1Char(' ')), QStringLiteral("Business"), QString()}));
}

// With every shown field filled, all ten lines appear. Only the memo's first "&" becomes "+".
// WebPage, Salutation, DateReference and FileAttachment never appear.
TEST_F(EntrySummaryTest, EveryLineWithAllFieldsFilled) {
    ContactRecord r = Person(QStringLiteral("Lee"), QStringLiteral("Ann"));
    const std::pair<Field, const char *> values[] = {
        {Field::Title, "Ms."},
        {Field::SpouseName, "Bo Lee"},
        {Field::JobTitle, "Buyer"},
        {Field::Company, "Acme"},
        {Field::Address1, "1 Main"},
        {Field::Address2, "Suite 2"},
        {Field::Address3, "Oslo"},
        {Field::Address4, "Norway"},
        {Field::PostalCode, "0150"},
        {Field::Country, "NO"},
        {Field::HomePhone, "1"},
        {Field::WorkPhone, "2"},
        {Field::FaxNumber, "3"},
        {Field::PagerNumber, "4"},
        {Field::OtherPhone, "5"},
        {Field::EMailAddress, "a@b"},
        {Field::CustomField1, "c1"},
        {Field::CustomField2, "c2"},
        {Field::Class, "Friend"},
        {Field::Memo, "memo & more & more"},
        {Field::WebPage, "hidden"},
        {Field::Salutation, "hidden"},
        {Field::DateReference, "hidden"},
        {Field::FileAttachment, "hidden"},
    };
    for (const auto &[field, value] : values) r.set(field, QString::fromLatin1(value));
    EXPECT_EQ(lines(EntrySummaryText(r.view(), false)),
              QStringList({QStringLiteral("Ms. Ann Lee    Spouse: Bo Lee"), QStringLiteral("Buyer  Acme"),
                           QStringLiteral("1 Main , Suite 2"), QStringLiteral("Oslo  Norway0150"), QStringLiteral("NO"),
                           QStringLiteral("H: 1    W: 2    F: 3"), QStringLiteral("P: 4    O: 5    Em: a@b"),
                           QStringLiteral("c1          c2"), QStringLiteral("Friend"),
                           QStringLiteral("memo + more & more")}));
}

// The home, work and fax line is left out because all three are empty, so the phone part starts at
// the pager line. With no job title, the company line starts at "Acme" with no separator. With no
// first name, the name line starts at the last name.
TEST_F(EntrySummaryTest, LinesWithoutTheirFieldsAreLeftOutOrStartAtTheFirstFilledField) {
    ContactRecord r = Person(QStringLiteral("Lee"), QString());
    r.set(Field::Company, QStringLiteral("Acme"));
    r.set(Field::PagerNumber, QStringLiteral("77"));
    EXPECT_EQ(
        lines(EntrySummaryText(r.view(), false)),
        QStringList({QStringLiteral("Lee    Spouse: "), QStringLiteral("Acme"), QString(),
                     QStringLiteral("P: 77    O:     Em: "), QString(10, QLatin1Char(' ')), QString(), QString()}));
}

// The first line is the company name alone; the first name and the job title are not shown.
// Address3 still gives "Oslo  " with its separator.
TEST_F(EntrySummaryTest, ACompanyListingStartsWithItsNameAlone) {
    ContactRecord acme = Company(QStringLiteral("Acme"));
    acme.set(Field::FirstName, QStringLiteral("Desk"));  // not looked at
    acme.set(Field::JobTitle, QStringLiteral("Sales"));
    acme.set(Field::Address3, QStringLiteral("Oslo"));
    WriteBook(yellow(), {acme});
    EXPECT_EQ(lines(EntrySummary(YellowBookFile, ContactEntryOfKey(QStringLiteral("Acme")))),
              QStringList({QStringLiteral("Acme"), QStringLiteral("Oslo  "), QString(), QString(10, QLatin1Char(' ')),
                           QString(), QString()}));
}

// Lookup skips the deleted marker, matches the key exactly including case, and returns the first
// of two exact matches. A case-only variant, a company whose name holds a comma, an empty key and
// a book that was never written all give an empty string.
TEST_F(EntrySummaryTest, LookUpIsExactAndTakesTheFirstMatch) {
    ContactRecord first = Person(QStringLiteral("Lee"), QStringLiteral("Ann"));
    first.set(Field::Memo, QStringLiteral("first"));
    ContactRecord second = first;
    second.set(Field::Memo, QStringLiteral("second"));
    ContactRecord upper = Person(QStringLiteral("LEE"), QStringLiteral("ANN"));
    upper.set(Field::Memo, QStringLiteral("upper"));
    ContactRecord commaCompany = Company(QStringLiteral("Smith, Jones"));
    WriteBook(yellow(), {ContactRecord::DeletedMarker(), upper, first, second, commaCompany});
    // The last split line is the memo, which tells the matched records apart.
    const auto memoOf = [](const QString &summary) { return lines(summary).value(lines(summary).size() - 1); };
    EXPECT_EQ(memoOf(EntrySummary(YellowBookFile, ContactEntryOfKey(QStringLiteral("Lee, Ann")))),
              QStringLiteral("first"));
    EXPECT_EQ(memoOf(EntrySummary(YellowBookFile, ContactEntryOfKey(QStringLiteral("LEE, ANN")))),
              QStringLiteral("upper"));
    EXPECT_EQ(EntrySummary(YellowBookFile, ContactEntryOfKey(QStringLiteral("lee, ann"))), QString());
    EXPECT_EQ(EntrySummary(YellowBookFile, ContactEntryOfKey(QStringLiteral("Smith, Jones"))), QString());
    EXPECT_EQ(EntrySummary(YellowBookFile, ContactEntryOfKey(QString())), QString());
    EXPECT_EQ(EntrySummary(WhiteBookFile, ContactEntryOfKey(QStringLiteral("Lee, Ann"))), QString());
}

// Unlike SaveEntry, a book that cannot be opened gives an empty summary without any box.
TEST_F(EntrySummaryTest, ABookThatCannotBeOpenedGivesNothingAndNoMessage) {
    testsupport::ScriptedDialogs boxes;  // any box would fail the test
    QDir().mkpath(yellow());             // a folder where the file should be
    EXPECT_EQ(EntrySummary(YellowBookFile, ContactEntryOfKey(QStringLiteral("Lee, Ann"))), QString());
}

// Older books pad some fields with zero bytes and leave others never written: a
// field reads up to its first zero byte, and a line whose fields hold nothing else
// is left out.
TEST_F(EntrySummaryTest, FieldsEndAtTheirFirstZeroByte) {
    // Person with no other fields set, whose fields are then zeroed to mimic older books.
    ContactRecord r = Person(QStringLiteral("Lee"), QStringLiteral("Ann"));
    // Overwrites the field's raw bytes with zeros from `from` to the field's end, located by the
    // field's offset and width.
    const auto zero = [&r](Field f, qsizetype from) {
        std::fill(r.data() + Spec(f).offset + from, r.data() + Spec(f).offset + Spec(f).width, '\0');
    };
    r.set(Field::Address1, QStringLiteral("12 High St"));
    // Address1 now reads as "12 High St", ending at byte 10.
    zero(Field::Address1, 10);
    // These address fields hold only zeros, so they read as empty.
    for (Field f : {Field::Address2, Field::Address3, Field::Address4, Field::PostalCode, Field::Country}) zero(f, 0);
    r.set(Field::Memo, QStringLiteral("call"));
    // The memo ends at its first zero byte and reads as "call".
    zero(Field::Memo, 4);
    // Zero bytes are never shown as text: the lines hold only the field content before each zero.
    EXPECT_EQ(lines(EntrySummaryText(r.view(), false)),
              QStringList({QStringLiteral("Ann Lee    Spouse: "), QString(), QStringLiteral("12 High St , "), QString(),
                           QString(10, QLatin1Char(' ')), QString(), QStringLiteral("call")}));
}
