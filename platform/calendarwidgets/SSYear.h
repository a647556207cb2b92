#pragma once
// Year view: the twelve months of the selected date's year under a caption with
// the year; days drawn in their style sets. A click selects a day, a double click
// (or Enter) picks it, a click on the caption (or Escape) closes. Arrows move by
// a day or a week, Page Up/Down by a year.
#include "platform/calendarwidgets/SSCalendarBase.h"

namespace sscal {

class SSYear : public SSCalendarBase {
    Q_OBJECT
public:
    explicit SSYear(QWidget *parent = nullptr);

    QDate dayAt(const QPoint &pos) const override;
    QRect dayRect(const QDate &d) const;

    QSize sizeHint() const override { return {640, 460}; }

protected:
    int headerHeight() const override;
    QDate pagesFrom(const QDate &d, int pages) const override;
    void paintEvent(QPaintEvent *) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    int columns() const;
    QRectF monthRect(int month) const;  // 1..12
    QRectF dayCell(const QRectF &month, int row, int col) const;
};

}  // namespace sscal
