/*
 * Tests the Edit menu's copy, cut and paste commands (shell::EditCopy, EditCut, EditPaste) on bare
 * Qt widgets and on the main window built by CalendarHarness. Every test holds a
 * testsupport::ClipboardLock for its whole run, because all of them read and write the one
 * application clipboard. Each check looks at what lands on the clipboard, what stays in the box,
 * and whether an edit raised textChanged or set the document's changed mark. The last test sends
 * real key presses instead of calling the command functions.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "shell/EditCommands.h"
#include "tests/shell/CalendarHarness.h"
#include "tests/testsupport/HumanKeys.h"

using shell::Calendar;

namespace {

// Every check goes through the application's single clipboard, so text set by one step is what the
// next EditPaste reads.
QClipboard *clipboard() {
    return QGuiApplication::clipboard();
}

// Selects `length` characters from `start` of a text box.
void select(QPlainTextEdit &box, int start, int length) {
    // The second setPosition, with KeepAnchor, leaves the anchor at start and the cursor at start
    // + length. For example, (6, 11) on "first line\nsecond line" spans "line\nsecond".
    QTextCursor c = box.textCursor();
    c.setPosition(start);
    c.setPosition(start + length, QTextCursor::KeepAnchor);
    // textCursor() returns a copy, so the selection takes effect only once the cursor is set back
    // on the box.
    box.setTextCursor(c);
}

}  // namespace

TEST(EditMenu, CopyTakesTheSelectionOrNothing) {
    testsupport::ClipboardLock clipboardLock;
    QLineEdit line(QStringLiteral("Hello world"));
    line.setSelection(6, 5);
    // Seeding "old" shows that copy replaces the clipboard's text rather than adding to it.
    clipboard()->setText(QStringLiteral("old"));
    shell::EditCopy(&line);
    EXPECT_EQ(clipboard()->text(), QStringLiteral("world"));
    EXPECT_EQ(line.text(), QStringLiteral("Hello world"));

    line.deselect();
    // With no selection, copy still writes the clipboard. It leaves the clipboard empty rather
    // than keeping "world".
    shell::EditCopy(&line);
    EXPECT_EQ(clipboard()->text(), QString());

    QPlainTextEdit box(QStringLiteral("first line\nsecond line"));
    select(box, 6, 11);
    shell::EditCopy(&box);
    // The selection crosses the line break, which must reach the clipboard as a plain "\n".
    EXPECT_EQ(clipboard()->text(), QStringLiteral("line\nsecond"));
}

TEST(EditMenu, ControlsWithoutSelectableTextLeaveTheClipboard) {
    testsupport::ClipboardLock clipboardLock;
    QListWidget list;
    list.addItem(QStringLiteral("Smith, Anna"));
    list.setCurrentRow(0);
    QPushButton button(QStringLiteral("Dial"));
    // A list, a button and a null pointer each go through all three commands. None may touch the
    // clipboard, and the null widget must not crash.
    for (QWidget *w :
         {static_cast<QWidget *>(&list), static_cast<QWidget *>(&button), static_cast<QWidget *>(nullptr)}) {
        // Resetting "kept" on each round keeps each widget's check independent of the one before.
        clipboard()->setText(QStringLiteral("kept"));
        shell::EditCopy(w);
        shell::EditCut(w);
        shell::EditPaste(w);
        EXPECT_EQ(clipboard()->text(), QStringLiteral("kept"));
    }
    // Paste must not have altered the list's item either.
    EXPECT_EQ(list.item(0)->text(), QStringLiteral("Smith, Anna"));
}

TEST(EditMenu, CutMovesTheSelectionAndMarksTheDocumentChanged) {
    testsupport::ClipboardLock clipboardLock;
    QPlainTextEdit box(QStringLiteral("Dear Anna, thanks"));
    // The spy counts textChanged emissions. EXPECT_GE allows the cut to emit more than once.
    QSignalSpy changed(&box, &QPlainTextEdit::textChanged);
    // (4, 6) takes " Anna," with its leading space, so the box keeps "Dear thanks".
    select(box, 4, 6);
    shell::EditCut(&box);
    EXPECT_EQ(clipboard()->text(), QStringLiteral(" Anna,"));
    EXPECT_EQ(box.toPlainText(), QStringLiteral("Dear thanks"));
    EXPECT_GE(changed.count(), 1);
}

TEST(EditMenu, PasteReplacesTheSelection) {
    testsupport::ClipboardLock clipboardLock;
    struct Case {
        const char *name;
        QString clip;  // null: the clipboard holds no text
        const char *result;
    } cases[] = {
        {"text", QStringLiteral("Bob"), "Dear Bob, thanks"},
        {"lines", QStringLiteral("Bob\nand Eve"), "Dear Bob\nand Eve, thanks"},
        {"no text removes the selection", QString(), "Dear , thanks"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh box and spy per case keep one case's text and signal count out of the next.
        QPlainTextEdit box(QStringLiteral("Dear Anna, thanks"));
        QSignalSpy changed(&box, &QPlainTextEdit::textChanged);
        // (5, 4) selects "Anna" in every case, so the results differ only in what replaces it.
        select(box, 5, 4);
        // After clear() the clipboard holds no text. The expected "Dear , thanks" shows that paste
        // still deletes the selection.
        if (c.clip.isNull())
            clipboard()->clear();
        else
            clipboard()->setText(c.clip);
        shell::EditPaste(&box);
        EXPECT_EQ(box.toPlainText(), QString::fromLatin1(c.result));
        EXPECT_GE(changed.count(), 1);
    }

    QLineEdit line(QStringLiteral("555-1234"));
    // (0, 3) covers "555", so a QLineEdit also replaces its selection on paste.
    line.setSelection(0, 3);
    clipboard()->setText(QStringLiteral("416"));
    shell::EditPaste(&line);
    EXPECT_EQ(line.text(), QStringLiteral("416-1234"));
}

TEST(EditMenu, ReadOnlyBoxesAreCopiedButNotChanged) {
    testsupport::ClipboardLock clipboardLock;
    QLineEdit line(QStringLiteral("/usr/bin/web"));
    line.setReadOnly(true);
    line.selectAll();
    // On a read-only box, cut acts as copy: the text reaches the clipboard but stays in the box.
    // The paste of "x" below changes nothing either.
    shell::EditCut(&line);
    EXPECT_EQ(clipboard()->text(), QStringLiteral("/usr/bin/web"));
    EXPECT_EQ(line.text(), QStringLiteral("/usr/bin/web"));
    clipboard()->setText(QStringLiteral("x"));
    shell::EditPaste(&line);
    EXPECT_EQ(line.text(), QStringLiteral("/usr/bin/web"));
}

TEST(EditMenuOnTheMainWindow, CutMarksTheDocumentAndTheListCopiesNothing) {
    testsupport::ClipboardLock clipboardLock;
    harness::CalendarHarness h;
    Calendar &w = h.start();
    w.viroDa().Text4->setPlainText(QStringLiteral("Dear Anna"));
    // The changed mark is reset after setPlainText, so the expected 1 can come only from the cut.
    w.viroDa().VirOdaChanged = 0;
    QTextCursor c = w.viroDa().Text4->textCursor();
    // Positions 5 to 9 span "Anna" in "Dear Anna".
    c.setPosition(5);
    c.setPosition(9, QTextCursor::KeepAnchor);
    w.viroDa().Text4->setTextCursor(c);
    shell::EditCut(w.viroDa().Text4);
    EXPECT_EQ(w.viroDa().Text4->toPlainText(), QStringLiteral("Dear "));
    EXPECT_EQ(clipboard()->text(), QStringLiteral("Anna"));
    EXPECT_EQ(w.viroDa().VirOdaChanged, 1);

    // Copying from the phonebook list leaves the clipboard holding "Anna" from the cut.
    shell::EditCopy(w.phonebook().List1);
    EXPECT_EQ(clipboard()->text(), QStringLiteral("Anna"));
}

// A clipboard that holds nothing (the program that copied has ended) pastes
// nothing into a text box, by Ctrl+V or Shift+Insert, and the program stays up.
TEST(EditMenuOnTheMainWindow, PasteFromAnEmptyClipboardLeavesTheText) {
    testsupport::ClipboardLock clipboardLock;
    harness::CalendarHarness h;
    Calendar &w = h.start();
    testsupport::TypeAsPerson(w.viroDa().Text4, QStringLiteral("Dear Anna"));
    // An empty QMimeData gives a clipboard with no data at all. The clipboard takes ownership of
    // it.
    clipboard()->setMimeData(new QMimeData);
    testsupport::CtrlKey(w.viroDa().Text4, Qt::Key_V);
    // Shift+Insert is the second paste shortcut. Both must leave the text as typed.
    QTest::keyClick(w.viroDa().Text4, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(w.viroDa().Text4->toPlainText(), QStringLiteral("Dear Anna"));
    // Pasting "," afterwards shows the box still accepts pastes, placing the text at the end where
    // typing left the cursor.
    clipboard()->setText(QStringLiteral(","));
    testsupport::CtrlKey(w.viroDa().Text4, Qt::Key_V);
    EXPECT_EQ(w.viroDa().Text4->toPlainText(), QStringLiteral("Dear Anna,"));
}
