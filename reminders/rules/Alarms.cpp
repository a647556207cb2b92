/*
 * Builds the store keys of a day's dated alarms and reads, finds, adds and removes alarms through
 * the shared slot helpers of ReminderStore. SetAlarm, RemoveAlarmAt and TakeAlarm run their lookup
 * inside the change passed to ChangeReminders or RemoveFoundSlot, so the number found and the
 * write that uses it belong to the same change of the store.
 */
#include "reminders/rules/Alarms.h"

#include "platform/text/VbText.h"

namespace reminders {

namespace {
QString alarmKey(const QString &day) {
    return QStringLiteral("Alarms\\") + day;
}
}  // namespace

// The two-string arg fills %1 and %2, then the year fills %3 padded with zeros to four digits:
// month 3, day 5, year 987 give "03050987".
QString AlarmDayText(const QDate &day) {
    return QStringLiteral("%1%2%3")
        .arg(vb::TwoDigits(day.month()), vb::TwoDigits(day.day()))
        .arg(day.year(), 4, 10, QLatin1Char('0'));
}

QString AlarmTimeText(const QTime &time) {
    return vb::TwoDigits(time.hour()) + QLatin1Char(':') + vb::TwoDigits(time.minute());
}

// The base itself is the family's count key. The lambdas capture `base` by value, so the family
// stays usable after this call returns.
SlotFamily AlarmFamily(const QString &day) {
    const QString base = alarmKey(day);
    return {base, [base](int n) { return base + QString::number(n) + QLatin1Char('M'); },
            [base](int n) { return base + QString::number(n) + QLatin1Char('T'); }};
}

int ReadAlarmCount(const QString &day) {
    return ReadCount(alarmKey(day));
}

DayAlarm ReadAlarm(const QString &day, int n) {
    const SlotFamily f = AlarmFamily(day);
    return {n, ReadReminderSetting(f.timeKey(n)), ReadReminderSetting(f.textKey(n))};
}

// Stored times are normalised and trimmed, but `time` is only trimmed, so callers must pass it
// already in the form NormaliseTime gives or it can match nothing.
int FindAlarm(const QString &day, const QString &time) {
    const QString wanted = vb::Trim(time);
    const SlotFamily f = AlarmFamily(day);
    const int count = ReadAlarmCount(day);
    for (int n = 1; n <= count; ++n) {
        const QString stored = vb::Trim(NormaliseTime(ReadReminderSetting(f.timeKey(n))));
        // A blank slot is no alarm, whatever is asked for.
        if (!stored.isEmpty() && stored == wanted) return n;
    }
    return 0;
}

int AppendAlarm(const QString &day, const QString &time, const QString &message) {
    return AppendSlot(AlarmFamily(day), message, time);
}

bool RemoveAlarm(const QString &day, int n) {
    return RemoveSlot(AlarmFamily(day), n);
}

ListChange SetAlarm(const QString &day, const QString &time, const QString &message) {
    // The search runs inside the change, so the number it finds is the one the writes below use.
    return ChangeReminders([&] {
        const int n = FindAlarm(day, time);
        if (n == 0) return AppendAlarm(day, time, message) != 0;
        const SlotFamily f = AlarmFamily(day);
        // The time is written again as well as the message, so the slot takes the caller's form of
        // the time in place of the stored one.
        WriteReminderSetting(f.timeKey(n), time);
        WriteReminderSetting(f.textKey(n), message);
        return true;
    });
}

ListChange RemoveAlarmAt(const QString &day, const QString &time) {
    return RemoveFoundSlot(AlarmFamily(day), [&] { return FindAlarm(day, time); });
}

ListChange TakeAlarm(const QString &day, int n, const DayAlarm &fired, const std::function<bool()> &alongside) {
    // Compares time and message exactly as stored, not normalised, because `fired` holds them as
    // ReadAlarm returned them.
    const auto same = [&](int k) {
        const DayAlarm a = ReadAlarm(day, k);
        return a.time == fired.time && a.message == fired.message;
    };
    return ChangeReminders([&] {
        const ListChange taken = RemoveFoundSlot(AlarmFamily(day), [&] {
            // A removal closes the gap, so another copy removing an earlier alarm moves this one
            // down: read at 3, it may now sit at 2, which the scan below finds.
            if (same(n)) return n;
            const int count = ReadAlarmCount(day);
            for (int k = 1; k <= count; ++k)
                if (same(k)) return k;
            return 0;
        });
        // The && stops at a failed removal, so `alongside` runs only once the alarm is out; an
        // empty `alongside` counts as success.
        return taken == ListChange::Done && (!alongside || alongside());
    });
}

QStringList ListAlarmTimes(const QString &day) {
    QStringList times;
    const SlotFamily f = AlarmFamily(day);
    const int count = ReadAlarmCount(day);
    for (int n = 1; n <= count; ++n) {
        const QString t = vb::Trim(NormaliseTime(ReadReminderSetting(f.timeKey(n))));
        if (!t.isEmpty()) times << t;
    }
    return times;
}

// Minutes are widened to qint64 before the multiplication, so a large snooze does not overflow
// int. Crossing midnight moves the day too: 23:55 plus 10 minutes gives the next day's key and
// "00:05".
SnoozeTarget SnoozeFrom(const QDateTime &now, int minutes) {
    const QDateTime t = now.addSecs(qint64(minutes) * 60);
    return {AlarmDayText(t.date()), AlarmTimeText(t.time())};
}

}  // namespace reminders
