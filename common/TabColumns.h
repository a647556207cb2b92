#pragma once
// Lists whose lines carry tabs show them as columns.
#include <QList>

class QAbstractItemView;
class QModelIndex;

namespace Vesk {

// Shows each line of `list` with its tabs as column stops: the text after a tab
// starts at one position on every line, just past the widest text before that
// tab on any line of the list, so the columns line up however long the names
// are. The stops follow the lines as they are added, changed and removed. Lines
// without a tab show as before. In a list view every line is one line tall and
// as wide as the widest line; the widest is found as common/LineWidths.h tells,
// so a list of thousands of lines is laid out without measuring each.
void ShowTabsAsColumns(QAbstractItemView *list);

// Where the text after each tab of the line at `index` starts, in pixels from
// the start of the line's text, read from the text layout the list draws.
QList<qreal> TabColumnStarts(QAbstractItemView *list, const QModelIndex &index);

}  // namespace Vesk
