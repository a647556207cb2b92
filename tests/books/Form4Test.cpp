// The search window through its controls: opening, the field boxes, a search and
// its empty-result texts, the jump to a match, the restore on closing, printing
// the list, help, and a search that is stopped or outlived by its window.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "../shell/CalendarHarness.h"
#include "books/Form4.h"
#include "books/Other.h"
#include "books/rules/BookFile.h"
#include "books/rules/ContactSearch.h"
#include "common/PrintJob.h"
#include "common/TabColumns.h"
#include "common/WindowKit.h"
#include "platform/clock/Clock.h"
#include "tests/testsupport/BookFixtures.h"
#include "tests/testsupport/ListInk.h"
#include "tests/testsupport/RecordingPrinter.h"

using books::ContactRecord;
using books::Field;
using books::Form4;
using books::Other;
using harness::CalendarHarness;
using shell::Calendar;
using testsupport::Company;
using testsupport::Person;
using testsupport::With;

namespace {

class SearchWindow : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::WriteBook(h.yellowPath(),
                               {Person(QStringLiteral("Moore"), QStringLiteral("Al")),
                                With(Company(QStringLiteral("Smith Tools")), Field::WorkPhone, "555-77"),
                                Person(QStringLiteral("Adams"), QStringLiteral("Al"))});
        testsupport::WriteBook(h.whitePath(), {Person(QStringLiteral("smith"), QStringLiteral("Ann")),
                                               Person(QStringLiteral("Baker"), QStringLiteral("Bo"))});
        h.start();
    }
    void TearDown() override {
        delete Form4::Existing();
        delete Other::Existing();
    }
    Calendar &main() { return *h.window; }
    // Tests that close a window, or jump from it, then check Existing() for null. Sending the
    // posted DeferredDelete events here makes any pending deleteLater run at once, instead of on a
    // later pass of the event loop.
    static void deferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // Label4's window colour is the busy light. The tests expect pure green when no pass runs and
    // pure red (255, 0, 0) while one runs.
    static QColor indicator(const Form4 *f) { return f->Label4->palette().color(QPalette::Window); }
    // The list's double click on a line, as the view reports it.
    static void doubleClick(Form4 *f, int row) {
        f->List1->setCurrentRow(row);
        emit f->List1->itemDoubleClicked(f->List1->item(row));
    }

    // The harness owns the main window (h.window), the two book paths, the message box recorder
    // (h.boxes) and the help recorder (h.help). Each test builds a fresh one.
    CalendarHarness h;
};

// The idle colour of the busy light, expected whenever no search is running.
const QColor kGreen(0, 255, 0);

}  // namespace

TEST_F(SearchWindow, FirstOpeningStartsWithEverythingTickedAndTheCustomCaptions) {
    // The custom field names are stored settings read at opening. Padding blanks are trimmed, so "
    // Colour  " shows as "Colour", and an unset Custom2 leaves Check20 with an empty caption.
    CalendarHarness::set(QStringLiteral("Custom1"), QStringLiteral("  Colour  "));
    Form4 *f = Form4::Open(main().bookContext());
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Search K.I.V. Database"));
    EXPECT_TRUE(f->Text1->text().isEmpty());
    EXPECT_EQ(f->focusWidget(), f->Text1);
    EXPECT_EQ(f->List1->count(), 0);
    EXPECT_TRUE(f->Check1->isChecked());
    EXPECT_TRUE(f->Check11->isChecked());
    for (QCheckBox *box : f->FieldBoxes) EXPECT_TRUE(box->isChecked()) << box->objectName().toStdString();
    EXPECT_EQ(f->fieldBox(QStringLiteral("Check19"))->text(), QStringLiteral("Colour"));
    EXPECT_EQ(f->fieldBox(QStringLiteral("Check20"))->text(), QString());
    // The window is deleted so the next Open builds a new one, which reads the changed Custom2
    // setting.
    delete f;

    // A name too long for one line takes the box's second line.
    CalendarHarness::set(QStringLiteral("Custom2"), QStringLiteral(" Wedding Anniversary "));
    f = Form4::Open(main().bookContext());
    // The break comes after the first word's blank, and the first line keeps that blank: " Wedding
    // Anniversary " is trimmed, then split into "Wedding \nAnniversary".
    EXPECT_EQ(f->fieldBox(QStringLiteral("Check20"))->text(), QStringLiteral("Wedding \nAnniversary"));
    EXPECT_EQ(f->fieldBox(QStringLiteral("Check7"))->text(), QStringLiteral("Title "));
    // A fresh window shows the idle light and makes Command1 the default button. Because of that,
    // Return in Text1 starts a search, which the next search test relies on.
    EXPECT_EQ(indicator(f), kGreen);
    EXPECT_TRUE(f->Command1->isDefault());
}

TEST_F(SearchWindow, SearchAllFieldsTicksOrClearsTheFieldBoxesOnly) {
    Form4 *f = Form4::Open(main().bookContext());
    // Clicking the ticked all-fields box clears every field box but leaves Check1 as it was.
    QTest::mouseClick(f->Check11, Qt::LeftButton);
    for (QCheckBox *box : f->FieldBoxes) EXPECT_FALSE(box->isChecked());
    EXPECT_TRUE(f->Check1->isChecked());
    // Ticking one field box in code is enough to untick Check11. The all-fields box follows the
    // state of the field boxes, not only the user's clicks on it.
    f->fieldBox(QStringLiteral("Check3"))->setChecked(true);
    EXPECT_FALSE(f->Check11->isChecked());
    QTest::mouseClick(f->Check11, Qt::LeftButton);
    for (QCheckBox *box : f->FieldBoxes) EXPECT_TRUE(box->isChecked());
}

