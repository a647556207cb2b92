#include "common/TabColumns.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QListView>
#include <QPainter>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QtMath>
#include <algorithm>
#include <utility>
#include <vector>

#include "common/LineWidths.h"

namespace Vesk {

namespace {

class TabColumnsDelegate : public QStyledItemDelegate {
public:
    explicit TabColumnsDelegate(QAbstractItemView *view) : QStyledItemDelegate(view), view_(view) {
        view->setItemDelegate(this);
        // Every line is one line tall and as wide as the widest: the list asks
        // one size for all its lines instead of one for each.
        if (auto *list = qobject_cast<QListView *>(view)) list->setUniformItemSizes(true);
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

    // The size of every line: as tall as one line of the list's font, and as
    // wide as the widest line, each line as wide as its text laid out to the
    // columns, or as the style measures a line without a tab.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        QStyleOptionViewItem line = option;
        initStyleOption(&line, index);
        const QWidget *widget = option.widget;
        const QStyle *style = widget ? widget->style() : QApplication::style();
        const auto styled = [&](const QString &text) {
            line.text = text;
            return style->sizeFromContents(QStyle::CT_ItemViewItem, &line, QSize(), widget);
        };
        measureFor(line.font);
        int widest = 0;
        for (size_t tabs = 0; tabs < ends_.size(); ++tabs) {
            const End &end = ends_[tabs];
            if (end.width < 0) continue;
            if (tabs == 0) {
                widest = std::max(widest, styled(end.line).width());
            } else {
                QTextLayout layout;
                lay(layout, end.line, line.font);
                widest = std::max(widest, qCeil(layout.lineAt(0).naturalTextWidth()) + 2 * textMargin(widget));
            }
        }
        return QSize(widest, styled(QStringLiteral("M")).height());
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
    // The list itself is watched for its font alone: its keys are its own and
    // its window's. The delegate's own filter is for cell editors, where Tab
    // and Esc end the edit, and must not see the list's events.
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == view_) {
            if (event->type() == QEvent::FontChange) forget();
            return false;
        }
        return QStyledItemDelegate::eventFilter(watched, event);
    }

private:
    static int textMargin(const QWidget *widget) {
        const QStyle *style = widget ? widget->style() : QApplication::style();
        return style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    }

    // One line of text whose tabs stop at the list's columns.
    void lay(QTextLayout &layout, const QString &text, const QFont &font) const {
        measureFor(font);
        layout.setText(text);
        layout.setFont(font);
        layout.setTextOption(option_);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(1e6);
        layout.endLayout();
    }

    // The columns and the widest lines in `font`, measured when not yet.
    void measureFor(const QFont &font) const {
        if (font != font_) {
            font_ = font;
            measured_ = false;
        }
        if (measured_) return;
        measured_ = true;
        widths_.use(font_);
        columns_.clear();
        ends_.clear();
        if (model_) measure(0, model_->rowCount() - 1);
        setStops();
    }

    // Takes in the lines of rows `first` to `last`: each column is as wide as
    // its widest text, and for each count of tabs the line whose text after
    // its last tab is the widest is kept. Returns whether a column widened.
    bool measure(int first, int last) const {
        if (first > last) return false;
        QStringList texts;
        texts.reserve(last - first + 1);
        for (int row = first; row <= last; ++row) texts << model_->index(row, 0).data(Qt::DisplayRole).toString();
        // Beside each text its bound; those at or below the widest so far are
        // left out at once.
        std::vector<std::vector<std::pair<qreal, QStringView>>> cells;
        std::vector<std::vector<std::pair<qreal, const QString *>>> ends;
        for (const QString &text : texts) {
            size_t column = 0;
            qsizetype from = 0;
            for (qsizetype tab = text.indexOf(u'\t'); tab >= 0; from = tab + 1, tab = text.indexOf(u'\t', from)) {
                if (columns_.size() <= column) columns_.resize(column + 1, 0);
                if (cells.size() <= column) cells.resize(column + 1);
                const QStringView cell = QStringView(text).mid(from, tab - from);
                const qreal bound = widths_.atLeast(cell);
                if (bound > columns_[column]) cells[column].emplace_back(bound, cell);
                ++column;
            }
            if (ends_.size() <= column) ends_.resize(column + 1);
            if (ends.size() <= column) ends.resize(column + 1);
            const qreal bound = widths_.atLeast(QStringView(text).mid(from));
            if (bound > ends_[column].width) ends[column].emplace_back(bound, &text);
        }
        bool widened = false;
        for (size_t column = 0; column < cells.size(); ++column) {
            const qreal before = columns_[column];
            columns_[column] = Widest(cells[column], before,
                                      [this](QStringView cell) { return widths_.exact(cell.toString()); });
            widened = widened || columns_[column] != before;
        }
        for (size_t tabs = 0; tabs < ends.size(); ++tabs) {
            End &end = ends_[tabs];
            Widest(ends[tabs], end.width, [&](const QString *text) {
                const qreal width = widths_.exact(text->mid(text->lastIndexOf(u'\t') + 1));
                if (width > end.width) end = {width, *text};
                return width;
            });
        }
        return widened;
    }

    // The column stops: each column is as wide as its widest text, then a gap.
    void setStops() const {
        const qreal gap = 3 * QFontMetricsF(font_).averageCharWidth();
        QList<QTextOption::Tab> tabs;
        qreal at = 0;
        for (qreal width : columns_) tabs << QTextOption::Tab(at += width + gap, QTextOption::LeftTab);
        option_ = QTextOption();
        option_.setWrapMode(QTextOption::NoWrap);
        option_.setTabs(tabs);
    }

    // Lines added widen the columns; any other change measures every line again
    // when next drawn, so a column also narrows when its widest line goes.
    void watch(QAbstractItemModel *model) {
        model_ = model;
        if (!model) return;
        connect(model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &, int first, int last) {
            if (!measured_) return;
            if (measure(first, last)) {
                setStops();
                relayout();
            }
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

    // The widest line of those with one count of tabs, found by the width of its
    // text after the last tab; -1 while no line has that count.
    struct End {
        qreal width = -1;
        QString line;
    };

    QAbstractItemView *view_;
    QPointer<QAbstractItemModel> model_;
    mutable LineWidths widths_;
    mutable std::vector<qreal> columns_;
    mutable std::vector<End> ends_;
    mutable QTextOption option_;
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
