#include "common/TabColumns.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QtMath>
#include <algorithm>

namespace Vesk {

namespace {

class TabColumnsDelegate : public QStyledItemDelegate {
public:
    explicit TabColumnsDelegate(QAbstractItemView *view) : QStyledItemDelegate(view), view_(view) {
        view->setItemDelegate(this);
        watch(view->model());
        view->installEventFilter(this);
        // The view's own part is gone once this is heard; its model may still
        // report rows going while the view's children are deleted.
        connect(view, &QObject::destroyed, this, [this] {
            view_ = nullptr;
            if (model_) model_->disconnect(this);
            model_ = nullptr;
        });
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        if (!opt.text.contains(QLatin1Char('\t'))) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const QString text = opt.text;
        opt.text.clear();
        const QWidget *widget = opt.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

        QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
        const int margin = textMargin(widget);
        textRect.adjust(margin, 0, -margin, 0);
        QTextLayout layout;
        lay(layout, text, opt.font);
        const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                           : (opt.state & QStyle::State_Active) ? QPalette::Normal
                                                                                : QPalette::Inactive;
        painter->save();
        painter->setPen(opt.palette.color(group, (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText
                                                                                       : QPalette::Text));
        painter->setClipRect(textRect);
        const qreal lineHeight = layout.lineAt(0).height();
        layout.draw(painter, QPointF(textRect.left(), textRect.top() + (textRect.height() - lineHeight) / 2));
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        const QString text = index.data(Qt::DisplayRole).toString();
        if (!text.contains(QLatin1Char('\t'))) return size;
        QTextLayout layout;
        lay(layout, text, option.font);
        size.setWidth(qCeil(layout.lineAt(0).naturalTextWidth()) + 2 * textMargin(option.widget));
        return size;
    }

    QList<qreal> columnStarts(const QModelIndex &index) const {
        const QString text = index.data(Qt::DisplayRole).toString();
        QTextLayout layout;
        lay(layout, text, view_ ? view_->font() : QApplication::font());
        QList<qreal> starts;
        const QTextLine line = layout.lineAt(0);
        for (qsizetype i = text.indexOf(QLatin1Char('\t')); i >= 0; i = text.indexOf(QLatin1Char('\t'), i + 1))
            starts << line.cursorToX(static_cast<int>(i + 1));
        return starts;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (view_ && watched == view_ && event->type() == QEvent::FontChange) forget();
        return QStyledItemDelegate::eventFilter(watched, event);
    }

private:
    static int textMargin(const QWidget *widget) {
        const QStyle *style = widget ? widget->style() : QApplication::style();
        return style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    }

    // One line of text whose tabs stop at the list's columns.
    void lay(QTextLayout &layout, const QString &text, const QFont &font) const {
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        QList<QTextOption::Tab> tabs;
        for (qreal stop : stops(font)) tabs << QTextOption::Tab(stop, QTextOption::LeftTab);
        option.setTabs(tabs);
        layout.setText(text);
        layout.setFont(font);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(1e6);
        layout.endLayout();
    }

    // The column stops: each column is as wide as its widest text, then a gap.
    QList<qreal> stops(const QFont &font) const {
        if (font != font_) {
            font_ = font;
            measured_ = false;
        }
        if (!measured_) remeasure();
        const QFontMetricsF fm(font_);
        const qreal gap = 3 * fm.averageCharWidth();
        QList<qreal> stops;
        qreal at = 0;
        for (qreal width : widths_) stops << (at += width + gap);
        return stops;
    }

    void remeasure() const {
        widths_.clear();
        measured_ = true;
        if (!model_) return;
        for (int row = 0; row < model_->rowCount(); ++row) measure(row);
    }

    // Widens the columns for the texts before each tab of one line.
    void measure(int row) const {
        const QString text = model_->index(row, 0).data(Qt::DisplayRole).toString();
        if (!text.contains(QLatin1Char('\t'))) return;
        const QFontMetricsF fm(font_);
        qsizetype column = 0, from = 0;
        for (qsizetype tab = text.indexOf(QLatin1Char('\t')); tab >= 0;
             from = tab + 1, tab = text.indexOf(QLatin1Char('\t'), from), ++column) {
            if (widths_.size() <= column) widths_.resize(column + 1, 0);
            widths_[column] = std::max(widths_[column], fm.horizontalAdvance(text.mid(from, tab - from)));
        }
    }

    // Lines added widen the columns; any other change measures every line again
    // when next drawn, so a column also narrows when its widest line goes.
    void watch(QAbstractItemModel *model) {
        model_ = model;
        if (!model) return;
        connect(model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &, int first, int last) {
            if (!measured_) return;
            const QList<qreal> before = widths_;
            for (int row = first; row <= last; ++row) measure(row);
            if (widths_ != before) relayout();
        });
        connect(model, &QAbstractItemModel::rowsRemoved, this, [this] { forget(); });
        connect(model, &QAbstractItemModel::rowsMoved, this, [this] { forget(); });
        connect(model, &QAbstractItemModel::modelReset, this, [this] { forget(); });
        connect(model, &QAbstractItemModel::layoutChanged, this, [this] { forget(); });
        connect(model, &QAbstractItemModel::dataChanged, this, [this] { forget(); });
    }

    void forget() {
        measured_ = false;
        relayout();
    }

    void relayout() {
        if (!view_ || !model_ || model_->rowCount() == 0) return;
        emit sizeHintChanged(model_->index(0, 0));
        view_->viewport()->update();
    }

    QAbstractItemView *view_;
    QPointer<QAbstractItemModel> model_;
    mutable QList<qreal> widths_;
    mutable QFont font_;
    mutable bool measured_ = false;
};

}  // namespace

void ShowTabsAsColumns(QAbstractItemView *list) {
    if (dynamic_cast<TabColumnsDelegate *>(list->itemDelegate())) return;
    new TabColumnsDelegate(list);
}

QList<qreal> TabColumnStarts(QAbstractItemView *list, const QModelIndex &index) {
    auto *delegate = dynamic_cast<TabColumnsDelegate *>(list->itemDelegate());
    return delegate ? delegate->columnStarts(index) : QList<qreal>();
}

}  // namespace Vesk
