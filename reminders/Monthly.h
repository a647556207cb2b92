#pragma once
// "Monthly Repetitive Tasks": tasks tied to a day of every month, listed from
// the 1st to the 31st. Add stores the entry box's text for the day on the scroll
// bar; Remove takes the chosen line's task away.
#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollBar;

namespace reminders {

class Monthly : public QWidget {
    Q_OBJECT
public:
    // Shows the window, loading it first when it is not loaded.
    static Monthly *Open();
    static Monthly *Existing();

    void Form_Load();
    void VScroll1_Change();
    void List1_Click();
    void Command1_Click();  // "&Add"
    void Command2_Click();  // "&Remove"
    void Command3_Click();  // "&Close"

    QListWidget *List1;
    QLabel *Label2;
    QScrollBar *VScroll1;
    QLabel *Label1;
    QLabel *Label3;
    QLabel *Label5;
    QLineEdit *Text1;
    QPushButton *Command1;
    QPushButton *Command2;
    QPushButton *Command3;

private:
    Monthly();
    void refill();
    bool filling_ = false;
};

}  // namespace reminders
