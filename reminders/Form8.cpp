/*
 * Shows the daily digest built by BuildEventsList from today's date and the stored EventDays
 * option. Timer1 rebuilds it every minute, but showLines redraws the list only when the lines
 * differ. Open shows the window with ShowUnasked for the start-up and with ShowRaised for the
 * user. SetAnchor must be called before the window loads for Form_Load to place it beside the main
 * window. The Marivex, Monthly and Weekly buttons open those windows and leave this one open.
 */
#include "reminders/Form8.h"

#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "common/Options.h"
#include "common/ToolWindow.h"
#include "common/Twips.h"
#include "platform/clock/Clock.h"
#include "platform/dialogs/KeysWhileNew.h"
#include "reminders/Form10.h"
#include "reminders/Form7.h"
#include "reminders/Monthly.h"
#include "reminders/ReminderWidgets.h"
#include "reminders/TodaysEvents.h"
#include "reminders/rules/AlarmCheck.h"
#include "reminders/rules/EventsList.h"
#include "reminders/rules/ReminderPrints.h"
#include "reminders/rules/ReminderStore.h"

using namespace Vesk;

namespace reminders {

namespace {
QPointer<Form8> g_form8;
// QPointer turns null if the main window is destroyed, and Form_Load then leaves the position
// alone.
QPointer<QWidget> g_anchor;
const QColor kLightRed(255, 192, 192);
}  // namespace

void Form8::SetAnchor(QWidget *mainWindow) {
    g_anchor = mainWindow;
}

Form8 *Form8::Existing() {
    return g_form8.data();
}

Form8 *Form8::Open(OpenedBy by) {
    const bool startUp = by == OpenedBy::StartUp;
    return Vesk::OpenOnce(
        g_form8,
        [] { return Vesk::Loaded(new Form8); }, startUp ? dialogs::ShowUnasked : Vesk::ShowRaised);
}

void ShowTodaysEvents() {
    Form8::Open();
}

Form8::Form8() : QWidget(nullptr, Qt::Window) {
    SetupToolWindow(this, QStringLiteral("Form8"), QStringLiteral("Events for Today:"), 6255, 1875);

    Label1 = MakeLabel(this, "Label1", {120, 120, 3495, 255}, QStringLiteral("Events and Occasions Occurring Today:"));
    // The gray Window colour set below is painted only because auto-fill is on.
    Label1->setAutoFillBackground(true);
    QPalette look = Label1->palette();
    look.setColor(QPalette::Window, QColor(192, 192, 192));
    look.setColor(QPalette::WindowText, Qt::blue);
    Label1->setPalette(look);
    List1 = MakeList(this, "List1", {120, 360, 6015, 1020});
    QFont listFont(QStringLiteral("MS Sans Serif"));
    listFont.setPointSizeF(9.75);
    List1->setFont(listFont);
    Command2 = MakeButton(this, "Command2", {120, 1560, 1455, 255}, QStringLiteral("&Marivex"), kLightRed);
    Command5 = MakeButton(this, "Command5", {1560, 1560, 1215, 255}, QStringLiteral("&Monthly"), LightYellow);
    Command6 = MakeButton(this, "Command6", {2760, 1560, 1215, 255}, QStringLiteral("&Weekly"), LightYellow);
    Command3 = MakeButton(this, "Command3", {3960, 1560, 1095, 255}, QStringLiteral("&Print"));
    Command1 = MakeButton(this, "Command1", {5040, 1560, 1095, 255}, QStringLiteral("&Close"));

    SetTabChain({List1, Command1, Command2, Command3, Command6, Command5});
    SetCancelButton(this, Command6);

    // The minute refresh runs while the window is loaded, shown or not, and
    // stops with it.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // 60000 ms is one minute.
    Timer1->setInterval(60000);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    Timer1->start();

    OnClick(Command1, this, &Form8::Command1_Click);
    OnClick(Command2, this, &Form8::Command2_Click);
    OnClick(Command3, this, &Form8::Command3_Click);
    OnClick(Command5, this, &Form8::Command5_Click);
    OnClick(Command6, this, &Form8::Command6_Click);
}

QStringList Form8::eventLines() const {
    // EventDaysAhead turns the stored option text into the number of days after today to include.
    return BuildEventsList(clk::Today(), EventDaysAhead(StoredText(EventDaysOption)));
}

void Form8::showLines(QStringList lines) {
    // The placeholder is added only to this copy of the lines.
    if (lines.isEmpty()) lines << QStringLiteral("No Events Today.");
    // A list that has not changed is left as it is: the refresh every minute
    // then draws nothing and keeps the line the user chose.
    bool same = List1->count() == lines.size();
    for (int i = 0; same && i < List1->count(); ++i) same = List1->item(i)->text() == lines[i];
    // The list is cleared and refilled only when a line differs, and only then is the selection
    // lost.
    if (same) return;
    List1->clear();
    List1->addItems(lines);
}

void Form8::Form_Load() {
    if (g_anchor) {
        const QPoint main = g_anchor->frameGeometry().topLeft();
        // The window sits 50 twips right of and 620 twips below the main window's frame corner,
        // converted to pixels, and KeepOnScreen is then applied.
        move(main + QPoint(TwipsToPixels(50), TwipsToPixels(620)));
        KeepOnScreen(this);
    }
    const QStringList lines = eventLines();
    showLines(lines);
    // The sound plays only for real events: the placeholder line is added inside showLines, so it
    // never makes lines non-empty here.
    if (!lines.isEmpty()) PlayAlarmSound();
}

void Form8::Timer1_Timer() {
    // The minute refresh redraws the list but never plays the sound.
    showLines(eventLines());
}

void Form8::Command1_Click() {
    close();
}

void Form8::Command2_Click() {
    Form7::Open();
}

void Form8::Command3_Click() {
    QStringList lines;
    // The lines are printed as shown, including "No Events Today." when that is the only line.
    for (int i = 0; i < List1->count(); ++i) lines << List1->item(i)->text();
    PrintEventsDigest(lines, clk::Today());
}

void Form8::Command5_Click() {
    Monthly::Open();
}

void Form8::Command6_Click() {
    Form10::Open();
}

}  // namespace reminders
