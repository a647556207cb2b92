/*
 * Implements a one-day appointment view in a scroll area, drawn as half-hour rows with an hour
 * gutter and optional caption. Blocks (SSTask) live in SSTasks. Any change the program makes to
 * them goes through tasksChanged, which pulls the edit, selection and drag indices back inside the
 * list. Row geometry is cached in metrics_ until updateGeometryOfRows clears it. Block rectangles
 * are cached in layout_ in content coordinates, so readers subtract the scroll value.
 * columnsOfTasks splits overlapping blocks into side-by-side columns. The mouse and keys select
 * either a block (selected_) or a run of rows (selBegin_..selEnd_ from anchor_), drag block ends,
 * and open an inline QLineEdit. Edits finish in commitEdit or cancelEdit, and user changes leave
 * as MarkNewTask plus SaveTask, deletions as DeleteTask.
 */
#include "platform/calendarwidgets/SSDay.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <functional>
#include <queue>
#include <set>

#include "platform/calendarwidgets/CalendarText.h"

namespace sscal {

namespace {

// One row is 30 minutes tall. Dragged block ends snap to 15 minutes, half a row.
constexpr int kRowMinutes = 30;
constexpr int kSnapMinutes = 15;

QColor blockFill() {
    return QColor(0xe4, 0xee, 0xfd);
}
QColor blockFillSelected() {
    return QColor(0xcd, 0xdf, 0xfc);
}
QColor blockAccent() {
    return QColor(0x2f, 0x6f, 0xd6);
}
QColor blockBorder() {
    return QColor(0xa3, 0xbf, 0xec);
}

// "8:30 – 9:00 AM", or "11:30 AM – 1:00 PM" across noon: the block's span, short.
QString spanText(int begin, int end) {
    // The modulo makes an end of 1440 read as 12:00. Hours 0 and 12 both show as 12: 780 minutes
    // gives hour 13, shown as "1:00".
    auto clock = [](int m) {
        m %= 1440;
        const int h = (m / 60) % 12 == 0 ? 12 : (m / 60) % 12;
        return QStringLiteral("%1:%2").arg(h).arg(m % 60, 2, 10, QLatin1Char('0'));
    };
    // 1440 falls in the AM half, matching midnight. For 690..780, the halves differ, so both are
    // shown: "11:30 AM – 1:00 PM".
    auto half = [](int m) { return (m % 1440) < 720 ? QStringLiteral("AM") : QStringLiteral("PM"); };
    if (half(begin) == half(end)) return clock(begin) + QStringLiteral(" – ") + clock(end) + u' ' + half(end);
    return clock(begin) + u' ' + half(begin) + QStringLiteral(" – ") + clock(end) + u' ' + half(end);
}

// The part of a block's text that can show in `width` pixels: every shown
// character takes at least a pixel, so the rest is never laid out (a block may
// hold megabytes). A cut text ends in an ellipsis, so it reads as cut even
// where it happens to fit.
QString shownPart(const QString &text, int width) {
    // At least width+2 characters are kept, and elidedText later does the exact pixel fit. For a
    // width of 100 and a text of 5000 characters, the first 102 are kept plus an ellipsis.
    // Stepping back over a high surrogate keeps a surrogate pair from being split at the cut.
    qsizetype n = qsizetype(std::max(width, 0)) + 2;
    if (text.size() <= n) return text;
    if (text.at(n - 1).isHighSurrogate()) --n;
    return text.left(n) + QChar(0x2026);
}

}  // namespace

// ---- SSTask / SSTasks ----

QTime SSTask::BeginTime() const {
    return QTime(begin_ / 60, begin_ % 60);
}
QTime SSTask::EndTime() const {
    // Only the end is wrapped into 0..23, because a block may end at 1440, which QTime cannot
    // hold; that end reads as 00:00.
    return QTime((end_ / 60) % 24, end_ % 60);
}
QString SSTask::BeginTimeText() const {
    return TimeText(begin_);
}
QString SSTask::EndTimeText() const {
    return TimeText(end_);
}

// Returns the new block's index, or −1 when either text is not a time. An end at or before the
// begin is read as follows. "9:00 AM".."8:00 AM" gives 540..570, one row capped at 1440. An end of
// "12:00 AM" (0) means the day's end, 1440.
int SSTasks::Add(const QString &begin, const QString &end, const QString &text) {
    const int b = ParseTimeMinutes(begin);
    int e = ParseTimeMinutes(end);
    if (b < 0 || e < 0) return -1;
    if (e <= b) e = e == 0 ? 1440 : std::min(b + kRowMinutes, 1440);
    SSTask t;
    t.begin_ = b;
    t.end_ = e;
    t.text_ = text;
    // The id comes from the view's counter, so it is unique within the view. removeSelected relies
    // on this to find a block again after indices have shifted.
    t.id_ = owner_->nextId_++;
    items_.push_back(t);
    owner_->tasksChanged();
    return int(items_.size()) - 1;
}

void SSTasks::RemoveAll() {
    // finishEditing runs while the old blocks still exist, before the list is emptied.
    owner_->finishEditing();
    items_.clear();
    owner_->tasksChanged();
}

// ---- SSDay ----

SSDay::SSDay(QWidget *parent) : QAbstractScrollArea(parent), tasks_(this), secondFont_(font()) {
    setFocusPolicy(Qt::StrongFocus);
    // Block widths follow the viewport width, so only vertical scrolling exists.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Mouse tracking lets mouseMoveEvent run with no button held. It needs this to change the
    // cursor over dividers and to emit MouseMove.
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setFrameShape(QFrame::StyledPanel);
    // As a child of the viewport, the editor is placed in the same coordinates that taskRect
    // returns.
    editor_ = new QLineEdit(viewport());
    editor_->setFrame(false);
    editor_->hide();
    editor_->installEventFilter(this);
    // The smaller font is set before updateGeometryOfRows because the gutter width is measured
    // with it.
    secondFont_.setPointSizeF(font().pointSizeF() * 0.85);
    updateGeometryOfRows();
}

SSDay::~SSDay() = default;

// The result is cached until updateGeometryOfRows clears metricsValid_. The first hour rounds down
// and the last hour rounds up to the next hour: "8:30 AM".."5:15 PM" gives 480..1080. Text that
// does not parse gives 0 or 1440. The clamp keeps at least one hour and never passes midnight.
const SSDay::Metrics &SSDay::metrics() const {
    if (metricsValid_) return metrics_;
    Metrics m;
    const int first = ParseTimeMinutes(firstHour_);
    m.first = first < 0 ? 0 : first - first % 60;
    int last = ParseTimeMinutes(lastHour_);
    last = last < 0 ? 1440 : last - last % 60 + 60;
    m.last = std::clamp(last, m.first + 60, 1440);
    const QFontMetrics fm = fontMetrics();
    m.rowH = std::max(fm.height() + 8, 22);
    // With no caption, the caption band takes no height.
    m.captionH = caption_.isEmpty() ? 0 : fm.height() * 2;
    m.gutter = std::max(QFontMetrics(secondFont_).horizontalAdvance(QStringLiteral("12:00 PM")) + 14, 56);
    metrics_ = m;
    metricsValid_ = true;
    return metrics_;
}

int SSDay::firstMinutes() const {
    return metrics().first;
}

int SSDay::lastMinutes() const {
    return metrics().last;
}

void SSDay::setFirstHour(const QString &text) {
    firstHour_ = text;
    updateGeometryOfRows();
}

void SSDay::setLastHour(const QString &text) {
    lastHour_ = text;
    updateGeometryOfRows();
}

int SSDay::rowHeight() const {
    return metrics().rowH;
}
int SSDay::captionHeight() const {
    return metrics().captionH;
}
int SSDay::gutterWidth() const {
    return metrics().gutter;
}

int SSDay::yForMinutes(int minutes) const {
    // Converts minutes to viewport y. With rowH 24 and the first hour at 480, 540 minutes is two
    // rows down: captionH + 48 − scroll.
    return captionHeight() + (minutes - firstMinutes()) * rowHeight() / kRowMinutes - verticalScrollBar()->value();
}

// The inverse rounds down to a row start. y above the rows gives row 0. The clamp keeps the result
// a row that starts within the shown hours.
int SSDay::minutesAt(int y) const {
    const int rel = y - captionHeight() + verticalScrollBar()->value();
    const int row = rel < 0 ? 0 : rel / rowHeight();
    return std::clamp(firstMinutes() + row * kRowMinutes, firstMinutes(), lastMinutes() - kRowMinutes);
}

void SSDay::updateGeometryOfRows() {
    // metricsValid_ is cleared first because the range below reads the metrics again. Hours
    // 0..1440 at rowH 24 make 48 rows, or 1152 pixels. A 400-pixel viewport with no caption then
    // scrolls 0..752.
    metricsValid_ = false;
    invalidateLayout();
    const int content = (lastMinutes() - firstMinutes()) / kRowMinutes * rowHeight();
    const int visible = std::max(0, viewport()->height() - captionHeight());
    verticalScrollBar()->setRange(0, std::max(0, content - visible));
    verticalScrollBar()->setPageStep(visible);
    verticalScrollBar()->setSingleStep(rowHeight());
    viewport()->update();
}

void SSDay::scrollToMinutes(int minutes) {
    // The slider clamps the value to its range, so a time near the end scrolls only as far as the
    // range allows.
    verticalScrollBar()->setValue((minutes - firstMinutes()) * rowHeight() / kRowMinutes);
}

void SSDay::resizeEvent(QResizeEvent *e) {
    QAbstractScrollArea::resizeEvent(e);
    updateGeometryOfRows();
    // The view scrolls to 8 AM, or to the first shown hour if that is later, only on the first
    // real size. Later resizes keep the user's position.
    if (!scrolledOnce_ && viewport()->height() > 0) {
        scrolledOnce_ = true;
        scrollToMinutes(std::max(firstMinutes(), 8 * 60));
    }
}

// The paint event reads the scroll value itself, so the offsets are ignored. An open editor is
// moved to follow its block.
void SSDay::scrollContentsBy(int, int) {
    if (isEditing()) {
        const QRect r = taskRect(editIndex_);
        editor_->setGeometry(r.left() + 6, r.top() + 2, r.width() - 8, std::min(r.height() - 3, rowHeight() - 2));
    }
    viewport()->update();
}

void SSDay::changeEvent(QEvent *e) {
    QAbstractScrollArea::changeEvent(e);
    if (e->type() == QEvent::FontChange) updateGeometryOfRows();
}

void SSDay::setSelectedTask(int index) {
    // An index outside the list clears the block selection rather than keeping it.
    selected_ = index >= 0 && index < tasks_.Count() ? index : -1;
    viewport()->update();
}

void SSDay::setSelection(int beginMinutes, int endMinutes) {
    // The clamps keep at least one row inside the day: (600, 600) becomes 600..630. Choosing rows
    // clears the block selection.
    selBegin_ = std::clamp(std::min(beginMinutes, endMinutes), 0, 1440 - kRowMinutes);
    selEnd_ = std::clamp(std::max(beginMinutes, endMinutes), selBegin_ + kRowMinutes, 1440);
    anchor_ = selBegin_;
    selected_ = -1;
    viewport()->update();
}

void SSDay::tasksChanged() {
    // A count that no longer reaches the edited index means the blocks were replaced or shortened
    // under the editor.
    if (tasks_.Count() == 0 || editIndex_ >= tasks_.Count()) {
        // The program replaced the blocks: an edit in progress is dropped unsaved.
        editIndex_ = -1;
        editor_->hide();
    }
    if (selected_ >= tasks_.Count()) selected_ = -1;
    if (drag_ == Drag::Divider && dragIndex_ >= tasks_.Count()) drag_ = Drag::None;
    invalidateLayout();
    viewport()->update();
}

const std::vector<QRect> &SSDay::layout() const {
    const int width = viewport()->width();
    // The rectangles are recomputed only when the viewport width or the number of blocks changes.
    // Other changes go through invalidateLayout.
    if (layoutValid_ && layoutWidth_ == width && layout_.size() == size_t(tasks_.Count())) return layout_;
    const Metrics &m = metrics();
    const auto cols = columnsOfTasks();
    const int x0 = m.gutter + 6;
    const int w = std::max(20, width - x0 - 8);
    // Content y, without the scroll value, so the rectangles stay valid while scrolling.
    const auto y = [&](int minutes) { return m.captionH + (minutes - m.first) * m.rowH / kRowMinutes; };
    layout_.resize(cols.size());
    for (size_t i = 0; i < cols.size(); ++i) {
        const SSTask &t = tasks_.Item(int(i));
        // A block gets its cluster's width divided by the cluster's column count. At w 300 with
        // three columns, each is 100 wide, and column 2 starts at x0+200. Blocks are clipped to
        // the shown hours, and the height is at least 4.
        const int colW = w / cols[i].second;
        const int top = y(std::max(t.begin_, m.first));
        const int bottom = y(std::min(t.end_, m.last));
        layout_[i] = QRect(x0 + cols[i].first * colW, top + 1, colW - 3, std::max(bottom - top - 2, 4));
    }
    layoutWidth_ = width;
    layoutValid_ = true;
    return layout_;
}

// Returns, for each block by index, its column and the number of columns in its overlap cluster.
std::vector<std::pair<int, int>> SSDay::columnsOfTasks() const {
    const int n = tasks_.Count();
    std::vector<std::pair<int, int>> out(size_t(n), {0, 1});
    std::vector<int> order(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) order[size_t(i)] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return tasks_.Item(a).begin_ < tasks_.Item(b).begin_; });
    // Overlapping blocks share the width: a cluster of overlaps is laid out in
    // as many columns as it needs at its busiest.
    // Each block takes the first column free at its begin. The blocks come in
    // order of begin, so a column freed once stays free for those after it: the
    // busy columns wait in a queue by end, the free ones in order of index.
    size_t start = 0;
    while (start < order.size()) {
        using Busy = std::pair<int, int>;  // (end, column)
        std::priority_queue<Busy, std::vector<Busy>, std::greater<Busy>> busy;
        std::set<int> freeColumns;
        int columnCount = 0;
        int clusterEnd = -1;
        size_t i = start;
        for (; i < order.size(); ++i) {
            const SSTask &t = tasks_.Item(order[i]);
            // A cluster ends at a block that begins at or after the latest end so far. Touching
            // blocks (9:00–10:00, then 10:00–11:00) therefore lay out full width.
            if (i > start && t.begin_ >= clusterEnd) break;
            // Blocks are taken in order of begin: A 9:00–10:00, B 9:30–10:30, C 10:00–11:00. A
            // takes column 0 and B column 1. For C, A's column is freed, so C reuses column 0. The
            // cluster stays one cluster because 10:30 > 10:00, so all three get 2 columns.
            while (!busy.empty() && busy.top().first <= t.begin_) {
                freeColumns.insert(busy.top().second);
                busy.pop();
            }
            int col = columnCount;
            if (!freeColumns.empty()) {
                col = *freeColumns.begin();
                freeColumns.erase(freeColumns.begin());
            } else {
                ++columnCount;
            }
            busy.push({t.end_, col});
            out[size_t(order[i])].first = col;
            clusterEnd = std::max(clusterEnd, t.end_);
        }
        for (size_t k = start; k < i; ++k) out[size_t(order[k])].second = columnCount;
        start = i;
    }
    return out;
}

