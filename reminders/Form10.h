#pragma once
// "Weekly Repetitive Tasks": every weekly task of the week, one line each. Add
// sets the text of the task on the chosen weekday and time (adding one when that
// day has none at that time); Remove takes the chosen line's task away.
#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollBar;

namespace reminders {

class Form10 : public QWidget {
    Q_OBJECT
public:
    // Shows the window, loading it first when it is not loaded.
    static Form10 *Open();
    static Form10 *Existing();

    void Form_Load();
    void List1_Click();
    void VScroll1_Change();
    void VScroll2_Change();
    void VScroll3_Change();
    void Command1_Click();  // "&Add"
    void Command2_Click();  // "&Remove"
    void Command3_Click();  // "&Close"

    QListWidget *List1;
    QScrollBar *VScroll1;  // hour
    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;
    QScrollBar *VScroll2;  // minute
    QScrollBar *VScroll3;  // weekday, 1 Sunday .. 7 Saturday
    QLabel *Label4;
    QLabel *Label5;
    QLineEdit *Text1;
    QPushButton *Command1;
    QPushButton *Command2;
    QPushButton *Command3;

private:
    Form10();
    void refill();
    bool filling_ = false;
};

}  // namespace reminders
