/*
 * Implements the calendar behaviour that the month and year widgets share. setDate is the one path
 * by which the selection changes: it rejects invalid or out-of-range dates, and it emits SelChange
 * only on a real change. Clicks, double clicks, keys and range changes all end in setDate, using
 * the subclass hooks dayAt, pagesFrom and headerHeight for geometry and paging. Style sets are
 * kept by upper-cased name, and per-day marks name a set. lookOf resolves the two into drawing
 * colours at paint time, so a day may be marked with a set that is made later. Focus and drop
 * events become the widget's own signals.
 */
#include "platform/calendarwidgets/SSCalendarBase.h"

#include "platform/clock/Clock.h"

#include <QAbstractItemView>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace sscal {

namespace {

// Draws an open three-point arrow around the rectangle's centre: ±0.6·s across and ±s up and down,
// where s is `scale` times the shorter side. For a 24×24 button at scale 0.25, s is 6, so the left
// arrow runs from (cx+3.6, cy−6) to (cx−3.6, cy) to (cx+3.6, cy+6).
void drawChevron(QPainter &p, const QRectF &r, bool left, double scale) {
    const QPointF m = r.center();
    const double s = std::min(r.width(), r.height()) * scale;
    QPainterPath path;
    if (left) {
        path.moveTo(m.x() + s * 0.6, m.y() - s);
        path.lineTo(m.x() - s * 0.6, m.y());
        path.lineTo(m.x() + s * 0.6, m.y() + s);
    } else {
        path.moveTo(m.x() - s * 0.6, m.y() - s);
        path.lineTo(m.x() + s * 0.6, m.y());
        path.lineTo(m.x() - s * 0.6, m.y() + s);
    }
    p.setPen(QPen(QColor(0x4a, 0x55, 0x68), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

}  // namespace

// With a strong focus policy, both a click and Tab give the keyboard focus, so arrow keys can move
// the date. WA_OpaquePaintEvent tells Qt not to clear the background first, so the subclasses'
// paint events must cover every pixel.
SSCalendarBase::SSCalendarBase(QWidget *parent) : QWidget(parent), date_(clk::Today()) {
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// The program's clock, not the system's, so a calendar opens on the day the rest
// of the program counts as today.
QDate SSCalendarBase::today() const {
    // today_ stays invalid until setToday is called. Until then the clock is asked on every call,
    // so a calendar left open past midnight moves with it.
    return today_.isValid() ? today_ : clk::Today();
}

bool SSCalendarBase::setDate(const QDate &d) {
    // The range check runs before the equality check, so an out-of-range date is refused even when
    // it is the current one. Setting the same date again returns true and emits nothing.
    if (!d.isValid() || d < min_ || d > max_) return false;
    if (d == date_) return true;
    // The old text is taken before date_ changes so that SelChange can carry both texts.
    const QString old = dateText();
    date_ = d;
    update();
    emit SelChange(dateText(), old);
    return true;
}

bool SSCalendarBase::setDateText(const QString &text) {
    return setDate(ParseDate(text));
}

// setDate is called after both bounds are stored, so it checks against the new range. For example,
// with the date 2026-01-05 and a new range of 2026-02-01..2026-12-31, the date moves to 2026-02-01
// and SelChange fires. Marks on days now outside the range are kept.
void SSCalendarBase::setDateRange(const QDate &min, const QDate &max) {
    min_ = min;
    max_ = max;
    if (date_ < min_) setDate(min_);
    if (date_ > max_) setDate(max_);
}

// Because of the upper-cased key, "Holiday" and "HOLIDAY" reach the same set. operator[] makes a
// set with neither colour on first use. The repaint is requested here because the set's own
// setters cannot request one.
SSStyleSet &SSCalendarBase::StyleSets(const QString &name) {
    update();
    return styles_[name.toUpper()];
}

// Unlike StyleSets, this lookup never creates a set; an unknown name gives nullptr.
const SSStyleSet *SSCalendarBase::styleSet(const QString &name) const {
    const auto it = styles_.find(name.toUpper());
    return it == styles_.end() ? nullptr : &it->second;
}

bool SSCalendarBase::assignStyle(const QDate &d, const QString &name) {
    if (!d.isValid() || d < min_ || d > max_) return false;
    // A day holds one name: a second assignment replaces the first. The name is not checked
    // against styles_ here.
    marks_.insert(d, name);
    update();
    return true;
}

void SSCalendarBase::clearDayStyles() {
    marks_.clear();
    update();
}

// A set with only a back colour keeps the default text and gives a fill, and the day counts as
// marked. A set with only a fore colour of 0 draws black text and leaves the day unmarked. A mark
// naming a set that does not exist draws as unmarked.
SSCalendarBase::DayLook SSCalendarBase::lookOf(const QDate &d, const QColor &defaultText) const {
    DayLook look{defaultText, QColor(), false};
    const auto it = marks_.constFind(d);
    if (it == marks_.constEnd()) return look;
    const SSStyleSet *s = styleSet(*it);
    if (!s) return look;
    if (s->hasForeColor()) {
        look.text = SSStyleSet::toColor(s->ForeColor());
        // Black text is the unmarked look; any other colour marks the day.
        look.marked = s->ForeColor() != 0;
    }
    if (s->hasBackColor()) {
        look.fill = SSStyleSet::toColor(s->BackColor());
        look.marked = true;
    }
    return look;
}

QRect SSCalendarBase::captionRect() const {
    const int h = headerHeight();
    // The caption sits between two square buttons, each headerHeight wide. For a width of 200 and
    // a height of 24, the caption spans x 24..176. A widget narrower than the two buttons gives a
    // zero width rather than a negative one.
    return QRect(h, 0, std::max(0, width() - 2 * h), h);
}
QRect SSCalendarBase::previousButtonRect() const { return QRect(0, 0, headerHeight(), headerHeight()); }
QRect SSCalendarBase::nextButtonRect() const {
    return QRect(width() - headerHeight(), 0, headerHeight(), headerHeight());
}

// Each channel moves linearly towards 1: keep 1 returns the colour, keep 0 returns white. Pure red
// at keep 0.5 becomes (1, 0.5, 0.5).
QColor SSCalendarBase::soften(const QColor &c, double keep) {
    return QColor::fromRgbF(c.redF() * keep + (1 - keep), c.greenF() * keep + (1 - keep),
                            c.blueF() * keep + (1 - keep));
}

void SSCalendarBase::paintCaptionBand(QPainter &p, const QString &caption, double captionScale,
                                      double arrowScale) const {
    const QRect head(0, 0, width(), headerHeight());
    p.fillRect(head, headerFill());
    p.setPen(gridLine());
    p.drawLine(head.bottomLeft(), head.bottomRight());
    QFont capFont = font();
    capFont.setBold(true);
    capFont.setPointSizeF(font().pointSizeF() * captionScale);
    p.setFont(capFont);
    p.setPen(QColor(0x1f, 0x2a, 0x3c));
    p.drawText(captionRect(), Qt::AlignCenter, caption);
    drawChevron(p, previousButtonRect(), true, arrowScale);
    drawChevron(p, nextButtonRect(), false, arrowScale);
}

void SSCalendarBase::paintFrame(QPainter &p) const {
    p.setPen(QColor(0xd5, 0xdb, 0xe5));
    p.setBrush(Qt::NoBrush);
    // The half-pixel inset puts the 1-pixel pen on pixel centres inside rect(), so all four edges
    // are visible.
    p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

void SSCalendarBase::mousePressEvent(QMouseEvent *e) {
    // The focus is taken before the button test, so even a right or middle click focuses the
    // calendar.
    setFocus(Qt::MouseFocusReason);
    if (e->button() != Qt::LeftButton) return;
    const QPoint pos = e->position().toPoint();
    // The arrows are tested before the caption, and the caption before the days. A page turn that
    // leaves the range is refused by setDate.
    if (previousButtonRect().contains(pos)) {
        setDate(pagesFrom(date(), -1));
    } else if (nextButtonRect().contains(pos)) {
        setDate(pagesFrom(date(), 1));
    } else if (captionRect().contains(pos)) {
        emit CaptionClick();
    } else if (const QDate d = dayAt(pos); d.isValid()) {
        setDate(d);
    }
}

void SSCalendarBase::mouseDoubleClickEvent(QMouseEvent *e) {
    const QDate d = dayAt(e->position().toPoint());
    if (e->button() == Qt::LeftButton && d.isValid()) {
        setDate(d);
        emit DateDblClick();
    } else {
        // Qt delivers a double click as the second press. Passing it on as a press lets a fast
        // double click on an arrow turn two pages.
        mousePressEvent(e);
    }
}

void SSCalendarBase::keyPressEvent(QKeyEvent *e) {
    QDate d = date();
    switch (e->key()) {
    // A move that would leave the range is dropped by setDate, so the date stays put at the edges.
    case Qt::Key_Left: d = d.addDays(-1); break;
    case Qt::Key_Right: d = d.addDays(1); break;
    case Qt::Key_Up: d = d.addDays(-7); break;
    case Qt::Key_Down: d = d.addDays(7); break;
    case Qt::Key_PageUp: d = pagesFrom(d, -1); break;
    case Qt::Key_PageDown: d = pagesFrom(d, 1); break;
    case Qt::Key_Return:
    case Qt::Key_Enter: emit DateDblClick(); return;
    // Unhandled keys go to QWidget so they can reach the window's shortcuts.
    default: QWidget::keyPressEvent(e); return;
    }
    setDate(d);
}

void SSCalendarBase::focusInEvent(QFocusEvent *e) {
    QWidget::focusInEvent(e);
    update();
    // Only a return through window activation, after focus was lost through window deactivation,
    // is silent. Any other arrival emits GotFocus.
    const bool returned = focusedInInactiveWindow_ && e->reason() == Qt::ActiveWindowFocusReason;
    focusedInInactiveWindow_ = false;
    if (!returned) emit GotFocus();
}

void SSCalendarBase::focusOutEvent(QFocusEvent *e) {
    QWidget::focusOutEvent(e);
    update();
    // The flag is set on every focus loss, so a loss for any other reason clears a stale true.
    focusedInInactiveWindow_ = e->reason() == Qt::ActiveWindowFocusReason;
    if (!focusedInInactiveWindow_) emit LostFocus();
}

void SSCalendarBase::dragEnterEvent(QDragEnterEvent *e) {
    // Any item view is accepted even without text, because a list drop takes its value from the
    // list itself.
    if (e->mimeData()->hasText() || qobject_cast<QAbstractItemView *>(e->source())) e->acceptProposedAction();
}

void SSCalendarBase::dragMoveEvent(QDragMoveEvent *e) {
    // Accepted everywhere: the drop's handler decides what a point without a day means.
    e->acceptProposedAction();
}

void SSCalendarBase::dropEvent(QDropEvent *e) {
    QString value;
    if (auto *list = qobject_cast<QListWidget *>(e->source())) {
        // From a list widget, the value is the current item's text, not the drag's mime data. With
        // no current item, the value is empty.
        value = list->currentItem() ? list->currentItem()->text() : QString();
    } else if (e->mimeData()->hasText()) {
        value = e->mimeData()->text();
    }
    e->acceptProposedAction();
    // The point is in widget coordinates, so a handler can pass it to dayAt or dayTextAt.
    emit DragDrop(e->source(), value, e->position().toPoint());
}

}  // namespace sscal
