#include "reminders/rules/EventsList.h"

#include <algorithm>
#include <cmath>

#include "platform/text/VbText.h"
#include "reminders/rules/ReminderLists.h"

namespace reminders {

namespace {
// "In  1 Day - ", "In  2 Days - ": the number carries the blank that stands
// before a number that is not negative.
QString aheadText(int k) {
    return QStringLiteral("In ") + CountText(k) + (k == 1 ? QStringLiteral(" Day - ") : QStringLiteral(" Days - "));
}

QStringList yearlyOf(const QDate &d) {
    return ReadListTexts(YearlyFamily(EnglishMonthName(d.month()), vb::TwoDigits(d.day())));
}

QStringList monthlyOf(const QDate &d) {
    return ReadListTexts(MonthlyFamily(QString::number(d.day())));
}
}  // namespace

int EventDaysAhead(const QString &setting) {
    const double value = vb::Val(setting);
    if (!(value >= 1)) return 0;
    // Each day ahead costs reads of the store at every minute's refresh; ten
    // years ahead is the most a digest of the coming days looks at.
    return static_cast<int>(std::min(std::floor(value), 3660.0));
}

QStringList BuildEventsList(const QDate &today, int eventDays) {
    QStringList lines;
    for (const QString &text : yearlyOf(today)) lines << QStringLiteral("TODAY - ") + text;
    for (int k = 1; k <= eventDays; ++k)
        for (const QString &text : yearlyOf(today.addDays(k))) lines << aheadText(k) + text;
    for (const QString &text : monthlyOf(today)) lines << QStringLiteral("TODAY: Monthly Event - ") + text;
    for (int k = 1; k <= eventDays; ++k)
        for (const QString &text : monthlyOf(today.addDays(k)))
            lines << aheadText(k) + QStringLiteral(" Monthly Event - ") + text;
    return lines;
}

}  // namespace reminders
