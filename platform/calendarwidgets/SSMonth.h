#pragma once
// Month view: one month as a grid of six weeks under a caption with the month's
// name, arrows to the previous and next month, and days drawn in their style sets.
// Keys: arrows move by a day or a week, Page Up/Down by a month, Home/End to the
// month's first and last day.
#include "platform/calendarwidgets/SSCalendarBase.h"

namespace sscal {

class SSMonth : public SSCalendarBase {
    Q_OBJECT
public:
    explicit SSMonth(QWidget *parent = nullptr);

    QDate dayAt(const QPoint &pos) const override;
    // The cell of a date shown in the grid (an empty rect when not shown).
    QRect dayRect(const QDate &d) const;

    // The grid's days: six weeks from the Sunday on or before the month's first.
    static constexpr int kDaysShown = 42;
    QDate firstShown() const;

    QSize sizeHint() const override { return {260, 220}; }
    QSize minimumSizeHint() const override { return {180, 150}; }

protected:
    int headerHeight() const override;
    QDate pagesFrom(const QDate &d, int pages) const override;
    void paintEvent(QPaintEvent *) override;
    void keyPressEvent(QKeyEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;

private:
    int weekdayHeight() const;
    QRectF cellRect(int row, int col) const;
};

}  // namespace sscal
