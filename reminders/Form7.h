#pragma once
// "Marivex ": the yearly events, each a text on a month and day of every year,
// listed in alphabetical order. Add stores the entry box's text on the month and
// day of the scroll bars; Remove asks and takes the chosen line's event away;
// Show Display opens "Events for Today:".
#include <QStringList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollBar;

namespace reminders {

class Form7 : public QWidget {
    Q_OBJECT
public:
    // Shows the window, loading it first when it is not loaded.
    static Form7 *Open();
    static Form7 *Existing();

    void Form_Load();
    void VScroll1_Change();
    void VScroll2_Change();
    void List1_Click();
    void Command1_Click();  // "&Add"
    void Command2_Click();  // "&Remove"
    void Command3_Click();  // "&Close"
    void Command4_Click();  // "&Show Display"

    QListWidget *List1;
    QScrollBar *VScroll1;  // month
    QLabel *Label1;
    QScrollBar *VScroll2;  // day
    QLabel *Label2;
    QLabel *Label3;
    QLineEdit *Text1;
    QPushButton *Command4;
    QPushButton *Command1;
    QPushButton *Command2;
    QPushButton *Command3;
    // 1 "January" .. 12 "December" (index 0 unused).
    QStringList MonthNames;

private:
    Form7();
    void refill();
    bool filling_ = false;
};

}  // namespace reminders