TEST_F(SearchWindow, SearchListsMatchesOfBothBooksAndReopeningKeepsThem) {
    Form4 *f = Form4::Open(main().bookContext());
    // The main window's views hear of the focus they lost to the new window
    // (and clear the hint) before the hint is written.
    QCoreApplication::processEvents();
    const QString hintBefore = QStringLiteral("earlier hint");
    Vesk::ShowHint(hintBefore);
    QTest::keyClicks(f->Text1, QStringLiteral("SMITH"));
    QTest::keyClick(f->Text1, Qt::Key_Return);
    // Each line is cut to "prefix|label", and the value after '=' is dropped. The value is
    // left-justified with blanks (see the jump test), so comparing labels keeps the check free of
    // that padding.
    const QStringList keys = [&] {
        QStringList k;
        for (const QString &l : f->lines())
            k << l.section(u'\t', 0, 0) + u'|' + l.section(u'\t', 1).section(u'=', 0, 0);
        return k;
    }();
    // Yellow matches come before white ones. The lower-case last name matches the upper-case text
    // typed, so the match ignores case.
    EXPECT_EQ(keys, (QStringList{QStringLiteral("Y: Smith Tools|Match: Company"),
                                 QStringLiteral("W: smith, Ann|Match: Last Name")}));
    EXPECT_TRUE(f->List1->isEnabled());
    EXPECT_EQ(indicator(f), kGreen);
    // A search that finds matches leaves the status bar hint as it was and shows no message box.
    EXPECT_EQ(Vesk::CurrentHint(), hintBefore);
    EXPECT_TRUE(h.boxes.shown().empty());

    // The search commands only bring the open window forward.
    f->fieldBox(QStringLiteral("Check3"))->setChecked(false);
    f->Command2->setFocus();
    // Open on an open window hands back that same window. It puts focus in Text1 and leaves the
    // list and the boxes untouched.
    EXPECT_EQ(Form4::Open(main().bookContext()), f);
    EXPECT_EQ(f->focusWidget(), f->Text1);
    EXPECT_EQ(f->List1->count(), 2);
    EXPECT_FALSE(f->fieldBox(QStringLiteral("Check3"))->isChecked());

    // An empty box: the press changes nothing.
    f->Text1->clear();
    QTest::mouseClick(f->Command1, Qt::LeftButton);
    EXPECT_EQ(f->List1->count(), 2);

    // Command2 empties the list of matches.
    QTest::mouseClick(f->Command2, Qt::LeftButton);
    EXPECT_EQ(f->List1->count(), 0);
}

