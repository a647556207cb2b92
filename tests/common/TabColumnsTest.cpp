// Tab-separated list lines show as columns that line up.
#include "common/TabColumns.h"

#include <QFontMetricsF>
#include <QImage>
#include <QListWidget>
#include <QScrollBar>
#include <gtest/gtest.h>
#include <memory>

namespace {

std::unique_ptr<QListWidget> List(const QStringList &lines) {
    auto list = std::make_unique<QListWidget>();
    list->resize(520, 200);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    font.setBold(true);
    list->setFont(font);
    Vesk::ShowTabsAsColumns(list.get());
    list->addItems(lines);
    list->show();
    return list;
}

QList<qreal> Starts(QListWidget *list, int row) {
    return Vesk::TabColumnStarts(list, list->model()->index(row, 0));
}

struct Lines {
    const char *name;
    QStringList lines;
};

class ColumnsLineUp : public ::testing::TestWithParam<Lines> {};

// Each column starts at one place on every line, past the widest text before it.
TEST_P(ColumnsLineUp, EveryColumnStartsAtOnePlace) {
    const QStringList &lines = GetParam().lines;
    auto list = List(lines);
    const QFontMetricsF fm(list->font());
    const QList<qreal> first = Starts(list.get(), 0);
    ASSERT_EQ(first.size(), lines.front().count(u'\t'));
    for (int row = 0; row < lines.size(); ++row) {
        SCOPED_TRACE(lines[row].toStdString());
        const QList<qreal> starts = Starts(list.get(), row);
        EXPECT_EQ(starts, first);
        const QStringList cells = lines[row].split(u'\t');
        qreal end = 0;
        for (int c = 0; c + 1 < cells.size(); ++c) {
            end = (c == 0 ? 0 : starts[c - 1]) + fm.horizontalAdvance(cells[c]);
            EXPECT_GT(starts[c], end) << "column " << c + 1;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ColumnsLineUp,
    ::testing::Values(
        Lines{"ShortThenLongName",
              {QStringLiteral("Y: Ax, Bo\tMatch: Last Name=Ax"),
               QStringLiteral("Y: Vandersteenhoven-Ballantyne, Maximiliane\tMatch: Last Name=Vandersteenhoven"),
               QStringLiteral("W: M\u00fcller, Ren\u00e9\tMatch: First Name=Ren\u00e9")}},
        Lines{"EmptyFirstColumn", {QStringLiteral("\tafter nothing"), QStringLiteral("WWWWWWWW\tafter wide")}},
        Lines{"ThreeColumns",
              {QStringLiteral("Jan 5\t9:05 AM\tOut\t555-1234"), QStringLiteral("December 25\t12:45 PM\tIn\t5"),
               QStringLiteral("May 1\t1:00 AM\tOutgoing call\t1")}}),
    [](const auto &info) { return std::string(info.param.name); });

// The right end of the dark pixels of a line as the list draws it.
int RightmostInk(QListWidget *list, int row) {
    const QRect rect = list->visualItemRect(list->item(row));
    const QImage image = list->viewport()->grab(rect).toImage();
    int right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 110) right = std::max(right, x);
    return right;
}

// Lines that end alike end at one place as drawn: the tab took each to the same
// column, whatever the length of the name before it.
TEST(TabColumns, LinesEndingAlikeAreDrawnEndingAtOnePlace) {
    auto list = List({QStringLiteral("Y: Ax, Bo\tMatch: City=Ulm"),
                      QStringLiteral("Y: Vandersteenhoven, Maximiliane\tMatch: City=Ulm"),
                      QStringLiteral("W: M\u00fcller, Ren\u00e9\tMatch: City=Ulm")});
    const int right = RightmostInk(list.get(), 0);
    ASSERT_GT(right, 0);
    EXPECT_EQ(RightmostInk(list.get(), 1), right);
    EXPECT_EQ(RightmostInk(list.get(), 2), right);
}

// The columns follow the lines: a longer name added later moves them out for
// every line, and once the list is cleared they come back in.
TEST(TabColumns, TheColumnsFollowTheLinesAddedAndCleared) {
    auto list = List({QStringLiteral("Y: Ax\tMatch")});
    const qreal narrow = Starts(list.get(), 0).value(0);
    list->addItem(QStringLiteral("Y: A much longer name than before\tMatch"));
    const qreal wide = Starts(list.get(), 0).value(0);
    EXPECT_GT(wide, narrow);
    EXPECT_EQ(Starts(list.get(), 1).value(0), wide);
    list->item(1)->setText(QStringLiteral("Y: Bo\tMatch"));
    EXPECT_LT(Starts(list.get(), 0).value(0), wide);
    list->clear();
    list->addItems({QStringLiteral("Y: Ax\tMatch"), QStringLiteral("Y: Ax\tOther")});
    EXPECT_EQ(Starts(list.get(), 1).value(0), narrow);
    // A line without a tab has no columns.
    list->addItem(QStringLiteral("No Events Today."));
    EXPECT_TRUE(Starts(list.get(), 2).isEmpty());
}

// A line wider than the list can be scrolled to its end.
TEST(TabColumns, AWideLineCanBeScrolledToItsEnd) {
    auto list = List({QStringLiteral("Y: Vandersteenhoven-Ballantyne, Maximiliane\tMatch: E-Mail=maximiliane."
                                     "vandersteenhoven@example.com")});
    const QFontMetricsF fm(list->font());
    const qreal needed = Starts(list.get(), 0).value(0) +
                         fm.horizontalAdvance(QStringLiteral("Match: E-Mail=maximiliane.vandersteenhoven@example.com"));
    EXPECT_GE(list->horizontalScrollBar()->maximum() + list->viewport()->width(), needed);
}

}  // namespace
