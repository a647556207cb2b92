#pragma once
// "Events for Today:": the daily digest of the yearly events and monthly tasks
// of today and the next "EventDays" days. It rings the alarm sound when it opens
// with something to show, and rebuilds its list every minute while loaded.
#include <QStringList>
#include <QWidget>

class QLabel;
class QListWidget;
class QPushButton;
class QTimer;

namespace reminders {

class Form8 : public QWidget {
    Q_OBJECT
public:
    // The window it places itself beside when it loads (the main window).
    static void SetAnchor(QWidget *mainWindow);
    // Who opens the window: the user, or the start-up, whose digest comes up by
    // itself once the main window is drawn, while the user may already type.
    enum class OpenedBy { User, StartUp };
    // Shows the window, loading it first when it is not loaded. The start-up
    // shows it as a window the program opens by itself
    // (platform/dialogs/KeysWhileNew.h): above the others, taking no key until
    // the user goes to it.
    static Form8 *Open(OpenedBy by = OpenedBy::User);
    static Form8 *Existing();

    void Form_Load();
    void Timer1_Timer();
    void Command1_Click();  // "&Close"
    void Command2_Click();  // "&Marivex"
    void Command3_Click();  // "&Print"
    void Command5_Click();  // "&Monthly"
    void Command6_Click();  // "&Weekly"

    QLabel *Label1;
    QListWidget *List1;
    QPushButton *Command2;
    QPushButton *Command5;
    QPushButton *Command6;
    QPushButton *Command3;
    QPushButton *Command1;
    QTimer *Timer1;

private:
    Form8();
    QStringList eventLines() const;
    void showLines(QStringList lines);
};

}  // namespace reminders