TEST_F(SearchWindow, EmptyResultsAreToldByTheStatusBarAndAMessage) {
    // A slot whose last name and company were never written: its lines are bare
    // prefixes, which the tidy-up removes.
    ContactRecord unwritten;
    // Only the memo holds the searched text, so each line this record yields carries nothing past
    // its book prefix.
    unwritten.set(Field::Memo, QStringLiteral("zebra"));
    testsupport::WriteBook(h.whitePath(), {unwritten});
    // Every case ends with an empty list and one "No Entries Found" box. The cases differ only in
    // the status bar: the first two write the not-found hint, while the tidy-up case leaves the
    // earlier hint standing.
    struct Case {
        const char *name;
        const char *text;
        bool tickNone;
        const char *hint;
    } cases[] = {
        {"no field ticked", "smith", true, "No matching entries found."},
        {"nothing holds the text", "qqq", false, "No matching entries found."},
        {"only bare prefixes", "zebra", false, "earlier hint"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Form4 *f = Form4::Open(main().bookContext());
        // With tickNone, Check11 is cleared, and that unticks every field box, so no field is
        // searched at all.
        f->Check11->setChecked(!c.tickNone);
        f->Text1->setText(QString::fromLatin1(c.text));
        Vesk::ShowHint(QStringLiteral("earlier hint"));
        // Counting the boxes shown before the press lets each case check that exactly one new box
        // appeared.
        const size_t shownBefore = h.boxes.shown().size();
        // The recorder is told to answer OK, so the modal information box returns at once.
        h.boxes.answer(dialogs::vbOK);
        f->Command1_Click();
        EXPECT_EQ(f->List1->count(), 0);
        EXPECT_EQ(Vesk::CurrentHint(), QString::fromLatin1(c.hint));
        ASSERT_EQ(h.boxes.shown().size(), shownBefore + 1);
        EXPECT_EQ(h.boxes.shown().back().text, QStringLiteral("No entries were found."));
        EXPECT_EQ(h.boxes.shown().back().title, QStringLiteral("No Entries Found"));
        EXPECT_EQ(h.boxes.shown().back().icon(), dialogs::vbInformation);
        EXPECT_EQ(h.boxes.shown().back().buttons(), dialogs::vbOKOnly);
        delete f;
    }
}

TEST_F(SearchWindow, DoubleClickOpensTheMatchsBookAndLetterTab) {
    // A case carries a SearchMatch built by hand: its book letter, its key, the line shown and a
    // tab index. It also carries the book and tab the main window should land on. A tab index of
    // -1 and the symbols tab both give "#". A letter other than W or Y keeps the yellow book the
    // case started on.
    struct Case {
        const char *name;
        books::SearchMatch match;
        int book;
        const char *tab;
    } cases[] = {
        {"white pages, the S tab", {u'W', "smith, Ann", "W: smith, Ann\tMatch: Last Name=smith", 18}, 2, "SName"},
        {"yellow pages, the symbols tab", {u'Y', "3M", "Y: 3M\tMatch: Company=3M", books::SymbolsTab}, 1, "#"},
        {"the tab is the entry's, whatever its key", {u'W', "x", "W: x", books::SymbolsTab}, 2, "#"},
        {"an entry filed on no tab gives the symbols tab", {u'W', "", "W: \tMatch: Note=x", -1}, 2, "#"},
        {"neither book letter keeps the book", {u'X', "Baker", "X: Baker", 1}, 1, "BName"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the yellow book on tab 12, with text in Label17. A jump then shows
        // up as a changed book, a changed tab and a cleared summary.
        main().phonebook().SwitchToYellowPages();
        main().phonebook().Command23_Click(12);
        main().phonebook().Label17->setText(QStringLiteral("summary"));
        Form4 *f = Form4::Open(main().bookContext());
        // MakeRowItem stores the match with the item. The jump reads that stored match, not the
        // text, as the last case shows: there the tab comes from the match even though the key is
        // "x".
        f->List1->addItem(Vesk::MakeRowItem(c.match.line, c.match));
        doubleClick(f, 0);
        // The jump closes the search window. Flushing the deferred deletes lets Existing() read
        // null.
        deferredDeletes();
        EXPECT_EQ(Form4::Existing(), nullptr);
        EXPECT_EQ(main().bookContext().CurrentBook, c.book);
        // The book file follows the book: book 2 goes with the white file, and book 1 with the
        // yellow file.
        EXPECT_EQ(main().bookContext().CurrentBookFile, c.book == 2 ? books::WhiteBookFile : books::YellowBookFile);
        EXPECT_EQ(main().bookContext().CurrentTab, QString::fromLatin1(c.tab));
        EXPECT_TRUE(main().Check1->isChecked());
        // A finished jump leaves Check1 ticked and both request fields back at -1.
        EXPECT_EQ(main().bookContext().BookRequest, -1);
        EXPECT_EQ(main().bookContext().LetterRequest, -1);
        EXPECT_TRUE(main().phonebook().Label17->text().isEmpty());
    }
}

// A last name that starts with a blank files its entry under the "#" tab, though
// its line reads from the name's first letter: the jump goes where it is listed.
TEST_F(SearchWindow, ADoubleClickedMatchWhoseNameStartsWithABlankReachesItsOwnTab) {
    // The second name files under M. The "#" tab then lists only the blank-led name, which shows
    // the jump did not land on M.
    testsupport::WriteBook(h.yellowPath(), {Person(QStringLiteral(" Moss"), QStringLiteral("Al")),
                                            Person(QStringLiteral("Mills"), QStringLiteral("Al"))});
    main().phonebook().SwitchToYellowPages();
    Form4 *f = Form4::Open(main().bookContext());
    QTest::keyClicks(f->Text1, QStringLiteral("moss"));
    QTest::mouseClick(f->Command1, Qt::LeftButton);
    ASSERT_EQ(f->List1->count(), 1);
    // The line reads from the name's first letter: the leading blank is gone, though the entry
    // sits on the "#" tab.
    ASSERT_TRUE(f->lines().front().startsWith(QStringLiteral("Y: Moss, Al\t")));
    // Scrolling first puts the item inside the viewport. The real click and double click at its
    // centre then go through the view, unlike the doubleClick helper, which only emits the signal.
    f->List1->scrollToItem(f->List1->item(0));
    const QPoint at = f->List1->visualItemRect(f->List1->item(0)).center();
    QTest::mouseClick(f->List1->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(f->List1->viewport(), Qt::LeftButton, {}, at);
    deferredDeletes();
    EXPECT_EQ(Form4::Existing(), nullptr);
    EXPECT_EQ(main().bookContext().CurrentTab, QStringLiteral("#"));
    EXPECT_EQ(main().phonebook().List1->lines(), QStringList{QStringLiteral("Moss, Al")});
}

TEST_F(SearchWindow, ASearchedMatchLeadsToItsEntryInTheList) {
    Form4 *f = Form4::Open(main().bookContext());
    // With only Check2 ticked and "bo" as the text, exactly one entry matches: the white person
    // whose first name is Bo.
    f->Text1->setText(QStringLiteral("bo"));
    f->Check11->setChecked(false);
    f->fieldBox(QStringLiteral("Check2"))->setChecked(true);
    f->Command1_Click();
    ASSERT_EQ(f->lines().size(), 1);
    doubleClick(f, 0);
    deferredDeletes();
    EXPECT_EQ(main().bookContext().CurrentBook, 2);
    // The jump lands on the white book's B tab, which holds that one entry.
    EXPECT_EQ(main().phonebook().List1->lines(), QStringList{QStringLiteral("Baker, Bo")});
}

// A match keeps its book and key beside its line: with a column placed anywhere
// in the line, the jump still goes to the match's book and letter tab.
TEST_F(SearchWindow, AJumpGoesToTheMatchWhateverItsLineShows) {
    // "W: Baker, Bo" is 12 characters long. So column 0 puts the inserted text before the book
    // letter, column 3 before the key, and column 12 right before the tab that ends the name part.
    for (const auto &[name, column] :
         {std::pair{"before the book letter", 0}, std::pair{"before the key", 3}, std::pair{"after the key", 12}}) {
        SCOPED_TRACE(name);
        main().phonebook().SwitchToYellowPages();
        main().phonebook().Command23_Click(12);
        Form4 *f = Form4::Open(main().bookContext());
        f->Text1->setText(QStringLiteral("bo"));
        f->Check11->setChecked(false);
        f->fieldBox(QStringLiteral("Check2"))->setChecked(true);
        f->Command1_Click();
        // The matched value is left-justified to 15 characters: "Bo" followed by 13 blanks.
        ASSERT_EQ(f->lines(), QStringList{QStringLiteral("W: Baker, Bo\tMatch: First Name=") +
                                          QStringLiteral("Bo").leftJustified(15)});
        QListWidgetItem *item = f->List1->item(0);
        // Only the shown text changes. The match stored with the item stays as it was, so the jump
        // must still reach the white B tab.
        item->setText(item->text().insert(column, QStringLiteral("Wk 51\t")));
        doubleClick(f, 0);
        deferredDeletes();
        EXPECT_EQ(Form4::Existing(), nullptr);
        EXPECT_EQ(main().bookContext().CurrentBook, 2);
        EXPECT_EQ(main().bookContext().CurrentTab, QStringLiteral("BName"));
        EXPECT_EQ(main().phonebook().List1->lines(), QStringList{QStringLiteral("Baker, Bo")});
    }
}

TEST_F(SearchWindow, ADoubleClickOnABlankLineDoesNothing) {
    Form4 *f = Form4::Open(main().bookContext());
    // An item added as plain text carries no match. Double-clicking it leaves the window open and
    // Check1 unticked.
    f->List1->addItem(QStringLiteral("   "));
    doubleClick(f, 0);
    deferredDeletes();
    EXPECT_EQ(Form4::Existing(), f);
    EXPECT_FALSE(main().Check1->isChecked());
}

TEST_F(SearchWindow, ClosingPutsTheMainWindowBackWhateverElseUsedTheSaveSlot) {
    enum How { CloseButton, Escape, Frame };
    struct Case {
        const char *name;
        int openBook;
        int openTab;
        How how;
    } cases[] = {
        {"opened on yellow M, closed by its button", 1, 12, CloseButton},
        {"opened on white B, closed by Esc", 2, 1, Escape},
        {"opened on yellow A, closed by the frame", 1, 0, Frame},
        {"opened on white M, closed by the frame", 2, 12, Frame},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.openBook == 1)
            main().phonebook().SwitchToYellowPages();
        else
            main().phonebook().SwitchToWhitePages();
        // Command23_Click(n) picks letter tab n. TabName(n) gives the CurrentTab text the close
        // check expects for the tab the window was opened on.
        main().phonebook().Command23_Click(c.openTab);
        Form4 *f = Form4::Open(main().bookContext());

        // The user moves the main window to the other book meanwhile.
        if (c.openBook == 1)
            main().phonebook().SwitchToWhitePages();
        else
            main().phonebook().SwitchToYellowPages();
        // The main window is moved to the other book and to tab 25 after opening. The close must
        // undo this, whichever of the three ways it happens.
        main().phonebook().Command23_Click(25);
        main().phonebook().Label17->setText(QStringLiteral("summary"));

        switch (c.how) {
            case CloseButton:
                QTest::mouseClick(f->Command3, Qt::LeftButton);
                break;
            case Escape:
                QTest::keyClick(f->Text1, Qt::Key_Escape);
                break;
            case Frame:
                f->close();
                break;
        }
        deferredDeletes();
        EXPECT_EQ(Form4::Existing(), nullptr);
        EXPECT_EQ(main().bookContext().CurrentBook, c.openBook);
        EXPECT_EQ(main().bookContext().CurrentBookFile, c.openBook == 1 ? books::YellowBookFile : books::WhiteBookFile);
        EXPECT_EQ(main().bookContext().CurrentTab, books::TabName(c.openTab));
        // Label18 is shown only on the yellow book and Label19 only on the white one. After the
        // close they must match the book the window was opened on.
        EXPECT_EQ(main().phonebook().Label18->isHidden(), c.openBook != 1);
        EXPECT_EQ(main().phonebook().Label19->isHidden(), c.openBook != 2);
        EXPECT_TRUE(main().phonebook().Label17->text().isEmpty());
        // The fixture's yellow M and A tabs and its white B tab each hold one entry, and its white
        // M tab holds none.
        const QStringList expected = c.openBook == 1 && c.openTab == 12  ? QStringList{QStringLiteral("Moore, Al")}
                                     : c.openBook == 1 && c.openTab == 0 ? QStringList{QStringLiteral("Adams, Al")}
                                     : c.openBook == 2 && c.openTab == 1 ? QStringList{QStringLiteral("Baker, Bo")}
                                                                         : QStringList{};
        EXPECT_EQ(main().phonebook().List1->lines(), expected);
    }
}

TEST_F(SearchWindow, PrintListPrintsTheTitleDateAndEveryLine) {
    // The fixed clock pins the date printed in the title. The recording printer keeps each text
    // with its font, position and page.
    testsupport::FixedClock clock(QDateTime(QDate(2026, 3, 5), QTime(9, 30)));
    testsupport::RecordingPrinter printer;
    Form4 *f = Form4::Open(main().bookContext());
    f->List1->addItems({QStringLiteral("Y: Moore, Al\tMatch: Title=Dr."), QStringLiteral("W: \tMatch: Note=x")});
    QTest::mouseClick(f->Command4, Qt::LeftButton);
    const auto texts = printer.texts();
    // Five texts: the title, two empty lines, then one text for each line of the list.
    ASSERT_EQ(texts.size(), 5u);
    // The title is followed by a run of blanks and the date in the "Long Date" format.
    EXPECT_EQ(texts[0].text.text, QStringLiteral("Ruq Tavrel & K.I.V.: Search Results          ") +
                                      clk::Format(QDate(2026, 3, 5), QStringLiteral("Long Date")));
    EXPECT_TRUE(texts[0].text.text.endsWith(QStringLiteral("2026")));
    // The title is 14.5 point Arial at the page origin. The list lines are 11.5 point, start at
    // the left edge and go down the page.
    EXPECT_EQ(texts[0].text.fontName, QStringLiteral("Arial"));
    EXPECT_DOUBLE_EQ(texts[0].text.fontSize, 14.5);
    EXPECT_DOUBLE_EQ(texts[0].text.x, 0.0);
    EXPECT_DOUBLE_EQ(texts[0].text.y, 0.0);
    EXPECT_TRUE(texts[1].text.text.isEmpty());
    EXPECT_TRUE(texts[2].text.text.isEmpty());
    EXPECT_EQ(texts[3].text.text, QStringLiteral("Y: Moore, Al\tMatch: Title=Dr."));
    EXPECT_DOUBLE_EQ(texts[3].text.fontSize, 11.5);
    EXPECT_DOUBLE_EQ(texts[4].text.x, 0.0);
    EXPECT_GT(texts[4].text.y, texts[3].text.y);
    // The whole list goes out as one job, and the recorded sequence ends with "end".
    EXPECT_EQ(printer.sent().size(), 1u);
    EXPECT_EQ(printer.describe().back(), "end");
}

// Print pressed while another job prints (a report letting its events run)
// is refused and told; nothing of the list reaches that job.
TEST_F(SearchWindow, PrintWhileAnotherJobPrintsIsRefused) {
    testsupport::RecordingPrinter printer;
    Form4 *f = Form4::Open(main().bookContext());
    f->List1->addItem(QStringLiteral("Y: Moore, Al\tMatch: Title=Dr."));
    {
        // The guard stands for a report holding the print job. While it is acquired, Print must
        // refuse rather than add to that job.
        Vesk::PrintJobGuard report;
        ASSERT_TRUE(report.acquired());
        printer::Printer().Print(QStringLiteral("Adams, Ann"));
        // The press shows one box and leaves the report's job open. After the job ends, its
        // recorded texts hold only the report's own line.
        QTest::mouseClick(f->Command4, Qt::LeftButton);
        ASSERT_EQ(h.boxes.shown().size(), 1u);
        EXPECT_TRUE(h.boxes.shown()[0].text.startsWith(QStringLiteral("A print job is still printing.")));
        EXPECT_TRUE(printer::Printer().JobOpen()) << "the report's job goes on";
        // The report ends its job before its guard goes out of scope. That scope exit is what
        // frees Print for the second press.
        printer::Printer().EndDoc();
    }
    const auto texts = printer.texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text.text, QStringLiteral("Adams, Ann"));
    EXPECT_EQ(printer.sent().size(), 1u);

    QTest::mouseClick(f->Command4, Qt::LeftButton);
    EXPECT_EQ(printer.sent().size(), 2u) << "once the job has ended the list prints";
}

TEST_F(SearchWindow, AnEmptyListPrintsTheTitleAloneAndALongOneGoesOnWithoutIt) {
    testsupport::RecordingPrinter printer;
    Form4 *f = Form4::Open(main().bookContext());
    // Command2 empties the list first, so only the title and its two blank lines print: three
    // texts.
    f->Command2_Click();
    f->Command4_Click();
    auto texts = printer.texts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_TRUE(texts[0].text.text.startsWith(QStringLiteral("Ruq Tavrel & K.I.V.: Search Results")));

    printer.clear();
    // 120 lines plus the title and two blank lines make 123 texts. Among them the title appears
    // once.
    for (int i = 0; i < 120; ++i) f->List1->addItem(QStringLiteral("Y: Line %1").arg(i));
    f->Command4_Click();
    texts = printer.texts();
    ASSERT_EQ(texts.size(), 123u);
    // The first text on page 2 is a list line at y 0, so later pages carry no title or blank
    // lines.
    const auto second = std::find_if(texts.begin(), texts.end(), [](const auto &t) { return t.page == 2; });
    ASSERT_NE(second, texts.end());
    EXPECT_TRUE(second->text.text.startsWith(QStringLiteral("Y: Line ")));
    EXPECT_DOUBLE_EQ(second->text.y, 0.0);
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                            [](const auto &t) { return t.text.text.startsWith(QStringLiteral("Ruq Tavrel")); }),
              1);
}

