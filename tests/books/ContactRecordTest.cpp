/*
 * Checks the fixed-width contact record: that its field layout tiles the record with no gap, that
 * stored values are cut to width and padded with blanks, how a record's bytes give its state and
 * its list key, the exact bytes of the deletion marker, and how a list key is split back into
 * names.
 */
#include "books/rules/ContactRecord.h"
#include "tests/testsupport/BookFixtures.h"
#include "tests/testsupport/TestSupport.h"

#include <gtest/gtest.h>

using namespace books;

// Each field must start where the one before it ended, so the widths summed from zero reach
// RecordLength with no gap or overlap; the two fixed offsets then pin the layout itself.
TEST(ContactRecord, LayoutIsContiguousAnd1595Bytes) {
    int at = 0;
    for (const FieldSpec &s : RecordLayout) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(s.offset, at);
        at += s.width;
    }
    EXPECT_EQ(at, RecordLength);
    EXPECT_EQ(Spec(Field::EMailAddress).offset, 640);
    EXPECT_EQ(Spec(Field::SpouseName).offset, 1570);
}

TEST(ContactRecord, ValuesAreCutToWidthAndPaddedWithBlanks) {
    ContactRecord r = ContactRecord::Blank();
    // The first name is 15 bytes wide, so set keeps 15 characters and drops any more without
    // complaint.
    r.set(Field::FirstName, QStringLiteral("Maximilianusabc"));  // 15 characters fit
    EXPECT_EQ(r.trimmed(Field::FirstName), QStringLiteral("Maximilianusabc"));
    r.set(Field::FirstName, QStringLiteral("Maximilianusabcd"));  // the 16th is cut
    EXPECT_EQ(r.get(Field::FirstName), QStringLiteral("Maximilianusabc"));
    // The last name occupies bytes 15 to 34; set keeps a leading blank as written and pads the
    // rest, and only trimmed drops it.
    r.set(Field::LastName, QStringLiteral(" Lee"));
    EXPECT_EQ(QByteArray(r.data() + 15, 20), QByteArray(" Lee                "));
    EXPECT_EQ(r.trimmed(Field::LastName), QStringLiteral("Lee"));
    // Address 1 starts at byte 155; the accented letter takes one byte, so four letters and one
    // pad blank fill the five bytes checked.
    r.set(Field::Address1, QString::fromUtf8("Café"));
    EXPECT_EQ(QByteArray(r.data() + 155, 5), QByteArray("Caf\xE9 "));
}

TEST(ContactRecord, StatesAndKeys) {
    ContactRecord deletedLower = testsupport::Person(QStringLiteral("dElEtEd"), QStringLiteral("Ann"));
    // Blank gives a record of pad blanks, which counts as live with an empty key, unlike the
    // default record, which counts as never written.
    ContactRecord companyNoName = ContactRecord::Blank();
    struct Case {
        const char *name;
        ContactRecord record;
        RecordState state;
        QString key;
    } cases[] = {
        {"person", testsupport::Person(QStringLiteral("Lee"), QStringLiteral("Ann")), RecordState::Live,
         QStringLiteral("Lee, Ann")},
        {"person without first name", testsupport::Person(QStringLiteral("Lee"), QString()), RecordState::Live,
         QStringLiteral("Lee, ")},
        {"company listing", testsupport::Company(QStringLiteral("Acme Tools")), RecordState::Live,
         QStringLiteral("Acme Tools")},
        {"company listing without a name", companyNoName, RecordState::Live, QString()},
        {"deleted as written", ContactRecord::DeletedMarker(), RecordState::Deleted, QString()},
        {"last name typed as deleted", deletedLower, RecordState::Deleted, QString()},
        {"never written", ContactRecord(), RecordState::NeverWritten, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.record.view().state(), c.state);
        // Keys are compared only for live records; deleted and never-written ones give no list
        // line.
        if (c.state == RecordState::Live) {
            EXPECT_EQ(ContactKey(c.record), c.key);
        }
    }
}

TEST(ContactRecord, DeletedMarkerBytes) {
    const ContactRecord d = ContactRecord::DeletedMarker();
    // The marker is zero bytes except the last name, which holds DELETED padded with blanks to its
    // 20 bytes; a last name typed as deleted in any case counts the same.
    QByteArray expected(RecordLength, '\0');
    expected.replace(15, 20, QByteArray("DELETED             "));
    EXPECT_EQ(QByteArray(d.data(), RecordLength), expected);
}

// A key without a comma is a company name; otherwise the last name is what precedes the first
// comma and the first name starts two characters after it, so "Lee,Ann" loses its A and later
// commas stay in the first name.
TEST(ContactRecord, KeysSplitAtTheFirstComma) {
    struct Case {
        const char *key;
        bool company;
        const char *last, *first, *companyName;
    } cases[] = {
        {"Lee, Ann", false, "Lee", "Ann", ""},
        {"Lee, ", false, "Lee", "", ""},
        {"Lee,Ann", false, "Lee", "nn", ""},  // the first name starts two after the comma
        {"Acme Tools", true, "", "", "Acme Tools"},
        {"Smith, Jo, Jr", false, "Smith", "Jo, Jr", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        const SplitKey s = SplitContactKey(QString::fromLatin1(c.key));
        EXPECT_EQ(s.isCompany, c.company);
        EXPECT_EQ(s.lastName, QString::fromLatin1(c.last));
        EXPECT_EQ(s.firstName, QString::fromLatin1(c.first));
        EXPECT_EQ(s.company, QString::fromLatin1(c.companyName));
    }
}