QRect SSDay::taskRect(int index) const {
    // An index outside the list gives a null rectangle, which dividerRect treats as no divider.
    if (index < 0 || index >= tasks_.Count()) return {};
    return layout()[size_t(index)].translated(0, -verticalScrollBar()->value());
}

QRect SSDay::dividerRect(int index, bool top) const {
    const QRect r = taskRect(index);
    if (r.isNull()) return {};
    const int y = top ? r.top() : r.bottom();
    return QRect(r.left(), y - 3, r.width(), 7);
}

int SSDay::taskAt(const QPoint &pos) const {
    const std::vector<QRect> &rects = layout();
    const QPoint at = pos + QPoint(0, verticalScrollBar()->value());
    // The search runs from the last block down, so the one painted last wins. Empty rectangles
    // never match.
    for (int i = int(rects.size()) - 1; i >= 0; --i)
        if (!rects[size_t(i)].isEmpty() && rects[size_t(i)].contains(at)) return i;
    return -1;
}

int SSDay::dividerAt(const QPoint &pos, bool *top) const {
    // The selected block's bars win where blocks touch.
    if (selected_ >= 0) {
        for (bool t : {true, false})
            if (dividerRect(selected_, t).contains(pos)) return *top = t, selected_;
    }
    const std::vector<QRect> &rects = layout();
    const int scroll = verticalScrollBar()->value();
    for (int i = int(rects.size()) - 1; i >= 0; --i) {
        const QRect &r = rects[size_t(i)];
        // For the other blocks, x must be within the block, and y within 3 pixels of an edge. Each
        // block's bottom is tested before its top.
        if (r.isEmpty() || pos.x() < r.left() || pos.x() > r.right()) continue;
        for (bool t : {false, true}) {
            const int y = (t ? r.top() : r.bottom()) - scroll;
            if (pos.y() >= y - 3 && pos.y() <= y + 3) return *top = t, i;
        }
    }
    return -1;
}

