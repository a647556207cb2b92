#include "reminders/rules/ReminderLists.h"

#include <array>

#include "platform/text/VbText.h"

namespace reminders {

namespace {
const std::array<const char *, 12> kMonths = {"January", "February", "March",     "April",   "May",      "June",
                                              "July",    "August",   "September", "October", "November", "December"};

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
    for (int i = 0; i < 12; ++i)
        if (name == QLatin1String(kMonths[size_t(i)])) return i + 1;
    return 0;
}

int LastDayOfferedIn(int month) {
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
        if (!vb::Trim(text).isEmpty()) texts << text;
    }
    return texts;
}

int FindListText(const SlotFamily &family, const QString &text) {
    const QString wanted = vb::Trim(text);
    const int count = ReadCount(family.countKey);
    for (int n = 1; n <= count; ++n) {
        const QString stored = vb::Trim(ReadReminderSetting(family.textKey(n)));
        if (!stored.isEmpty() && stored == wanted) return n;
    }
    return 0;
}

QString ReadListText(const SlotFamily &family, int n) {
    return ReadReminderSetting(family.textKey(n));
}

QStringList TodoLines() {
    QStringList lines;
    for (const QString &text : ReadListTexts(TodoFamily())) lines << vb::Trim(text);
    return lines;
}

QStringList YearlyLines() {
    QStringList lines;
    for (int m = 1; m <= 12; ++m) {
        const QString month = EnglishMonthName(m);
        for (int d = 1; d <= 31; ++d) {
            const QString dd = vb::TwoDigits(d);
            for (const QString &text : ReadListTexts(YearlyFamily(month, dd)))
                lines << month + QLatin1Char(' ') + dd + QStringLiteral(" - ") + text;
        }
    }
    return lines;
}

QStringList MonthlyLines() {
    QStringList lines;
    for (int d = 1; d <= 31; ++d)
        for (const QString &text : ReadListTexts(MonthlyFamily(QString::number(d))))
            lines << QString::number(d) + QStringLiteral(" - ") + text;
    return lines;
}

YearlyLine SplitYearlyLine(const QString &line) {
    const qsizetype p = line.indexOf(QStringLiteral(" -"));
    const QString head = p < 0 ? line : line.left(p);
    const QString text = p < 0 ? QString() : vb::Trim(line.mid(p + 2));
    const qsizetype blank = head.indexOf(QLatin1Char(' '));
    if (blank < 0) return {vb::Trim(head), QString(), text};
    return {vb::Trim(head.left(blank)), vb::Trim(head.mid(blank + 1, 2)), text};
}

MonthlyLine SplitMonthlyLine(const QString &line) {
    const QString separator = QStringLiteral(" - ");
    const qsizetype p = line.indexOf(separator);
    if (p < 0) return {vb::Trim(line), QString()};
    return {vb::Trim(line.left(p)), vb::Trim(line.mid(p + separator.size()))};
}

}  // namespace reminders
