#include <gtest/gtest.h>

#include <QListWidget>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTest>
#include <vector>

#include "common/LineLists.h"
#include "tests/testsupport/TestSupport.h"

namespace {

// The sizes the list's style gives each of the list's lines when it measures the
// line's text alone, in the list's font.
std::vector<QSize> measured(const QListWidget &list) {
    QListWidget plain;
    plain.setFont(list.font());
    QStyleOptionViewItem option;
    option.initFrom(&plain);
    option.font = plain.font();
    std::vector<QSize> sizes;
    for (int i = 0; i < list.count(); ++i) {
        plain.clear();
        plain.addItem(list.item(i)->text());
        sizes.push_back(plain.itemDelegate()->sizeHint(option, plain.model()->index(0, 0)));
    }
    return sizes;
}

// Every line is drawn as wide as the widest line takes (or the list, when
// wider) and as tall as the style makes a line, and the list scrolls just far
// enough to show the widest.
void expectEveryLineWhole(QListWidget &list) {
    EXPECT_TRUE(QTest::qWaitFor([&] { return list.visualItemRect(list.item(0)).isValid(); }, testsupport::kHangMs));
    const std::vector<QSize> sizes = measured(list);
    int widest = 0;
    for (const QSize &size : sizes) widest = std::max(widest, size.width());
    for (int i = 0; i < list.count(); ++i) {
        const QString line = list.item(i)->text();
        SCOPED_TRACE(line.toStdString());
        const QRect drawn = list.visualItemRect(list.item(i));
        EXPECT_EQ(drawn.width(), std::max(widest, list.viewport()->width()));
        EXPECT_EQ(drawn.height(), sizes[i].height());
    }
    EXPECT_EQ(list.horizontalScrollBar()->maximum(), std::max(0, widest - list.viewport()->width()));
}

// Lines as the contact list and the search window show them, in sets where a
// different kind of line is the widest: letters a font sets closer or wider
// than their advances (one line holding a pair set wider forty times, beside
// the same letters with one such pair and a full stop more), Windows-1252
// letters, and tabs at every distance before a tab stop.
QStringList kerningLines() {
    QString pairs, runs = QStringLiteral(".");
    for (int i = 0; i < 40; ++i) {
        pairs += QStringLiteral("«Æ");
        runs.prepend(u'«');
        runs.append(u'Æ');
    }
    return {QStringLiteral("AVAVAVAVAVAVAVAVAVAV, Tyjo"), QStringLiteral("LT'Y.,fj ff fi WAVE Tower"), runs, pairs,
            QStringLiteral("Šťastný, Œuvre ÆØÅ àéîõü ß €"), QStringLiteral("W")};
}

QStringList tabLines() {
    QStringList lines = {QStringLiteral("Featherstonehaugh, Maximilian"), QStringLiteral("Y: \tSmith, John\t555-0100"),
                         QStringLiteral("W: \tAcme Inc.\t12 Main Street\tSpringfield"),
                         QStringLiteral("\t\t\t\t\t\t\t\tx")};
    // Text that ends just before, at and just after a tab stop, then a tab.
    QString run;
    for (int i = 0; i < 40; ++i) {
        run += QChar(u'a' + i % 26);
        lines << run + QStringLiteral("\tZ");
    }
    return lines;
}

TEST(LineLists, EveryLineIsDrawnWholeInEachFontTheListsUse) {
    struct Font {
        const char *family;
        qreal points;
        bool bold;
    } fonts[] = {{"Arial", 8.25, true}, {"Sans Serif", 9, false}, {"Liberation Serif", 14, false},
                 {"DejaVu Sans", 12, false}, {"DejaVu Sans", 12, true}};
    const QStringList sets[] = {kerningLines(), tabLines(), kerningLines() + tabLines()};
    for (const Font &f : fonts) {
        for (const QStringList &lines : sets) {
            SCOPED_TRACE(std::string(f.family) + ", first line " + lines.first().toStdString());
            QListWidget list;
            QFont font(QString::fromLatin1(f.family));
            font.setPointSizeF(f.points);
            font.setBold(f.bold);
            list.setFont(font);
            list.resize(200, 150);
            Vesk::LayOutLinesByWidest(&list);
            list.addItems(lines);
            list.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&list, testsupport::kHangMs));
            expectEveryLineWhole(list);
        }
    }
}

TEST(LineLists, LinesFollowWhatIsAddedRemovedAndTheFont) {
    QListWidget list;
    list.resize(200, 150);
    Vesk::LayOutLinesByWidest(&list);
    list.addItems({QStringLiteral("Lee, Ann"), QStringLiteral("Ng, Bo")});
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list, testsupport::kHangMs));
    expectEveryLineWhole(list);
    const int narrow = list.visualItemRect(list.item(0)).width();

    // A wider line coming in widens every line.
    const QString wide = QStringLiteral("Featherstonehaugh-Wolfeschlegelsteinhausen, Maximilian");
    list.addItem(wide);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return list.visualItemRect(list.item(0)).width() > narrow; }, testsupport::kHangMs));
    expectEveryLineWhole(list);

    // Gone again, the lines narrow back.
    delete list.takeItem(2);
    (void)QTest::qWaitFor([&] { return list.visualItemRect(list.item(0)).width() == narrow; }, testsupport::kHangMs);
    EXPECT_EQ(list.visualItemRect(list.item(0)).width(), narrow);

    // A line's text changed is measured anew.
    list.item(1)->setText(wide);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return list.visualItemRect(list.item(0)).width() > narrow; }, testsupport::kHangMs));
    expectEveryLineWhole(list);

    // So is every line in a larger font.
    const int before = list.visualItemRect(list.item(0)).width();
    QFont larger = list.font();
    larger.setPointSizeF(larger.pointSizeF() * 2);
    list.setFont(larger);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return list.visualItemRect(list.item(0)).width() > before; }, testsupport::kHangMs));
    expectEveryLineWhole(list);
}

}  // namespace