// Drawing order: background, rows, gutter labels, blocks, then the caption, which covers blocks
// scrolled up beneath it.
void SSDay::paintEvent(QPaintEvent *) {
    QPainter p(viewport());
    const int w = viewport()->width();
    const int h = viewport()->height();
    const int gutter = gutterWidth();
    const int rowH = rowHeight();
    p.fillRect(QRect(0, 0, w, h), Qt::white);

    // Rows: office hours white, the rest faintly grey.
    for (int m = firstMinutes(); m < lastMinutes(); m += kRowMinutes) {
        const int y = yForMinutes(m);
        if (y > h || y + rowH < 0) continue;
        const bool office = m >= 8 * 60 && m < 18 * 60;
        p.fillRect(QRect(gutter, y, w - gutter, rowH), office ? QColor(Qt::white) : QColor(0xf7, 0xf8, 0xfa));
        // The row selection is shown only while no block is selected.
        if (selected_ < 0 && selBegin_ >= 0 && m >= selBegin_ && m < selEnd_)
            p.fillRect(QRect(gutter, y, w - gutter, rowH), QColor(0xdb, 0xe7, 0xfb));
        const bool hour = m % 60 == 0;
        p.setPen(hour ? QColor(0xdc, 0xe1, 0xe8) : QColor(0xee, 0xf0, 0xf4));
        p.drawLine(gutter, y, w, y);
    }

    // Hour labels.
    p.fillRect(QRect(0, 0, gutter, h), QColor(0xf3, 0xf6, 0xfb));
    p.setPen(QColor(0xdc, 0xe1, 0xe8));
    p.drawLine(gutter, 0, gutter, h);
    QFont hourFont = secondFont_;
    hourFont.setBold(true);
    hourFont.setPointSizeF(secondFont_.pointSizeF() * 1.25);
    const QFontMetrics hfm(hourFont);
    const QFontMetrics sfm(secondFont_);
    for (int m = firstMinutes(); m < lastMinutes(); m += 60) {
        const int y = yForMinutes(m);
        // An hour label is kept while any of its two rows is visible, since its text can reach
        // into the second row.
        if (y > h || y + 2 * rowH < 0) continue;
        const int hr = m / 60;
        const QString num = QString::number(hr % 12 == 0 ? 12 : hr % 12);
        const QString ap = hr < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
        const int apW = sfm.horizontalAdvance(ap);
        const int right = gutter - 8;
        p.setFont(secondFont_);
        p.setPen(QColor(0x7a, 0x85, 0x97));
        p.drawText(QRect(right - apW, y + 4, apW, sfm.height()), Qt::AlignRight | Qt::AlignTop, ap);
        p.setFont(hourFont);
        p.setPen(QColor(0x3a, 0x45, 0x58));
        const int numW = hfm.horizontalAdvance(num);
        p.drawText(QRect(right - apW - 3 - numW, y + 2, numW, hfm.height()), Qt::AlignRight | Qt::AlignTop, num);
        p.setPen(QColor(0xdc, 0xe1, 0xe8));
        p.drawLine(gutter - 6, y, gutter, y);
    }

    // Blocks.
    p.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics fm(font());
    const std::vector<QRect> &rects = layout();
    const int scroll = verticalScrollBar()->value();
    const int first = firstMinutes(), last = lastMinutes();
    for (int i = 0; i < int(rects.size()); ++i) {
        const SSTask &t = tasks_.Item(i);
        // Blocks wholly outside the shown hours are skipped. Partly outside blocks were already
        // clipped by layout().
        if (t.end_ <= first || t.begin_ >= last) continue;
        // A block too narrow to show or outside the view costs nothing more.
        if (rects[size_t(i)].width() <= 0) continue;
        const QRect r = rects[size_t(i)].translated(0, -scroll);
        if (r.bottom() < 0 || r.top() > h) continue;
        const bool sel = i == selected_;
        p.setPen(QPen(sel ? blockAccent() : blockBorder(), sel ? 1.4 : 1.0));
        p.setBrush(sel ? blockFillSelected() : blockFill());
        p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        p.setPen(Qt::NoPen);
        p.setBrush(blockAccent());
        p.drawRoundedRect(QRectF(r.left() + 0.5, r.top() + 0.5, 4, r.height() - 1), 2, 2);

        // The block being edited gets its frame, but no text: the editor covers it.
        if (i == editIndex_) continue;
        const QRect inner = r.adjusted(9, 2, -4, -2);
        p.save();
        p.setClipRect(inner);
        // Two lines need room for one line in each font. Otherwise the text and its span share a
        // line.
        const bool twoLines = inner.height() >= fm.height() + sfm.height() + 2;
        p.setPen(foreColor_);
        p.setFont(font());
        if (twoLines) {
            p.drawText(QRect(inner.left(), inner.top(), inner.width(), fm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                       fm.elidedText(shownPart(t.text_, inner.width()), Qt::ElideRight, inner.width()));
            p.setFont(secondFont_);
            p.setPen(QColor(0x5a, 0x67, 0x7d));
            const QRect rest(inner.left(), inner.top() + fm.height(), inner.width(), inner.height() - fm.height());
            p.drawText(rest, Qt::AlignLeft | Qt::AlignTop, spanText(t.begin_, t.end_));
        } else {
            const QString span = spanText(t.begin_, t.end_);
            const int spanW = sfm.horizontalAdvance(span);
            // The span shares the line only if there is room for it plus about the first 12
            // characters of text.
            const bool roomForSpan = inner.width() > spanW + fm.horizontalAdvance(t.text_.left(12)) + 14;
            const QRect textArea = roomForSpan ? inner.adjusted(0, 0, -spanW - 10, 0) : inner;
            p.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter,
                       fm.elidedText(shownPart(t.text_, textArea.width()), Qt::ElideRight, textArea.width()));
            if (roomForSpan) {
                p.setFont(secondFont_);
                p.setPen(QColor(0x5a, 0x67, 0x7d));
                p.drawText(inner, Qt::AlignRight | Qt::AlignVCenter, span);
            }
        }
        p.restore();
        if (sel && !readOnly_) {
            // Grips on the divider bars that move the block's ends.
            p.setBrush(blockAccent());
            for (int y : {r.top(), r.bottom()})
                p.drawRoundedRect(QRectF(r.center().x() - 12, y - 1.5, 24, 3), 1.5, 1.5);
        }
    }
    p.setRenderHint(QPainter::Antialiasing, false);

    if (!caption_.isEmpty()) {
        const QRect cap(0, 0, w, captionHeight());
        p.fillRect(cap, QColor(0xf3, 0xf6, 0xfb));
        p.setPen(QColor(0xdc, 0xe1, 0xe8));
        p.drawLine(0, cap.bottom(), w, cap.bottom());
        QFont cf = font();
        cf.setBold(true);
        p.setFont(cf);
        p.setPen(QColor(0x1f, 0x2a, 0x3c));
        p.drawText(cap.adjusted(10, 0, -10, 0), Qt::AlignVCenter | Qt::AlignLeft, caption_);
    }
}

