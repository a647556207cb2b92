/*
 * Draws and navigates a month as a fixed grid of 42 days, where day 0 is the Sunday on or before
 * the month's first. cellRect splits the area below the header and weekday line into 7 by 6 equal
 * cells. dayAt and dayRect both count days from firstShown through that same mapping. paintEvent
 * draws the caption band, the weekday names, then one chip per day styled by lookOf. Keys and the
 * wheel move the date through setDate, and any key not handled here goes to the base class.
 */
#include "platform/calendarwidgets/SSMonth.h"

#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QWheelEvent>

namespace sscal {

namespace {

const char *const kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

}  // namespace

SSMonth::SSMonth(QWidget *parent) : SSCalendarBase(parent) {}

int SSMonth::headerHeight() const { return fontMetrics().height() * 2 + 4; }
int SSMonth::weekdayHeight() const { return fontMetrics().height() + 6; }

QDate SSMonth::firstShown() const {
    const QDate first(date().year(), date().month(), 1);
    // dayOfWeek runs from Monday 1 to Sunday 7, so % 7 makes Sunday 0. A first that falls on
    // Wednesday (3) steps back 3 days, and a Sunday first steps back none.
    return first.addDays(-(first.dayOfWeek() % 7));  // back to Sunday
}

QDate SSMonth::pagesFrom(const QDate &d, int pages) const { return d.addMonths(pages); }

QRectF SSMonth::cellRect(int row, int col) const {
    const double top = headerHeight() + weekdayHeight();
    // Keeps a 4-pixel margin on each side; a width of 260 gives 252 / 7 = 36 pixels per column.
    const double w = (width() - 8) / 7.0;
    const double h = (height() - top - 4) / 6.0;
    return QRectF(4 + col * w, top + row * h, w, h);
}

QDate SSMonth::dayAt(const QPoint &pos) const {
    const QDate first = firstShown();
    // Scans all 42 cells; a point in the margins, header or weekday line matches none and yields
    // an invalid date.
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 7; ++col)
            if (cellRect(row, col).contains(pos)) return first.addDays(row * 7 + col);
    return {};
}

QRect SSMonth::dayRect(const QDate &d) const {
    const qint64 n = firstShown().daysTo(d);
    // n is the day's index in the grid, so n = 9 maps to row 1, column 2; dates before or after
    // the six weeks give an empty rect.
    if (n < 0 || n >= kDaysShown) return {};
    return cellRect(int(n / 7), int(n % 7)).toAlignedRect();
}

void SSMonth::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::white);

    paintCaptionBand(p, QLocale(QLocale::English).monthName(date().month()) + u' ' + QString::number(date().year()),
                     1.15, 0.18);

    // Weekday names.
    QFont small = font();
    small.setPointSizeF(font().pointSizeF() * 0.85);
    p.setFont(small);
    p.setPen(QColor(0x6b, 0x76, 0x88));
    // When a column is narrower than "Wed" plus 6 pixels, every name is cut to two letters, such
    // as "We".
    const bool narrow = cellRect(0, 0).width() < QFontMetrics(small).horizontalAdvance(QStringLiteral("Wed")) + 6;
    for (int col = 0; col < 7; ++col) {
        QRectF r = cellRect(0, col);
        r.moveTop(headerHeight());
        r.setHeight(weekdayHeight());
        const QString name = QString::fromLatin1(kWeekdays[col]);
        p.drawText(r, Qt::AlignCenter, narrow ? name.left(2) : name);
    }

    // Days.
    const QDate first = firstShown();
    const QDate today = this->today();
    QFont dayFont = font();
    QFont boldFont = font();
    boldFont.setBold(true);
    for (int i = 0; i < kDaysShown; ++i) {
        const QDate d = first.addDays(i);
        const QRectF cell = cellRect(i / 7, i % 7);
        const bool inMonth = d.month() == date().month();
        const double side = std::min(cell.width(), cell.height()) - 4;
        const QRectF chip(cell.center().x() - side / 2, cell.center().y() - side / 2, side, side);
        const QColor normalText = inMonth ? QColor(0x1f, 0x2a, 0x3c) : QColor(0xa9, 0xb1, 0xbe);
        DayLook look = lookOf(d, normalText);
        // Marked days outside the month are faded further, so they stay weaker than marked days of
        // the month itself.
        if (!inMonth && look.marked) look.text = soften(look.text, 0.55);

        // A fill chip is drawn only for a marked day with a valid fill; a mark without a fill is
        // shown by the dot below instead.
        if (look.fill.isValid() && look.marked) {
            p.setPen(Qt::NoPen);
            p.setBrush(soften(look.fill, inMonth ? 0.55 : 0.3));
            p.drawRoundedRect(chip, side * 0.28, side * 0.28);
        }
        const bool selected = d == date();
        if (selected) {
            p.setPen(Qt::NoPen);
            // The selection is drawn after the fill chip, so it covers it, and it is paler while
            // the widget lacks focus.
            p.setBrush(hasFocus() ? accent() : accent().lighter(135));
            p.drawRoundedRect(chip, side * 0.28, side * 0.28);
        } else if (d == today) {
            p.setPen(QPen(accent(), 1.6));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(chip.adjusted(1, 1, -1, -1), side * 0.26, side * 0.26);
        }
        const bool foreMark = look.marked && !look.fill.isValid();
        p.setFont(look.marked || d == today ? boldFont : dayFont);
        p.setPen(selected ? Qt::white : look.text);
        p.drawText(chip, Qt::AlignCenter, QString::number(d.day()));
        if (foreMark) {
            // A dot under the number, so a marked day reads at a glance.
            p.setPen(Qt::NoPen);
            p.setBrush(selected ? QColor(Qt::white) : look.text);
            const double r = std::max(1.5, side * 0.06);
            p.drawEllipse(QPointF(chip.center().x(), chip.bottom() - side * 0.14), r, r);
        }
    }
    paintFrame(p);
}

void SSMonth::keyPressEvent(QKeyEvent *e) {
    QDate d = date();
    switch (e->key()) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // Without Control the key goes to the base class unchanged.
        if (!(e->modifiers() & Qt::ControlModifier)) {
            SSCalendarBase::keyPressEvent(e);
            return;
        }
        // With Control, a whole year.
        d = d.addMonths(e->key() == Qt::Key_PageUp ? -12 : 12);
        break;
    case Qt::Key_Home: d = QDate(d.year(), d.month(), 1); break;
    case Qt::Key_End: d = QDate(d.year(), d.month(), d.daysInMonth()); break;
    default: SSCalendarBase::keyPressEvent(e); return;
    }
    setDate(d);
}

void SSMonth::wheelEvent(QWheelEvent *e) {
    // One wheel notch is 120 units of angleDelta, and deltas under one notch give zero steps and
    // are ignored. Scrolling up is positive, so it pages back a month.
    const int steps = e->angleDelta().y() / 120;
    if (steps) setDate(pagesFrom(date(), -steps));
}

}  // namespace sscal
