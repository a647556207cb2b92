/*
 * Shows a whole year as twelve small months in 3 or 4 columns, chosen by the widget's aspect
 * ratio. monthRect places each month, and dayCell divides a month into eight lines: title, weekday
 * initials, then six weeks. dayAt and dayRect use the same slot mapping, with column 0 as Sunday,
 * and both cover only the displayed year. paintEvent sizes its fonts per month from the line
 * height. Escape emits CaptionClick and every other key goes to the base class.
 */
#include "platform/calendarwidgets/SSYear.h"

#include <QKeyEvent>
#include <QLocale>
#include <QPainter>

namespace sscal {

namespace {

// dayOfWeek gives Sunday 7, so % 7 puts Sunday in column 0 and Monday in column 1.
int firstColumn(int year, int month) { return QDate(year, month, 1).dayOfWeek() % 7; }

}  // namespace

SSYear::SSYear(QWidget *parent) : SSCalendarBase(parent) {
    setDateRange(QDate(1900, 1, 1), QDate(2100, 12, 31));
}

int SSYear::headerHeight() const { return fontMetrics().height() * 2 + 6; }
// A 460 by 400 widget is wider than 1.15 times its height, so it gets 4 columns of 3 rows; a
// square one gets 3 columns of 4 rows. 12 divides evenly by either.
int SSYear::columns() const { return width() >= height() * 1.15 ? 4 : 3; }

QDate SSYear::pagesFrom(const QDate &d, int pages) const { return d.addYears(pages); }

QRectF SSYear::monthRect(int month) const {
    const int cols = columns();
    const int rows = 12 / cols;
    const double top = headerHeight() + 4;
    const double w = (width() - 8) / double(cols);
    const double h = (height() - top - 4) / double(rows);
    const int i = month - 1;
    // The inset leaves a gap between neighbouring months: 4 pixels on each side and 2 pixels at
    // top and bottom.
    return QRectF(4 + (i % cols) * w, top + (i / cols) * h, w, h).adjusted(4, 2, -4, -2);
}

// Inside a month: a title line, a weekday line, then six weeks.
QRectF SSYear::dayCell(const QRectF &m, int row, int col) const {
    const double lines = 8.0;
    const double lh = m.height() / lines;
    const double w = m.width() / 7.0;
    // The + 2 skips the title and weekday lines, so row -1 gives the weekday line that paintEvent
    // uses for the initials.
    return QRectF(m.left() + col * w, m.top() + (row + 2) * lh, w, lh);
}

QDate SSYear::dayAt(const QPoint &pos) const {
    const int year = date().year();
    for (int month = 1; month <= 12; ++month) {
        const QRectF m = monthRect(month);
        if (!m.contains(pos)) continue;
        const int off = firstColumn(year, month);
        const int days = QDate(year, month, 1).daysInMonth();
        for (int day = 1; day <= days; ++day) {
            // For a month whose first is a Tuesday, off is 2, so day 10 has slot 11 and sits at
            // row 1, column 4.
            const int slot = off + day - 1;
            if (dayCell(m, slot / 7, slot % 7).contains(pos)) return QDate(year, month, day);
        }
        // A point inside a month but on its title, its weekday line or a blank slot gives no date,
        // and no later month is tried.
        return {};
    }
    return {};
}

QRect SSYear::dayRect(const QDate &d) const {
    // Dates of any other year have no cell here, because only the current year is drawn.
    if (!d.isValid() || d.year() != date().year()) return {};
    const int slot = firstColumn(d.year(), d.month()) + d.day() - 1;
    return dayCell(monthRect(d.month()), slot / 7, slot % 7).toAlignedRect();
}

void SSYear::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::white);
    paintCaptionBand(p, QString::number(date().year()), 1.4, 0.14);

    const int year = date().year();
    const QDate today = this->today();
    QLocale en(QLocale::English);
    QFont title = font();
    title.setBold(true);
    QFont small = font();
    QFont smallBold = font();
    for (int month = 1; month <= 12; ++month) {
        const QRectF m = monthRect(month);
        const double lh = m.height() / 8.0;
        // The day font grows with the line height but stays between 6 points and 1.1 times the
        // widget's font size, so small months stay legible and large ones don't get oversized.
        const double px = std::clamp(lh * 0.5, 6.0, font().pointSizeF() * 1.1);
        small.setPointSizeF(px);
        smallBold.setPointSizeF(px);
        smallBold.setBold(true);
        title.setPointSizeF(std::clamp(lh * 0.55, 6.5, font().pointSizeF() * 1.2));

        p.setFont(title);
        // The title of the month holding the current date is drawn in the accent colour.
        p.setPen(month == date().month() ? accent() : QColor(0x1f, 0x2a, 0x3c));
        p.drawText(QRectF(m.left(), m.top(), m.width(), lh), Qt::AlignCenter, en.monthName(month));
        p.setFont(small);
        p.setPen(QColor(0x8a, 0x94, 0xa6));
        for (int col = 0; col < 7; ++col) {
            const QRectF r = dayCell(m, -1, col);
            p.drawText(r, Qt::AlignCenter, QString::fromLatin1("SMTWTFS").mid(col, 1));
        }
        const int off = firstColumn(year, month);
        const int days = QDate(year, month, 1).daysInMonth();
        for (int day = 1; day <= days; ++day) {
            const QDate d(year, month, day);
            const int slot = off + day - 1;
            const QRectF cell = dayCell(m, slot / 7, slot % 7);
            const double side = std::min(cell.width(), cell.height()) - 1;
            const QRectF chip(cell.center().x() - side / 2, cell.center().y() - side / 2, side, side);
            const DayLook look = lookOf(d, QColor(0x2b, 0x35, 0x47));
            if (look.fill.isValid() && look.marked) {
                p.setPen(Qt::NoPen);
                p.setBrush(soften(look.fill, 0.6));
                p.drawRoundedRect(chip, side * 0.3, side * 0.3);
            }
            const bool selected = d == date();
            if (selected) {
                p.setPen(Qt::NoPen);
                p.setBrush(hasFocus() ? accent() : accent().lighter(135));
                p.drawRoundedRect(chip, side * 0.3, side * 0.3);
            } else if (d == today) {
                p.setPen(QPen(accent(), 1.3));
                p.setBrush(Qt::NoBrush);
                p.drawRoundedRect(chip.adjusted(0.7, 0.7, -0.7, -0.7), side * 0.3, side * 0.3);
            }
            p.setFont(look.marked ? smallBold : small);
            p.setPen(selected ? QColor(Qt::white) : look.text);
            p.drawText(chip, Qt::AlignCenter, QString::number(day));
        }
    }
    paintFrame(p);
}

void SSYear::keyPressEvent(QKeyEvent *e) {
    // Escape emits CaptionClick here and is never passed on to the base class.
    if (e->key() == Qt::Key_Escape) {
        emit CaptionClick();
        return;
    }
    SSCalendarBase::keyPressEvent(e);
}

}  // namespace sscal
