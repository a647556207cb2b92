// The find window over the main window's VirOda box, driven by keys and clicks.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "tests/shell/CalendarHarness.h"
#include "viroda/TextSearch.h"
#include "viroda/rules/TextFind.h"

using shell::Calendar;
using namespace viroda;

namespace {

using harness::CalendarHarness;

// Each case gets a fresh calendar window whose VirOda box holds the given text with the cursor at
// its start, and the find window opened from the SearchD toolbar button, so no selection or find
// position carries over from an earlier case.
struct SearchHarness : CalendarHarness {
    Calendar *w = nullptr;
    TextSearch *search = nullptr;
    explicit SearchHarness(const QString &text) {
        w = &start();
        w->viroDa().Text4->setPlainText(text);
        // The cursor goes to the start so that the first Find in a case is measured from the top
        // of the text.
        w->viroDa().Text4->moveCursor(QTextCursor::Start);
        w->MainToolbar_ButtonClick(QStringLiteral("SearchD"));
        search = TextSearch::Existing();
    }
    // The window may already have been closed and deleted within a case, so it is deleted only
    // when Existing() still returns one; the next case then starts without it.
    ~SearchHarness() {
        if (TextSearch::Existing()) delete TextSearch::Existing();
    }
    // Both readers look at the editor's own cursor, so positions are editor positions: each line
    // break counts as one character here.
    QString selected() const { return w->viroDa().Text4->textCursor().selectedText(); }
    int selectionStart() const { return w->viroDa().Text4->textCursor().selectionStart(); }
    // A Find hides the window, so it is brought back through the Search command before the click;
    // otherwise the button is clicked on a hidden window and a Find Next after a Find would not
    // act.
    void click(QPushButton *b) {
        if (!search->isVisible()) w->searchtxtmnu_Click();
        QTest::mouseClick(b, Qt::LeftButton);
    }
};

TEST(TextSearch, WindowAndItsControls) {
    SearchHarness h(QStringLiteral("VirOda doc"));
    ASSERT_TRUE(h.search);
    EXPECT_EQ(h.search->windowTitle(), QStringLiteral("Search..."));
    EXPECT_TRUE(h.search->windowFlags() & Qt::WindowStaysOnTopHint);
    // Command1 is Find and the default button, so Return in the search box runs it.
    EXPECT_TRUE(h.search->Command1->isDefault());
    EXPECT_EQ(h.search->Check1->text(), QStringLiteral("&Match Case"));
    // The Search command brings the one window forward.
    h.w->searchtxtmnu_Click();
    EXPECT_EQ(TextSearch::Existing(), h.search);
}

// In "VirOda doc" the hit "doc" starts at editor position 7 (document position 8, counted from 1),
// and the stored position is the one after it: 8 + 3 = 11. Find Next then searches from 10, where
// no "doc" remains, so the selection and the position are left as they were.
TEST(TextSearch, FindThenFindNextUntilNotFound) {
    SearchHarness h(QStringLiteral("VirOda doc"));
    QTest::keyClicks(h.search->Text1, QStringLiteral("doc"));
    QTest::keyClick(h.search->Text1, Qt::Key_Return);  // Find is the default button
    EXPECT_FALSE(h.search->isVisible());
    EXPECT_EQ(h.selectionStart(), 7);
    EXPECT_EQ(h.selected(), QStringLiteral("doc"));
    EXPECT_EQ(h.search->findPosition(), 11);

    // The message box is scripted: its answer is queued before the click that shows it, and every
    // box shown is recorded with its text, title and icon.
    h.boxes.answer(dialogs::vbOK);
    h.click(h.search->Command2);
    ASSERT_EQ(h.boxes.shown().size(), 1u);
    EXPECT_EQ(h.boxes.shown()[0].text, QStringLiteral("Text not found."));
    EXPECT_EQ(h.boxes.shown()[0].title, QStringLiteral("Search Complete"));
    EXPECT_EQ(h.boxes.shown()[0].icon(), dialogs::vbInformation);
    EXPECT_EQ(h.selected(), QStringLiteral("doc"));
    EXPECT_EQ(h.search->findPosition(), 11);
}

// The box holds "VirOda\ndoc Doc", stored as VirOda CR LF doc Doc, so document positions pass the
// break as two: "doc" at 9, "Doc" at 13, while in the editor they start at 7 and 11. A
// one-character hit is found again by Find Next, since the search restarts one before the stored
// position. A search with blanks around it is trimmed for finding, but the selection keeps the
// typed length: " vir " selects the five characters "VirOd".
TEST(TextSearch, CasesOverLinesAndRepeats) {
    struct Case {
        const char *name;
        QString search;
        bool matchCase;
        bool findNextAfter;  // a Find, then a Find Next
        int start;           // editor selection start of the last hit
        QString selected;
    } cases[] = {
        {"Match Case skips other cases", QStringLiteral("Doc"), true, false, 11, QStringLiteral("Doc")},
        {"positions count CR LF: Find Next reaches the second line", QStringLiteral("doc"), false, true, 11,
         QStringLiteral("Doc")},
        {"one character found again by Find Next", QStringLiteral("a"), false, true, 5, QStringLiteral("a")},
        {"blanks around the text select as typed", QStringLiteral(" vir "), false, false, 0, QStringLiteral("VirOd")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds its own harness, so every Find begins at the start of the text.
        SearchHarness h(QStringLiteral("VirOda\ndoc Doc"));
        h.search->Text1->setText(c.search);
        h.search->Check1->setChecked(c.matchCase);
        h.click(h.search->Command1);
        if (c.findNextAfter) h.click(h.search->Command2);
        EXPECT_EQ(h.selectionStart(), c.start);
        EXPECT_EQ(h.selected(), c.selected);
    }
}

// A second Find does not go on to the later "two": the selection stays on the first hit, at editor
// position 4.
TEST(TextSearch, FindAgainSelectsTheSameHit) {
    SearchHarness h(QStringLiteral("one two two"));
    h.search->Text1->setText(QStringLiteral("two"));
    h.click(h.search->Command1);
    h.click(h.search->Command1);
    EXPECT_EQ(h.selectionStart(), 4);
}

// Cancel (Escape) sets the find position back to 0, while the frame's close box leaves it; in both
// cases the window is deleted later and Existing() returns null once the deferred deletes are run.
// With the position at 0, Find Next searches from below 1, where FindText finds nothing, so "not
// found" is shown.
TEST(TextSearch, CancelForgetsThePositionTheFrameDoesNot) {
    SearchHarness h(QStringLiteral("abc abc"));
    h.search->Text1->setText(QStringLiteral("abc"));
    h.click(h.search->Command1);
    EXPECT_EQ(h.search->findPosition(), 4);

    h.w->searchtxtmnu_Click();
    h.search->close();  // the frame's close box
    // The window goes through a deferred delete, so the posted delete events are run before
    // Existing() is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(TextSearch::Existing(), nullptr);

    h.w->searchtxtmnu_Click();
    TextSearch *again = TextSearch::Existing();
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->Text1->text().isEmpty());
    // The position outlives the window while its search text does not: the new window's box is
    // empty.
    EXPECT_EQ(again->findPosition(), 4) << "the frame keeps the position";
    QTest::keyClick(again, Qt::Key_Escape);
    EXPECT_EQ(again->findPosition(), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(TextSearch::Existing(), nullptr);

    // Find Next with no hit since Cancel reports not found.
    h.w->searchtxtmnu_Click();
    // The harness's pointer is set to the new window, since the old one was deleted; click() and
    // the destructor use it.
    h.search = TextSearch::Existing();
    h.search->Text1->setText(QStringLiteral("abc"));
    h.boxes.answer(dialogs::vbOK);
    h.click(h.search->Command2);
    EXPECT_EQ(h.boxes.shown().size(), 1u);
}

}  // namespace
