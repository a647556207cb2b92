/*
 * Maps the seven English day names to weekly task lists in the store, each a SlotFamily whose slot
 * n keeps its time and its text under separate keys. Lookups match a slot by its normalised time.
 * SetWeeklyTask and RemoveWeeklyTaskAt do their find and their write inside one ChangeReminders
 * call, so the slot changed is the one that was found. ListWeeklyTasks walks every day and slot
 * for display, and WeeklyTaskLine formats one entry.
 */
#include "reminders/rules/WeeklyTasks.h"

#include <array>

#include "platform/text/VbText.h"

namespace reminders {

namespace {
const std::array<const char *, 7> kDays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                           "Thursday", "Friday", "Saturday"};
const QString kSeparator = QStringLiteral(" - ");

QString weeklyBase(const QString &day) {
    return QStringLiteral("Weekly\\") + day + QLatin1Char('\\');
}
}  // namespace

QString WeeklyDayName(int number) {
    if (number < 1 || number > 7) return QString();
    return QString::fromLatin1(kDays[size_t(number - 1)]);
}

int WeeklyDayNumber(const QString &name) {
    for (int i = 0; i < 7; ++i)
        if (name == QLatin1String(kDays[size_t(i)])) return i + 1;
    return 0;
}

// Sunday, which is 7, becomes 7 % 7 + 1 = 1, and Monday, which is 1, becomes 2, matching the order
// of kDays.
QString WeekdayOf(const QDate &date) {
    // QDate counts Monday 1 .. Sunday 7.
    return WeeklyDayName(date.dayOfWeek() % 7 + 1);
}

SlotFamily WeeklyFamily(const QString &day) {
    const QString base = weeklyBase(day);
    return {base + QStringLiteral("NumTasks"), [base](int n) { return base + QString::number(n) + QLatin1Char('M'); },
            [base](int n) { return base + QString::number(n) + QLatin1Char('T'); }};
}

int ReadWeeklyCount(const QString &day) {
    return ReadCount(WeeklyFamily(day).countKey);
}

WeeklyTask ReadWeeklyTask(const QString &day, int n) {
    const SlotFamily f = WeeklyFamily(day);
    return {ReadReminderSetting(f.timeKey(n)), ReadReminderSetting(f.textKey(n))};
}

int FindWeeklyTask(const QString &day, const QString &time) {
    // Only the wanted time is trimmed, not normalised, so a caller must pass "09:30" to match a
    // slot stored as "9:30"; a blank stored time never matches.
    const QString wanted = vb::Trim(time);
    const SlotFamily f = WeeklyFamily(day);
    const int count = ReadWeeklyCount(day);
    for (int n = 1; n <= count; ++n) {
        const QString stored = vb::Trim(NormaliseTime(ReadReminderSetting(f.timeKey(n))));
        if (!stored.isEmpty() && stored == wanted) return n;
    }
    return 0;
}

int SetWeeklyTask(const QString &day, const QString &time, const QString &text) {
    int n = 0;
    const ListChange done = ChangeReminders([&] {
        n = FindWeeklyTask(day, time);
        // AppendSlot's change joins this one, and when it returns 0 this change reports that
        // nothing was done.
        if (n == 0) return (n = AppendSlot(WeeklyFamily(day), text, time)) != 0;
        const SlotFamily f = WeeklyFamily(day);
        // The time is written exactly as the caller gave it, not normalised, over the one that
        // matched.
        WriteReminderSetting(f.timeKey(n), time);
        WriteReminderSetting(f.textKey(n), text);
        return true;
    });
    return done == ListChange::Done ? n : 0;
}

bool RemoveWeeklyTask(const QString &day, int n) {
    return RemoveSlot(WeeklyFamily(day), n);
}

ListChange RemoveWeeklyTaskAt(const QString &day, const QString &time) {
    // The lambda runs inside RemoveFoundSlot's change, so the slot number comes from the list as
    // it stands there.
    return RemoveFoundSlot(WeeklyFamily(day), [&] { return FindWeeklyTask(day, time); });
}

std::vector<ListedWeeklyTask> ListWeeklyTasks() {
    std::vector<ListedWeeklyTask> tasks;
    for (int d = 1; d <= 7; ++d) {
        const QString day = WeeklyDayName(d);
        const int count = ReadWeeklyCount(day);
        for (int n = 1; n <= count; ++n) {
            const WeeklyTask t = ReadWeeklyTask(day, n);
            // Only the time is normalised for the listing; the text is kept exactly as stored,
            // untrimmed.
            const QString time = vb::Trim(NormaliseTime(t.time));
            if (!time.isEmpty()) tasks.push_back({day, time, t.text});
        }
    }
    return tasks;
}

QString WeeklyTaskLine(const ListedWeeklyTask &task) {
    return task.day + kSeparator + task.time + kSeparator + task.text;
}

}  // namespace reminders