void SSDay::mousePressEvent(QMouseEvent *e) {
    setFocus(Qt::MouseFocusReason);
    // The open edit is committed before the click is handled, so clicking elsewhere stores it.
    // Clicks on the caption change nothing more.
    if (isEditing()) commitEdit();
    if (e->button() != Qt::LeftButton) return;
    const QPoint pos = e->position().toPoint();
    if (pos.y() < captionHeight()) return;
    bool top = false;
    const int div = readOnly_ ? -1 : dividerAt(pos, &top);
    if (div >= 0) {
        drag_ = Drag::Divider;
        dragIndex_ = div;
        dragTop_ = top;
        dragStartBegin_ = tasks_.Item(div).begin_;
        dragStartEnd_ = tasks_.Item(div).end_;
        selected_ = div;
    } else if (const int t = taskAt(pos); t >= 0) {
        selected_ = t;
    } else {
        const int m = minutesAt(pos.y());
        // Shift extends the selection from the anchor, inclusive of the clicked row: anchor 540
        // and a click at 600 give 540..630.
        if ((e->modifiers() & Qt::ShiftModifier) && anchor_ >= 0) {
            selBegin_ = std::min(anchor_, m);
            selEnd_ = std::max(anchor_, m) + kRowMinutes;
        } else {
            anchor_ = m;
            selBegin_ = m;
            selEnd_ = m + kRowMinutes;
        }
        selected_ = -1;
        drag_ = Drag::Rows;
    }
    viewport()->update();
}

