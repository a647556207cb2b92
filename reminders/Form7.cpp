/*
 * Edits the yearly events. A month bar (1..12) and a day bar (1..31) drive Label1, which holds the
 * month name, and Label2, which holds a two-digit day. Add stores the entry text under the slot
 * family built from those two labels. A list click pushes the event's month, day and text back
 * into the bars and box. Form_Load fills MonthNames, which VScroll1_Change and List1_Click index.
 * The list, bars and the other buttons are wired through ConnectListWindow, and Show Display is
 * wired here.
 */
#include "reminders/Form7.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>

#include "common/ToolWindow.h"
#include "common/Twips.h"
#include "platform/clock/Clock.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/text/VbText.h"
#include "reminders/ReminderWidgets.h"
#include "reminders/TodaysEvents.h"
#include "reminders/rules/ReminderLists.h"

using namespace Vesk;

namespace reminders {

namespace {
QPointer<Form7> g_form7;
}

Form7 *Form7::Existing() {
    return g_form7.data();
}

Form7 *Form7::Open() {
    return Vesk::OpenOnce(g_form7, [] { return Vesk::Loaded(new Form7); });
}

Form7::Form7() : QWidget(nullptr, Qt::Window) {
    SetupToolWindow(this, QStringLiteral("Form7"), QStringLiteral("Marivex "), 6240, 3630);
    const QString arial = QStringLiteral("Arial");

    List1 = MakeList(this, "List1", {120, 120, 6015, 2400});
    VScroll1 = MakeScrollBar(this, "VScroll1", {120, 2760, 255, 495}, 1, 12, 1);
    Label1 = MakeBigLabel(this, "Label1", {480, 2880, 1665, 315}, QStringLiteral("January"), arial, 13.5, Qt::blue);
    VScroll2 = MakeScrollBar(this, "VScroll2", {2160, 2760, 255, 495}, 1, 31, 1);
    Label2 = MakeBigLabel(this, "Label2", {2520, 2880, 435, 315}, QStringLiteral("01"), arial, 13.5, Qt::blue);
    Label3 = MakeLabel(this, "Label3", {3000, 2640, 2535, 195}, QStringLiteral("Enter New Event Description:"));
    Text1 = MakeTextBox(this, "Text1", {3000, 2880, 3135, 285}, QStringLiteral("New Event Today!"));
    Command4 = MakeButton(this, "Command4", {120, 3360, 1935, 255}, QStringLiteral("&Show Display"));
    Command1 = MakeButton(this, "Command1", {2880, 3360, 975, 255}, QStringLiteral("&Add"));
    Command2 = MakeButton(this, "Command2", {3840, 3360, 975, 255}, QStringLiteral("&Remove"));
    Command3 = MakeButton(this, "Command3", {5160, 3360, 975, 255}, QStringLiteral("&Close"));

    SetTabChain({Text1, List1, Command1, Command2, VScroll1, VScroll2, Command3, Command4});
    // ConnectListWindow receives the window and the same filling_ flag that refill raises.
    ConnectListWindow(this, filling_);
    OnClick(Command4, this, &Form7::Command4_Click);
}

void Form7::refill() {
    filling_ = true;
    FillRows(List1, ListYearlyEvents(), YearlyEventLine);
    filling_ = false;
}

void Form7::Form_Load() {
    CentreOnScreen(this);
    // Index 0 stays empty, so month m is at MonthNames[m]; for example, 3 gives
    // EnglishMonthName(3).
    MonthNames = QStringList{QString()};
    for (int m = 1; m <= 12; ++m) MonthNames << EnglishMonthName(m);
    const QDate today = clk::Today();
    VScroll1->setValue(today.month());
    VScroll2->setValue(today.day());
    // Setting a bar to its current value emits no change in Qt, so on January 1 the labels would
    // keep their design text without these calls.
    VScroll1_Change();
    VScroll2_Change();
    refill();
}

void Form7::VScroll1_Change() {
    const int month = VScroll1->value();
    // QStringList::value gives an empty string for an index out of range, so the label is blank
    // before Form_Load fills MonthNames.
    Label1->setText(MonthNames.value(month));
    // A day beyond the new month's last moves back to it, and its label follows.
    VScroll2->setMaximum(LastDayOfferedIn(month));
}

void Form7::VScroll2_Change() {
    const int day = VScroll2->value();
    // Days below 10 get a leading zero: 7 shows "07", while 15 goes through CountText.
    Label2->setText(day < 10 ? QStringLiteral("0") + QString::number(day) : CountText(day));
}

void Form7::List1_Click() {
    const std::optional<ListedYearlyEvent> event = SelectedRow<ListedYearlyEvent>(List1);
    if (!event) return;
    // indexOf returns -1 for an unknown name and 0 for an empty one; both leave the month bar
    // alone.
    const int month = int(MonthNames.indexOf(event->monthName));
    // The month is set before the day, so the day bar's maximum already fits the event's month
    // when the day is applied.
    if (month >= 1) VScroll1->setValue(month);
    // "07" gives 7; a zero or unreadable day leaves the day bar as it was.
    const int day = int(vb::Val(event->dd));
    if (day >= 1) VScroll2->setValue(day);
    Text1->setText(vb::Trim(event->text));
}

void Form7::Command1_Click() {
    // The event is stored under the label texts, such as "March" and "07".
    const QString month = vb::Trim(Label1->text());
    const QString dd = vb::Trim(Label2->text());
    if (Text1->text().isEmpty()) Text1->setText(QStringLiteral("Event Set For This Date."));
    if (AppendSlot(YearlyFamily(month, dd), Text1->text()) == 0)
        TellReminderNotKept(QStringLiteral("The event cannot be added."));
    refill();
}

void Form7::Command2_Click() {
    const std::optional<ListedYearlyEvent> event = SelectedRow<ListedYearlyEvent>(List1);
    if (!event) return;
    // Only a Yes answer goes on to remove the event.
    if (dialogs::MsgBox(QStringLiteral("Are you sure you wish to remove this entry?"),
                        dialogs::vbYesNo | dialogs::vbQuestion, QStringLiteral("Remove Event?")) != dialogs::vbYes)
        return;
    // The family comes from the selected row's month and day, not from the bars.
    const SlotFamily f = YearlyFamily(event->monthName, event->dd);
    // An event no slot holds any longer (another copy changed the store) removes nothing.
    if (RemoveFoundSlot(f, [&] { return FindListText(f, event->text); }) == ListChange::NotKept)
        TellReminderNotKept(QStringLiteral("The event cannot be removed."));
    refill();
}

void Form7::Command3_Click() {
    close();
}

void Form7::Command4_Click() {
    ShowTodaysEvents();
}

}  // namespace reminders
