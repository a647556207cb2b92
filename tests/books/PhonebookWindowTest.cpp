// The main window as host of the entry commands: the summary under the list, the
// letter request of a save, and a contact dropped on the trash can.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>

#include "../shell/CalendarHarness.h"
#include "books/rules/EntryDelete.h"

using harness::CalendarHarness;

namespace {

// The phone number set on the fixture shows the summary in Label17 belongs to the picked line.
// Clearing the selection must empty that label.
TEST(PhonebookWindow, SelectingALineShowsItsSummaryAndClearingEmptiesIt) {
    CalendarHarness h;
    auto r = testsupport::Person(QStringLiteral("Adams"), QStringLiteral("Al"));
    r.set(Vesk::Field::HomePhone, QStringLiteral("555-0101"));
    testsupport::WriteBook(h.yellowPath(), {r});
    Calendar &w = h.start();
    w.List1->setCurrentRow(0);
    EXPECT_TRUE(w.Label17->text().contains(QStringLiteral("555-0101")));
    w.List1->clearSelection();
    EXPECT_TRUE(w.Label17->text().isEmpty());
}

TEST(PhonebookWindow, LetterRequestOfASaveShowsThatTab) {
    CalendarHarness h;
    testsupport::WriteBook(h.yellowPath(), {testsupport::Person(QStringLiteral("Moore"), QStringLiteral("Mo"))});
    Calendar &w = h.start();
    // The window must be the current entry host, or the letter request would not reach it.
    ASSERT_EQ(Vesk::CurrentEntryHost(), &w);
    // After the request, the tab is MName with the saved entry listed, and LetterRequest and
    // BookRequest both read -1 again, so the request is consumed once.
    w.requestLetter(12);
    EXPECT_EQ(Vesk::CurrentTab, QStringLiteral("MName"));
    EXPECT_EQ(w.List1->lines(), QStringList{QStringLiteral("Moore, Mo")});
    EXPECT_EQ(Vesk::LetterRequest, -1);
    EXPECT_EQ(Vesk::BookRequest, -1);
}

TEST(PhonebookWindow, ContactDroppedOnTheTrashCanAsksBeforeDeleting) {
    CalendarHarness h;
    testsupport::WriteBook(h.yellowPath(), {testsupport::Person(QStringLiteral("Adams"), QStringLiteral("Al"))});
    Calendar &w = h.start();
    w.Picture1_Click(1);
    w.List1->setCurrentRow(0);

    QMimeData data;
    // The drag carries the entry's key under ContactMimeType.
    data.setData(QString::fromLatin1(ContactMimeType), QByteArray("Adams, Al"));
    QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w.Image2, &enter);
    // The trash can must accept the drag enter; otherwise the drop that follows would not be
    // delivered.
    EXPECT_TRUE(enter.isAccepted());
    // Queues a No answer for the confirmation box before the drop.
    h.boxes.answer(dialogs::vbNo);
    QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w.Image2, &drop);

    // Exactly one box is shown, and it is the delete confirmation. After No, the entry is still
    // live in the yellow book and Image2 stays visible.
    ASSERT_EQ(h.boxes.shown().size(), 1u);
    EXPECT_EQ(h.boxes.shown().front().text, Vesk::deletetext::ConfirmDelete);
    EXPECT_EQ(testsupport::LiveKeys(h.yellowPath()), QStringList{QStringLiteral("Adams, Al")});
    EXPECT_FALSE(w.Image2->isHidden());
}

}  // namespace