void SSDay::mouseMoveEvent(QMouseEvent *e) {
    const QPoint pos = e->position().toPoint();
    // Buttons and modifiers are packed as bit masks of 1, 2 and 4 for the MouseMove signal.
    int button = 0;
    if (e->buttons() & Qt::LeftButton) button |= 1;
    if (e->buttons() & Qt::RightButton) button |= 2;
    if (e->buttons() & Qt::MiddleButton) button |= 4;
    int shift = 0;
    if (e->modifiers() & Qt::ShiftModifier) shift |= 1;
    if (e->modifiers() & Qt::ControlModifier) shift |= 2;
    if (e->modifiers() & Qt::AltModifier) shift |= 4;
    emit MouseMove(button, shift, pos.x(), pos.y());

    if (drag_ == Drag::Divider && dragIndex_ < tasks_.Count()) {
        SSTask &t = tasks_.Item(dragIndex_);
        const int rel = pos.y() - captionHeight() + verticalScrollBar()->value();
        // The pointer's content y is turned into minutes and rounded to the nearest 15. With rowH
        // 24 and rel 70: 480 + 87 = 567, which rounds to 570.
        int m = firstMinutes() + rel * kRowMinutes / rowHeight();
        m = (m + kSnapMinutes / 2) / kSnapMinutes * kSnapMinutes;
        // The moving end stays at least 15 minutes from the other end and within 0..1440.
        if (dragTop_)
            t.begin_ = std::clamp(m, 0, t.end_ - kSnapMinutes);
        else
            t.end_ = std::clamp(m, t.begin_ + kSnapMinutes, 1440);
        invalidateLayout();
        viewport()->update();
    } else if (drag_ == Drag::Rows) {
        const int m = minutesAt(pos.y());
        selBegin_ = std::min(anchor_, m);
        selEnd_ = std::max(anchor_, m) + kRowMinutes;
        viewport()->update();
    } else if (!readOnly_) {
        bool top = false;
        viewport()->setCursor(dividerAt(pos, &top) >= 0 ? Qt::SizeVerCursor : Qt::ArrowCursor);
    }
}

