// The main window as host of the entry commands: the summary under the list, the
// letter request of a save, and a contact dropped on the trash can.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDropEvent>
#include <QLabel>
#include <QMap>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

#include "../shell/CalendarHarness.h"
#include "books/rules/EntryDelete.h"
#include "tests/testsupport/BookFixtures.h"
#include "tests/testsupport/ListInk.h"

using harness::CalendarHarness;
using shell::Calendar;

namespace {

TEST(PhonebookWindow, SelectingALineShowsItsSummaryAndClearingEmptiesIt) {
    CalendarHarness h;
    auto r = testsupport::Person(QStringLiteral("Adams"), QStringLiteral("Al"));
    r.set(books::Field::HomePhone, QStringLiteral("555-0101"));
    testsupport::WriteBook(h.yellowPath(), {r});
    Calendar &w = h.start();
    w.Picture1_Click(1);  // the phonebook pane
    w.List1->setCurrentRow(0);
    EXPECT_TRUE(w.Label17->text().contains(QStringLiteral("555-0101")));
    w.List1->clearSelection();
    EXPECT_TRUE(w.Label17->text().isEmpty());
}

TEST(PhonebookWindow, LetterRequestOfASaveShowsThatTab) {
    CalendarHarness h;
    testsupport::WriteBook(h.yellowPath(), {testsupport::Person(QStringLiteral("Moore"), QStringLiteral("Mo"))});
    Calendar &w = h.start();
    ASSERT_EQ(books::CurrentEntryHost(), &w);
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
    data.setData(QString::fromLatin1(shell::ContactMimeType), QByteArray("Adams, Al"));
    QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w.Image2, &enter);
    EXPECT_TRUE(enter.isAccepted());
    h.boxes.answer(dialogs::vbNo);
    QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w.Image2, &drop);

    ASSERT_EQ(h.boxes.shown().size(), 1u);
    EXPECT_EQ(h.boxes.shown().front().text, books::deletetext::ConfirmDelete);
    EXPECT_EQ(testsupport::LiveKeys(h.yellowPath()), QStringList{QStringLiteral("Adams, Al")});
    EXPECT_FALSE(w.Image2->isHidden());
}

// Two entries of one name: a click on the second line shows the second entry.
TEST(PhonebookWindow, TheSecondOfTwoSameNamedLinesShowsItsOwnEntry) {
    CalendarHarness h;
    auto first = testsupport::Person(QStringLiteral("Smith"), QStringLiteral("Ann"));
    first.set(books::Field::HomePhone, QStringLiteral("555-0001"));
    auto second = first;
    second.set(books::Field::HomePhone, QStringLiteral("555-0002"));
    testsupport::WriteBook(h.yellowPath(), {first, second});
    Calendar &w = h.start();
    w.Command23_Click(books::TabIndexForKey(QStringLiteral("S")));
    ASSERT_EQ(w.List1->count(), 2);
    for (int row : {1, 0}) {
        QListWidgetItem *item = w.List1->item(row);
        QTest::mouseClick(w.List1->viewport(), Qt::LeftButton, Qt::NoModifier, w.List1->visualItemRect(item).center());
        const int record = item->data(Qt::UserRole).toInt();
        EXPECT_TRUE(w.Label17->text().contains(record == 2 ? "555-0002" : "555-0001")) << record;
    }
}

namespace {
double luminance(QColor c) {
    const auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
}
// The contrast between a label's ground (its commonest colour) and its text (the
// colour farthest from the ground in luminance), as drawn.
double drawnContrast(QWidget *label) {
    const QMap<QRgb, int> counts = testsupport::DrawnColours(label);
    const double g = luminance(QColor(testsupport::CommonestColour(counts)));
    double best = 1;
    for (auto it = counts.begin(); it != counts.end(); ++it) {
        const double t = luminance(QColor(it.key()));
        best = std::max(best, (std::max(g, t) + 0.05) / (std::min(g, t) + 0.05));
    }
    return best;
}
}  // namespace

// Both book labels are readable (WCAG AA, 4.5:1) and the tab the list shows is held down.
TEST(PhonebookWindow, BookLabelsAreReadableAndTheCurrentTabIsMarked) {
    CalendarHarness h;
    Calendar &w = h.start();
    w.SwitchToYellowPages();
    EXPECT_GE(drawnContrast(w.Label18), 4.5);
    w.SwitchToWhitePages();
    EXPECT_GE(drawnContrast(w.Label19), 4.5);

    QTest::mouseClick(w.Command23[size_t(books::TabIndexForKey(QStringLiteral("M")))], Qt::LeftButton);
    for (int i = 0; i < books::TabCount; ++i) EXPECT_EQ(w.Command23[size_t(i)]->isChecked(), i == 12) << i;
    // A second click on the held tab leaves it held.
    QTest::mouseClick(w.Command23[12], Qt::LeftButton);
    EXPECT_TRUE(w.Command23[12]->isChecked());
    w.requestLetter(2);
    EXPECT_TRUE(w.Command23[2]->isChecked());
    EXPECT_FALSE(w.Command23[12]->isChecked());
}

}  // namespace
