// The Other Associates window's lookup of a picked line in the book the line
// names, and the summary it shows.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QTest>

#include "books/Other.h"
#include "books/rules/BookFile.h"
#include "common/Vesk.h"
#include "tests/testsupport/BookFixtures.h"
#include "tests/testsupport/TestSupport.h"

using namespace Vesk;
using namespace books;
using testsupport::Company;
using testsupport::Person;
using testsupport::With;

namespace {

// An associates line known by its key alone.
BookEntry associate(int book, const QString &key) {
    // Fills the third slot with zero and takes the names from ContactEntryOfKey, so the lookups in
    // these tests turn on the book number and the key alone.
    return {book, key, 0, ContactEntryOfKey(key).names};
}

// Each test gets a fresh TempHome whose data folder holds a yellow book (book 1) and a white book
// (book 2). SetUp writes both books before every test.
class OtherSummary : public ::testing::Test {
protected:
    void SetUp() override {
        QDir().mkpath(home.dataFolder());
        // The yellow book holds the same person key twice with different memos, and a company
        // listing whose name matches the first person's Company field. It also holds a person with
        // an empty first name and a company whose name contains a comma. The cases below rely on
        // this content and this order.
        yellow({
            With(With(Person(QStringLiteral("Smith"), QStringLiteral("Ann")), Field::Company, "Acme"), Field::Memo,
                 "yellow first"),
            With(Company(QStringLiteral("Acme")), Field::Memo, "yellow listing"),
            With(Person(QStringLiteral("Smith"), QStringLiteral("Ann")), Field::Memo, "yellow second"),
            With(Person(QStringLiteral("Lee"), QString()), Field::Memo, "no first name"),
            With(Company(QStringLiteral("Doe, Inc")), Field::Memo, "comma company"),
        });
        // The white book repeats the doubled person key with a Title, which leads the full summary
        // checked at the end of the first test.
        white({
            With(With(Person(QStringLiteral("Smith"), QStringLiteral("Ann")), Field::Title, "Dr."), Field::Memo,
                 "white"),
            With(Company(QStringLiteral("Acme")), Field::Memo, "white listing"),
        });
    }
    // Deleting the window that Existing returns keeps one test's list and label from reaching the
    // next. Deleting a null pointer does nothing.
    void TearDown() override { delete Other::Existing(); }
    // Overwrites the whole yellow book file, so a test can change the book after the window's list
    // was filled.
    void yellow(const std::vector<ContactRecord> &r) {
        testsupport::WriteBook(home.dataFolder() + QStringLiteral("/DATAY.RUQ"), r);
    }
    // Overwrites the whole white book file in the same data folder.
    void white(const std::vector<ContactRecord> &r) {
        testsupport::WriteBook(home.dataFolder() + QStringLiteral("/DATAW.RUQ"), r);
    }
    testsupport::TempHome home;
};

// The memo is the summary's last line.
QString Memo(const QString &summary) {
    return summary.isEmpty() ? QStringLiteral("<none>") : summary.section(QStringLiteral("\r\n"), -1);
}

}  // namespace

// Book 2 is searched even though no yellow window is involved. The match is case-sensitive. A key
// without a comma finds only a company, and a key with a comma is read as last and first name, so
// the comma company is never found.
TEST_F(OtherSummary, AnEntryIsLookedUpInItsOwnBook) {
    struct Case {
        const char *name;
        int book;
        const char *key;
        const char *memo;
    } cases[] = {
        {"a white entry while the yellow book is shown", 2, "Smith, Ann", "white"},
        {"the first of two equal names wins", 1, "Smith, Ann", "yellow first"},
        {"a company key finds the listing, not its people", 1, "Acme", "yellow listing"},
        {"the same company in the other book", 2, "Acme", "white listing"},
        {"names differing in case do not match", 1, "smith, ann", "<none>"},
        {"an empty first name matches a blank one", 1, "Lee, ", "no first name"},
        {"a company name with a comma reads as a person", 1, "Doe, Inc", "<none>"},
        {"an entry that is not there", 1, "Nobody", "<none>"},
    };
    // SCOPED_TRACE labels any failure with the case's name.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Memo(LookUpAssociate(associate(c.book, QString::fromLatin1(c.key)))), QString::fromLatin1(c.memo));
    }
    // The full summary puts the title and names first, then empty lines and a line of three
    // blanks, with the memo last.
    EXPECT_EQ(LookUpAssociate(associate(2, QStringLiteral("Smith, Ann"))),
              QStringLiteral("Dr. Ann Smith\r\n\r\n\r\n   \r\n\r\nwhite"));
}

