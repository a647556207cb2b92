// The phonebook pane's list: tab membership, the letter tabs, the book switches,
// the request channel and dragging a line out of the list.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "../shell/CalendarHarness.h"
#include "books/ContactList.h"
#include "tests/testsupport/BookFixtures.h"

using books::ContactRecord;
using books::Field;
using harness::CalendarHarness;
using shell::Calendar;
using testsupport::Company;
using testsupport::Person;
using testsupport::With;

namespace {

// A record whose last name is written byte for byte (Windows-1252), blank-padded.
ContactRecord PersonBytes(const QByteArray &last, const QString &first) {
    ContactRecord r = Person(QStringLiteral("x"), first);
    std::memset(r.data() + books::Spec(Field::LastName).offset, ' ', books::Spec(Field::LastName).width);
    std::memcpy(r.data() + books::Spec(Field::LastName).offset, last.constData(), static_cast<size_t>(last.size()));
    return r;
}

// A record whose last name is zero bytes but whose company is filled: a company
// listing for the list.
ContactRecord ZeroLastNameCompany(const QString &company) {
    ContactRecord r;
    r.set(Field::Company, company);
    return r;
}

// A blank last name and a company of zero bytes: listed nowhere.
ContactRecord BlankLastZeroCompany() {
    ContactRecord r;
    r.set(Field::LastName, QString());
    return r;
}

std::vector<ContactRecord> SmallBook() {
    return {
        Person(QStringLiteral("baker"), QStringLiteral("Ann")),
        Person(QStringLiteral("O'Neil"), QStringLiteral("Pat")),
        Company(QStringLiteral("3M")),
        Person(QStringLiteral("#1 Pizza"), QString()),
        PersonBytes(QByteArray("\xC9mile"), QStringLiteral("Zo\xE9")),
        ContactRecord::DeletedMarker(),
        Person(QStringLiteral("deleted"), QStringLiteral("Dan")),
        Person(QStringLiteral("  Deleted "), QString()),
        Company(QString()),
        ContactRecord(),
        With(Person(QStringLiteral("Smith"), QStringLiteral("Joe")), Field::Company, QStringLiteral("Acme")),
        With(Company(QStringLiteral("Omega Corp")), Field::FirstName, QStringLiteral("Olga")),
        Person(QStringLiteral("Baker"), QStringLiteral("Ann")),
        Person(QStringLiteral("Baker"), QStringLiteral("Ann")),
        Person(QStringLiteral("apple"), QStringLiteral("Ann")),
        Person(QStringLiteral("Baker"), QStringLiteral("Bob")),
        ZeroLastNameCompany(QStringLiteral("Zeta Works")),
        BlankLastZeroCompany(),
        Person(QStringLiteral("Solo"), QString()),
    };
}

QStringList Lines(const char *const *items) {
    QStringList out;
    for (; *items; ++items) out << QString::fromLatin1(*items);
    return out;
}

TEST(ContactListRules, TabOfInitial) {
    struct Case {
        unsigned char initial;
        int tab;
    } cases[] = {
        {'A', 0},   {'a', 0},   {'Z', 25}, {'z', 25}, {'m', 12}, {'0', 26}, {'9', 26}, {'#', 26},
        {'\'', 26}, {0xC9, 26},                                                         // É
        {0xE9, 26},                                                                     // é
        {0xFF, 26}, {'@', 26},  {'[', 26}, {'`', 26}, {'{', 26}, {0, -1},   {' ', 26},  // a leading blank: reachable on
                                                                                        // the symbols tab
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.initial));
        EXPECT_EQ(books::TabOfInitial(c.initial), c.tab);
    }
}

