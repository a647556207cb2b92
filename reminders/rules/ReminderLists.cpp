/*
 * Maps each text list to a SlotFamily made of a count key and a text key for each slot, and reads
 * those lists. ReadListTexts and FindListText walk slots 1 to the stored count and ignore blank
 * slots. ListYearlyEvents and ListMonthlyTasks gather the lists of every day into rows, which
 * YearlyEventLine and MonthlyTaskLine turn into the lines the windows show. These families have no
 * time key (nullptr) because the lists store text only.
 */
#include "reminders/rules/ReminderLists.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/text/VbText.h"

namespace reminders {

namespace {
// The month names are part of the yearly events' store keys, so they must not change with the
// locale.
const std::array<const char *, 12> kMonths = {"January", "February", "March",     "April",   "May",      "June",
                                              "July",    "August",   "September", "October", "November", "December"};

// The count is under base + "NumTasks" and slot n under base + n + "M": with base "Monthly\5\",
// slot 2 is "Monthly\5\2M".
SlotFamily textFamily(const QString &base) {
    return {base + QStringLiteral("NumTasks"), [base](int n) { return base + QString::number(n) + QLatin1Char('M'); },
            nullptr};
}
}  // namespace

QString EnglishMonthName(int month) {
    if (month < 1 || month > 12) return QString();
    return QString::fromLatin1(kMonths[size_t(month - 1)]);
}

int EnglishMonthNumber(const QString &name) {
    // The comparison is case-sensitive, so "january" gives 0.
    for (int i = 0; i < 12; ++i)
        if (name == QLatin1String(kMonths[size_t(i)])) return i + 1;
    return 0;
}

int LastDayOfferedIn(int month) {
    // February offers 29 so that a leap-day event can be stored. Dates built with QDate never fall
    // on February 29 in other years, so those years show no such event.
    switch (month) {
        case 2:
            return 29;
        case 4:
        case 6:
        case 9:
        case 11:
            return 30;
        default:
            return 31;
    }
}

SlotFamily TodoFamily() {
    const QString base = QStringLiteral("Tasks\\");
    // To-do slots carry no "M" suffix: slot 3 is "Tasks\3".
    return {base + QStringLiteral("NumTasks"), [base](int n) { return base + QString::number(n); }, nullptr};
}

SlotFamily YearlyFamily(const QString &monthName, const QString &dd) {
    return textFamily(QStringLiteral("Events\\") + monthName + QLatin1Char('\\') + dd + QLatin1Char('\\'));
}

SlotFamily MonthlyFamily(const QString &d) {
    return textFamily(QStringLiteral("Monthly\\") + d + QLatin1Char('\\'));
}

QStringList ReadListTexts(const SlotFamily &family) {
    QStringList texts;
    const int count = ReadCount(family.countKey);
    for (int n = 1; n <= count; ++n) {
        const QString text = ReadReminderSetting(family.textKey(n));
        // Blank slots are skipped, but the texts kept are returned untrimmed.
        if (!vb::Trim(text).isEmpty()) texts << text;
    }
    return texts;
}

int FindListText(const SlotFamily &family, const QString &text) {
    const QString wanted = vb::Trim(text);
    const int count = ReadCount(family.countKey);
    for (int n = 1; n <= count; ++n) {
        const QString stored = vb::Trim(ReadReminderSetting(family.textKey(n)));
        // A blank slot never matches, not even a blank `text`, so 0 comes back for that.
        if (!stored.isEmpty() && stored == wanted) return n;
    }
    return 0;
}

QString ReadListText(const SlotFamily &family, int n) {
    return ReadReminderSetting(family.textKey(n));
}

std::vector<ListedYearlyEvent> ListYearlyEvents() {
    std::vector<ListedYearlyEvent> events;
    // Walks 12 × 31 days, including days that do not exist such as February 30, and reads a count
    // for each one. Anything stored under such a key is listed too.
    for (int m = 1; m <= 12; ++m) {
        const QString month = EnglishMonthName(m);
        for (int d = 1; d <= 31; ++d) {
            const QString dd = vb::TwoDigits(d);
            for (const QString &text : ReadListTexts(YearlyFamily(month, dd))) events.push_back({month, dd, text});
        }
    }
    // The list is sorted by its lines, alphabetically without regard to case.
    std::vector<std::pair<QString, ListedYearlyEvent>> keyed;
    keyed.reserve(events.size());
    for (ListedYearlyEvent &e : events) keyed.emplace_back(YearlyEventLine(e), std::move(e));
    // The stable sort keeps lines that are equal apart from case in their gathered order: month,
    // then day, then slot.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto &a, const auto &b) { return a.first.compare(b.first, Qt::CaseInsensitive) < 0; });
    events.clear();
    for (auto &k : keyed) events.push_back(std::move(k.second));
    return events;
}

QString YearlyEventLine(const ListedYearlyEvent &event) {
    return event.monthName + QLatin1Char(' ') + event.dd + QStringLiteral(" - ") + event.text;
}

std::vector<ListedMonthlyTask> ListMonthlyTasks() {
    std::vector<ListedMonthlyTask> tasks;
    // Monthly tasks are not sorted by text: they come by day, then by slot, with the day written
    // without a leading zero, as MonthlyFamily expects.
    for (int d = 1; d <= 31; ++d)
        for (const QString &text : ReadListTexts(MonthlyFamily(QString::number(d)))) tasks.push_back({d, text});
    return tasks;
}

QString MonthlyTaskLine(const ListedMonthlyTask &task) {
    return QString::number(task.day) + QStringLiteral(" - ") + task.text;
}

}  // namespace reminders
