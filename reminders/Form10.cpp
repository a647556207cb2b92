/*
 * Edits the weekly tasks: three scroll bars pick hour, minute and weekday, and each bar's Change
 * handler copies its value into a big label. The list shows the stored weekly tasks. Add and
 * Remove write through the weekly rules and then rebuild the list with refill. Add reads the day
 * and time from the labels, not from the bars, so the labels must stay in step with the bars.
 * Clicking a line pushes its day, time and text back into the bars, labels and entry box.
 * Form_Load must run after construction to fill the list and set the bars to the current time.
 */
#include "reminders/Form10.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>

#include "common/ToolWindow.h"
#include "common/Twips.h"
#include "platform/clock/Clock.h"
#include "platform/text/VbText.h"
#include "reminders/ReminderWidgets.h"
#include "reminders/rules/WeeklyTasks.h"

using namespace Vesk;

namespace reminders {

namespace {
// Holds the single window; QPointer turns null when the window is destroyed, and Existing then
// returns null.
QPointer<Form10> g_form10;
}

Form10 *Form10::Existing() {
    return g_form10.data();
}

Form10 *Form10::Open() {
    // The factory is only a way to build a new Form10; OpenOnce receives it together with the
    // shared pointer.
    return Vesk::OpenOnce(g_form10, [] { return Vesk::Loaded(new Form10); });
}

Form10::Form10() : QWidget(nullptr, Qt::Window) {
    SetupToolWindow(this, QStringLiteral("Form10"), QStringLiteral("Weekly Repetitive Tasks"), 5730, 4425);
    const QString family = QStringLiteral("MS Sans Serif");

    List1 = MakeList(this, "List1", {120, 120, 5535, 2205});
    List1->setFont(QFont(family, 8));
    // The design labels match the bars' starting values: hour bar 0..23 at 1 shows "01", minute
    // bar 0..59 at 0 shows "00", and weekday bar 1..7 at 1 shows day 1's name.
    VScroll1 = MakeScrollBar(this, "VScroll1", {120, 2400, 255, 735}, 0, 23, 1);
    Label1 = MakeBigLabel(this, "Label1", {480, 2520, 435, 435}, QStringLiteral("01"), family, 18, Qt::blue);
    Label2 = MakeBigLabel(this, "Label2", {1080, 2520, 120, 435}, QStringLiteral(":"), family, 18);
    Label3 = MakeBigLabel(this, "Label3", {1680, 2520, 435, 435}, QStringLiteral("00"), family, 18, Qt::blue);
    VScroll2 = MakeScrollBar(this, "VScroll2", {1320, 2400, 255, 735}, 0, 59, 0);
    VScroll3 = MakeScrollBar(this, "VScroll3", {2760, 2400, 255, 735}, 1, 7, 1);
    // Wide enough for "Wednesday" in this font.
    Label4 = MakeBigLabel(this, "Label4", {3120, 2520, 2535, 435}, WeeklyDayName(1), family, 18, Qt::blue);
    Label5 = MakeBigLabel(this, "Label5", {120, 3240, 1335, 255}, QStringLiteral("Task(s):"), family, 9.75);
    Text1 = MakeTextBox(this, "Text1", {120, 3480, 5415, 285}, QStringLiteral("Task"));
    Command1 = MakeButton(this, "Command1", {120, 3960, 1335, 375}, QStringLiteral("&Add"));
    Command2 = MakeButton(this, "Command2", {1440, 3960, 1335, 375}, QStringLiteral("&Remove"));
    Command3 = MakeButton(this, "Command3", {4200, 3960, 1335, 375}, QStringLiteral("&Close"));

    SetTabChain({List1, Command1, Command2, Command3, VScroll1, VScroll2, VScroll3, Text1});
    // Command3 (Close) is the cancel button.
    SetCancelButton(this, Command3);

    // filling_ is the same member that refill raises while FillRows rebuilds the list.
    OnListClick(List1, this, filling_, &Form10::List1_Click);
    OnChange(VScroll1, this, &Form10::VScroll1_Change);
    OnChange(VScroll2, this, &Form10::VScroll2_Change);
    OnChange(VScroll3, this, &Form10::VScroll3_Change);
    OnClick(Command1, this, &Form10::Command1_Click);
    OnClick(Command2, this, &Form10::Command2_Click);
    OnClick(Command3, this, &Form10::Command3_Click);
}

void Form10::refill() {
    filling_ = true;
    FillRows(List1, ListWeeklyTasks(), WeeklyTaskLine);
    filling_ = false;
}

void Form10::Form_Load() {
    PlaceOverMainWindow(this);
    refill();
    const QDateTime now = clk::Now();
    // Today's weekday becomes the bar's 1..7 number.
    VScroll3->setValue(WeeklyDayNumber(WeekdayOf(now.date())));
    VScroll1->setValue(now.time().hour());
    VScroll2->setValue(now.time().minute());
    // The labels follow the bars even where a value equals the design value.
    VScroll1_Change();
    VScroll2_Change();
    VScroll3_Change();
}

// Command1 builds the stored time from this label, so the label text, not the bar, is what gets
// saved.
void Form10::VScroll1_Change() {
    Label1->setText(vb::TwoDigits(VScroll1->value()));
}

void Form10::VScroll2_Change() {
    Label3->setText(vb::TwoDigits(VScroll2->value()));
}

void Form10::VScroll3_Change() {
    Label4->setText(WeeklyDayName(VScroll3->value()));
}

void Form10::List1_Click() {
    const std::optional<ListedWeeklyTask> task = SelectedRow<ListedWeeklyTask>(List1);
    // Nothing changes when no task line is selected.
    if (!task) return;
    // A zero from FindWeeklyTask clears the entry box; any other value is the slot read for that
    // day.
    const int n = FindWeeklyTask(task->day, task->time);
    Text1->setText(n ? ReadWeeklyTask(task->day, n).text : QString());
    // The time is split at its first colon: "9:05" gives hour "9" and minute "05". Text with no
    // colon gives the whole text as the hour and an empty minute.
    const qsizetype colon = task->time.indexOf(QLatin1Char(':'));
    const QString hour = colon < 0 ? task->time : task->time.left(colon);
    // mid takes at most two characters after the colon.
    const QString minute = colon < 0 ? QString() : task->time.mid(colon + 1, 2);
    Label1->setText(hour);
    Label3->setText(minute);
    // QScrollBar clamps to its range, so a stored hour of "25" puts the bar at 23.
    VScroll1->setValue(int(vb::Val(hour)));
    VScroll2->setValue(int(vb::Val(minute)));
    // A day name WeeklyDayNumber does not know gives 0 and leaves the weekday bar as it was.
    if (const int d = WeeklyDayNumber(task->day)) VScroll3->setValue(d);
    // These calls redraw all three labels from the bars, replacing the raw pieces set above. They
    // also cover bars whose value did not change and so emitted no signal.
    VScroll1_Change();
    VScroll2_Change();
    VScroll3_Change();
}

void Form10::Command1_Click() {
    // The day and time come from the labels, trimmed; the bars are not read.
    const QString day = vb::Trim(Label4->text());
    // An empty entry box gets a default text, which stays in the box.
    if (Text1->text().isEmpty()) Text1->setText(QStringLiteral("Weekly Task Set At This Time."));
    // Labels "09" and "05" give the time "09:05".
    const QString time = vb::Trim(vb::Trim(Label1->text()) + QLatin1Char(':') + vb::Trim(Label3->text()));
    if (SetWeeklyTask(day, time, Text1->text()) == 0)
        TellReminderNotKept(QStringLiteral("The weekly task cannot be set."));
    // The list is rebuilt even when the task was not kept.
    refill();
}

void Form10::Command2_Click() {
    const std::optional<ListedWeeklyTask> task = SelectedRow<ListedWeeklyTask>(List1);
    if (!task) return;
    // A task no slot holds any longer (another copy changed the store) removes nothing.
    if (RemoveWeeklyTaskAt(task->day, task->time) == ListChange::NotKept)
        TellReminderNotKept(QStringLiteral("The weekly task cannot be removed."));
    // The list is rebuilt even after a failed removal, so it shows what the store now holds.
    refill();
}

void Form10::Command3_Click() {
    close();
}

}  // namespace reminders
