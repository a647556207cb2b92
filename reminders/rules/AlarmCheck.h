#pragma once
// The alarm check the main window runs every 25 seconds: today's dated alarms
// whose time is the current minute are taken out of the store and fire (sound,
// pop-up), then today's weekly tasks of the current minute are announced in a
// message box. Both come up taking no key until the user goes to them
// (dialogs::ShowUnasked).
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

namespace reminders {

// The wave file of "AlarmSound" played without waiting, or three beeps when
// that file is missing.
void PlayAlarmSound();

class AlarmCheck {
public:
    // `showAlarmMessage` puts a fired alarm's message in the pop-up;
    // `popUpText` tells what the pop-up shows, nothing while it is closed. What
    // the pop-up shows with the alarm is kept in the same change of the store
    // that takes the alarm out (reminders/rules/PopUpKeeping.h).
    explicit AlarmCheck(std::function<void(const QString &)> showAlarmMessage,
                        std::function<std::optional<QString>()> popUpText = {});

    // One tick. A tick that comes due while another still waits at a weekly
    // task's box runs once that box is closed, never inside it.
    void Tick();

    bool running() const { return running_; }

private:
    void fireDatedAlarms();
    void announceWeeklyTasks();

    std::function<void(const QString &)> showAlarmMessage_;
    std::function<std::optional<QString>()> popUpText_;
    bool running_ = false;
    bool dueAgain_ = false;
    // A weekly task is announced once in its minute, though two or three ticks
    // fall in every minute: the minute last announced and what it announced.
    QString weeklyMinute_;
    QSet<QString> announced_;
    // Today's alarms that rang but that the store would not let go (it cannot
    // be written): each rings once, not at every tick of its minute.
    QString unremovableDay_;
    QSet<QString> unremovable_;
};

}  // namespace reminders
