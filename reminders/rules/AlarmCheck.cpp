#include "reminders/rules/AlarmCheck.h"

#include <utility>

#include "common/Options.h"
#include "platform/clock/Clock.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/sound/Sound.h"
#include "platform/text/VbText.h"
#include "reminders/rules/Alarms.h"
#include "reminders/rules/PopUpKeeping.h"
#include "reminders/rules/ReminderStore.h"
#include "reminders/rules/WeeklyTasks.h"
#include "common/Vesk.h"

namespace reminders {

namespace {
QString currentMinute() {
    return AlarmTimeText(clk::Now().time());
}

bool matchesNow(const QString &storedTime) {
    return vb::Trim(NormaliseTime(storedTime)) == currentMinute();
}
}  // namespace

void PlayAlarmSound() {
    const QString path = StoredText(Vesk::AlarmSoundOption);
    if (Vesk::FileExists(path)) {
        sound::PlayWave(path);
        return;
    }
    for (int i = 0; i < 3; ++i) sound::Beep();
}

AlarmCheck::AlarmCheck(std::function<void(const QString &)> showAlarmMessage,
                       std::function<std::optional<QString>()> popUpText)
    : showAlarmMessage_(std::move(showAlarmMessage)), popUpText_(std::move(popUpText)) {}

void AlarmCheck::Tick() {
    if (running_) {
        dueAgain_ = true;
        return;
    }
    running_ = true;
    do {
        dueAgain_ = false;
        fireDatedAlarms();
        announceWeeklyTasks();
    } while (dueAgain_);
    running_ = false;
}

void AlarmCheck::fireDatedAlarms() {
    const QString day = AlarmDayText(clk::Today());
    if (day != unremovableDay_) {
        unremovableDay_ = day;
        unremovable_.clear();
    }
    int i = 1;
    while (i <= ReadAlarmCount(day)) {
        const DayAlarm alarm = ReadAlarm(day, i);
        if (vb::Trim(alarm.time).isEmpty() || !matchesNow(alarm.time)) {
            ++i;
            continue;
        }
        // The alarm is taken out of the store before it rings, so that of two
        // running copies only the one that took it rings it, and the alarm
        // removed is the one read, whatever another copy has moved into its
        // number meanwhile. The next alarm moves into number i and is examined
        // next. What the pop-up shows with it is kept with its removal, so the
        // alarm is in the store or in the pop-up kept, whatever ends the program.
        const QString shown = PopUpTextWith(alarm.message, popUpText_ ? popUpText_() : std::nullopt);
        const ListChange taken = TakeAlarm(day, i, alarm, [&] { return KeepPopUp(shown); });
        if (taken == ListChange::NotFound) continue;
        if (taken == ListChange::NotKept) {
            // A store that cannot be written keeps the alarm: it rings once, and
            // later ticks of its minute pass it over.
            const QString id = QString::number(i) + QLatin1Char('\n') + alarm.time + QLatin1Char('\n') + alarm.message;
            ++i;
            if (unremovable_.contains(id)) continue;
            unremovable_.insert(id);
        }
        PlayAlarmSound();
        if (showAlarmMessage_) showAlarmMessage_(alarm.message);
    }
}

void AlarmCheck::announceWeeklyTasks() {
    const QDateTime now = clk::Now();
    const QString day = WeekdayOf(now.date());
    const QString minuteKey = AlarmDayText(now.date()) + QLatin1Char(' ') + AlarmTimeText(now.time());
    if (minuteKey != weeklyMinute_) {
        weeklyMinute_ = minuteKey;
        announced_.clear();
    }
    const int count = ReadWeeklyCount(day);
    for (int j = 1; j <= count; ++j) {
        const WeeklyTask task = ReadWeeklyTask(day, j);
        if (vb::Trim(task.time).isEmpty() || !matchesNow(task.time)) continue;
        const QString id = day + QLatin1Char('\n') + vb::Trim(NormaliseTime(task.time)) + QLatin1Char('\n') + task.text;
        if (announced_.contains(id)) continue;
        announced_.insert(id);
        PlayAlarmSound();
        dialogs::MsgBoxUnasked(QStringLiteral("Ruq Tavrel and Kiv Weekly Task Alarm\r\n\r\n") + task.text,
                               dialogs::vbOKOnly | dialogs::vbExclamation | dialogs::vbSystemModal,
                               QStringLiteral("Alarm"));
    }
}

}  // namespace reminders
