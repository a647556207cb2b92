// The letter heading, the full entry data block and the look-up behind both.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "tests/testsupport/BookFixtures.h"
#include "tests/testsupport/TestSupport.h"
#include "viroda/rules/LetterText.h"

using namespace viroda;

namespace {

using books::ContactRecord;
using books::Field;
using testsupport::Company;
using testsupport::Person;
using testsupport::With;

// The pairs apply in order through With, so a later pair for the same field wins.
ContactRecord Fill(ContactRecord r, std::initializer_list<std::pair<Field, const char *>> fields) {
    for (const auto &[f, v] : fields) r = With(r, f, QString::fromUtf8(v));
    return r;
}

// Every line ends in CRLF, the last one too, so Lines({"a", ""}) is "a\r\n\r\n".
QString Lines(std::initializer_list<const char *> lines) {
    QString t;
    for (const char *l : lines) t += QString::fromUtf8(l) + QStringLiteral("\r\n");
    return t;
}

// The postal code joins the last address line after a space ("Springfield, IL 62701"), a blank
// line comes before the salutation, and `tab` puts a tab in front of it.
TEST(LetterHeading, CompanyListingWithDefaultSalutationAndTab) {
    const ContactRecord r = Fill(Company(QStringLiteral("North Mill Supplies")), {{Field::Address1, "12 Harbour Road"},
                                                                                  {Field::Address2, "Springfield, IL"},
                                                                                  {Field::PostalCode, "62701"},
                                                                                  {Field::Country, "USA"}});
    EXPECT_EQ(
        viroda::LetterHeading(r.view(), true, QStringLiteral("Dear Sir or Madam")),
        Lines({"North Mill Supplies", "12 Harbour Road", "Springfield, IL 62701", "USA", "", "\tDear Sir or Madam"}));
}

TEST(LetterHeading, EdgeCases) {
    const ContactRecord ann = Person(QStringLiteral("Lee"), QStringLiteral("Ann"));
    // Each case gives the record, the tab flag and the default salutation, and its expected
    // heading shows a rule. A stored salutation is trimmed and wins over the default, but the
    // default is kept untrimmed. A ZIP follows the last address line after a space, even with no
    // address (" 62701"). A code that is not a ZIP gets a line of its own. An empty address line
    // stays blank when a later line is filled.
    struct Case {
        const char *name;
        ContactRecord record;
        bool tab;
        QString defaultSal;
        QString heading;
    } cases[] = {
        {"person with everything",
         Fill(ann, {{Field::Title, "Dr."},
                    {Field::JobTitle, "Buyer"},
                    {Field::Company, "Mill"},
                    {Field::Address1, "1 Way"},
                    {Field::Salutation, " Dear Ann "}}),
         false, QStringLiteral("Sir"), Lines({"Dr. Ann Lee", "Buyer", "Mill", "1 Way", "", "Dear Ann"})},
        {"no first name: two blanks", Fill(Person(QStringLiteral("Lee"), QString()), {{Field::Title, "Dr."}}), false,
         QString(), Lines({"Dr.  Lee", "", ""})},
        {"no title", ann, false, QString(), Lines({"Ann Lee", "", ""})},
        {"empty first address line", Fill(ann, {{Field::Address2, "Flat 2"}}), false, QString(),
         Lines({"Ann Lee", "", "Flat 2", ""})},
        {"ZIP without address", Fill(ann, {{Field::PostalCode, "62701"}}), false, QString(),
         Lines({"Ann Lee", " 62701", ""})},
        {"other code without address", Fill(ann, {{Field::PostalCode, "1A2 B3C"}}), false, QString(),
         Lines({"Ann Lee", "", "1A2 B3C", ""})},
        {"ZIP with a dash follows Address4",
         Fill(ann, {{Field::Address1, "1 Way"},
                    {Field::Address2, "Box 3"},
                    {Field::Address4, "Town"},
                    {Field::PostalCode, "12345-6789"}}),
         false, QString(), Lines({"Ann Lee", "1 Way", "Box 3", "Town 12345-6789", ""})},
        {"tab and no salutation at all", ann, true, QString(), Lines({"Ann Lee", "", ""}) + QStringLiteral("\t")},
        {"default salutation kept as stored", ann, false, QStringLiteral("  Hello  "),
         Lines({"Ann Lee", "", "", "  Hello  "})},
    };
    // SCOPED_TRACE names the failing case.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(viroda::LetterHeading(c.record.view(), c.tab, c.defaultSal), c.heading);
    }
}