void SSDay::mouseReleaseEvent(QMouseEvent *) {
    const Drag was = drag_;
    drag_ = Drag::None;
    // A drag is reported only when it moved an end, as a change to an existing block.
    if (was == Drag::Divider && dragIndex_ < tasks_.Count()) {
        const SSTask &t = tasks_.Item(dragIndex_);
        if (t.begin_ != dragStartBegin_ || t.end_ != dragStartEnd_) userChanged(dragIndex_, true, false);
    }
}

void SSDay::mouseDoubleClickEvent(QMouseEvent *e) {
    if (readOnly_ || e->button() != Qt::LeftButton) return;
    const QPoint pos = e->position().toPoint();
    if (pos.y() < captionHeight()) return;
    drag_ = Drag::None;
    if (const int t = taskAt(pos); t >= 0) {
        selected_ = t;
        startEdit(t, QString(), false);
        return;
    }
    const int m = minutesAt(pos.y());
    // A double click inside a selection of several rows keeps that selection, so the new block
    // spans it. Elsewhere, the selection becomes the clicked row.
    if (!(m >= selBegin_ && m < selEnd_)) setSelection(m, m + kRowMinutes);
    startNewTask(QString());
}

void SSDay::keyPressEvent(QKeyEvent *e) {
    // The editor gets a copy of the key. If it ignores that key, the copy bubbles back here, where
    // forwardingKey_ makes the view ignore it too.
    if (isEditing()) {
        // Keys that reach the view while its editor is open belong to the editor,
        // once. A key the editor leaves comes back up to the view: it ends here,
        // unhandled, and goes on to the window (its shortcuts) as the copy, so the
        // window sees it once too.
        if (forwardingKey_) {
            e->ignore();
            return;
        }
        forwardingKey_ = true;
        QKeyEvent copy(e->type(), e->key(), e->modifiers(), e->nativeScanCode(), e->nativeVirtualKey(),
                       e->nativeModifiers(), e->text(), e->isAutoRepeat(), ushort(e->count()));
        QApplication::sendEvent(editor_, &copy);
        forwardingKey_ = false;
        e->accept();
        return;
    }
    if (readOnly_) {
        QAbstractScrollArea::keyPressEvent(e);
        return;
    }
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    switch (e->key()) {
        case Qt::Key_Delete:
            removeSelected();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_F2:
            if (selected_ >= 0)
                startEdit(selected_, QString(), false);
            else
                startNewTask(QString());
            return;
        case Qt::Key_Up:
        case Qt::Key_Down: {
            const bool up = e->key() == Qt::Key_Up;
            if (shift) {
                // With no row selection, or with a block selected, the selection first becomes one
                // row at the block's begin or at the first hour.
                if (selBegin_ < 0 || selected_ >= 0) {
                    const int base = selected_ >= 0 ? tasks_.Item(selected_).begin_ : firstMinutes();
                    setSelection(base, base + kRowMinutes);
                }
                // This picks the row that moves: the top row when the selection extends above the
                // anchor or is one row going up, otherwise the bottom row. With anchor 600 and
                // selection 600..660, Up moves 630 to 600, giving 600..630.
                const int moving = (selBegin_ < anchor_ || (up && selEnd_ - selBegin_ == kRowMinutes))
                                       ? selBegin_
                                       : selEnd_ - kRowMinutes;
                const int to =
                    std::clamp(moving + (up ? -kRowMinutes : kRowMinutes), firstMinutes(), lastMinutes() - kRowMinutes);
                selBegin_ = std::min(anchor_, to);
                selEnd_ = std::max(anchor_, to) + kRowMinutes;
                selected_ = -1;
            } else {
                int base;
                if (selected_ >= 0)
                    base = up ? tasks_.Item(selected_).begin_ - kRowMinutes : tasks_.Item(selected_).end_;
                else if (selBegin_ < 0)
                    base = firstMinutes();
                else
                    base = up ? selBegin_ - kRowMinutes : selEnd_;
                // The row is rounded down to a row start, then kept inside the shown hours.
                base = std::clamp(base - base % kRowMinutes, firstMinutes(), lastMinutes() - kRowMinutes);
                setSelection(base, base + kRowMinutes);
                // Walking through the day lands on the block that covers the row.
                for (int i = 0; i < tasks_.Count(); ++i)
                    if (tasks_.Item(i).begin_ <= base && tasks_.Item(i).end_ > base) {
                        selected_ = i;
                        break;
                    }
            }
            // Scrolls just enough to bring the row or block into view below the caption.
            const int y = yForMinutes(selected_ >= 0 ? tasks_.Item(selected_).begin_ : selBegin_);
            if (y < captionHeight())
                verticalScrollBar()->setValue(verticalScrollBar()->value() - (captionHeight() - y));
            else if (y + rowHeight() > viewport()->height())
                verticalScrollBar()->setValue(verticalScrollBar()->value() + y + rowHeight() - viewport()->height());
            viewport()->update();
            return;
        }
        default:
            break;
    }
    const QString text = e->text();
    // A printable key without Ctrl or Alt starts typing. It appends to the selected block, or
    // starts a new block with that character.
    if (!text.isEmpty() && text.at(0).isPrint() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        if (selected_ >= 0)
            startEdit(selected_, text, true);
        else
            startNewTask(text);
        return;
    }
    QAbstractScrollArea::keyPressEvent(e);
}

