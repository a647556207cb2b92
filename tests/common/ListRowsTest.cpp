// Lines that keep their data: each line of a list keeps the row it was made
// from, whatever its text becomes; a line made without a row, or with a row of
// another kind, gives none.
#include <gtest/gtest.h>

#include <QListWidget>

#include "common/WindowKit.h"

namespace listrowstest {

namespace {

struct Task {
    QString day;
    int slot = 0;
};

QString LineOf(const Task &t) {
    return t.day + QStringLiteral(" - ") + QString::number(t.slot);
}

}  // namespace

TEST(ListRows, EachLineKeepsItsRowWhateverItsText) {
    QListWidget list;
    Vesk::FillRows(&list, std::vector<Task>{{"Monday", 1}, {"Friday", 2}}, LineOf);
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.item(1)->text(), QStringLiteral("Friday - 2"));
    EXPECT_FALSE(Vesk::SelectedRow<Task>(&list)) << "no line is selected";

    list.item(1)->setText(QStringLiteral("Wk 51\tanything"));
    list.setCurrentRow(1);
    const std::optional<Task> picked = Vesk::SelectedRow<Task>(&list);
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->day, QStringLiteral("Friday"));
    EXPECT_EQ(picked->slot, 2);

    Vesk::AppendRows(&list, std::vector<Task>{{"Sunday", 3}}, LineOf);
    list.addItem(QStringLiteral("a line without a row"));
    ASSERT_EQ(list.count(), 4);
    EXPECT_EQ(Vesk::RowOf<Task>(list.item(2))->day, QStringLiteral("Sunday"));
    EXPECT_FALSE(Vesk::RowOf<Task>(list.item(3)));
    EXPECT_FALSE(Vesk::RowOf<QString>(list.item(0))) << "a row of another kind is none";
    EXPECT_FALSE(Vesk::RowOf<Task>(nullptr));
    EXPECT_EQ(Vesk::ListedRows<Task>(&list).size(), 3u);

    Vesk::FillRows(&list, std::vector<Task>{{"Tuesday", 4}}, LineOf);
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(Vesk::RowOf<Task>(list.item(0))->slot, 4);
}

}  // namespace listrowstest