// Unlike the heading, the postal code stands on its own line here. Phone lines appear only when
// asked for, the salutation never does, and CustomField2 has no label, so it shows as ": blue".
TEST(FullEntryData, EveryFieldOnItsLineAndPhonesOnRequest) {
    const ContactRecord r =
        Fill(Person(QStringLiteral("Lee"), QStringLiteral("Ann")),
             {{Field::Title, "Ms."},        {Field::SpouseName, "Bo"},      {Field::JobTitle, "Buyer"},
              {Field::Company, "Mill"},     {Field::Address1, "1 Way"},     {Field::Address3, "Town"},
              {Field::PostalCode, "62701"}, {Field::Country, "USA"},        {Field::HomePhone, "555-1"},
              {Field::WorkPhone, "555-2"},  {Field::PagerNumber, "555-3"},  {Field::OtherPhone, "555-4"},
              {Field::FaxNumber, "555-5"},  {Field::EMailAddress, "a@b.c"}, {Field::WebPage, "b.c"},
              {Field::Memo, "met"},         {Field::Class, "Client"},       {Field::DateReference, "1/2/03"},
              {Field::CustomField1, "red"}, {Field::CustomField2, "blue"},  {Field::Salutation, "Hi"}});
    const QString withPhones = Lines({"Ms. Ann Lee",
                                      "Spouse: Bo",
                                      "Buyer",
                                      "Mill",
                                      "1 Way",
                                      "Town",
                                      "62701",
                                      "USA",
                                      "Home Phone: 555-1",
                                      "Work Phone: 555-2",
                                      "Pager: 555-3",
                                      "Other Phone: 555-4",
                                      "Fax: 555-5",
                                      "E-Mail: a@b.c",
                                      "Web Page: b.c",
                                      "Memo: met",
                                      "Class: Client",
                                      "Date Reference: 1/2/03",
                                      "Colour: red",
                                      ": blue"});
    // The label " Colour " is trimmed, so it gives the same "Colour: red" as the plain "Colour" in
    // the second call.
    EXPECT_EQ(viroda::FullEntryData(r.view(), true, QStringLiteral(" Colour "), QString()), withPhones);
    const QString without = Lines({"Ms. Ann Lee", "Spouse: Bo", "Buyer", "Mill", "1 Way", "Town", "62701", "USA",
                                   "Memo: met", "Class: Client", "Date Reference: 1/2/03", "Colour: red", ": blue"});
    EXPECT_EQ(viroda::FullEntryData(r.view(), false, QStringLiteral("Colour"), QString()), without);
}

// A record with only a name gives only the name line: no blank lines and no labels.
TEST(FullEntryData, CompanyAndLastNameOnly) {
    EXPECT_EQ(viroda::FullEntryData(Company(QStringLiteral("Mill")).view(), true, QString(), QString()),
              Lines({"Mill"}));
    EXPECT_EQ(viroda::FullEntryData(Person(QStringLiteral("Lee"), QString()).view(), true, QString(), QString()),
              Lines({"Lee"}));
}

// The book holds, in order: the deleted marker, an empty record, two Lees that differ only in
// case, a company whose name has a comma, a company Mill with a first name, and a person named
// Deleted.
TEST(FindEntryRecord, MatchesAsTheListLineNamesIt) {
    QTemporaryDir dir;
    const QString book = dir.filePath(QStringLiteral("DATAY.RUQ"));
    testsupport::WriteBook(
        book, {ContactRecord::DeletedMarker(), ContactRecord(),
               With(Person(QStringLiteral("Lee"), QStringLiteral("Ann")), Field::Memo, QStringLiteral("first")),
               With(Person(QStringLiteral("LEE"), QStringLiteral("ANN")), Field::Memo, QStringLiteral("second")),
               Company(QStringLiteral("Mill, Inc")),
               With(Company(QStringLiteral("Mill")), Field::FirstName, QStringLiteral("X")),
               Person(QStringLiteral("Deleted"), QString())});
    struct Case {
        const char *name;
        QString line;
        // For example, "lee, ann" finds the "first" record, so the match ignores case and the
        // first match wins.
        QString memo;  // of the record found; "-" when none
        QString company;
    } cases[] = {
        {"first match, any case", QStringLiteral("lee, ann"), QStringLiteral("first"), QString()},
        {"company whatever its first name", QStringLiteral(" MILL "), QString(), QStringLiteral("Mill")},
        {"company with a comma finds nothing", QStringLiteral("Mill, Inc"), QStringLiteral("-"), QString()},
        {"nothing before the comma", QStringLiteral(", Ann"), QStringLiteral("-"), QString()},
        {"empty line", QString(), QStringLiteral("-"), QString()},
        // The marker comes first in the book: the person is found only because it is skipped.
        {"deleted marker skipped, person named Deleted found", QStringLiteral("DELETED, "), QString(), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The list line goes through books::ContactEntryOfKey before the look-up.
        const auto found = viroda::FindEntryRecord(book, books::ContactEntryOfKey(c.line));
        if (c.memo == QStringLiteral("-")) {
            EXPECT_FALSE(found);
            continue;
        }
        // ASSERT ends the whole test, not only this case, so that `found` is never dereferenced
        // when empty.
        ASSERT_TRUE(found);
        EXPECT_EQ(found->trimmed(Field::Memo), c.memo);
        // A person found this way has an empty Company, so the empty expectation also checks that
        // no company was matched.
        EXPECT_EQ(found->trimmed(Field::Company), c.company);
    }
}

}  // namespace