void SSDay::contextMenuEvent(QContextMenuEvent *e) {
    if (readOnly_) return;
    const int t = taskAt(e->pos());
    if (t >= 0) selected_ = t;
    QMenu menu(this);
    if (t >= 0) {
        menu.addAction(tr("&Edit Text"), this, [this, t] { startEdit(t, QString(), false); });
        menu.addAction(tr("&Remove Appointment"), this, [this] { removeSelected(); });
    } else {
        const int m = minutesAt(e->pos().y());
        if (!(m >= selBegin_ && m < selEnd_)) setSelection(m, m + kRowMinutes);
        menu.addAction(tr("&New Appointment"), this, [this] { startNewTask(QString()); });
    }
    viewport()->update();
    menu.exec(e->globalPos());
}

bool SSDay::eventFilter(QObject *o, QEvent *e) {
    if (o == editor_) {
        if (e->type() == QEvent::KeyPress) {
            // Handled here: a line edit passes Return on to its parent, which would
            // open the editor again.
            const int key = static_cast<QKeyEvent *>(e)->key();
            if (key == Qt::Key_Escape) {
                cancelEdit();
                return true;
            }
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                commitEdit();
                return true;
            }
        }
        // Hiding the editor during a commit moves the focus away. committing_ keeps that FocusOut
        // from committing a second time.
        if (e->type() == QEvent::FocusOut && isEditing() && !committing_) commitEdit();
    }
    return QAbstractScrollArea::eventFilter(o, e);
}