TEST(ContactListRules, TabNamesCaptionsAndSenderIndexes) {
    EXPECT_EQ(books::TabName(0), QStringLiteral("AName"));
    EXPECT_EQ(books::TabName(12), QStringLiteral("MName"));
    EXPECT_EQ(books::TabName(26), QStringLiteral("#"));
    EXPECT_EQ(books::TabName(27), QString());
    EXPECT_EQ(books::TabCaption(25), QStringLiteral("&Z"));
    EXPECT_EQ(books::TabCaption(26), QStringLiteral("&#"));
    EXPECT_EQ(books::TabIndexForKey(QStringLiteral("miller, Ann")), 12);
    EXPECT_EQ(books::TabIndexForKey(QStringLiteral("3M")), 26);
    EXPECT_EQ(books::TabIndexForKey(QString(QChar(0xC9)) + QStringLiteral("mile")), 26);
    EXPECT_EQ(books::TabIndexForKey(QString()), -1);
}

struct TabCase {
    int tab;
    std::vector<const char *> lines;  // in list order
};

TEST(ContactListPane, EachTabListsItsEntriesSortedWithoutRegardToCase) {
    CalendarHarness h;
    testsupport::WriteBook(h.yellowPath(), SmallBook());
    Calendar &w = h.start();

    const TabCase cases[] = {
        {0, {"apple, Ann", nullptr}},
        {1, {"Baker, Ann", "Baker, Ann", "baker, Ann", "Baker, Bob", nullptr}},
        {3, {nullptr}},  // "Deleted" in any case is never listed
        {14, {"O'Neil, Pat", "Omega Corp", nullptr}},
        {18, {"Smith, Joe", "Solo, ", nullptr}},
        {0 + 25, {"Zeta Works", nullptr}},
        {26, {"#1 Pizza, ", "3M", "\xC9mile, Zo\xE9", nullptr}},
    };
    for (const TabCase &c : cases) {
        SCOPED_TRACE(c.tab);
        w.phonebook().Command23_Click(c.tab);
        EXPECT_EQ(w.phonebook().List1->lines(), Lines(c.lines.data()));
        EXPECT_EQ(w.bookContext().CurrentTab, books::TabName(c.tab));
    }
    // The accented initial is on no letter tab.
    w.phonebook().Command23_Click(4);
    EXPECT_TRUE(w.phonebook().List1->lines().isEmpty());
}

// The list is hidden behind the planner at start: its book is read when the
// phonebook pane first shows it, whole and sorted at once; a tab chosen before
// that reads its own lines instead.
TEST(ContactListPane, HiddenAtStartTheListIsReadWhenThePhonebookIsFirstShown) {
    CalendarHarness h;
    testsupport::WriteBook(
        h.yellowPath(),
        {Person(QStringLiteral("azure"), QStringLiteral("Al")), Person(QStringLiteral("Baker"), QStringLiteral("Bo")),
         Person(QStringLiteral("Adams"), QStringLiteral("Cy")), Person(QStringLiteral("adams"), QStringLiteral("Al"))});
    {
        Calendar &w = h.start();
        EXPECT_TRUE(w.phonebook().List1->isHidden());
        EXPECT_EQ(w.phonebook().List1->count(), 0);
        EXPECT_TRUE(w.phonebook().Command23[0]->isChecked());
        QTest::mouseClick(w.Picture1[1], Qt::LeftButton);
        EXPECT_TRUE(w.phonebook().List1->isVisible());
        const char *tabA[] = {"adams, Al", "Adams, Cy", "azure, Al", nullptr};
        EXPECT_EQ(w.phonebook().List1->lines(), Lines(tabA));
        // Back and forth between the panes reads nothing twice.
        QTest::mouseClick(w.Picture1[0], Qt::LeftButton);
        QTest::mouseClick(w.Picture1[1], Qt::LeftButton);
        EXPECT_EQ(w.phonebook().List1->lines(), Lines(tabA));
    }
    Calendar &w = h.start();
    w.phonebook().Command23_Click(1);
    QTest::mouseClick(w.Picture1[1], Qt::LeftButton);
    const char *tabB[] = {"Baker, Bo", nullptr};
    EXPECT_EQ(w.phonebook().List1->lines(), Lines(tabB));
}

TEST(ContactListPane, EveryEntryIsOnExactlyOneTab) {
    CalendarHarness h;
    testsupport::WriteBook(h.yellowPath(), SmallBook());
    Calendar &w = h.start();
    int total = 0;
    for (int tab = 0; tab < books::TabCount; ++tab) {
        w.phonebook().Command23_Click(tab);
        total += w.phonebook().List1->count();
    }
    // 19 records less the deleted three, the blank one, the never-written slot and
    // the blank-last-name record without company.
    EXPECT_EQ(total, 13);
}