TEST_F(OtherSummary, APickShowsTheSummaryAndAVanishedEntryClearsIt) {
    Other *other = Other::Instance();
    // Two lines from different books, so each pick must look in its own book.
    other->addAssociates({associate(1, QStringLiteral("Smith, Ann")), associate(2, QStringLiteral("Acme"))});
    Other::Open();
    // Setting the current row is the pick that fills Label1 from the line's book.
    other->List1->setCurrentRow(0);
    EXPECT_EQ(Memo(other->Label1->text()), QStringLiteral("yellow first"));
    // The second line of the summary is the person's Company field.
    EXPECT_TRUE(other->Label1->text().startsWith(QStringLiteral("Ann Smith\r\nAcme\r\n")));

    // The entry is deleted after the list was filled.
    yellow({ContactRecord::DeletedMarker()});
    other->List1->setCurrentRow(1);
    // The white line is unaffected by the change to the yellow book.
    EXPECT_EQ(Memo(other->Label1->text()), QStringLiteral("white listing"));
    other->List1->setCurrentRow(0);
    // Picking the vanished line empties the label instead of leaving the previous summary.
    EXPECT_TRUE(other->Label1->text().isEmpty());
}

TEST_F(OtherSummary, ABookThatCannotBeOpenedGivesNoSummary) {
    // Pointing the White setting at a folder that does not exist makes book 2 impossible to open.
    // The lookup then returns an empty string.
    SetSettingValue(QStringLiteral("White"), QString(), home.root() + QStringLiteral("/missing/folder"), REG_SZ);
    EXPECT_TRUE(LookUpAssociate(associate(2, QStringLiteral("Smith, Ann"))).isEmpty());
}

TEST_F(OtherSummary, ALongSummaryWrapsInsideTheLabel) {
    std::string memo(240, 'm');
    // Puts a blank at index 9, 19, … 239, turning the 240 characters into 24 nine-letter words
    // that word wrap can break between.
    for (size_t i = 9; i < memo.size(); i += 10) memo[i] = ' ';
    yellow({With(Person(QStringLiteral("Long"), QStringLiteral("Memo")), Field::Memo, memo.c_str())});
    Other *other = Other::Instance();
    other->addAssociates({associate(1, QStringLiteral("Long, Memo"))});
    Other::Open();
    other->List1->setCurrentRow(0);
    ASSERT_FALSE(other->Label1->text().isEmpty());
    EXPECT_TRUE(other->Label1->wordWrap());
    // The height the text needs at the label's current width must fit in the label's height, so
    // the wrapped summary is not cut off.
    EXPECT_LE(other->Label1->heightForWidth(other->Label1->width()), other->Label1->height());
}

TEST_F(OtherSummary, OnlyAPickWritesTheSummary) {
    Other *other = Other::Instance();
    other->addAssociates({associate(1, QStringLiteral("Smith, Ann")), associate(2, QStringLiteral("Acme"))});
    Other::Open();
    // Taking the focus is not a pick, so the label must stay empty.
    other->List1->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(other->Label1->text().isEmpty()) << "the list taking the focus is no pick";

    // Clicks in viewport coordinates at the center of the second item's rectangle.
    QTest::mouseClick(other->List1->viewport(), Qt::LeftButton, {},
                      other->List1->visualItemRect(other->List1->item(1)).center());
    EXPECT_EQ(Memo(other->Label1->text()), QStringLiteral("white listing"));
    // The Up key moves the pick to row 0, the yellow line.
    QTest::keyClick(other->List1, Qt::Key_Up);
    EXPECT_EQ(Memo(other->Label1->text()), QStringLiteral("yellow first"));

    // A later Company search empties and refills the list: the summary of the last pick stays.
    other->List1->clear();
    other->addAssociates({associate(2, QStringLiteral("Acme"))});
    EXPECT_EQ(Memo(other->Label1->text()), QStringLiteral("yellow first"));
}