TEST_F(SearchWindow, HelpOpensTheSearchPage) {
    Form4 *f = Form4::Open(main().bookContext());
    QTest::mouseClick(f->Command5, Qt::LeftButton);
    // Command5 hands the help recorder a path ending in the search page, and that page exists
    // under the share folder.
    ASSERT_EQ(h.help->opened.size(), 1u);
    EXPECT_TRUE(h.help->opened.back().endsWith(QStringLiteral("/help/search.html")));
    EXPECT_TRUE(QFileInfo::exists(QDir(paths::ShareFolder()).filePath(QStringLiteral("help/search.html"))));
}

// The list of matches takes keys as any list does: Tab leaves it for the
// control after it, Help, where Space presses the button; Shift+Tab comes back.
TEST_F(SearchWindow, TabLeavesTheListOfMatchesForHelp) {
    Form4 *f = Form4::Open(main().bookContext());
    QTest::keyClicks(f->Text1, QStringLiteral("smith"));
    QTest::keyClick(f->Text1, Qt::Key_Return);
    ASSERT_EQ(f->List1->count(), 2);
    // Clicking the second line gives the list focus and makes row 1 current. The Shift+Tab return
    // then checks that this row is still current.
    QTest::mouseClick(f->List1->viewport(), Qt::LeftButton, {}, f->List1->visualItemRect(f->List1->item(1)).center());
    ASSERT_EQ(f->focusWidget(), f->List1);
    QTest::keyClick(f->focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(f->focusWidget(), f->Command5);
    QTest::keyClick(f->focusWidget(), Qt::Key_Space);
    ASSERT_EQ(h.help->opened.size(), 1u);
    EXPECT_TRUE(h.help->opened.back().endsWith(QStringLiteral("/help/search.html")));
    QTest::keyClick(f->focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(f->focusWidget(), f->List1);
    EXPECT_EQ(f->List1->currentRow(), 1) << "the line picked stays picked";
}

namespace {

// A book long enough that a pass pausing after every record is still running
// when the events it lets through arrive.
void WriteLongBook(const QString &path) {
    // 400 copies of the same record, each of which matches "smith".
    std::vector<ContactRecord> records(400, Person(QStringLiteral("Smith"), QStringLiteral("Al")));
    testsupport::WriteBook(path, records);
}

}  // namespace

TEST_F(SearchWindow, ASecondPressStopsTheRunningPass) {
    WriteLongBook(h.yellowPath());
    Form4 *f = Form4::Open(main().bookContext());
    // A pause interval of 0 makes the pass let events through after every record. That is how the
    // zero timer below fires while the pass is still running.
    f->setPauseEveryMs(0);
    f->Text1->setText(QStringLiteral("smith"));
    bool redWhileRunning = false, listDisabledWhileRunning = false;
    // A zero timer fires only when the event loop runs, which happens during the pass's pauses. So
    // the lambda sees the red light and the disabled list, and its click lands as a second press.
    QTimer::singleShot(0, f, [&] {
        redWhileRunning = indicator(f) == QColor(255, 0, 0);
        listDisabledWhileRunning = !f->List1->isEnabled();
        f->Command1->click();
    });
    // click() returns only once the pass has ended, whether it ran out or was stopped. The checks
    // that follow rely on this.
    f->Command1->click();
    EXPECT_TRUE(redWhileRunning);
    EXPECT_TRUE(listDisabledWhileRunning);
    EXPECT_FALSE(f->searching());
    EXPECT_LT(f->List1->count(), 400);
    EXPECT_TRUE(f->List1->isEnabled());
    EXPECT_EQ(indicator(f), kGreen);
    // A stopped pass leaves the main window on the yellow file it was showing, and shows no
    // message box.
    EXPECT_EQ(main().bookContext().CurrentBookFile, books::YellowBookFile);
    EXPECT_TRUE(h.boxes.shown().empty());

    // The next press searches afresh.
    f->setPauseEveryMs(books::SearchPauseEveryMs);
    f->Command1->click();
    EXPECT_EQ(f->List1->count(), 401);  // 400 in Yellow, "smith, Ann" in White
}

TEST_F(SearchWindow, ClosingDuringASearchStopsItAndRestoresTheMainWindow) {
    WriteLongBook(h.yellowPath());
    // The main window is on white B when the window opens. The timer then moves it to yellow and
    // closes the search window in the middle of the pass.
    main().phonebook().SwitchToWhitePages();
    main().phonebook().Command23_Click(1);
    Form4 *f = Form4::Open(main().bookContext());
    f->setPauseEveryMs(0);
    f->Text1->setText(QStringLiteral("smith"));
    QTimer::singleShot(0, &main(), [&] {
        main().phonebook().SwitchToYellowPages();
        Form4::Existing()->close();
    });
    f->Command1->click();
    deferredDeletes();
    EXPECT_EQ(Form4::Existing(), nullptr);
    // Closing stops the pass and puts back the book, file, tab and list the main window had at
    // opening. No message box is shown.
    EXPECT_EQ(main().bookContext().CurrentBook, 2);
    EXPECT_EQ(main().bookContext().CurrentBookFile, books::WhiteBookFile);
    EXPECT_EQ(main().bookContext().CurrentTab, QStringLiteral("BName"));
    EXPECT_EQ(main().phonebook().List1->lines(), QStringList{QStringLiteral("Baker, Bo")});
    EXPECT_TRUE(h.boxes.shown().empty());
}

TEST_F(SearchWindow, ABookSwitchDuringASearchKeepsBookAndFileTogether) {
    WriteLongBook(h.yellowPath());
    Form4 *f = Form4::Open(main().bookContext());
    f->setPauseEveryMs(0);
    f->Text1->setText(QStringLiteral("smith"));
    // The book switch lands during the pass. The pass still lists all 401 matches, and the book
    // and its file both end on white, never one without the other.
    QTimer::singleShot(0, &main(), [&] { main().phonebook().SwitchToWhitePages(); });
    f->Command1->click();
    EXPECT_EQ(f->List1->count(), 401);
    EXPECT_EQ(main().bookContext().CurrentBook, 2);
    EXPECT_EQ(main().bookContext().CurrentBookFile, books::WhiteBookFile);
}

TEST_F(SearchWindow, EveryControlShowsItsWholeCaption) {
    // Long custom captions give the field boxes their widest text for the layout checks.
    CalendarHarness::set(QStringLiteral("Custom1"), QStringLiteral("Birthday"));
    CalendarHarness::set(QStringLiteral("Custom2"), QStringLiteral("Wedding Anniversary"));
    Form4 *f = Form4::Open(main().bookContext());
    const QRect client = f->rect();
    const auto children = f->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *a : children)
        for (QWidget *b : children)
            if (a < b) {
                EXPECT_FALSE(a->geometry().intersects(b->geometry()))
                    << a->objectName().toStdString() << " " << b->objectName().toStdString() << " "
                    << a->metaObject()->className() << " " << b->metaObject()->className();
            }
    for (QWidget *w : children) {
        SCOPED_TRACE(w->objectName().toStdString() + " " + w->metaObject()->className());
        // Each direct child lies inside the client area. Each button, and each non-wrapping label
        // with text, is at least as wide as its size hint, so no caption is cut.
        EXPECT_TRUE(client.contains(w->geometry())) << w->geometry().x() << "," << w->geometry().y();
        if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            EXPECT_LE(b->sizeHint().width(), b->width()) << b->text().toStdString() << " " << b->sizeHint().width();
        }
        if (auto *l = qobject_cast<QLabel *>(w); l && !l->wordWrap() && !l->text().isEmpty()) {
            EXPECT_LE(l->sizeHint().width(), l->width()) << l->text().toStdString();
        }
    }
    // Only when that variable is set, the window is saved as an image, with two sample lines in
    // its list.
    if (const QByteArray dir = qgetenv("DORVANE_SCREENSHOT_DIR"); !dir.isEmpty()) {
        f->List1->addItems({QStringLiteral("Y: Smith Tools\tMatch: Company=Smith Tools"),
                            QStringLiteral("W: smith, Ann\tMatch: Last Name=smith")});
        f->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/Form4.png"));
    }
}

