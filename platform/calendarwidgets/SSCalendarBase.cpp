#include "platform/calendarwidgets/SSCalendarBase.h"

#include <QAbstractItemView>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QListWidget>
#include <QMimeData>

SSCalendarBase::SSCalendarBase(QWidget *parent) : QWidget(parent), date_(QDate::currentDate()) {
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

bool SSCalendarBase::setDate(const QDate &d) {
    if (!d.isValid() || d < min_ || d > max_) return false;
    if (d == date_) return true;
    const QString old = dateText();
    date_ = d;
    update();
    emit SelChange(dateText(), old);
    return true;
}

bool SSCalendarBase::setDateText(const QString &text) { return setDate(sscal::ParseDate(text)); }

void SSCalendarBase::setDateRange(const QDate &min, const QDate &max) {
    min_ = min;
    max_ = max;
    if (date_ < min_) setDate(min_);
    if (date_ > max_) setDate(max_);
}

SSStyleSet &SSCalendarBase::StyleSets(const QString &name) {
    update();
    return styles_[name.toUpper()];
}

const SSStyleSet *SSCalendarBase::styleSet(const QString &name) const {
    const auto it = styles_.find(name.toUpper());
    return it == styles_.end() ? nullptr : &it->second;
}

bool SSCalendarBase::assignStyle(const QDate &d, const QString &name) {
    if (!d.isValid() || d < min_ || d > max_) return false;
    marks_.insert(d, name);
    update();
    return true;
}

void SSCalendarBase::clearDayStyles() {
    marks_.clear();
    update();
}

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

void SSCalendarBase::focusInEvent(QFocusEvent *e) {
    QWidget::focusInEvent(e);
    update();
    emit GotFocus();
}

void SSCalendarBase::focusOutEvent(QFocusEvent *e) {
    QWidget::focusOutEvent(e);
    update();
    emit LostFocus();
}

void SSCalendarBase::dragEnterEvent(QDragEnterEvent *e) {
    if (e->mimeData()->hasText() || qobject_cast<QAbstractItemView *>(e->source())) e->acceptProposedAction();
}

void SSCalendarBase::dragMoveEvent(QDragMoveEvent *e) {
    // Accepted everywhere: the drop's handler decides what a point without a day means.
    e->acceptProposedAction();
}

void SSCalendarBase::dropEvent(QDropEvent *e) {
    QString value;
    if (auto *list = qobject_cast<QListWidget *>(e->source())) {
        value = list->currentItem() ? list->currentItem()->text() : QString();
    } else if (e->mimeData()->hasText()) {
        value = e->mimeData()->text();
    }
    e->acceptProposedAction();
    emit DragDrop(e->source(), value, e->position().toPoint());
}
