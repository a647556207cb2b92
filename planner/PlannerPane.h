#pragma once
// The planner pane's logic, over the main window's planner controls: the day
// load, the day marks and style sets, and what the day, month and year views'
// events do. The main window's handlers forward here.
#include <QDate>
#include <QPoint>
#include <QString>
#include <functional>

class QLabel;
class QWidget;

namespace datacontrol {
class DataControl;
}  // namespace datacontrol
namespace sscal {
class SSDay;
class SSMonth;
class SSYear;
}  // namespace sscal

namespace planner {

struct PlannerControls {
    datacontrol::DataControl *Data1 = nullptr;
    sscal::SSDay *SSDay1 = nullptr;
    sscal::SSMonth *SSMonth1 = nullptr;
    sscal::SSYear *SSYear1 = nullptr;
    QLabel *Label1 = nullptr;     // the date caption
    QWidget *Picture6 = nullptr;  // the year panel holding SSYear1
};

// The planner's selected day as text (see LoadDayTasks for its form after a load).
extern QString SelectedDateText;
// 1 while the block the user works on is new, 0 while it exists.
extern int NewTaskFlag;
// The day the day view was last loaded for. Stores and deletes address this day,
// so an edit never lands on another day than the one shown.
extern QDate DayViewDate;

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

// Start-up's last steps: the style sets, the marks of the days the month view
// shows, then the selected day's blocks in the day view. Every other day's mark
// is read beside the program and set in a later turn of the event loop.
void FinishPlannerStartup(const PlannerControls &c);
// Makes the day marks start-up left for later, if they are still to be made;
// done before a calendar shows other days.
void FinishDayMarks(const PlannerControls &c);
// Start-up's marks of the days the month view does not show are still to come.
bool DayMarksPending(const PlannerControls &c);
// Loads the month view's selected day into the day view, for the paths on which
// the date does not change (start-up, going to today while it is shown, another
// database).
void ShowSelectedDay(const PlannerControls &c);

// Fills the day view with the rows of the day in SelectedDateText, which it
// rewrites as MM/dd/yy first. Stops at the first failing step.
void LoadDayTasks(const PlannerControls &c);
// Loads the day the day view shows again, as the file holds it now (the
// month view's day when none was loaded yet).
void ShowDayAgain(const PlannerControls &c);
// Defines the five day styles in both calendars.
void InitStyleSets(const PlannerControls &c);
// Marks every day that holds an appointment; clears nothing, never fails.
void UpdateDays(const PlannerControls &c);
// Forgets every day mark of both calendars (the database moved).
void ClearDayMarks(const PlannerControls &c);

// What the day view's events do.
// The block the user starts working on is new unless `existing`.
void SetNewTaskFlag(bool existing);
// Stores block `index` of the day view in the row it came from, or in a new row
// when it has none, unless `store` is false; then redraws the view unless
// `noRedraw`, and marks the days. Index -1 only marks the days. A row another
// copy changed or removed since the day was shown is not overwritten unasked:
// the user keeps theirs, keeps the block's, or adds the block as a new one.
void SaveDayTask(const PlannerControls &c, int index, bool noRedraw, bool store);
// Deletes the row of the selected block and clears the shown day's mark. A row
// another copy changed meanwhile is kept, the user told, and the day shown again.
void DeleteSelectedTask(const PlannerControls &c);
void ShowDayViewHint();

// What the month and year views' events and their commands do.
// The day `newDateText` chosen in the month view fills the day view.
void ShowDayChosenInMonth(const PlannerControls &c, const QString &newDateText);
// A drop on the month view at `pos` of a dragged item whose value is `value`.
// True when the scheduling menu is to pop up at the pointer: the value equals
// the contact list's selected line, or it is empty while the list is visible.
bool DropOnMonthDay(const PlannerControls &c, const QString &value, const QPoint &pos,
                    const QString &contactListSelection, bool contactListVisible);
void ShowMonthViewHint();
void ClearMonthViewHint();
// The day chosen in the year view becomes the selected day.
void NoteDayChosenInYear(const PlannerControls &c, const QString &newDateText);
// Closes the year panel; the month view goes to the year view's day.
void CloseYearPanelOnDay(const PlannerControls &c);
void CloseYearPanel(const PlannerControls &c);
// Opens the year panel on the month view's day ("Yea&r").
void OpenYearPanel(const PlannerControls &c);
// "&Go To Today".
void GoToToday(const PlannerControls &c);
// The connection's error event: number 11 is answered -1, the rest unchanged.
void AnswerDataError(int dataErr, int &response);

}  // namespace planner
