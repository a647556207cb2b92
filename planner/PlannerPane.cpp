#include "planner/PlannerPane.h"

#include <QFile>
#include <QLabel>
#include <QLoggingCategory>
#include <QPointer>
#include <QPushButton>
#include <memory>
#include <vector>

#include "common/EditConflict.h"
#include "common/Options.h"
#include "common/StatusHint.h"
#include "common/Vesk.h"
#include "common/WindowKit.h"
#include "planner/rules/AppointStore.h"
#include "platform/calendarwidgets/CalendarText.h"
#include "platform/calendarwidgets/SSDay.h"
#include "platform/calendarwidgets/SSMonth.h"
#include "platform/calendarwidgets/SSYear.h"
#include "platform/clock/Clock.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/files/Paths.h"
#include "platform/text/VbText.h"

namespace planner {

namespace {

Q_LOGGING_CATEGORY(lcPlannerPane, "dorvane.planner", QtCriticalMsg)

// Sets the marks gathered in both calendars.
void applyMarks(sscal::SSMonth *month, sscal::SSYear *year, DayMarks &marks) {
    marks.forEach([month, year](const QDate &day, const QString &style) {
        year->Day(day).setStyleSet(style);
        month->Day(day).setStyleSet(style);
    });
}

// How the user knows a block: its text, begin time and day as they opened it.
QString blockName(const Appointment &loaded, const QDate &day) {
    return QStringLiteral("the appointment \"%1\" at %2 on %3")
        .arg(loaded.desc, loaded.begin, day.toString(QStringLiteral("MM/dd/yyyy")));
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

// ---------------------------------------------------------------------------
// The pane

PlannerPane::PlannerPane(QWidget *client, QObject *parent) : QObject(parent) {
    using namespace Vesk;
    store_ = new AppointStore(this);

    // The month view, the year button, the date caption, the day view and the
    // year panel over it.
    SSMonth1 = Make<sscal::SSMonth>(client, "SSMonth1", {90, 480, 3365, 2460});
    Command1 = MakeButton(client, "Command1", {90, 3000, 900, 330}, QStringLiteral("Yea&r"));
    Label1 = MakeLineLabel(client, "Label1", {3960, 60, 5300, 360}, QString());
    QFont dateFont(QStringLiteral("Arial"));
    dateFont.setPointSize(12);
    dateFont.setBold(true);
    Label1->setFont(dateFont);
    Label1->setStyleSheet(QStringLiteral("color: rgb(0,0,128)"));
    SSDay1 = Make<sscal::SSDay>(client, "SSDay1", {3960, 480, 5700, 5145});
    Picture6 = MakePanel(client, "Picture6", {3960, 60, 5700, 5565}, QFrame::Panel | QFrame::Sunken);
    SSYear1 = Make<sscal::SSYear>(Picture6, "SSYear1", NotPlaced);
    SSYear1->setGeometry(Picture6->rect().adjusted(2, 2, -2, -2));
    Picture6->hide();

    connect(SSDay1, &sscal::SSDay::MarkNewTask, this, &PlannerPane::SSDay1_MarkNewTask);
    connect(SSDay1, &sscal::SSDay::SaveTask, this, &PlannerPane::SSDay1_SaveTask);
    connect(SSDay1, &sscal::SSDay::DeleteTask, this, &PlannerPane::SSDay1_DeleteTask);
    connect(SSDay1, &sscal::SSDay::MouseMove, this, [this](int, int, int, int) { SSDay1_MouseMove(); });
    connect(SSMonth1, &sscal::SSMonth::SelChange, this,
            [this](const QString &newDate, const QString &) { SSMonth1_SelChange(newDate); });
    connect(SSMonth1, &sscal::SSMonth::GotFocus, this, &PlannerPane::SSMonth1_GotFocus);
    connect(SSMonth1, &sscal::SSMonth::LostFocus, this, &PlannerPane::SSMonth1_LostFocus);
    connect(SSMonth1, &sscal::SSMonth::DragDrop, this,
            [this](QObject *, const QString &value, const QPoint &pos) { SSMonth1_DragDrop(value, pos); });
    connect(SSYear1, &sscal::SSYear::SelChange, this,
            [this](const QString &newDate, const QString &) { SSYear1_SelChange(newDate); });
    connect(SSYear1, &sscal::SSYear::DateDblClick, this, &PlannerPane::SSYear1_DateDblClick);
    connect(SSYear1, &sscal::SSYear::CaptionClick, this, &PlannerPane::SSYear1_CaptionClick);
    OnClick(Command1, this, &PlannerPane::Command1_Click);
    connect(store_, &AppointStore::Error, this, &PlannerPane::Data1_Error);
}

PlannerPane::~PlannerPane() = default;

void PlannerPane::setContactList(std::function<QString()> selectedLine, std::function<bool()> shown) {
    contactLine_ = std::move(selectedLine);
    contactListShown_ = std::move(shown);
}

// The day that stores and deletes address: the one shown, else the month view's.
QDate PlannerPane::shownDay() const {
    if (DayViewDate.isValid()) return DayViewDate;
    return SSMonth1->date();
}

// ---------------------------------------------------------------------------
// The day marks and the day load

// Reads every day's mark beside the program and sets them when read. A read
// that cannot start, or fails, leaves the marks to UpdateDays.
void PlannerPane::markDaysBeside() {
    auto marks = std::make_shared<DayMarks>();
    marksPending_ = true;
    const bool started = store().readMarksBeside(marks, [pane = QPointer<PlannerPane>(this), marks](bool read) {
        if (!pane || !pane->marksPending_) return;
        if (!read) {
            pane->UpdateDays();
            return;
        }
        pane->marksPending_ = false;
        applyMarks(pane->SSMonth1, pane->SSYear1, *marks);
    });
    if (!started) UpdateDays();
}

void PlannerPane::repaintCalendars() {
    SSMonth1->Refresh();
    SSDay1->Refresh();
}

void PlannerPane::FinishPlannerStartup() {
    InitStyleSets();
    // The days the month view shows are marked before the window is ready; the
    // rest are read beside the program and set when read, or made at once when
    // a calendar is about to show other days before that. A day's mark is its
    // last row with a style set, read for the shown days alone.
    const QDate first = SSMonth1->firstShown();
    DayMarks shown;
    store().readMarksOfDays(first, first.addDays(sscal::SSMonth::kDaysShown - 1), shown);
    applyMarks(SSMonth1, SSYear1, shown);
    markDaysBeside();
    ShowSelectedDay();
}

void PlannerPane::FinishDayMarks() {
    if (marksPending_) UpdateDays();
}

void PlannerPane::ShowSelectedDay() {
    if (!SSMonth1->date().isValid()) return;
    SelectedDateText = sscal::DateText(SSMonth1->date());
    SSDay1->Tasks().RemoveAll();
    LoadDayTasks();
}

void PlannerPane::ShowDayAgain() {
    if (DayViewDate.isValid()) {
        SelectedDateText = DayViewDate.toString(QStringLiteral("MM/dd/yy"));
        SSDay1->Tasks().RemoveAll();
        LoadDayTasks();
    } else {
        ShowSelectedDay();
    }
}

void PlannerPane::LoadDayTasks() {
    // A block being typed is stored on its own day before the connection is used.
    SSDay1->finishEditing();
    AppointStore &store = *store_;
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
    sscal::SSTasks &tasks = SSDay1->Tasks();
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

void PlannerPane::InitStyleSets() {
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
    for (const Row &r : rows) {
        sscal::SSStyleSet &s = SSMonth1->StyleSets(QString::fromLatin1(r.name));
        r.monthFore ? s.setForeColor(r.colour) : s.setBackColor(r.colour);
    }
    for (const Row &r : rows) {
        sscal::SSStyleSet &s = SSYear1->StyleSets(QString::fromLatin1(r.name));
        r.yearFore ? s.setForeColor(r.colour) : s.setBackColor(r.colour);
    }
}

void PlannerPane::UpdateDays() {
    if (marksPending_) {
        // What the read beside found may be older than what is read now.
        marksPending_ = false;
        store().cancelMarksBeside();
    }
    // Marks the days of every row. Clears nothing; a failing read marks what it
    // read.
    DayMarks marks;
    store().readMarks(marks);
    applyMarks(SSMonth1, SSYear1, marks);
}

void PlannerPane::ClearDayMarks() {
    SSYear1->clearDayStyles();
    SSMonth1->clearDayStyles();
}

// ---------------------------------------------------------------------------
// The day view's events

void PlannerPane::SSDay1_MarkNewTask(int, bool existing) {
    NewTaskFlag = existing ? 0 : 1;
}

// A store or delete that failed: the user is told why. The same reason again is
// shown in the status bar only, so a broken database does not stop every keystroke
// with a message box.
void PlannerPane::tellWriteFailed(const QString &what, const QString &reason) {
    const QString text = what + QStringLiteral("\r\n\r\n") + reason;
    qCWarning(lcPlannerPane).noquote() << what << reason;
    if (reason == lastFailureTold_) {
        Vesk::ShowHint(what);
        return;
    }
    lastFailureTold_ = reason;
    dialogs::MsgBox(text, dialogs::vbOKOnly | dialogs::vbExclamation);
}

// Unmarks a day in both calendars; UpdateDays marks it again while rows remain.
void PlannerPane::clearDayMark(const QDate &day) {
    SSYear1->Day(day).setStyleSet(QStringLiteral("None"));
    SSMonth1->Day(day).setStyleSet(QStringLiteral("None"));
}

// Stores block `index` of the day view in the row it shows, or in a new row
// when it shows none (new, or its first store failed), so the text typed is not
// lost. When another copy changed or removed the row since the day was shown,
// the user chooses whose appointment stands. True when the day view is to show
// the day again, as the file holds it now.
bool PlannerPane::storeBlock(int index) {
    AppointStore &store = *store_;
    const sscal::SSTask &task = SSDay1->Tasks().Item(index);
    const AppointmentValues mine{task.BeginTimeText(), task.EndTimeText(), task.Text()};
    const QDate day = shownDay();
    const Appointment loaded = AppointmentOfBlock(task.TagVariant());
    AppointStore::Result result = loaded.row == 0 ? store.add(day, mine) : store.change(loaded, mine);
    bool showAgain = false;
    while (result.outcome == AppointStore::Outcome::ChangedElsewhere ||
           result.outcome == AppointStore::Outcome::RemovedElsewhere) {
        const bool removed = result.outcome == AppointStore::Outcome::RemovedElsewhere;
        const Vesk::ConflictChoice choice = Vesk::AskChangedElsewhere(
            blockName(loaded, day), removed ? Vesk::ElsewhereChange::Removed : Vesk::ElsewhereChange::Changed);
        qCInfo(lcPlannerPane) << "block" << (removed ? "removed" : "changed") << "by another copy; the user chose"
                              << int(choice);
        if (choice == Vesk::ConflictChoice::KeepTheirs) return true;
        if (choice == Vesk::ConflictChoice::AddAsNew) {
            // Theirs stays beside mine: the view shows both.
            showAgain = true;
            result = store.add(day, mine);
        } else if (removed) {
            result = store.add(day, mine);
        } else {
            // Mine over theirs as the question showed it. A row removed while the
            // question was open leaves nothing of theirs to replace: mine is made
            // again without asking a second time.
            result = store.change(result.row, mine);
            if (result.outcome == AppointStore::Outcome::RemovedElsewhere) result = store.add(day, mine);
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
    if (!showAgain && index < SSDay1->Tasks().Count()) SSDay1->Tasks().Item(index).setTagVariant(BlockTag(result.row));
    return showAgain;
}

void PlannerPane::SSDay1_SaveTask(int index, int, bool noRedraw, bool store) {
    bool showAgain = false;
    if (index != -1) {
        if (store && index >= 0 && index < SSDay1->Tasks().Count()) showAgain = storeBlock(index);
        if (!noRedraw) SSDay1->Refresh();
    }
    // The day shown again may have lost its rows to the other copy.
    if (showAgain) clearDayMark(shownDay());
    UpdateDays();
    if (showAgain) ShowDayAgain();
}

void PlannerPane::SSDay1_DeleteTask(int, int) {
    const QDate day = shownDay();
    bool showAgain = false;
    const int index = SSDay1->selectedTask();
    if (index >= 0 && index < SSDay1->Tasks().Count()) {
        const sscal::SSTask &task = SSDay1->Tasks().Item(index);
        const Appointment loaded = AppointmentOfBlock(task.TagVariant());
        // A block never stored has no row to remove; a row another copy
        // removed already is gone as asked.
        if (loaded.row != 0) {
            AppointStore &store = *store_;
            const QString text = task.Text();
            switch (store.remove(loaded).outcome) {
                case AppointStore::Outcome::Done:
                case AppointStore::Outcome::RemovedElsewhere:
                    break;
                case AppointStore::Outcome::ChangedElsewhere:
                    qCInfo(lcPlannerPane) << "delete of a block another copy changed refused";
                    Vesk::TellNotDeleted(QStringLiteral("the appointment \"%1\"").arg(text));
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
    clearDayMark(day);
    UpdateDays();
    if (showAgain) ShowDayAgain();
}

void PlannerPane::SSDay1_MouseMove() {
    Vesk::ShowHint(QStringLiteral("Drag horizontal divider bars to adjust times."));
}

// ---------------------------------------------------------------------------
// The month and year views' events and their commands

void PlannerPane::SSMonth1_SelChange(const QString &newDateText) {
    FinishDayMarks();
    Label1->setText(clk::Format(SSMonth1->date(), QStringLiteral("Long Date")));
    SelectedDateText = newDateText;
    if (!newDateText.isEmpty()) {
        SSDay1->Tasks().RemoveAll();
        LoadDayTasks();
    }
}

bool PlannerPane::DropOnMonthDay(const QString &value, const QPoint &pos, const QString &contactListSelection,
                                 bool contactListVisible) {
    repaintCalendars();
    const QDate day = SSMonth1->dayAt(pos);
    if (!day.isValid()) {
        repaintCalendars();
        return false;
    }
    SelectedDateText = sscal::DateText(day);
    if (!SSMonth1->setDateText(SelectedDateText)) {
        repaintCalendars();
        return false;
    }
    LoadDayTasks();
    return value == contactListSelection || (value.isEmpty() && contactListVisible);
}

void PlannerPane::SSMonth1_DragDrop(const QString &value, const QPoint &pos) {
    const QString selected = contactLine_ ? contactLine_() : QString();
    const bool shown = contactListShown_ && contactListShown_();
    if (DropOnMonthDay(value, pos, selected, shown)) emit contactDroppedOnDay();
}

void PlannerPane::SSMonth1_GotFocus() {
    Vesk::ShowHint(QStringLiteral("Press CTRL+T to go to today."));
}

void PlannerPane::SSMonth1_LostFocus() {
    Vesk::ShowHint(QString());
}

void PlannerPane::SSYear1_SelChange(const QString &newDateText) {
    FinishDayMarks();
    SelectedDateText = newDateText;
}

// The keys that worked the year view go on working the month view.
void PlannerPane::yearPanelClosed(bool yearHadFocus) {
    if (yearHadFocus && SSMonth1->isVisible()) SSMonth1->setFocus(Qt::OtherFocusReason);
}

void PlannerPane::SSYear1_DateDblClick() {
    const bool focused = SSYear1->hasFocus();
    Picture6->hide();
    SSMonth1->setDateText(SSYear1->dateText());
    yearPanelClosed(focused);
}

void PlannerPane::SSYear1_CaptionClick() {
    const bool focused = SSYear1->hasFocus();
    Picture6->hide();
    yearPanelClosed(focused);
}

void PlannerPane::Command1_Click() {
    FinishDayMarks();
    if (!SSYear1->setDateText(SSMonth1->dateText())) return;
    Picture6->show();
    Picture6->raise();
    // The panel opens ready for the keys: arrows, Page Up/Down, Enter, Escape.
    SSYear1->setFocus(Qt::OtherFocusReason);
    Vesk::ShowHint(QStringLiteral("Double-click a date or click the caption to close."));
}

void PlannerPane::GoToToday() {
    SSMonth1->setToday(clk::Today());
    SSYear1->setToday(clk::Today());
    SSMonth1->setDate(clk::Today());
    // Today already selected changes no date, and the day view may not show it yet.
    if (DayViewDate != clk::Today()) ShowSelectedDay();
}

void PlannerPane::Data1_Error(int dataErr, int &response) {
    if (dataErr == 11) response = -1;
}

}  // namespace planner