TEST_F(SearchWindow, AWindowDestroyedDuringASearchIsNotTouchedAgain) {
    WriteLongBook(h.yellowPath());
    Form4 *f = Form4::Open(main().bookContext());
    f->setPauseEveryMs(0);
    f->Text1->setText(QStringLiteral("smith"));
    // The timer closes the window and flushes deletes, so the window is destroyed while the pass
    // is paused inside it. The click must still return normally.
    QTimer::singleShot(0, &main(), [] {
        Form4::Existing()->close();
        deferredDeletes();
    });
    f->Command1->click();
    EXPECT_EQ(Form4::Existing(), nullptr);
    // With the window gone mid-pass, the main window stays on the yellow book and file, and no
    // message box appears.
    EXPECT_EQ(main().bookContext().CurrentBook, 1);
    EXPECT_EQ(main().bookContext().CurrentBookFile, books::YellowBookFile);
    EXPECT_TRUE(h.boxes.shown().empty());
}

TEST_F(SearchWindow, TheSearchWindowAndTheAssociatesWindowCloseInEitherOrder) {
    // Both books get one person with the company Acme. The associates window opened from the
    // yellow entry therefore lists two lines, one from each book.
    testsupport::WriteBook(h.yellowPath(),
                           {With(Person(QStringLiteral("Moore"), QStringLiteral("Al")), Field::Company, "Acme")});
    testsupport::WriteBook(h.whitePath(),
                           {With(Person(QStringLiteral("Baker"), QStringLiteral("Bo")), Field::Company, "Acme")});
    for (const bool searchFirst : {true, false}) {
        SCOPED_TRACE(searchFirst ? "search window closed first" : "associates window closed first");
        main().phonebook().SwitchToYellowPages();
        main().phonebook().Command23_Click(12);
        Form4 *f = Form4::Open(main().bookContext());
        main().phonebook().List1->setCurrentRow(0);
        // Command26 opens the associates window for the selected yellow M entry. Picking row 1
        // then shows the white person in Label1.
        QTest::mouseClick(main().phonebook().Command26, Qt::LeftButton);
        books::Other *other = Other::Existing();
        ASSERT_NE(other, nullptr);
        ASSERT_EQ(other->List1->count(), 2);
        other->List1->setCurrentRow(1);
        EXPECT_TRUE(other->Label1->text().startsWith(QStringLiteral("Bo Baker")));
        // The main window is moved to white B while both windows are open. The loop then closes
        // them in each order.
        main().phonebook().SwitchToWhitePages();
        main().phonebook().Command23_Click(1);

        if (searchFirst) {
            f->close();
            other->close();
        } else {
            other->close();
            f->close();
        }
        deferredDeletes();
        // Both windows were opened from yellow M. Whichever closes last, the main window ends back
        // on yellow M with that tab's one entry.
        EXPECT_EQ(main().bookContext().CurrentBook, 1);
        EXPECT_EQ(main().bookContext().CurrentBookFile, books::YellowBookFile);
        EXPECT_EQ(main().bookContext().CurrentTab, QStringLiteral("MName"));
        EXPECT_EQ(main().phonebook().List1->lines(), QStringList{QStringLiteral("Moore, Al")});
    }
}

