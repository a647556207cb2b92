#pragma once
// "Alarms...": the dated alarms of the day the planner shows. The list holds the
// day's alarm times; Add/Change sets the message of the time on the scroll bars
// (adding an alarm when the day has none at that time), Remove takes the chosen
// time away. Every action reads the planner's day anew.
#include <QDate>
#include <QWidget>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollBar;

namespace reminders {

class Alarm : public QWidget {
    Q_OBJECT
public:
    // Shows the window, loading it first when it is not loaded; `plannerDay`
    // gives the day the planner shows at each action.
    static Alarm *Open(std::function<QDate()> plannerDay);
    static Alarm *Existing();

    void Form_Load();
    void List1_Click();
    void VScroll1_Change();
    void VScroll2_Change();
    void Command2_Click();  // "&Add/Change"
    void Command1_Click();  // "&Remove"
    void Command3_Click();  // "&Close"

    QListWidget *List1;
    QPushButton *Command1;
    QPushButton *Command2;
    QPushButton *Command3;
    QLabel *Label4;
    QScrollBar *VScroll1;
    QLabel *Label1;
    QLabel *Label3;
    QScrollBar *VScroll2;
    QLabel *Label2;
    QLabel *Label5;
    QLineEdit *Text1;
    QGroupBox *Frame1;
    QLabel *Label6;

private:
    explicit Alarm(std::function<QDate()> plannerDay);
    QString day() const;
    void refill();

    std::function<QDate()> plannerDay_;
    bool filling_ = false;
};

}  // namespace reminders
