// Tab-separated list lines show as columns that line up.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QListWidget>
#include <QScrollBar>
#include <QTest>
#include <memory>
#include <utility>

#include "common/TabColumns.h"
#include "tests/testsupport/ListInk.h"
#include "tests/testsupport/TestSupport.h"

namespace {

// The search window's list font.
QFont SearchFont() {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    font.setBold(true);
    return font;
}

std::unique_ptr<QListWidget> List(const QStringList &lines, const QFont &font = SearchFont(), int width = 520) {
    auto list = std::make_unique<QListWidget>();
    list->resize(width, 200);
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

// Lines that end alike end at one place as drawn: the tab took each to the same
// column, whatever the length of the name before it.
TEST(TabColumns, LinesEndingAlikeAreDrawnEndingAtOnePlace) {
    auto list = List({QStringLiteral("Y: Ax, Bo\tMatch: City=Ulm"),
                      QStringLiteral("Y: Vandersteenhoven, Maximiliane\tMatch: City=Ulm"),
                      QStringLiteral("W: M\u00fcller, Ren\u00e9\tMatch: City=Ulm")});
    const int right = testsupport::RightmostInk(list.get(), 0);
    ASSERT_GT(right, 0);
    EXPECT_EQ(testsupport::RightmostInk(list.get(), 1), right);
    EXPECT_EQ(testsupport::RightmostInk(list.get(), 2), right);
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

// The fonts the lists are shown in, each setting some pairs of letters closer
// or wider than their advances.
const struct Font {
    const char *family;
    qreal points;
    bool bold;
} kFonts[] = {{"Arial", 8.25, true}, {"DejaVu Sans", 12, false}, {"Liberation Serif", 14, false}};

QFont FontOf(const Font &f) {
    QFont font(QString::fromLatin1(f.family));
    font.setPointSizeF(f.points);
    font.setBold(f.bold);
    return font;
}

QString Repeated(const QString &piece, int times) {
    QString s;
    for (int i = 0; i < times; ++i) s += piece;
    return s;
}

// Names whose widest is of another kind in each set: letters set closer than
// their advances, letters set wider, ligatures, Windows-1252 letters, blanks
// at the end.
const struct Names {
    const char *name;
    QStringList names;
} kNames[] = {
    {"Plain", {QStringLiteral("Y: Ax"), QStringLiteral("Y: Moore, Alan")}},
    {"SetCloser", {QStringLiteral("Y: Mo"), QStringLiteral("Y: ") + Repeated(QStringLiteral("AV"), 12) + ", Ty"}},
    {"SetWider", {QStringLiteral("Y: Mo"), QStringLiteral("W: ") + Repeated(QStringLiteral("\u00ab\u00c6"), 12)}},
    {"Ligatures", {QStringLiteral("Y: Offield, Jeff"), QStringLiteral("Y: Affleck, Ffiona ffi ffl fff")}},
    {"Windows1252", {QStringLiteral("W: \u0160\u0165astn\u00fd, \u0152uvre \u00c6\u00d8\u00c5 \u00e0\u00e9 \u00df \u20ac")}},
    {"BlanksAtTheEnd", {QStringLiteral("Y: Ng, Bo       "), QStringLiteral("Y: Ng, Bo")}},
};

// The column after the names starts as far past the widest name whatever the
// letters of that name are, as far as past a lone "W": the widest name is
// measured as drawn, not guessed from its letters.
TEST(TabColumns, TheColumnStartsAsFarPastTheWidestNameWhateverItsLetters) {
    for (const Font &f : kFonts) {
        const QFont font = FontOf(f);
        const QFontMetricsF fm(font);
        const auto list = List({QStringLiteral("W\tx")}, font);
        const qreal gap = Starts(list.get(), 0).value(0) - fm.horizontalAdvance(QStringLiteral("W"));
        for (const Names &set : kNames) {
            SCOPED_TRACE(std::string(f.family) + ", " + set.name);
            QStringList lines;
            qreal widest = 0;
            for (const QString &name : set.names) {
                lines << name + QStringLiteral("\tMatch: Last Name=x");
                widest = std::max(widest, fm.horizontalAdvance(name));
            }
            const auto shown = List(lines, font);
            EXPECT_NEAR(Starts(shown.get(), 0).value(0) - widest, gap, 1.0 / 32);
        }
    }
}

// Lines whose widest after the tab is a plain one, beside one of letters set
// closer than their advances that would be the widest going by its letters.
QStringList EndsCloserAndPlain(const QFont &font) {
    const QFontMetricsF fm(font);
    const QString closer = QStringLiteral("Match: Company=") + Repeated(QStringLiteral("AV"), 15);
    QString plain = QStringLiteral("Match: E-Mail=");
    while (fm.horizontalAdvance(plain) <= fm.horizontalAdvance(closer)) plain += u'x';
    return {QStringLiteral("Y: Ax, Bo\t") + closer, QStringLiteral("W: Ng\t") + plain,
            QStringLiteral("Y: Moore, Alan\tMatch: Fax=555")};
}

// Scrolled to its end, the list shows every line whole, and the widest ends as
// near the list's right edge as when it is the list's only line.
TEST(TabColumns, ScrolledToItsEndTheListShowsEveryLineWhole) {
    for (const Font &f : kFonts) {
        SCOPED_TRACE(f.family);
        const QFont font = FontOf(f);
        const QStringList lines = EndsCloserAndPlain(font);
        const auto atEnd = [](QListWidget *list) {
            list->horizontalScrollBar()->setValue(list->horizontalScrollBar()->maximum());
            return list->viewport()->width();
        };
        const auto alone = List({lines[1]}, font, 200);
        const int aloneSpare = atEnd(alone.get()) - testsupport::RightmostInk(alone.get(), 0);
        const auto list = List(lines, font, 200);
        const int width = atEnd(list.get());
        for (int row = 0; row < lines.size(); ++row) {
            SCOPED_TRACE(lines[row].toStdString());
            EXPECT_LT(testsupport::RightmostInk(list.get(), row), width - 1);
        }
        EXPECT_NEAR(width - testsupport::RightmostInk(list.get(), 1), aloneSpare, 1);
    }
}

// Lines coming in a few at a time, as a search delivers them, show as the same
// lines given at once; so do they after the widest is taken away again.
TEST(TabColumns, LinesComingInBatchesShowAsTheSameLinesGivenAtOnce) {
    const QFont font = SearchFont();
    QStringList lines = EndsCloserAndPlain(font);
    lines << QStringLiteral("Y: ") + Repeated(QStringLiteral("AV"), 12) + QStringLiteral("\tMatch: Title=Dr")
          << QStringLiteral("W: Vandersteenhoven, Maximiliane\tMatch: Title=Prof") << QStringLiteral("No tab");
    const auto same = [](QListWidget *a, QListWidget *b) {
        ASSERT_EQ(a->count(), b->count());
        // Asking where a line shows lays the lines out first.
        EXPECT_EQ(a->visualItemRect(a->item(0)), b->visualItemRect(b->item(0)));
        EXPECT_EQ(a->horizontalScrollBar()->maximum(), b->horizontalScrollBar()->maximum());
        for (int row = 0; row < a->count(); ++row) {
            SCOPED_TRACE(a->item(row)->text().toStdString());
            EXPECT_EQ(Starts(a, row), Starts(b, row));
            EXPECT_EQ(a->visualItemRect(a->item(row)), b->visualItemRect(b->item(row)));
        }
    };
    const auto atOnce = List(lines, font, 200);
    // The widest text after the tab comes second, the widest name last.
    const auto batches = List({}, font, 200);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(batches.get(), testsupport::kHangMs));
    for (const auto &[from, to] : {std::pair{0, 0}, std::pair{1, 2}, std::pair{3, 3}, std::pair{4, 5}}) {
        batches->addItems(lines.mid(from, to - from + 1));
        QCoreApplication::processEvents();
    }
    same(batches.get(), atOnce.get());

    delete batches->takeItem(1);
    lines.removeAt(1);
    same(batches.get(), List(lines, font, 200).get());
}

// Every line is one line tall, a value holding a line break too: the list shows
// the value's first line, as on every other line.
TEST(TabColumns, EveryLineIsOneLineTall) {
    const auto list = List({QStringLiteral("Y: Ax\tMatch: Note=first\r\nsecond"), QStringLiteral("Y: Bo\tMatch: Note=one"),
                            QStringLiteral("W: Cy\tMatch: Note=a\nb"), QStringLiteral("No tab")});
    const int height = list->visualItemRect(list->item(1)).height();
    EXPECT_LT(height, 2 * QFontMetrics(list->font()).height());
    for (int row = 0; row < list->count(); ++row) {
        SCOPED_TRACE(list->item(row)->text().toStdString());
        EXPECT_EQ(list->visualItemRect(list->item(row)).height(), height);
        EXPECT_GT(testsupport::RightmostInk(list.get(), row), 0);
    }
}

}  // namespace
