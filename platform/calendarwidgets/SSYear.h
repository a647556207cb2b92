#pragma once
// Year view: the twelve months of the selected date's year under a caption with
// the year; days drawn in their style sets. A click selects a day, a double click
// (or Enter) picks it, a click on the caption (or Escape) closes. Arrows move by
// a day or a week, Page Up/Down by a year.
#include "platform/calendarwidgets/SSCalendarBase.h"

class SSYear : public SSCalendarBase {
    Q_OBJECT
public:
    explicit SSYear(QWidget *parent = nullptr);

    QDate dayAt(const QPoint &pos) const override;
    QRect dayRect(const QDate &d) const;
    QRect captionRect() const;
    QRect previousButtonRect() const;
    QRect nextButtonRect() const;

    QSize sizeHint() const override { return {640, 460}; }

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    int headerHeight() const;
    int columns() const;
    QRectF monthRect(int month) const;  // 1..12
    QRectF dayCell(const QRectF &month, int row, int col) const;
};
