/*
 * The "Alarms..." window, of which one copy at most is open, kept in a guarded pointer that Open
 * fills and Existing reads. The constructor places the controls in twips; Form_Load centres the
 * window, sets the scroll bars to the clock's hour and minute and fills the list. Each action asks
 * day() for the planner's day, falling back to today, changes the alarm store for that day and
 * then refills the list from the store. filling_ is raised only while the list refills and is
 * handed to ConnectListWindow.
 */
#include "reminders/Alarm.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <utility>

#include "common/ToolWindow.h"
#include "common/Twips.h"
#include "platform/clock/Clock.h"
#include "platform/text/VbText.h"
#include "reminders/ReminderWidgets.h"
#include "reminders/rules/Alarms.h"

using namespace Vesk;

namespace reminders {

namespace {
// A QPointer turns null when the window is destroyed, so Existing returns null once it is gone.
QPointer<Alarm> g_alarm;
}

Alarm *Alarm::Existing() {
    return g_alarm.data();
}

Alarm *Alarm::Open(std::function<QDate()> plannerDay) {
    return Vesk::OpenOnce(g_alarm, [&] { return Vesk::Loaded(new Alarm(std::move(plannerDay))); });
}

Alarm::Alarm(std::function<QDate()> plannerDay) : QWidget(nullptr, Qt::Window), plannerDay_(std::move(plannerDay)) {
    SetupToolWindow(this, QStringLiteral("Alarm"), QStringLiteral("Alarms..."), 5325, 3465);

    List1 = MakeList(this, "List1", {240, 240, 3495, 1230});
    Command1 = MakeButton(this, "Command1", {3960, 240, 1215, 375}, QStringLiteral("&Remove"));
    Command2 = MakeButton(this, "Command2", {3960, 720, 1215, 375}, QStringLiteral("&Add/Change"));
    Command3 = MakeButton(this, "Command3", {3960, 1200, 1215, 375}, QStringLiteral("&Close"));
    Label4 = MakeLabel(this, "Label4", {240, 1680, 1200, 195}, QStringLiteral("Time to set:"));
    Label4->setWordWrap(false);
    // The hour bar runs 0–23 and the minute bar 0–59; they start at 12 and 30, matching the texts
    // "12" and "30" given to Label1 and Label2.
    VScroll1 = MakeScrollBar(this, "VScroll1", {360, 1920, 255, 735}, 0, 23, 12);
    const QString family = QStringLiteral("MS Sans Serif");
    Label1 = MakeBigLabel(this, "Label1", {720, 2040, 615, 615}, QStringLiteral("12"), family, 24, Qt::blue);
    Label3 = MakeBigLabel(this, "Label3", {1320, 2000, 135, 615}, QStringLiteral(":"), family, 24);
    VScroll2 = MakeScrollBar(this, "VScroll2", {1560, 1920, 255, 735}, 0, 59, 30);
    Label2 = MakeBigLabel(this, "Label2", {1920, 2040, 735, 615}, QStringLiteral("30"), family, 24, Qt::blue);
    Label5 = MakeLabel(this, "Label5", {240, 2760, 825, 195}, QStringLiteral("Message:"));
    Text1 = MakeTextBox(this, "Text1", {240, 3000, 4935, 375}, QStringLiteral("Alarm triggered"));
    Frame1 = MakeFrame(this, "Frame1", {3120, 1800, 2055, 975}, QStringLiteral("Note:"));
    Label6 = MakeLabel(Frame1, "Label6", {120, 240, 1815, 615},
                       QStringLiteral("Alarms set will be set for the day shown on the Tavrel."));

    SetTabChain({List1, Command1, Command2, Command3, VScroll1, VScroll2, Text1});
    ConnectListWindow(this, filling_);
}

QString Alarm::day() const {
    // An empty callback or an invalid date gives today instead.
    const QDate d = plannerDay_ ? plannerDay_() : QDate();
    return AlarmDayText(d.isValid() ? d : clk::Today());
}

void Alarm::refill() {
    filling_ = true;
    // A line shows the alarm's time, which is also what finds the alarm.
    FillRows(List1, ListAlarmTimes(day()), [](const QString &time) { return time; });
    filling_ = false;
}

void Alarm::Form_Load() {
    CentreOnScreen(this);
    const QTime now = clk::Now().time();
    VScroll1->setValue(now.hour());
    VScroll2->setValue(now.minute());
    // Called directly so the labels show the new time even when setValue leaves the value
    // unchanged.
    VScroll1_Change();
    VScroll2_Change();
    refill();
}

void Alarm::VScroll1_Change() {
    Label1->setText(vb::TwoDigits(VScroll1->value()));
}

void Alarm::VScroll2_Change() {
    Label2->setText(vb::TwoDigits(VScroll2->value()));
}

void Alarm::List1_Click() {
    const QString time = SelectedRow<QString>(List1).value_or(QString());
    if (time.isEmpty()) return;
    const QString d = day();
    const int n = FindAlarm(d, time);
    Text1->setText(n ? ReadAlarm(d, n).message : QString());
    // A row such as "08:15" splits into hour "08" and minute "15"; mid keeps at most two
    // characters after the colon. With no colon the message is still shown but the time is left as
    // it was.
    const qsizetype colon = time.indexOf(QLatin1Char(':'));
    if (colon < 0) return;
    const QString hour = time.left(colon);
    const QString minute = time.mid(colon + 1, 2);
    Label1->setText(hour);
    Label2->setText(minute);
    VScroll1->setValue(int(vb::Val(hour)));
    VScroll2->setValue(int(vb::Val(minute)));
    // The labels are rewritten from the scroll bars' values.
    VScroll1_Change();
    VScroll2_Change();
}

void Alarm::Command2_Click() {
    const QString d = day();
    // An empty message is replaced, in the box as well, by a standard text before it is stored.
    if (Text1->text().isEmpty()) Text1->setText(QStringLiteral("Alarm Set For This Time."));
    // Label texts "08" and "15" give the time "08:15".
    const QString time = vb::Trim(Label1->text()) + QLatin1Char(':') + vb::Trim(Label2->text());
    const QString message = Text1->text();
    if (SetAlarm(d, time, message) == ListChange::NotKept)
        TellReminderNotKept(QStringLiteral("The alarm cannot be set."));
    // The list is refilled whether or not the store kept the change.
    refill();
}

void Alarm::Command1_Click() {
    const QString time = SelectedRow<QString>(List1).value_or(QString());
    // No selection, or a blank row, removes nothing.
    if (vb::Trim(time).isEmpty()) return;
    const QString d = day();
    // The message box is cleared even when the removal then fails.
    Text1->clear();
    // A time the planner's day no longer holds (fired meanwhile, or another day
    // shown) removes nothing.
    if (RemoveAlarmAt(d, time) == ListChange::NotKept) TellReminderNotKept(QStringLiteral("The alarm cannot be removed."));
    refill();
}

void Alarm::Command3_Click() {
    close();
}

}  // namespace reminders
