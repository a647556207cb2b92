/*
 * Edits the monthly tasks. One day bar (1..31) drives Label1 through CountText, and Add stores the
 * entry text under MonthlyFamily of that label's trimmed text. A list click moves the bar to the
 * row's day but leaves the entry box alone. Remove uses the row's own day and text, not the bar.
 * Form_Load fills the list and sets the bar to today's day of the month.
 */
#include "reminders/Monthly.h"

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
#include "reminders/rules/ReminderLists.h"

using namespace Vesk;

namespace reminders {

namespace {
QPointer<Monthly> g_monthly;
}

Monthly *Monthly::Existing() {
    return g_monthly.data();
}

Monthly *Monthly::Open() {
    return Vesk::OpenOnce(g_monthly, [] { return Vesk::Loaded(new Monthly); });
}

Monthly::Monthly() : QWidget(nullptr, Qt::Window) {
    SetupToolWindow(this, QStringLiteral("Monthly"), QStringLiteral("Monthly Repetitive Tasks"), 4920, 4425);
    const QString family = QStringLiteral("MS Sans Serif");

    List1 = MakeList(this, "List1", {120, 120, 4695, 2205});
    Label2 = MakeBigLabel(this, "Label2", {120, 2520, 960, 360}, QStringLiteral("On the"), family, 13.5, Qt::blue);
    VScroll1 = MakeScrollBar(this, "VScroll1", {1200, 2400, 255, 615}, 1, 31, 1);
    Label1 = MakeBigLabel(this, "Label1", {1455, 2520, 600, 360}, QStringLiteral("1"), family, 13.5, Qt::blue);
    Label3 = MakeBigLabel(this, "Label3", {2160, 2520, 2550, 360}, QStringLiteral("Day Of The Month"), family, 13.5,
                          Qt::blue);
    Label5 = MakeLabel(this, "Label5", {120, 3240, 1335, 255}, QStringLiteral("Task:"));
    Text1 = MakeTextBox(this, "Text1", {120, 3480, 4695, 285}, QStringLiteral("Task"));
    Command1 = MakeButton(this, "Command1", {120, 3960, 1335, 375}, QStringLiteral("&Add"));
    Command2 = MakeButton(this, "Command2", {1440, 3960, 1335, 375}, QStringLiteral("&Remove"));
    Command3 = MakeButton(this, "Command3", {3360, 3960, 1335, 375}, QStringLiteral("&Close"));

    SetTabChain({List1, Command1, Command2, Command3, VScroll1, Text1});
    SetCancelButton(this, Command3);

    // filling_ is the same member that refill raises while FillRows rebuilds the list.
    OnListClick(List1, this, filling_, &Monthly::List1_Click);
    OnChange(VScroll1, this, &Monthly::VScroll1_Change);
    OnClick(Command1, this, &Monthly::Command1_Click);
    OnClick(Command2, this, &Monthly::Command2_Click);
    OnClick(Command3, this, &Monthly::Command3_Click);
}

void Monthly::refill() {
    filling_ = true;
    FillRows(List1, ListMonthlyTasks(), MonthlyTaskLine);
    filling_ = false;
}

void Monthly::Form_Load() {
    refill();
    // On the 1st the bar already holds 1 and emits no change, so the label is redrawn by the
    // explicit call below.
    VScroll1->setValue(clk::Today().day());
    VScroll1_Change();
}

void Monthly::VScroll1_Change() {
    Label1->setText(CountText(VScroll1->value()));
}

void Monthly::List1_Click() {
    const std::optional<ListedMonthlyTask> task = SelectedRow<ListedMonthlyTask>(List1);
    // Days outside 1..31, or no selection, leave the bar as it is.
    if (task && task->day >= 1 && task->day <= 31) VScroll1->setValue(task->day);
}

void Monthly::Command1_Click() {
    // The day comes from the label text, not from the bar.
    const QString d = vb::Trim(Label1->text());
    // An empty entry box gets a default text, which stays in the box.
    if (Text1->text().isEmpty()) Text1->setText(QStringLiteral("Monthly Task."));
    if (AppendSlot(MonthlyFamily(d), Text1->text()) == 0)
        TellReminderNotKept(QStringLiteral("The monthly task cannot be added."));
    refill();
}

void Monthly::Command2_Click() {
    const std::optional<ListedMonthlyTask> task = SelectedRow<ListedMonthlyTask>(List1);
    if (!task) return;
    // The family is built from the row's day number, so day 15 gives "15".
    const SlotFamily f = MonthlyFamily(QString::number(task->day));
    // A task no slot holds any longer (another copy changed the store) removes nothing.
    if (RemoveFoundSlot(f, [&] { return FindListText(f, task->text); }) == ListChange::NotKept)
        TellReminderNotKept(QStringLiteral("The monthly task cannot be removed."));
    // The list is rebuilt whether or not anything was removed.
    refill();
}

void Monthly::Command3_Click() {
    close();
}

}  // namespace reminders
