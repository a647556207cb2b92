/*
 * A modal-style picker for an event's start and end time. Each of the four scroll bars has a
 * change handler that copies its value into a two-digit label, and Form_Load sets the bars from
 * the clock. Apply reads the labels back, refuses an end that is not later than the start, stores
 * the answer and closes the window. Whoever is waiting listens for unloaded(). It is emitted once,
 * either from closeEvent or, if the window was never closed, from the destructor. g_schedule holds
 * the single open instance for Open and Existing.
 */
#include "planner/Schedule.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPalette>
#include <QPointer>

#include "common/ToolWindow.h"
#include "common/Twips.h"
#include "common/WindowKit.h"
#include "platform/clock/Clock.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/text/VbText.h"

namespace planner {

// Hours decide unless they are equal, and only then the minutes are compared; equal times give
// false. For example, 9:50 to 10:05 is true because 10 > 9, while 10:30 to 10:30 is false.
bool EndsAfterStart(int startHour, int startMinute, int endHour, int endMinute) {
    if (endHour != startHour) return endHour > startHour;
    return endMinute > startMinute;
}

namespace {

// As a QPointer this becomes null by itself when the window is destroyed, so Existing never
// returns a deleted window.
QPointer<Schedule> g_schedule;

}  // namespace

Schedule *Schedule::Existing() {
    return g_schedule.data();
}

Schedule *Schedule::Open(QWidget *parent) {
    return Vesk::OpenOnce(g_schedule, [&] { return Vesk::Loaded(new Schedule(parent)); });
}

Schedule::Schedule(QWidget *parent) : QWidget(parent, Qt::Dialog) {
    using namespace Vesk;
    setObjectName(QStringLiteral("Schedule"));
    setWindowTitle(QStringLiteral("Schedule Event"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Measured for the classic 8-point dialog font.
    setFont(Vesk::DialogFont());
    setFixedSize(Vesk::TwipsToPixels(4680), Vesk::TwipsToPixels(2595));

    // The hours and minutes in big bold figures, blue; the colons black.
    const QString family = QStringLiteral("MS Sans Serif");
    Question = MakeLineLabel(this, "Question", {240, 240, 3855, 255},
                             QStringLiteral("At what time would you like to schedule this event?"));
    // Hour bars run 0 to 23 and minute bars 0 to 59; the 12 and 30 match the starting text of the
    // labels beside them.
    VScroll1 = MakeScrollBar(this, "VScroll1", {240, 480, 255, 735}, 0, 23, 12);
    Label1 = MakeBigLabel(this, "Label1", {600, 600, 615, 615}, QStringLiteral("12"), family, 24, Qt::blue);
    Label3 = MakeBigLabel(this, "Label3", {1200, 555, 135, 615}, QStringLiteral(":"), family, 24);
    VScroll2 = MakeScrollBar(this, "VScroll2", {1440, 480, 255, 735}, 0, 59, 30);
    Label2 = MakeBigLabel(this, "Label2", {1800, 600, 735, 615}, QStringLiteral("30"), family, 24, Qt::blue);

    Question2 = MakeLineLabel(this, "Question2", {240, 1440, 2895, 255}, QStringLiteral("When should this event end?"));
    VScroll4 = MakeScrollBar(this, "VScroll4", {240, 1680, 255, 735}, 0, 23, 12);
    Label7 = MakeBigLabel(this, "Label7", {600, 1800, 615, 615}, QStringLiteral("12"), family, 24, Qt::blue);
    Label5 = MakeBigLabel(this, "Label5", {1200, 1755, 135, 615}, QStringLiteral(":"), family, 24);
    VScroll3 = MakeScrollBar(this, "VScroll3", {1440, 1680, 255, 735}, 0, 59, 30);
    Label6 = MakeBigLabel(this, "Label6", {1800, 1800, 735, 615}, QStringLiteral("30"), family, 24, Qt::blue);

    Command2 = MakeButton(this, "Command2", {3480, 720, 1095, 375}, QStringLiteral("&Apply"));
    Command1 = MakeButton(this, "Command1", {3480, 1200, 1095, 375}, QStringLiteral("&Cancel"));

    // Tab order visits the start minute before the start hour, and the end minute (VScroll3)
    // before the end hour (VScroll4).
    SetTabChain({VScroll2, VScroll1, VScroll3, VScroll4, Command2, Command1});

    OnChange(VScroll1, this, &Schedule::VScroll1_Change);
    OnChange(VScroll2, this, &Schedule::VScroll2_Change);
    OnChange(VScroll3, this, &Schedule::VScroll3_Change);
    OnChange(VScroll4, this, &Schedule::VScroll4_Change);
    OnClick(Command2, this, &Schedule::Command2_Click);
    OnClick(Command1, this, &Schedule::Command1_Click);
}

// unloading_ is set only in closeEvent, so a window that was closed has already emitted and does
// not emit a second time here.
Schedule::~Schedule() {
    // A window destroyed without a close (its parent went first) still ends the wait.
    if (!unloading_) emit unloaded();
}

void Schedule::Form_Load() {
    const QTime now = clk::Now().time();
    VScroll1->setValue(now.hour());
    VScroll2->setValue(now.minute());
    // The end hour is one past the present hour, wrapping from 23 to 0. At 23:40 the end would be
    // 00:40, which Apply refuses until the user moves the bars.
    VScroll4->setValue((now.hour() + 1) % 24);
    VScroll3->setValue(now.minute());
    // setValue is silent when the bar already stands there; the labels must still follow.
    VScroll1_Change();
    VScroll2_Change();
    VScroll3_Change();
    VScroll4_Change();
    // Cleared after the bars are set, so a reopened picker starts with no answer.
    answer_ = {};
}

void Schedule::VScroll1_Change() {
    Label1->setText(vb::TwoDigits(VScroll1->value()));
}
void Schedule::VScroll2_Change() {
    Label2->setText(vb::TwoDigits(VScroll2->value()));
}
void Schedule::VScroll3_Change() {
    Label6->setText(vb::TwoDigits(VScroll3->value()));
}
void Schedule::VScroll4_Change() {
    Label7->setText(vb::TwoDigits(VScroll4->value()));
}

void Schedule::Command2_Click() {
    // The times come from the label texts the change handlers wrote, so they match exactly what
    // the user sees.
    const int startHour = int(vb::Val(Label1->text()));
    const int startMinute = int(vb::Val(Label2->text()));
    const int endHour = int(vb::Val(Label7->text()));
    const int endMinute = int(vb::Val(Label6->text()));
    if (!planner::EndsAfterStart(startHour, startMinute, endHour, endMinute)) {
        dialogs::MsgBox(QString::fromLatin1(planner::ScheduleRefusal), dialogs::vbOKOnly | dialogs::vbExclamation);
        return;
    }
    // For example, labels "09" and "05" give "09:05". This must be set before Unload, because
    // closeEvent emits unloaded() and listeners read Answer() at that moment.
    answer_ = {vb::Trim(Label1->text()) + u':' + vb::Trim(Label2->text()),
               vb::Trim(Label7->text()) + u':' + vb::Trim(Label6->text())};
    Unload();
}

void Schedule::Command1_Click() {
    Unload();
}

void Schedule::Unload() {
    // Once closeEvent has run, any further Unload call does nothing.
    if (unloading_) return;
    close();
}

void Schedule::closeEvent(QCloseEvent *event) {
    // Set before emitting, so the destructor does not send unloaded() a second time.
    unloading_ = true;
    event->accept();
    hide();
    emit unloaded();
    // WA_DeleteOnClose destroys it; the pointer is already free for the next Open.
    if (g_schedule == this) g_schedule = nullptr;
}

void Schedule::keyPressEvent(QKeyEvent *event) {
    // Enter answers as the button with the focus, else as "&Apply"; Escape as "&Cancel".
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // A focused push button, Apply or Cancel, is clicked itself, so Enter on Cancel
            // cancels.
            if (auto *button = qobject_cast<QPushButton *>(focusWidget()))
                button->click();
            else
                Command2->click();
            return;
        case Qt::Key_Escape:
            Command1->click();
            return;
        default:
            // Every other key keeps its normal handling.
            QWidget::keyPressEvent(event);
    }
}

}  // namespace planner
