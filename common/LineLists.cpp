#include "common/LineLists.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QHash>
#include <QListView>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace Vesk {

namespace {

// The default distance between tab stops of a text layout, which the list's
// style draws a line with.
constexpr qreal kTabStop = 80;

// Bounds on the widths of lines in one font, each character's advance measured
// when first needed.
class WidthBounds {
public:
    void use(const QFont &font) {
        if (metrics_ && font == font_) return;
        font_ = font;
        metrics_.emplace(font);
        // Two characters side by side take at most a few hundredths of the
        // font's height beyond their advances; a tenth for each is ample.
        spare_ = metrics_->height() / 10;
        latin_.assign(256, -1);
        others_.clear();
    }

    // No less than the width of `text` drawn on one line.
    qreal atLeast(const QString &text) {
        qreal x = 0;
        for (const QChar c : text) {
            if (c == u'\t')
                x = (std::floor(x / kTabStop) + 1) * kTabStop;
            else
                x += advance(c) + spare_;
        }
        return x;
    }

    // The width of one character, measured exactly.
    qreal advance(QChar c) {
        const char16_t u = c.unicode();
        if (u < 256) {
            qreal &a = latin_[u];
            if (a < 0) a = metrics_->horizontalAdvance(c);
            return a;
        }
        const auto known = others_.constFind(u);
        if (known != others_.constEnd()) return *known;
        const qreal a = metrics_->horizontalAdvance(c);
        others_.insert(u, a);
        return a;
    }

private:
    QFont font_;
    std::optional<QFontMetricsF> metrics_;
    qreal spare_ = 0;
    std::vector<qreal> latin_;
    QHash<char16_t, qreal> others_;
};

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
            const qreal bound = bounds_.atLeast(text);
            lines.emplace_back(bound, std::move(text));
        }
        std::sort(lines.begin(), lines.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
        if (line.font != measuredFont_) {
            measuredFont_ = line.font;
            measuredWidths_.clear();
        }
        int widest = 0;
        for (const auto &[bound, text] : lines) {
            if (int(std::ceil(bound)) + margins <= widest) break;
            auto known = measuredWidths_.constFind(text);
            if (known == measuredWidths_.constEnd()) known = measuredWidths_.insert(text, measured(text).width());
            widest = std::max(widest, *known);
        }
        return QSize(widest, size.height());
    }

    // The lines measured are kept until the list is emptied: lines come in
    // by the hundred while the same few stay the widest.
    void forgetMeasuredLines() { measuredWidths_.clear(); }

private:
    mutable WidthBounds bounds_;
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