TEST(ContactListPane, TabClickEmptiesSummaryAndReadsTheFileAgain) {
    CalendarHarness h;
    testsupport::WriteBook(h.yellowPath(), {Person(QStringLiteral("Adams"), QStringLiteral("Al"))});
    Calendar &w = h.start();
    w.phonebook().Label17->setText(QStringLiteral("summary"));
    testsupport::WriteBook(h.yellowPath(), {Person(QStringLiteral("Adams"), QStringLiteral("Al")),
                                            Person(QStringLiteral("Avery"), QStringLiteral("Bo"))});
    w.phonebook().Command23_Click(0);
    EXPECT_TRUE(w.phonebook().Label17->text().isEmpty());
    EXPECT_EQ(w.phonebook().List1->count(), 2);

    // An index outside the tabs only empties the summary.
    w.phonebook().Label17->setText(QStringLiteral("summary"));
    w.phonebook().Command23_Click(27);
    EXPECT_TRUE(w.phonebook().Label17->text().isEmpty());
    EXPECT_EQ(w.phonebook().List1->count(), 2);
    EXPECT_EQ(w.bookContext().CurrentTab, QStringLiteral("AName"));
}

TEST(ContactListPane, MissingBookShowsEmptyListAndCreatesNothing) {
    CalendarHarness h;
    Calendar &w = h.start();
    ASSERT_FALSE(QFile::exists(h.whitePath()));
    w.phonebook().SwitchToWhitePages();
    EXPECT_EQ(w.phonebook().List1->count(), 0);
    // An empty file made here would shadow a book restored as "dataw.ruq".
    EXPECT_FALSE(QFile::exists(h.whitePath()));
    EXPECT_TRUE(h.boxes.shown().empty());
}

TEST(ContactListPane, BookSwitchKeepsTheTab) {
    CalendarHarness h;
    testsupport::WriteBook(h.yellowPath(), {Person(QStringLiteral("Miller"), QStringLiteral("Yv"))});
    testsupport::WriteBook(h.whitePath(), {Person(QStringLiteral("Moore"), QStringLiteral("Wu"))});
    Calendar &w = h.start();
    w.phonebook().Command23_Click(12);
    EXPECT_EQ(w.phonebook().List1->lines(), QStringList{QStringLiteral("Miller, Yv")});

    w.phonebook().PhonebookToolbar_ButtonClick(QStringLiteral("White"));
    EXPECT_EQ(w.bookContext().CurrentBook, 2);
    EXPECT_EQ(w.bookContext().CurrentBookFile, QStringLiteral("\\DATAW.RUQ"));
    EXPECT_EQ(w.bookContext().CurrentTab, QStringLiteral("MName"));
    EXPECT_EQ(w.phonebook().List1->lines(), QStringList{QStringLiteral("Moore, Wu")});
    EXPECT_FALSE(w.phonebook().Label19->isHidden());
    EXPECT_TRUE(w.phonebook().Label18->isHidden());

    // Keys compare with regard to case.
    w.phonebook().PhonebookToolbar_ButtonClick(QStringLiteral("yellow"));
    EXPECT_EQ(w.bookContext().CurrentBook, 2);

    // Switching to the book shown reads it again and empties the summary.
    w.phonebook().Label17->setText(QStringLiteral("summary"));
    w.phonebook().SwitchToWhitePages();
    EXPECT_TRUE(w.phonebook().Label17->text().isEmpty());
    EXPECT_EQ(w.phonebook().List1->count(), 1);

    w.phonebook().PhonebookToolbar_ButtonClick(QStringLiteral("Yellow"));
    EXPECT_EQ(w.bookContext().CurrentBook, 1);
    EXPECT_EQ(w.phonebook().List1->lines(), QStringList{QStringLiteral("Miller, Yv")});
    EXPECT_FALSE(w.phonebook().Label18->isHidden());
    EXPECT_TRUE(w.phonebook().Label19->isHidden());
}

