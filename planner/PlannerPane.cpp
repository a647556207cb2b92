#include "planner/PlannerPane.h"

#include <QFile>
#include <QLabel>
#include <QLoggingCategory>
#include <QPointer>
#include <memory>
#include <vector>

#include "common/EditConflict.h"
#include "common/Options.h"
#include "common/StatusHint.h"
#include "common/Vesk.h"
#include "planner/rules/AppointStore.h"
#include "platform/calendarwidgets/CalendarText.h"
#include "platform/calendarwidgets/SSDay.h"
#include "platform/calendarwidgets/SSMonth.h"
#include "platform/calendarwidgets/SSYear.h"
#include "platform/clock/Clock.h"
#include "platform/datacontrol/DataControl.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/files/Paths.h"
#include "platform/text/VbText.h"

namespace planner {

QString SelectedDateText;
int NewTaskFlag = 0;
QDate DayViewDate;

namespace {

Q_LOGGING_CATEGORY(lcPlannerPane, "dorvane.planner", QtCriticalMsg)

// The day that stores and deletes address: the one shown, else the month view's.
QDate shownDay(const PlannerControls &c) {
    if (DayViewDate.isValid()) return DayViewDate;
    return c.SSMonth1 ? c.SSMonth1->date() : QDate();
}

// The connection whose day marks outside the month view's start-up days are
// still to be made. They are read beside the program on a connection of its
// own and set when read; until then a calendar about to show other days makes
// them at once.
QPointer<datacontrol::DataControl> marksPending;

// The planner's store, through the main window's connection.
AppointStore &storeOf(const PlannerControls &c) {
    return AppointStore::Of(*c.Data1);
}

// Sets the marks gathered in both calendars.
void applyMarks(const PlannerControls &c, DayMarks &marks) {
    marks.forEach([&c](const QDate &day, const QString &style) {
        if (c.SSYear1) c.SSYear1->Day(day).setStyleSet(style);
        if (c.SSMonth1) c.SSMonth1->Day(day).setStyleSet(style);
    });
}

// Marks the days of every row. Clears nothing; a failing read marks what it
// read.
void markDays(const PlannerControls &c) {
    DayMarks marks;
    storeOf(c).readMarks(marks);
    applyMarks(c, marks);
}

// Reads every day's mark beside the program and sets them when read. A read
// that cannot start, or fails, leaves the marks to UpdateDays.
void markDaysBeside(const PlannerControls &c) {
    auto marks = std::make_shared<DayMarks>();
    marksPending = c.Data1;
    const bool started = storeOf(c).readMarksBeside(marks, [c, marks](bool read) {
        if (!c.Data1 || marksPending != c.Data1) return;
        if (!read) {
            UpdateDays(c);
            return;
        }
        marksPending = nullptr;
        applyMarks(c, *marks);
    });
    if (!started) UpdateDays(c);
}

void repaintCalendars(const PlannerControls &c) {
    if (c.SSMonth1) c.SSMonth1->Refresh();
    if (c.SSDay1) c.SSDay1->Refresh();
}

}  // namespace

QString DateCaption(const QDate &d) {
    return clk::Format(d, QStringLiteral("dddd, mmmm dd, yyyy"));
}

QString PlannerDatabaseIn(const QString &calendarSetting, const std::function<bool(const QString &)> &fileExists,
                          const QString &programFolder) {
    const QString folder = vb::Trim(calendarSetting);
    if (!folder.isEmpty()) {
        const QString path = paths::JoinName(folder, QString::fromLatin1(PlannerFileName));
        if (fileExists(path)) return path;
    }
    return paths::JoinName(programFolder, QString::fromLatin1(PlannerFileName));
}

QString PlannerDatabasePath() {
    return PlannerDatabaseIn(StoredText(Vesk::CalendarOption), Vesk::FileExists, paths::DataFolder());
}

void FinishPlannerStartup(const PlannerControls &c) {
    InitStyleSets(c);
    // The days the month view shows are marked before the window is ready; the
    // rest are read beside the program and set when read, or made at once when
    // a calendar is about to show other days before that.
    if (c.Data1 && c.SSMonth1) {
        // A day's mark is its last row with a style set, read for the shown
        // days alone.
        const QDate first = c.SSMonth1->firstShown();
        DayMarks shown;
        storeOf(c).readMarksOfDays(first, first.addDays(sscal::SSMonth::kDaysShown - 1), shown);
        applyMarks(c, shown);
        markDaysBeside(c);
    } else {
        UpdateDays(c);
    }
    ShowSelectedDay(c);
}

void FinishDayMarks(const PlannerControls &c) {
    if (c.Data1 && marksPending == c.Data1) UpdateDays(c);
}

void ShowSelectedDay(const PlannerControls &c) {
    if (!c.SSMonth1 || !c.SSDay1 || !c.SSMonth1->date().isValid()) return;
    SelectedDateText = sscal::DateText(c.SSMonth1->date());
    c.SSDay1->Tasks().RemoveAll();
    LoadDayTasks(c);
}

void ShowDayAgain(const PlannerControls &c) {
    if (c.SSDay1 && DayViewDate.isValid()) {
        SelectedDateText = DayViewDate.toString(QStringLiteral("MM/dd/yy"));
        c.SSDay1->Tasks().RemoveAll();
        LoadDayTasks(c);
    } else {
        ShowSelectedDay(c);
    }
}

void LoadDayTasks(const PlannerControls &c) {
    if (!c.Data1 || !c.SSDay1) return;
    // A block being typed is stored on its own day before the connection is used.
    c.SSDay1->finishEditing();
    AppointStore &store = storeOf(c);
    if (!store.open()) return;
    // The text that the last load wrote names its day with two year digits,
    // which alone would put 2061 in 1961: that text stands for the day it was
    // written from.
    const QDate day = DayViewDate.isValid() && SelectedDateText == DayViewDate.toString(QStringLiteral("MM/dd/yy"))
                          ? DayViewDate
                          : sscal::ParseDate(SelectedDateText);
    if (!day.isValid()) return;
    SelectedDateText = day.toString(QStringLiteral("MM/dd/yy"));
    std::vector<Appointment> rows;
    if (!store.dayAppointments(day, &rows)) return;
    sscal::SSTasks &tasks = c.SSDay1->Tasks();
    tasks.RemoveAll();
    DayViewDate = day;
    for (const Appointment &row : rows) {
        if (row.begin.isNull() || row.end.isNull() || row.desc.isNull()) return;
        const int index = tasks.Add(row.begin, row.end, row.desc);
        if (index < 0) return;
        // The block keeps the row it shows, so that its edits and removal reach
        // that row and can tell when another copy changed it.
        tasks.Item(index).setTagVariant(BlockTag(row));
    }
}

void InitStyleSets(const PlannerControls &c) {
    struct Row {
        const char *name;
        bool monthFore;
        bool yearFore;
        quint32 colour;
    };
    static const Row rows[] = {
        {"Event", true, false, 255},       {"Meeting", false, false, 65535}, {"Vacation", false, false, 65280},
        {"Other", false, false, 16776960}, {"None", true, true, 0},
    };
    if (c.SSMonth1)
        for (const Row &r : rows) {
            sscal::SSStyleSet &s = c.SSMonth1->StyleSets(QString::fromLatin1(r.name));
            r.monthFore ? s.setForeColor(r.colour) : s.setBackColor(r.colour);
        }
    if (c.SSYear1)
        for (const Row &r : rows) {
            sscal::SSStyleSet &s = c.SSYear1->StyleSets(QString::fromLatin1(r.name));
            r.yearFore ? s.setForeColor(r.colour) : s.setBackColor(r.colour);
        }
}

void UpdateDays(const PlannerControls &c) {
    if (!c.Data1) return;
    if (marksPending == c.Data1) {
        // What the read beside found may be older than what is read now.
        marksPending = nullptr;
        storeOf(c).cancelMarksBeside();
    }
    markDays(c);
}

bool DayMarksPending(const PlannerControls &c) {
    return c.Data1 && marksPending == c.Data1;
}

void ClearDayMarks(const PlannerControls &c) {
    if (c.SSYear1) c.SSYear1->clearDayStyles();
    if (c.SSMonth1) c.SSMonth1->clearDayStyles();
}

void SetNewTaskFlag(bool existing) {
    NewTaskFlag = existing ? 0 : 1;
}

namespace {

// A store or delete that failed: the user is told why. The same reason again is
// shown in the status bar only, so a broken database does not stop every keystroke
// with a message box.
void tellWriteFailed(const QString &what, const QString &reason) {
    static QString lastTold;
    const QString text = what + QStringLiteral("\r\n\r\n") + reason;
    qCWarning(lcPlannerPane).noquote() << what << reason;
    if (reason == lastTold) {
        Vesk::ShowHint(what);
        return;
    }
    lastTold = reason;
    dialogs::MsgBox(text, dialogs::vbOKOnly | dialogs::vbExclamation);
}

// Unmarks a day in both calendars; UpdateDays marks it again while rows remain.
void clearDayMark(const PlannerControls &c, const QDate &day) {
    if (c.SSYear1) c.SSYear1->Day(day).setStyleSet(QStringLiteral("None"));
    if (c.SSMonth1) c.SSMonth1->Day(day).setStyleSet(QStringLiteral("None"));
}

// How the user knows a block: its text, begin time and day as they opened it.
QString blockName(const Appointment &loaded, const QDate &day) {
    return QStringLiteral("the appointment \"%1\" at %2 on %3")
        .arg(loaded.desc, loaded.begin, day.toString(QStringLiteral("MM/dd/yyyy")));
}

// Stores block `index` of the day view in the row it shows, or in a new row
// when it shows none (new, or its first store failed), so the text typed is not
// lost. When another copy changed or removed the row since the day was shown,
// the user chooses whose appointment stands. True when the day view is to show
// the day again, as the file holds it now.
bool storeBlock(const PlannerControls &c, int index) {
    AppointStore &store = storeOf(c);
    const sscal::SSTask &task = c.SSDay1->Tasks().Item(index);
    const AppointmentValues mine{task.BeginTimeText(), task.EndTimeText(), task.Text()};
    const QDate day = shownDay(c);
    const Appointment loaded = AppointmentOfBlock(task.TagVariant());
    AppointStore::Result result = loaded.row == 0 ? store.add(day, mine) : store.change(loaded, mine);
    bool showAgain = false;
    while (result.outcome == AppointStore::Outcome::ChangedElsewhere ||
           result.outcome == AppointStore::Outcome::RemovedElsewhere) {
        const Vesk::ConflictChoice choice = Vesk::AskChangedElsewhere(blockName(loaded, day));
        qCInfo(lcPlannerPane) << "block changed by another copy; the user chose" << int(choice);
        if (choice == Vesk::ConflictChoice::KeepTheirs) return true;
        if (choice == Vesk::ConflictChoice::AddAsNew) {
            // Theirs stays beside mine: the view shows both.
            showAgain = true;
            result = store.add(day, mine);
        } else {
            // Mine over theirs as the question showed it; a row removed meanwhile
            // is made again.
            result = result.outcome == AppointStore::Outcome::RemovedElsewhere ? store.add(day, mine)
                                                                               : store.change(result.row, mine);
        }
    }
    if (result.outcome == AppointStore::Outcome::Failed) {
        // The block stays as typed; showing the day again would drop it.
        tellWriteFailed(QStringLiteral("The appointment \"%1\" was not saved. It stays in the day view "
                                       "until another day is shown.")
                            .arg(mine.desc),
                        store.lastError());
        return false;
    }
    // The block shows the row as stored now. The question may have let other
    // events change the view; a block no longer there takes nothing.
    if (!showAgain && index < c.SSDay1->Tasks().Count())
        c.SSDay1->Tasks().Item(index).setTagVariant(BlockTag(result.row));
    return showAgain;
}

}  // namespace

void SaveDayTask(const PlannerControls &c, int index, bool noRedraw, bool store) {
    bool showAgain = false;
    if (index != -1 && c.Data1 && c.SSDay1) {
        if (store && index >= 0 && index < c.SSDay1->Tasks().Count()) showAgain = storeBlock(c, index);
        if (!noRedraw) c.SSDay1->Refresh();
    }
    // The day shown again may have lost its rows to the other copy.
    if (showAgain) clearDayMark(c, shownDay(c));
    UpdateDays(c);
    if (showAgain) ShowDayAgain(c);
}

void DeleteSelectedTask(const PlannerControls &c) {
    const QDate day = shownDay(c);
    bool showAgain = false;
    if (c.SSDay1 && c.Data1) {
        const int index = c.SSDay1->selectedTask();
        if (index >= 0 && index < c.SSDay1->Tasks().Count()) {
            const sscal::SSTask &task = c.SSDay1->Tasks().Item(index);
            const Appointment loaded = AppointmentOfBlock(task.TagVariant());
            // A block never stored has no row to remove; a row another copy
            // removed already is gone as asked.
            if (loaded.row != 0) {
                AppointStore &store = storeOf(c);
                const QString text = task.Text();
                switch (store.remove(loaded).outcome) {
                    case AppointStore::Outcome::Done:
                    case AppointStore::Outcome::RemovedElsewhere:
                        break;
                    case AppointStore::Outcome::ChangedElsewhere:
                        qCInfo(lcPlannerPane) << "delete of a block another copy changed refused";
                        dialogs::MsgBox(QStringLiteral("The appointment \"%1\" was not deleted: another copy of "
                                                       "Dorvane changed it after you opened it. It is shown as that "
                                                       "copy left it.")
                                            .arg(text),
                                        dialogs::vbOKOnly | dialogs::vbExclamation);
                        showAgain = true;
                        break;
                    case AppointStore::Outcome::Failed:
                        tellWriteFailed(QStringLiteral("The appointment \"%1\" was not deleted.").arg(text),
                                        store.lastError());
                        showAgain = true;
                        break;
                }
            }
        }
    }
    clearDayMark(c, day);
    UpdateDays(c);
    if (showAgain) ShowDayAgain(c);
}

void ShowDayViewHint() {
    Vesk::ShowHint(QStringLiteral("Drag horizontal divider bars to adjust times."));
}

void ShowDayChosenInMonth(const PlannerControls &c, const QString &newDateText) {
    FinishDayMarks(c);
    if (c.Label1 && c.SSMonth1) c.Label1->setText(clk::Format(c.SSMonth1->date(), QStringLiteral("Long Date")));
    SelectedDateText = newDateText;
    if (!newDateText.isEmpty()) {
        if (c.SSDay1) c.SSDay1->Tasks().RemoveAll();
        LoadDayTasks(c);
    }
}

bool DropOnMonthDay(const PlannerControls &c, const QString &value, const QPoint &pos,
                    const QString &contactListSelection, bool contactListVisible) {
    repaintCalendars(c);
    const QDate day = c.SSMonth1 ? c.SSMonth1->dayAt(pos) : QDate();
    if (!day.isValid()) {
        repaintCalendars(c);
        return false;
    }
    SelectedDateText = sscal::DateText(day);
    if (!c.SSMonth1->setDateText(SelectedDateText)) {
        repaintCalendars(c);
        return false;
    }
    LoadDayTasks(c);
    return value == contactListSelection || (value.isEmpty() && contactListVisible);
}

void ShowMonthViewHint() {
    Vesk::ShowHint(QStringLiteral("Press CTRL+T to go to today."));
}
void ClearMonthViewHint() {
    Vesk::ShowHint(QString());
}

void NoteDayChosenInYear(const PlannerControls &c, const QString &newDateText) {
    FinishDayMarks(c);
    SelectedDateText = newDateText;
}

namespace {
// The keys that worked the year view go on working the month view.
void yearPanelClosed(const PlannerControls &c, bool yearHadFocus) {
    if (yearHadFocus && c.SSMonth1 && c.SSMonth1->isVisible()) c.SSMonth1->setFocus(Qt::OtherFocusReason);
}
}  // namespace

void CloseYearPanelOnDay(const PlannerControls &c) {
    const bool focused = c.SSYear1 && c.SSYear1->hasFocus();
    if (c.Picture6) c.Picture6->hide();
    if (c.SSMonth1 && c.SSYear1) c.SSMonth1->setDateText(c.SSYear1->dateText());
    yearPanelClosed(c, focused);
}

void CloseYearPanel(const PlannerControls &c) {
    const bool focused = c.SSYear1 && c.SSYear1->hasFocus();
    if (c.Picture6) c.Picture6->hide();
    yearPanelClosed(c, focused);
}

void OpenYearPanel(const PlannerControls &c) {
    if (!c.SSYear1 || !c.SSMonth1) return;
    FinishDayMarks(c);
    if (!c.SSYear1->setDateText(c.SSMonth1->dateText())) return;
    if (c.Picture6) {
        c.Picture6->show();
        c.Picture6->raise();
        // The panel opens ready for the keys: arrows, Page Up/Down, Enter, Escape.
        c.SSYear1->setFocus(Qt::OtherFocusReason);
    }
    Vesk::ShowHint(QStringLiteral("Double-click a date or click the caption to close."));
}

void GoToToday(const PlannerControls &c) {
    if (!c.SSMonth1) return;
    c.SSMonth1->setToday(clk::Today());
    if (c.SSYear1) c.SSYear1->setToday(clk::Today());
    c.SSMonth1->setDate(clk::Today());
    // Today already selected changes no date, and the day view may not show it yet.
    if (DayViewDate != clk::Today()) ShowSelectedDay(c);
}

void AnswerDataError(int dataErr, int &response) {
    if (dataErr == 11) response = -1;
}

}  // namespace planner