// The matches line up in a column after the names, long and short alike, as the
// list lays the lines out.
TEST_F(SearchWindow, MatchesLineUpInAColumnAfterNamesLongAndShort) {
    // Every record holds an "m", including names with non-ASCII letters and a company name far
    // longer than the others.
    testsupport::WriteBook(h.yellowPath(), {Person(QStringLiteral("M\u00fcller"), QStringLiteral("Ren\u00e9")),
                                            Person(QStringLiteral("Mo"), QStringLiteral("Al")),
                                            Company(QStringLiteral("Vandersteenhoven-Ballantyne M\u00f6bel"))});
    testsupport::WriteBook(h.whitePath(),
                           {Person(QStringLiteral("Vandersteenhoven-Ballantyne"), QStringLiteral("Maximiliane"))});
    Form4 *f = Form4::Open(main().bookContext());
    f->Text1->setText(QStringLiteral("m"));
    QTest::mouseClick(f->Command1, Qt::LeftButton);
    ASSERT_GE(f->List1->count(), 4);
    const QFontMetricsF fm(f->List1->font());
    // The widest name part is measured in the list's own font, so the tab stop can be checked
    // against real widths.
    qreal widestName = 0;
    for (int i = 0; i < f->List1->count(); ++i)
        widestName = std::max(widestName, fm.horizontalAdvance(f->List1->item(i)->text().section(u'\t', 0, 0)));
    // Row 0 has one tab stop, past the widest name. Every other row must have exactly the same
    // stops.
    const QList<qreal> first = Vesk::TabColumnStarts(f->List1, f->List1->model()->index(0, 0));
    ASSERT_EQ(first.size(), 1);
    EXPECT_GT(first[0], widestName);
    for (int i = 1; i < f->List1->count(); ++i) {
        SCOPED_TRACE(f->List1->item(i)->text().toStdString());
        EXPECT_EQ(Vesk::TabColumnStarts(f->List1, f->List1->model()->index(i, 0)), first);
    }
}

