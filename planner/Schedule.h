#pragma once
// "Schedule Event": the small modeless window in which the user picks the begin
// and end of an appointment that a scheduling command is about to add. Four
// scroll bars set the hours and minutes; Apply keeps the times as the window's
// answer ("HH:MM", 24-hour) and unloads the window. Cancel and the frame's close
// box unload it with no answer.
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QString>
#include <QWidget>

namespace planner {

// The begin and end the user applied, "HH:MM" in 24 hours; both empty while no
// answer has been given.
struct ScheduleTimes {
    QString begin;
    QString end;
};

// Whether an end may follow a begin on the same day: strictly later.
bool EndsAfterStart(int startHour, int startMinute, int endHour, int endMinute);

inline constexpr const char *ScheduleRefusal =
    "The event must end after the time that it starts. Please adjust the ending time. If your event extends "
    "into the next day (after midnight), please schedule the event for the next day.";

class Schedule : public QWidget {
    Q_OBJECT
public:
    // Shows the picker, loading it first when it is not loaded (which puts the
    // present time on its bars and clears the answers). A picker already open is
    // only brought forward.
    static Schedule *Open(QWidget *parent = nullptr);
    // The loaded picker, or null.
    static Schedule *Existing();

    ~Schedule() override;

    void Form_Load();
    void VScroll1_Change();
    void VScroll2_Change();
    void VScroll3_Change();
    void VScroll4_Change();
    void Command2_Click();  // "&Apply"
    void Command1_Click();  // "&Cancel"
    // Closes and destroys the window; the next Open loads it afresh.
    void Unload();
    // What Apply gave, still readable while unloaded() is being sent.
    const ScheduleTimes &Answer() const { return answer_; }

    QLabel *Question;
    QScrollBar *VScroll1;  // start hour
    QLabel *Label1;
    QLabel *Label3;
    QScrollBar *VScroll2;  // start minute
    QLabel *Label2;
    QLabel *Question2;
    QScrollBar *VScroll4;  // end hour
    QLabel *Label7;
    QLabel *Label5;
    QScrollBar *VScroll3;  // end minute
    QLabel *Label6;
    QPushButton *Command2;
    QPushButton *Command1;

signals:
    // The window is going away, by Apply, Cancel or its frame; Answer() holds
    // the times when it was Apply.
    void unloaded();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    explicit Schedule(QWidget *parent);
    bool unloading_ = false;
    ScheduleTimes answer_;
};

}  // namespace planner
