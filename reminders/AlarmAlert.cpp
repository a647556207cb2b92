#include "reminders/AlarmAlert.h"

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>

#include "common/ToolWindow.h"
#include "common/Twips.h"
#include "platform/clock/Clock.h"
#include "platform/dialogs/KeysWhileNew.h"
#include "platform/text/VbText.h"
#include "reminders/ReminderWidgets.h"
#include "reminders/rules/AlarmCheck.h"
#include "reminders/rules/Alarms.h"
#include "reminders/rules/PopUpKeeping.h"

using namespace Vesk;

namespace reminders {

namespace {
QPointer<AlarmAlert> g_alert;
}  // namespace

void RunAlarmCheck() {
    static AlarmCheck check([](const QString &message) { AlarmAlert::ShowAlarmMessage(message); },
                            []() -> std::optional<QString> {
                                if (!g_alert) return std::nullopt;
                                return g_alert->messageText();
                            });
    check.Tick();
}

AlarmAlert *AlarmAlert::Existing() {
    return g_alert.data();
}

void AlarmAlert::ShowAlarmMessage(const QString &message) {
    // The pop-up shows itself as it loads.
    Vesk::OpenOnce(
        g_alert,
        [&message] {
            AlarmAlert *w = Vesk::Loaded(new AlarmAlert);
            w->setMessageText(message);
            return w;
        },
        Vesk::NotShown,
        [&message](AlarmAlert *w) {
            // Not moved: it stays where the user may have put it.
            w->setMessageText(message + QStringLiteral("\r\n") + w->messageText());
            dialogs::ShowUnasked(w);
            return Vesk::Again::AsItIs;
        });
}

void AlarmAlert::ShowLeftAlarms() {
    if (const std::optional<QString> left = TakeOverLeftPopUps()) ShowAlarmMessage(*left);
}

AlarmAlert::AlarmAlert() : QWidget(nullptr, Qt::Window) {
    SetupToolWindow(this, QStringLiteral("AlarmAlert"), QStringLiteral("Ruq Tavrel & Kiv - Alarm"), 4680, 3075);

    Label1 = MakeBigLabel(this, "Label1", {600, 0, 3615, 975}, QStringLiteral("ALARM"), QStringLiteral("Arial"), 48,
                          Qt::red);
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Frame1 = Make<QFrame>(this, "Frame1", {120, 960, 4455, 1215});
    Frame1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    // Many messages piling up stay readable: the message area scrolls.
    messageArea = Make<QScrollArea>(Frame1, "messageArea", {120, 240, 4215, 855});
    messageArea->setFrameShape(QFrame::NoFrame);
    messageArea->setWidgetResizable(true);
    messageArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Label2 = MakeLabel(nullptr, "Label2", NotPlaced, QString());
    Label2->setTextFormat(Qt::PlainText);
    messageArea->setWidget(Label2);
    Command1 = MakeButton(this, "Command1", {240, 2400, 855, 495}, QStringLiteral("&Ok"));
    Command1->setDefault(true);
    Command2 = MakeButton(this, "Command2", {1320, 2400, 1530, 495}, QStringLiteral("5 Minute &Snooze"));
    Command3 = MakeButton(this, "Command3", {2880, 2400, 1575, 495}, QStringLiteral("10 &Minute Snooze"));

    SetTabChain({Command1, Command2, Command3});
    OnClick(Command1, this, &AlarmAlert::Command1_Click);
    OnClick(Command2, this, &AlarmAlert::Command2_Click);
    OnClick(Command3, this, &AlarmAlert::Command3_Click);
}

void AlarmAlert::Form_Load() {
    CentreOnScreen(this);
    // An alarm rings while the user types elsewhere.
    dialogs::ShowUnasked(this);
    // Enter presses OK wherever the focus is.
    Command1->setFocus();
}

void AlarmAlert::keyPressEvent(QKeyEvent *event) {
    // Enter presses the button that has the focus, else OK.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        auto *button = qobject_cast<QPushButton *>(focusWidget());
        (button ? button : Command1)->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void AlarmAlert::setMessageText(const QString &text) {
    text_ = text;
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Label2->setText(shown);
}

void AlarmAlert::Command1_Click() {
    close();
}

void AlarmAlert::closeEvent(QCloseEvent *event) {
    // A store that cannot be written keeps the pop-up, to be shown again at the
    // next start: an answer lost repeats a message, a message lost is gone.
    ForgetPopUp();
    QWidget::closeEvent(event);
}

void AlarmAlert::snooze(int minutes) {
    const SnoozeTarget at = SnoozeFrom(clk::Now(), minutes);
    // The pop-up holds the only copy of its messages: it stays open when the
    // snoozed alarm cannot be stored.
    // The snoozed alarm is stored and the pop-up forgotten in one change.
    const ListChange snoozed = ChangeReminders(
        [&] { return AppendAlarm(at.day, at.time, vb::Trim(text_)) != 0 && ForgetPopUp(); });
    if (snoozed != ListChange::Done) {
        TellReminderNotKept(
            QStringLiteral("The alarm cannot be snoozed."),
            QStringLiteral("The alarms are as they were before; the pop-up stays open with its messages."));
        return;
    }
    close();
}

void AlarmAlert::Command2_Click() {
    snooze(5);
}

void AlarmAlert::Command3_Click() {
    snooze(10);
}

}  // namespace reminders
