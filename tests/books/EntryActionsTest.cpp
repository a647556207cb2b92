/*
 * Tests the per-entry actions: the buttons that hand an entry's e-mail address, web page or
 * attached file to a launcher, the search for other associates across the yellow and white books,
 * and the summary text shown for a picked associate. Each test writes its books into a temporary
 * data folder and names the book by its book-file constant. Scripted dialogs record every message
 * box, and a recording launcher keeps each URL instead of opening it. Status hints go to a sink
 * that also notes whether the contact list was enabled at that moment, so the tests can check when
 * the list is disabled and enabled again.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTest>

#include "books/EntryActions.h"
#include "books/Other.h"
#include "books/rules/BookFile.h"
#include "common/StatusHint.h"
#include "common/Vesk.h"
#include "tests/testsupport/BookFixtures.h"
#include "tests/testsupport/RecordingLauncher.h"
#include "tests/testsupport/TestSupport.h"

using namespace Vesk;
using namespace books;
using testsupport::Company;
using testsupport::Person;
using testsupport::RecordingLauncher;
using testsupport::With;
using Call = RecordingLauncher::Call;

namespace {

// Builds a person with a company set, since the associate search groups entries by company.
ContactRecord PersonAt(const QString &last, const QString &first, const QString &company) {
    return With(Person(last, first), Field::Company, company);
}

class EntryActions : public ::testing::Test {
protected:
    void SetUp() override {
        QDir().mkpath(home.dataFolder());
        // The enabled state is sampled inside the sink, so it shows the list as it was when each
        // hint was posted, not as it is after the call returns.
        SetHintSink([this](const QString &text) {
            hints << text;
            listEnabledAtHint << contactList.isEnabled();
        });
    }
    void TearDown() override {
        SetHintSink(nullptr);
        // Deleting any window left by a test keeps its lines and visibility from leaking into the
        // next test; clearing the unload hook drops a lambda that captured a finished test's
        // locals.
        delete Other::Existing();
        Other::SetUnloadHook(nullptr);
    }
    // yellow() and white() write DATAY.RUQ and DATAW.RUQ here, the files that YellowBookFile and
    // WhiteBookFile are read from in these tests.
    QString path(const char *name) const { return home.dataFolder() + u'/' + QString::fromLatin1(name); }
    void yellow(const std::vector<ContactRecord> &records) { testsupport::WriteBook(path("DATAY.RUQ"), records); }
    void white(const std::vector<ContactRecord> &records) { testsupport::WriteBook(path("DATAW.RUQ"), records); }
    static void setSetting(const char *key, const QString &value) {
        SetSettingValue(QString::fromLatin1(key), QStringLiteral("StringValue"), value, REG_SZ);
    }
    // Returns the Other window's list lines in order, or an empty list when no window exists,
    // without creating one.
    QStringList otherLines() const {
        QStringList lines;
        if (Other *o = Other::Existing())
            for (int i = 0; i < o->List1->count(); ++i) lines << o->List1->item(i)->text();
        return lines;
    }

    testsupport::TempHome home;
    testsupport::ScriptedDialogs boxes;
    RecordingLauncher launched;
    QListWidget contactList;
    QStringList hints;
    QList<bool> listEnabledAtHint;
};

}  // namespace

TEST_F(EntryActions, ButtonsHandOverTheSelectedEntrysFields) {
    setSetting("IEEnhanced", QStringLiteral("YES"));
    // An attached file is handed over only when it is there.
    const QString notes = home.root() + QStringLiteral("/ann notes.txt");
    QFile file(notes);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    yellow({
        With(With(With(PersonAt(QStringLiteral("Smith"), QStringLiteral("Ann"), QStringLiteral("Acme")),
                       Field::EMailAddress, QStringLiteral("ann@acme.example")),
                  Field::WebPage, QStringLiteral("www.acme.example")),
             Field::FileAttachment, notes),
    });
    // Each case names a button, the function it calls with a book file and an entry, and the one
    // URL it must launch.
    struct Case {
        const char *name;
        void (*button)(const QString &, const ContactEntry &);
        QString expectedUrl;
    } cases[] = {
        {"E-Mail", SendEntryEMail, QStringLiteral("mailto:ann@acme.example")},
        {"Web", OpenEntryWebPage, QStringLiteral("http://www.acme.example")},
        {"Open File", OpenEntryFile, QUrl::fromLocalFile(notes).toString(QUrl::FullyEncoded)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        launched.clear();
        // Looked up without regard to case.
        c.button(YellowBookFile, ContactEntryOfKey(QStringLiteral("SMITH, ann")));
        ASSERT_EQ(launched.calls().size(), 1u);
        EXPECT_EQ(launched.calls()[0].url.toString(QUrl::FullyEncoded), c.expectedUrl);
    }
}

// The three keys cover no selection, a match whose fields are empty, and a key that matches
// nothing; all must behave the same.
TEST_F(EntryActions, NoSelectionOrAnEmptyFieldHandsOverAnEmptyValue) {
    setSetting("IEEnhanced", QStringLiteral("YES"));
    yellow({Person(QStringLiteral("Smith"), QStringLiteral("Ann"))});
    for (const char *line : {"", "Smith, Ann", "Nobody, Here"}) {
        SCOPED_TRACE(line);
        launched.clear();
        SendEntryEMail(YellowBookFile, ContactEntryOfKey(QString::fromLatin1(line)));
        // An empty address still opens an empty message.
        ASSERT_EQ(launched.calls().size(), 1u);
        EXPECT_EQ(launched.calls()[0].url.toString(), QStringLiteral("mailto:"));
        // An empty page or file has nothing to open.
        launched.clear();
        OpenEntryWebPage(YellowBookFile, ContactEntryOfKey(QString::fromLatin1(line)));
        OpenEntryFile(YellowBookFile, ContactEntryOfKey(QString::fromLatin1(line)));
        EXPECT_TRUE(launched.calls().empty());
    }
    // None of these cases may raise a message box.
    EXPECT_TRUE(boxes.shown().empty());
}

// Both "smith, ann" and "Smith, Ann" match the key, and only the earlier record's address is used.
TEST_F(EntryActions, TheFirstEntryMatchingWithoutRegardToCaseWins) {
    setSetting("IEEnhanced", QStringLiteral("YES"));
    yellow({
        With(Person(QStringLiteral("smith"), QStringLiteral("ann")), Field::EMailAddress,
             QStringLiteral("first@x.example")),
        With(Person(QStringLiteral("Smith"), QStringLiteral("Ann")), Field::EMailAddress,
             QStringLiteral("second@x.example")),
        // A company listing is found by its company alone, whatever its first name.
        With(With(Company(QStringLiteral("Acme")), Field::FirstName, QStringLiteral("Desk")), Field::EMailAddress,
             QStringLiteral("desk@acme.example")),
    });
    SendEntryEMail(YellowBookFile, ContactEntryOfKey(QStringLiteral("Smith, Ann")));
    SendEntryEMail(YellowBookFile, ContactEntryOfKey(QStringLiteral("ACME")));
    ASSERT_EQ(launched.calls().size(), 2u);
    // For a mailto URL the path is the bare address.
    EXPECT_EQ(launched.calls()[0].url.path(), QStringLiteral("first@x.example"));
    EXPECT_EQ(launched.calls()[1].url.path(), QStringLiteral("desk@acme.example"));
}

// A folder at the book's path makes opening the book fail: one box naming the path is shown, and
// nothing is launched.
TEST_F(EntryActions, ABookThatCannotBeOpenedStopsTheHandOff) {
    setSetting("IEEnhanced", QStringLiteral("YES"));
    QDir().mkpath(path("DATAY.RUQ"));  // a folder where the book should be
    boxes.answer(dialogs::vbOK);
    SendEntryEMail(YellowBookFile, ContactEntryOfKey(QStringLiteral("Smith, Ann")));
    EXPECT_TRUE(launched.calls().empty());
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(boxes.shown()[0].text.contains(path("DATAY.RUQ")));
}

// Searching from Smith, Ann in the white book lists yellow matches first, then white ones. "
// Acme" with leading blanks matches while "acme" and "Acme Ltd" do not, the deleted marker and the
// never-written record are skipped, and the selected entry shows as its own line.
TEST_F(EntryActions, AssociatesListYellowLinesThenWhiteLinesAndShowTheWindow) {
    yellow({
        PersonAt(QStringLiteral("Zed"), QStringLiteral("Al"), QStringLiteral("Other Co")),
        Company(QStringLiteral("Acme")),
        ContactRecord::DeletedMarker(),
        PersonAt(QStringLiteral("Brown"), QStringLiteral("Bo"), QStringLiteral("acme")),  // another company
        ContactRecord(),                                                                  // never written
        PersonAt(QStringLiteral("Cole"), QStringLiteral(""), QStringLiteral("  Acme")),
    });
    white({
        PersonAt(QStringLiteral("Smith"), QStringLiteral("Ann"), QStringLiteral("Acme")),
        PersonAt(QStringLiteral("Jones"), QStringLiteral("Cy"), QStringLiteral("Acme Ltd")),
    });
    QString currentBookFile = WhiteBookFile;
    ShowOtherAssociates(currentBookFile, ContactEntryOfKey(QStringLiteral("Smith, Ann")), &contactList);

    // A company listing shows as its company alone; a person shows "Last, First", so an empty
    // first name leaves "Cole, ".
    EXPECT_EQ(otherLines(),
              (QStringList{QStringLiteral("Y: Acme"), QStringLiteral("Y: Cole, "), QStringLiteral("W: Smith, Ann")}));
    ASSERT_NE(Other::Existing(), nullptr);
    EXPECT_TRUE(Other::Existing()->isVisible());
    EXPECT_FALSE(Other::Existing()->isModal());
    EXPECT_EQ(Other::Existing()->windowTitle(), QStringLiteral("Other Associates..."));
    EXPECT_EQ(hints, (QStringList{QStringLiteral("Please Wait While Searching..."),
                                  QStringLiteral("Search Was Successful.")}));
    // The list is disabled while the search runs and enabled again before the success hint.
    EXPECT_EQ(listEnabledAtHint, (QList<bool>{false, true}));
    EXPECT_TRUE(contactList.isEnabled());
    // The caller's current book is left as it was.
    EXPECT_EQ(currentBookFile, WhiteBookFile);
    EXPECT_TRUE(boxes.shown().empty());
}

// An associate keeps its book, key and record beside its line: with a column
// placed anywhere in the lines, a pick still shows the line's own entry.
TEST_F(EntryActions, APickedAssociateIsTheLinesEntryWhateverTheLineShows) {
    yellow({With(Company(QStringLiteral("Acme")), Field::Memo, "yellow listing"),
            With(PersonAt(QStringLiteral("Cole"), QStringLiteral("Al"), QStringLiteral("Acme")), Field::Memo, "cole")});
    white(
        {With(PersonAt(QStringLiteral("Smith"), QStringLiteral("Ann"), QStringLiteral("Acme")), Field::Memo, "white")});
    ShowOtherAssociates(WhiteBookFile, ContactEntryOfKey(QStringLiteral("Smith, Ann")), &contactList);
    Other *other = Other::Existing();
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(otherLines(),
              (QStringList{QStringLiteral("Y: Acme"), QStringLiteral("Y: Cole, Al"), QStringLiteral("W: Smith, Ann")}));
    // The prefix is added at columns 0, 1 and 3 in turn, and the insertions pile up across rounds,
    // so the line text stops matching any book key.
    for (const int column : {0, 1, 3}) {
        SCOPED_TRACE(column);
        for (int i = 0; i < other->List1->count(); ++i) {
            QListWidgetItem *item = other->List1->item(i);
            item->setText(item->text().insert(column, QStringLiteral("Wk 51\t")));
        }
        // Rows are picked in the order 2, 0, 1, so every pick, including the first pick of the
        // next round, changes the current row.
        for (const auto &[row, memo] : {std::pair{2, "white"}, std::pair{0, "yellow listing"}, std::pair{1, "cole"}}) {
            other->List1->setCurrentRow(row);
            EXPECT_TRUE(other->Label1->text().endsWith(QString::fromLatin1(memo)))
                << row << ": " << other->Label1->text().toStdString();
        }
    }
}

// Here names and companies must match exactly: "smith, ann" and "Smith, Ann" each find only
// themselves, and "Acme" does not find "ACME".
TEST_F(EntryActions, CompaniesAndNamesCompareExactly) {
    yellow({
        PersonAt(QStringLiteral("smith"), QStringLiteral("ann"), QStringLiteral("Lower Co")),
        PersonAt(QStringLiteral("Smith"), QStringLiteral("Ann"), QStringLiteral("Upper Co")),
        Company(QStringLiteral("ACME")),
        Company(QStringLiteral("Acme")),
    });
    struct Case {
        const char *line;
        QStringList lines;
    } cases[] = {
        {"Smith, Ann", {QStringLiteral("Y: Smith, Ann")}},
        {"smith, ann", {QStringLiteral("Y: smith, ann")}},
        {"Acme", {QStringLiteral("Y: Acme")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        QStringList lines;
        for (const BookEntry &e :
             FindOtherAssociates(YellowBookFile, ContactEntryOfKey(QString::fromLatin1(c.line))).entries)
            lines << e.text();
        EXPECT_EQ(lines, c.lines);
    }
}

// Covers an entry with no company, a company of 50 NUL characters (treated as empty), no
// selection, a key that matches no person, and a key that matches no company. Each gives the same
// two hints with the list still disabled at both, yet enabled after the call; it also clears the
// old line and leaves the window hidden.
TEST_F(EntryActions, AnEntryWithoutACompanyStopsEarlyWithTheListEnabled) {
    yellow({
        Person(QStringLiteral("Smith"), QStringLiteral("Ann")),
        With(Person(QStringLiteral("Gray"), QStringLiteral("Di")), Field::Company, QString(50, QChar(0))),
    });
    // An earlier result in an open window is cleared.
    Other::Instance()->List1->addItem(QStringLiteral("Y: Old, Line"));
    for (const char *line : {"Smith, Ann", "Gray, Di", "", "Nobody, Here", "No Such Co"}) {
        SCOPED_TRACE(line);
        hints.clear();
        listEnabledAtHint.clear();
        ShowOtherAssociates(YellowBookFile, ContactEntryOfKey(QString::fromLatin1(line)), &contactList);
        EXPECT_EQ(hints, (QStringList{QStringLiteral("Please Wait While Searching..."),
                                      QStringLiteral("No other associates found.")}));
        EXPECT_EQ(listEnabledAtHint, (QList<bool>{false, false}));
        EXPECT_TRUE(contactList.isEnabled());
        EXPECT_TRUE(otherLines().isEmpty());
        EXPECT_FALSE(Other::Existing()->isVisible());
    }
    EXPECT_TRUE(boxes.shown().empty());
}

// Zeta exists only in the archive book, and the white book is missing, so neither book adds a
// line. The box text and the final hint differ in case from the hint in the test above.
TEST_F(EntryActions, NoAssociatesInEitherBookGivesTheMessage) {
    // The selected entry lies in a book other than the two.
    testsupport::WriteBook(path("ARCHIVE.RUQ"), {Company(QStringLiteral("Zeta"))});
    yellow({Company(QStringLiteral("Acme"))});
    boxes.answer(dialogs::vbOK);
    ShowOtherAssociates(QStringLiteral("\\ARCHIVE.RUQ"), ContactEntryOfKey(QStringLiteral("Zeta")), &contactList);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("No other associates were found."));
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("No Associates"));
    EXPECT_EQ(boxes.shown()[0].icon(), dialogs::vbExclamation);
    EXPECT_EQ(hints.back(), QStringLiteral("No Other Associates Found."));
    EXPECT_TRUE(contactList.isEnabled());
    EXPECT_FALSE(Other::Existing()->isVisible());
}

// Unlike the hand-off buttons, a white book that cannot be opened raises no box; the yellow lines
// are still shown.
TEST_F(EntryActions, ABookThatCannotBeOpenedAddsNoLinesAndShowsNothing) {
    yellow({PersonAt(QStringLiteral("Smith"), QStringLiteral("Ann"), QStringLiteral("Acme"))});
    QDir().mkpath(path("DATAW.RUQ"));
    ShowOtherAssociates(YellowBookFile, ContactEntryOfKey(QStringLiteral("Smith, Ann")), &contactList);
    EXPECT_EQ(otherLines(), QStringList{QStringLiteral("Y: Smith, Ann")});
    EXPECT_TRUE(contactList.isEnabled());
    EXPECT_TRUE(boxes.shown().empty());
}

// Row 2 reads the white record, which has a title, a phone and a memo, not the yellow Smith with
// the same key. So the summary comes from the book the line names.
TEST_F(EntryActions, PickingALineShowsItsSummaryFromTheBookItNames) {
    yellow({PersonAt(QStringLiteral("Smith"), QStringLiteral("Ann"), QStringLiteral("Acme")),
            Company(QStringLiteral("Acme"))});
    white({
        With(With(With(PersonAt(QStringLiteral("Smith"), QStringLiteral("Ann"), QStringLiteral("Acme")), Field::Title,
                       QStringLiteral("Dr.")),
                  Field::HomePhone, QStringLiteral("555-1234")),
             Field::Memo, QStringLiteral("met in May")),
    });
    bool unloaded = false;
    Other::SetUnloadHook([&] { unloaded = true; });
    ShowOtherAssociates(YellowBookFile, ContactEntryOfKey(QStringLiteral("Smith, Ann")), &contactList);
    Other *other = Other::Existing();
    ASSERT_EQ(otherLines(), (QStringList{QStringLiteral("Y: Smith, Ann"), QStringLiteral("Y: Acme"),
                                         QStringLiteral("W: Smith, Ann")}));
    other->List1->setCurrentRow(2);
    // The summary has the title and first name before the last name, the company, a blank line,
    // the home/work/fax line, the custom-field line, and then the memo.
    EXPECT_EQ(other->Label1->text(), QStringLiteral("Dr. Ann Smith\r\nAcme\r\n\r\nH: 555-1234    W:     F: \r\n"
                                                    "   \r\n\r\nmet in May"));
    other->List1->setCurrentRow(1);
    EXPECT_TRUE(other->Label1->text().startsWith(QStringLiteral("Acme\r\n")));

    // Escape closes the window. Its deletion is deferred, so posted deletions are run before
    // checking that the unload hook fired and that no window is left.
    QTest::keyClick(other->List1, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(unloaded);
    EXPECT_EQ(Other::Existing(), nullptr);
}

// Checks the summary layout field by field. A title with no first name leaves two spaces ("Dr.
// Smith"). Address lines end in " , ". A postal code follows the third address line but is dropped
// when no address is set. A pager swaps in the "P:/O:/Em:" line. A company listing starts with the
// company, then the country.
TEST(AssociateSummary, LinesAppearAsTheirFieldsDemand) {
    // Starts from a blank record and sets only the listed fields, so every other field is empty.
    auto person = [](std::initializer_list<std::pair<Field, const char *>> fields) {
        ContactRecord r = ContactRecord::Blank();
        for (const auto &[f, v] : fields) r.set(f, QString::fromLatin1(v));
        return r;
    };
    struct Case {
        const char *name;
        ContactRecord record;
        const char *summary;
    } cases[] = {
        {"person without title starts with the first name",
         person({{Field::LastName, "Smith"}, {Field::FirstName, "Ann"}}), "Ann Smith\r\n\r\n\r\n   \r\n\r\n"},
        {"title without first name keeps two blanks",
         person({{Field::LastName, "Smith"}, {Field::Title, "Dr."}, {Field::JobTitle, "Chief"}}),
         "Dr.  Smith\r\nChief  \r\n\r\n   \r\n\r\n"},
        {"addresses, postal code and phones",
         person({{Field::LastName, "Lee"},
                 {Field::Address1, "1 Main St"},
                 {Field::Address3, "Town"},
                 {Field::PostalCode, "12345"},
                 {Field::PagerNumber, "77"},
                 {Field::CustomField1, "c1"},
                 {Field::Class, "VIP"}}),
         "Lee\r\n\r\n1 Main St , \r\nTown , 12345\r\n\r\nP: 77    O:     Em: \r\nc1   \r\nVIP\r\n"},
        {"a postal code alone is not shown", person({{Field::LastName, "Lee"}, {Field::PostalCode, "12345"}}),
         "Lee\r\n\r\n\r\n   \r\n\r\n"},
        {"company listing", person({{Field::Company, "Acme"}, {Field::Country, "Peru"}}),
         "Acme\r\nPeru\r\n   \r\n\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AssociateSummary(c.record.view()), QString::fromLatin1(c.summary));
    }
}
