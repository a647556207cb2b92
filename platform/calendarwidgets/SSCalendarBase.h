#pragma once
// What the month and year calendars share: the selected date, named style sets
// assigned to single days, the date-change, caption and double-click events,
// focus events and drops of a dragged contact.
#include "platform/calendarwidgets/CalendarText.h"
#include "platform/fonts/Colors.h"

#include <QColor>
#include <QDate>
#include <QHash>
#include <QString>
#include <QWidget>
#include <map>

class QPainter;

namespace sscal {

// A named colour scheme for days. Colours are 0x00BBGGRR (red in the low byte).
class SSStyleSet {
public:
    void setForeColor(quint32 bgr) { fore_ = bgr, hasFore_ = true; }
    void setBackColor(quint32 bgr) { back_ = bgr, hasBack_ = true; }
    quint32 ForeColor() const { return fore_; }
    quint32 BackColor() const { return back_; }
    bool hasForeColor() const { return hasFore_; }
    bool hasBackColor() const { return hasBack_; }

    static QColor toColor(quint32 bgr) { return colors::FromBgr(bgr); }

private:
    quint32 fore_ = 0, back_ = 0xFFFFFF;
    bool hasFore_ = false, hasBack_ = false;
};

class SSCalendarBase : public QWidget {
    Q_OBJECT
public:
    // One day's attributes, reached by date text: Day(text).setStyleSet(name).
    class DayRef {
    public:
        bool isValid() const { return cal_ && date_.isValid(); }
        QDate date() const { return date_; }
        QString dateText() const { return DateText(date_); }
        // False when the date is outside the calendar's range.
        bool setStyleSet(const QString &name) const { return isValid() && cal_->assignStyle(date_, name); }
        QString StyleSet() const { return isValid() ? cal_->dayStyle(date_) : QString(); }

    private:
        friend class SSCalendarBase;
        DayRef(SSCalendarBase *c, QDate d) : cal_(c), date_(d) {}
        SSCalendarBase *cal_ = nullptr;
        QDate date_;
    };

    explicit SSCalendarBase(QWidget *parent = nullptr);

    QDate date() const { return date_; }
    QString dateText() const { return DateText(date_); }
    // Both raise SelChange when the date changes; false (nothing changes) for a
    // text that is no date or a date outside the range.
    bool setDate(const QDate &d);
    bool setDateText(const QString &text);

    QDate minDate() const { return min_; }
    QDate maxDate() const { return max_; }
    void setDateRange(const QDate &min, const QDate &max);

    // The style set of that name, made on first use.
    SSStyleSet &StyleSets(const QString &name);
    const SSStyleSet *styleSet(const QString &name) const;
    DayRef Day(const QString &dateText) { return DayRef(this, ParseDate(dateText)); }
    DayRef Day(const QDate &d) { return DayRef(this, d); }
    QString dayStyle(const QDate &d) const { return marks_.value(d); }
    // Forgets every day's style set (the style sets themselves stay).
    void clearDayStyles();

    // The day under a point of the widget; an invalid date where no day lies.
    virtual QDate dayAt(const QPoint &pos) const = 0;
    QString dayTextAt(const QPoint &pos) const { return DateText(dayAt(pos)); }

    // The caption band: the caption between square arrow buttons.
    QRect captionRect() const;
    QRect previousButtonRect() const;
    QRect nextButtonRect() const;

    void Refresh() { update(); }

    // The day drawn as today; the system's date unless set (the program's clock).
    QDate today() const;
    void setToday(const QDate &d) { today_ = d, update(); }

signals:
    // Every change of the date, the program's included.
    void SelChange(const QString &newDateText, const QString &oldDateText);
    void DateDblClick();
    void CaptionClick();
    // The focus coming to the calendar and leaving it. Its window going to the
    // back and coming to the front again, the calendar keeping the focus, raises
    // neither: what another window told the user meanwhile stays told.
    void GotFocus();
    void LostFocus();
    // A dragged item was dropped: the dragging widget (nullptr from another
    // program), its value (a list's selected line, else the dragged text) and the point.
    void DragDrop(QObject *source, const QString &value, const QPoint &pos);

protected:
    // Height of the caption band.
    virtual int headerHeight() const = 0;
    // The date a number of pages (months or years, as the view shows) from `d`;
    // the arrow buttons and Page Up/Down turn one page.
    virtual QDate pagesFrom(const QDate &d, int pages) const = 0;

    bool assignStyle(const QDate &d, const QString &name);
    // The colours a day is drawn with: text, fill (invalid when none) and
    // whether the day carries a visible mark.
    struct DayLook {
        QColor text;
        QColor fill;
        bool marked = false;
    };
    DayLook lookOf(const QDate &d, const QColor &defaultText) const;

    // The caption band across the top: its fill, the caption in bold at
    // `captionScale` times the font, and the arrows at `arrowScale` of the band's height.
    void paintCaptionBand(QPainter &p, const QString &caption, double captionScale, double arrowScale) const;
    // The thin frame around the whole widget, drawn last.
    void paintFrame(QPainter &p) const;
    // A colour blended towards white, keeping `keep` (0..1) of it.
    static QColor soften(const QColor &c, double keep);

    // A click on an arrow turns a page, on the caption raises CaptionClick, on a
    // day selects it; a double click on a day selects it and raises DateDblClick.
    void mousePressEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    // Arrows move by a day or a week, Page Up/Down by a page, Enter raises DateDblClick.
    void keyPressEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void dragEnterEvent(QDragEnterEvent *e) override;
    void dragMoveEvent(QDragMoveEvent *e) override;
    void dropEvent(QDropEvent *e) override;

    // Accent colours shared by both calendars.
    static QColor accent() { return QColor(0x2f, 0x6f, 0xd6); }
    static QColor gridLine() { return QColor(0xe3, 0xe7, 0xee); }
    static QColor headerFill() { return QColor(0xf3, 0xf6, 0xfb); }

private:
    QDate date_;
    QDate today_;
    QDate min_{1753, 1, 1}, max_{2999, 12, 31};
    std::map<QString, SSStyleSet> styles_;  // by upper-cased name
    QHash<QDate, QString> marks_;
    // The calendar had the focus when its window went to the back.
    bool focusedInInactiveWindow_ = false;
};

}  // namespace sscal