void SSDay::startNewTask(const QString &initial) {
    if (readOnly_) return;
    if (selBegin_ < 0) {
        // With no row selection, the new block takes the first row visible under the caption.
        const int m = minutesAt(captionHeight() + 1);
        setSelection(m, m + kRowMinutes);
    }
    SSTask t;
    t.begin_ = selBegin_;
    t.end_ = selEnd_;
    t.id_ = nextId_++;
    // The new block goes straight into the list without tasksChanged. It is not reported until
    // commitEdit, and cancelEdit erases it again.
    tasks_.items_.push_back(t);
    invalidateLayout();
    const int index = tasks_.Count() - 1;
    selected_ = index;
    editIsNew_ = true;
    editIndex_ = index;
    const QRect r = taskRect(index);
    editor_->setGeometry(r.left() + 6, r.top() + 2, r.width() - 8, std::min(r.height() - 3, rowHeight() - 2));
    editor_->setFont(font());
    editor_->setText(initial);
    editor_->show();
    editor_->setFocus();
    // The cursor goes to the end with no selection, so the character that opened the editor is
    // followed by what comes next.
    editor_->end(false);
    viewport()->update();
}

void SSDay::startEdit(int index, const QString &text, bool append) {
    if (readOnly_ || index < 0 || index >= tasks_.Count()) return;
    editIsNew_ = false;
    editIndex_ = index;
    selected_ = index;
    const QRect r = taskRect(index);
    editor_->setGeometry(r.left() + 6, r.top() + 2, r.width() - 8, std::min(r.height() - 3, rowHeight() - 2));
    editor_->setFont(font());
    editor_->setText(append ? tasks_.Item(index).text_ + text : tasks_.Item(index).text_);
    editor_->show();
    editor_->setFocus();
    if (append)
        editor_->end(false);
    else
        editor_->selectAll();
    viewport()->update();
}

void SSDay::commitEdit() {
    if (!isEditing() || committing_) return;
    // A new block left without any text (Enter twice, or a click elsewhere) was
    // never an appointment: it goes away as with Escape instead of being stored.
    if (editIsNew_ && editor_->text().trimmed().isEmpty()) return cancelEdit();
    committing_ = true;
    const int index = editIndex_;
    const bool isNew = editIsNew_;
    editIndex_ = -1;
    const QString text = editor_->text();
    // The focus is read before hide, which moves the focus away.
    const bool hadFocus = editor_->hasFocus();
    editor_->hide();
    if (hadFocus) setFocus();
    committing_ = false;
    SSTask &t = tasks_.Item(index);
    // An existing block whose text did not change emits nothing.
    if (!isNew && t.text_ == text) {
        viewport()->update();
        return;
    }
    t.text_ = text;
    // A new block is reported with existing=false, and noRedraw is true.
    userChanged(index, !isNew, true);
}

void SSDay::cancelEdit() {
    if (!isEditing()) return;
    committing_ = true;
    const int index = editIndex_;
    editIndex_ = -1;
    // Only an editor that had the focus hands it back: one that lost it to a
    // click elsewhere must not pull it back.
    const bool hadFocus = editor_->hasFocus();
    editor_->hide();
    if (hadFocus) setFocus();
    committing_ = false;
    if (editIsNew_) {
        // A block never stored simply goes away.
        tasks_.items_.erase(tasks_.items_.begin() + index);
        invalidateLayout();
        selected_ = -1;
    }
    viewport()->update();
}

void SSDay::removeSelected() {
    if (readOnly_ || selected_ < 0 || selected_ >= tasks_.Count()) return;
    if (isEditing()) {
        // A block that is new and still in its editor was never reported, so it is only dropped
        // and no DeleteTask is emitted.
        if (editIsNew_) return cancelEdit();
        cancelEdit();
    }
    const int index = selected_;
    // The id is kept because the DeleteTask handler may change the list, and with it the block's
    // index.
    const quint64 id = tasks_.Item(index).id_;
    emit DeleteTask(index, 0);
    // The handler may have changed the blocks; remove this one only if still there.
    for (size_t i = 0; i < tasks_.items_.size(); ++i)
        if (tasks_.items_[i].id_ == id) {
            tasks_.items_.erase(tasks_.items_.begin() + long(i));
            invalidateLayout();
            break;
        }
    selected_ = -1;
    viewport()->update();
}

void SSDay::userChanged(int index, bool existing, bool noRedraw) {
    // MarkNewTask goes first, then SaveTask for the same index.
    emit MarkNewTask(index, existing);
    emit SaveTask(index, 0, noRedraw, true);
    viewport()->update();
}

}  // namespace sscal
