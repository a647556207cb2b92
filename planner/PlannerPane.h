#pragma once
// The planner pane of the main window: its controls (the month view, the year
// button and panel, the date caption, the day view) and the planner's store of
// appointments, the planner's state (the selected day, the block being new, the
// day the day view shows), the day load, the day marks and style sets, and what
// the views' events do. The main window makes one beside its other panes; the
// windows that act on the planner are given it.
#include <QDate>
#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>

class QFrame;
class QLabel;
class QPushButton;
class QWidget;

namespace sscal {
class SSDay;
class SSMonth;
class SSYear;
}  // namespace sscal

namespace planner {

class AppointStore;

inline constexpr const char *PlannerFileName = "\\ruq.mdb";
inline constexpr const char *BlankFileName = "\\blank.mdb";

// "dddd, mmmm dd, yyyy", the date caption's start-up form.
QString DateCaption(const QDate &d);

// The planner database of start-up: "ruq.mdb" in the folder of the setting
// "Calendar" when that file exists there, else in the program folder.
QString PlannerDatabasePath();
// The same rule over given parts: "ruq.mdb" in the trimmed "Calendar" folder when
// that folder is set and holds one, else in the program folder.
QString PlannerDatabaseIn(const QString &calendarSetting, const std::function<bool(const QString &)> &fileExists,
                          const QString &programFolder);

class PlannerPane : public QObject {
    Q_OBJECT
public:
    // Makes the pane's controls on `client`, the main window's client area, and
    // the planner's store (its file named later, at start-up).
    explicit PlannerPane(QWidget *client, QObject *parent = nullptr);
    ~PlannerPane() override;

    // The contact list's selected line and whether the list is shown: what a
    // drop on the month view is compared with.
    void setContactList(std::function<QString()> selectedLine, std::function<bool()> shown);

    // ---- handlers ----------------------------------------------------------------
    // The block the user starts working on is new unless `existing`.
    void SSDay1_MarkNewTask(int reserved, bool existing);
    // Stores block `index` of the day view in the row it came from, or in a new row
    // when it has none, unless `store` is false; then redraws the view unless
    // `noRedraw`, and marks the days. Index -1 only marks the days. A row another
    // copy changed or removed since the day was shown is not overwritten unasked:
    // the user keeps theirs, keeps the block's, or adds the block as a new one.
    void SSDay1_SaveTask(int index, int reserved, bool noRedraw, bool store);
    // Deletes the row of the selected block and clears the shown day's mark. A row
    // another copy changed meanwhile is kept, the user told, and the day shown again.
    void SSDay1_DeleteTask(int reserved1, int reserved2);
    void SSDay1_MouseMove();
    // The day `newDateText` chosen in the month view fills the day view.
    void SSMonth1_SelChange(const QString &newDateText);
    // A contact dropped on a day of the month view selects that day and asks for
    // the scheduling menu (contactDroppedOnDay).
    void SSMonth1_DragDrop(const QString &value, const QPoint &pos);
    void SSMonth1_GotFocus();
    void SSMonth1_LostFocus();
    // The day chosen in the year view becomes the selected day.
    void SSYear1_SelChange(const QString &newDateText);
    // Closes the year panel; the month view goes to the year view's day.
    void SSYear1_DateDblClick();
    void SSYear1_CaptionClick();
    // "Yea&r": opens the year panel on the month view's day.
    void Command1_Click();
    // The store's error event: number 11 is answered -1, the rest unchanged.
    void Data1_Error(int dataErr, int &response);

    // ---- what the rest of the program asks of the planner ------------------------
    // Start-up's last steps: the style sets, the marks of the days the month view
    // shows, then the selected day's blocks in the day view. Every other day's mark
    // is read beside the program and set in a later turn of the event loop.
    void FinishPlannerStartup();
    // Makes the day marks start-up left for later, if they are still to be made;
    // done before a calendar shows other days.
    void FinishDayMarks();
    // Start-up's marks of the days the month view does not show are still to come.
    bool DayMarksPending() const { return marksPending_; }
    // Loads the month view's selected day into the day view, for the paths on which
    // the date does not change (start-up, going to today while it is shown, another
    // database).
    void ShowSelectedDay();
    // Fills the day view with the rows of the day in SelectedDateText, which it
    // rewrites as MM/dd/yy first. Stops at the first failing step.
    void LoadDayTasks();
    // Loads the day the day view shows again, as the file holds it now (the
    // month view's day when none was loaded yet).
    void ShowDayAgain();
    // Defines the five day styles in both calendars.
    void InitStyleSets();
    // Marks every day that holds an appointment; clears nothing, never fails.
    void UpdateDays();
    // Forgets every day mark of both calendars (the database moved).
    void ClearDayMarks();
    // A drop on the month view at `pos` of a dragged item whose value is `value`.
    // True when the scheduling menu is to pop up at the pointer: the value equals
    // the contact list's selected line, or it is empty while the list is visible.
    bool DropOnMonthDay(const QString &value, const QPoint &pos, const QString &contactListSelection,
                        bool contactListVisible);
    // "&Go To Today".
    void GoToToday();

    // ---- state ---------------------------------------------------------------------
    // The selected day as text (see LoadDayTasks for its form after a load).
    QString SelectedDateText;
    // 1 while the block the user works on is new, 0 while it exists.
    int NewTaskFlag = 0;
    // The day the day view was last loaded for. Stores and deletes address this day,
    // so an edit never lands on another day than the one shown.
    QDate DayViewDate;

    // The planner's appointments: the one place the planner file is named
    // (`AppointStore::useFile`) and read from.
    AppointStore &store() const { return *store_; }

    // ---- controls ------------------------------------------------------------------
    sscal::SSMonth *SSMonth1 = nullptr;
    QPushButton *Command1 = nullptr;
    QLabel *Label1 = nullptr;  // the date caption
    sscal::SSDay *SSDay1 = nullptr;
    QFrame *Picture6 = nullptr;  // the year panel holding SSYear1
    sscal::SSYear *SSYear1 = nullptr;

signals:
    // A contact was dropped on a day: the scheduling menu is to pop up at the pointer.
    void contactDroppedOnDay();

private:
    QDate shownDay() const;
    void markDaysBeside();
    void repaintCalendars();
    bool storeBlock(int index);
    void clearDayMark(const QDate &day);
    void tellWriteFailed(const QString &what, const QString &reason);
    void yearPanelClosed(bool yearHadFocus);

    AppointStore *store_ = nullptr;
    std::function<QString()> contactLine_;
    std::function<bool()> contactListShown_;
    // The day marks outside the month view's start-up days are still to be made.
    // They are read beside the program and set when read; until then a calendar
    // about to show other days makes them at once.
    bool marksPending_ = false;
    // The reason of the last store or delete that failed, told once in a box.
    QString lastFailureTold_;
};

}  // namespace planner
