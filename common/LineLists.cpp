#include "common/LineLists.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QHash>
#include <QListView>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "common/LineWidths.h"

namespace Vesk {

namespace {

// The size of every line: the list asks it once each time it lays its lines
// out, its lines being of one size.
class WidestLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        QStyleOptionViewItem line = option;
        initStyleOption(&line, index);
        const QWidget *widget = option.widget;
        const QStyle *style = widget ? widget->style() : QApplication::style();
        const auto measured = [&](const QString &text) {
            line.text = text;
            return style->sizeFromContents(QStyle::CT_ItemViewItem, &line, QSize(), widget);
        };
        bounds_.use(line.font);
        // A line of one character: its advance is its width, which gives the
        // style's margins, and it is as tall as any line.
        const QChar one = u'M';
        const QSize size = measured(QString(one));
        const int margins = size.width() - int(std::ceil(bounds_.advance(one)));

        const QAbstractItemModel *model = index.model();
        const QModelIndex parent = index.parent();
        std::vector<std::pair<qreal, QString>> lines;
        lines.reserve(size_t(model->rowCount(parent)));
        for (int row = 0, rows = model->rowCount(parent); row < rows; ++row) {
            QString text = model->index(row, index.column(), parent).data().toString();
            const qreal bound = std::ceil(bounds_.atLeast(text)) + margins;
            lines.emplace_back(bound, std::move(text));
        }
        if (line.font != measuredFont_) {
            measuredFont_ = line.font;
            measuredWidths_.clear();
        }
        const int widest = int(Widest(lines, 0, [&](const QString &text) {
            auto known = measuredWidths_.constFind(text);
            if (known == measuredWidths_.constEnd()) known = measuredWidths_.insert(text, measured(text).width());
            return qreal(*known);
        }));
        return QSize(widest, size.height());
    }

    // The lines measured are kept until the list is emptied: lines come in
    // by the hundred while the same few stay the widest.
    void forgetMeasuredLines() { measuredWidths_.clear(); }

private:
    mutable LineWidths bounds_;
    mutable QFont measuredFont_;
    mutable QHash<QString, int> measuredWidths_;
};

}  // namespace

void LayOutLinesByWidest(QListView *list) {
    auto *delegate = new WidestLineDelegate(list);
    QObject::connect(list->model(), &QAbstractItemModel::modelReset, delegate,
                     &WidestLineDelegate::forgetMeasuredLines);
    list->setItemDelegate(delegate);
    list->setUniformItemSizes(true);
}

}  // namespace Vesk