// The sender's side of the request channel.
void Flip(QCheckBox *box) {
    if (box->isChecked()) box->setChecked(false);
    if (!box->isChecked()) box->setChecked(true);
}

TEST(ContactListPane, RequestChannelSwitchesBookThenTabAndResets) {
    CalendarHarness h;
    testsupport::WriteBook(h.yellowPath(), {Person(QStringLiteral("Adams"), QStringLiteral("Al"))});
    testsupport::WriteBook(h.whitePath(), {Person(QStringLiteral("Moore"), QStringLiteral("Wu")),
                                           Person(QStringLiteral("Able"), QStringLiteral("Wi"))});
    Calendar &w = h.start();

    w.bookContext().BookRequest = 0;
    w.bookContext().LetterRequest = 12;
    Flip(w.Check1);
    EXPECT_EQ(w.bookContext().CurrentBook, 2);
    EXPECT_EQ(w.bookContext().CurrentTab, QStringLiteral("MName"));
    EXPECT_EQ(w.phonebook().List1->lines(), QStringList{QStringLiteral("Moore, Wu")});
    EXPECT_FALSE(w.phonebook().Label19->isHidden());
    EXPECT_TRUE(w.phonebook().Label18->isHidden());
    EXPECT_EQ(w.bookContext().BookRequest, -1);
    EXPECT_EQ(w.bookContext().LetterRequest, -1);
    EXPECT_TRUE(w.Check1->isChecked());

    // The box is ticked now: the flip runs the handler twice, the second run idle.
    w.bookContext().BookRequest = -1;
    w.bookContext().LetterRequest = 0;
    Flip(w.Check1);
    EXPECT_EQ(w.bookContext().CurrentBook, 2);
    EXPECT_EQ(w.phonebook().List1->lines(), QStringList{QStringLiteral("Able, Wi")});
    EXPECT_EQ(w.bookContext().LetterRequest, -1);

    // A book request outside 0 and 1 switches nothing and is reset.
    w.bookContext().BookRequest = 5;
    w.bookContext().LetterRequest = -1;
    Flip(w.Check1);
    EXPECT_EQ(w.bookContext().CurrentBook, 2);
    EXPECT_EQ(w.bookContext().BookRequest, -1);

    // A letter outside the tabs empties the summary and changes nothing else.
    w.phonebook().Label17->setText(QStringLiteral("summary"));
    w.bookContext().LetterRequest = 40;
    Flip(w.Check1);
    EXPECT_TRUE(w.phonebook().Label17->text().isEmpty());
    EXPECT_EQ(w.bookContext().CurrentTab, QStringLiteral("AName"));
    EXPECT_EQ(w.phonebook().List1->count(), 1);
    EXPECT_EQ(w.bookContext().LetterRequest, -1);
}

TEST(ContactListPane, DraggedLineCarriesTheSelectedEntry) {
    CalendarHarness h;
    testsupport::WriteBook(h.yellowPath(), {Person(QStringLiteral("Adams"), QStringLiteral("Al"))});
    Calendar &w = h.start();
    w.Picture1_Click(1);  // the phonebook pane
    ASSERT_EQ(w.phonebook().List1->count(), 1);
    EXPECT_EQ(w.phonebook().List1->text(), QString());
    w.phonebook().List1->setCurrentRow(0);
    EXPECT_EQ(w.phonebook().List1->text(), QStringLiteral("Adams, Al"));
    std::unique_ptr<QMimeData> data(w.phonebook().List1->model()->mimeData({w.phonebook().List1->model()->index(0, 0)}));
    ASSERT_TRUE(data);
    EXPECT_EQ(QString::fromUtf8(data->data(QString::fromLatin1(books::ContactMimeType))), QStringLiteral("Adams, Al"));
}

TEST(ContactListPane, HoverOverALetterTabShowsTheHint) {
    CalendarHarness h;
    Calendar &w = h.start();
    Vesk::ShowHint(QString());
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(w.phonebook().Command23[5], &enter);
    EXPECT_EQ(w.StatusPanel2->text(), QStringLiteral("Click a letter."));
}

}  // namespace
