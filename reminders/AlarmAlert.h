#pragma once
// "Ruq Tavrel & Kiv - Alarm": the pop-up of fired alarms. It stays above other
// windows until OK or a snooze; each alarm that fires while it is open puts its
// message on top of those shown. A snooze stores everything shown as one new
// alarm due 5 or 10 minutes later. It comes up as every window the program
// opens by itself (platform/dialogs/KeysWhileNew.h): without taking the
// keyboard from the window the user types in, and taking no key until the
// user goes to it (a click works at once), so typing cannot answer an alarm
// before it is read. What it shows is kept in the settings store until the user
// answers it (reminders/rules/PopUpKeeping.h): the program's end, a kill or a
// power cut leaves it to be shown again at the next start.
#include <QString>
#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;

namespace reminders {

// One tick of the main window's alarm timer: fired alarms go to the pop-up.
void RunAlarmCheck();

class AlarmAlert : public QWidget {
    Q_OBJECT
public:
    // Shows a fired alarm's message: on top of the open pop-up's text, or alone
    // in a pop-up opened for it.
    static void ShowAlarmMessage(const QString &message);
    // At start: shows the pop-ups that copies of the program which no longer
    // run left unanswered (it ended, was killed or lost its power with them
    // open), in this copy's pop-up, which keeps them from then on.
    static void ShowLeftAlarms();
    static AlarmAlert *Existing();

    void Form_Load();
    void Command1_Click();  // "&Ok"
    void Command2_Click();  // "5 Minute &Snooze"
    void Command3_Click();  // "10 &Minute Snooze"

    // The messages shown, newest first, separated by CR LF.
    QString messageText() const { return text_; }
    void setMessageText(const QString &text);

    QLabel *Label1;
    QFrame *Frame1;
    QScrollArea *messageArea;
    QLabel *Label2;
    QPushButton *Command1;
    QPushButton *Command2;
    QPushButton *Command3;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // Its close box answers it as OK does. The program's end hides it instead.
    void closeEvent(QCloseEvent *event) override;

private:
    AlarmAlert();
    void snooze(int minutes);

    QString text_;
};

}  // namespace reminders