// Matches that come in one at a time, the longest name last, are drawn with
// their columns lined up: the lines that end alike end at one place, and the
// list scrolls far enough to show the longest whole.
TEST_F(SearchWindow, MatchesComingInOneByOneAreDrawnLinedUp) {
    // Each record gets "Ulm" in Address3, so every match reads alike after its name.
    const auto inUlm = [](ContactRecord r) { return With(std::move(r), Field::Address3, QStringLiteral("Ulm")); };
    testsupport::WriteBook(
        h.yellowPath(),
        {inUlm(Person(QStringLiteral("Ng"), QStringLiteral("Bo"))),
         inUlm(Company(QStringLiteral("AVAVAVAVAVAV Tools"))),
         inUlm(Person(QStringLiteral("Vandersteenhoven-Ballantyne"), QStringLiteral("Maximiliane Wilhelmina")))});
    testsupport::WriteBook(h.whitePath(), {inUlm(Person(QStringLiteral("M\u00fcller"), QStringLiteral("Ren\u00e9")))});
    Form4 *f = Form4::Open(main().bookContext());
    // With a pause after every record, the rows arrive one at a time, and the widest name arrives
    // last among the yellow ones.
    f->setPauseEveryMs(0);
    f->Text1->setText(QStringLiteral("ulm"));
    QTest::mouseClick(f->Command1, Qt::LeftButton);
    ASSERT_EQ(f->List1->count(), 4);
    QListWidget *list = f->List1;
    // Lines that end alike must end their ink at one x on every row. That holds only if the match
    // column was placed for the widest name.
    const int right = testsupport::RightmostInk(list, 0);
    ASSERT_GT(right, 0);
    for (int row = 1; row < list->count(); ++row) {
        SCOPED_TRACE(list->item(row)->text().toStdString());
        EXPECT_EQ(testsupport::RightmostInk(list, row), right);
    }
    // The longest line is the last of "Yellow Pages", its blanks to the end of
    // the field included.
    const QFontMetricsF fm(list->font());
    // Yellow matches come first, in file order, so row 2 is the last yellow record: the one with
    // the long names.
    const QString longest = list->item(2)->text();
    // The width needed is the row's tab stop plus the width of the match part, trailing blanks
    // included. The scroll range plus the viewport width must reach it.
    const qreal needed = Vesk::TabColumnStarts(list, list->model()->index(2, 0)).value(0) +
                         fm.horizontalAdvance(longest.section(u'\t', 1));
    EXPECT_GE(list->horizontalScrollBar()->maximum() + list->viewport()->width(), needed);
}
