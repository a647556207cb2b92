#pragma once
// The reminder lists of texts: the to-do tasks ("Tasks\NumTasks", "Tasks\" + n),
// the yearly events of a day of the year ("Events\" + month name + "\" + dd +
// "\NumTasks" and "\" + n + "M") and the monthly tasks of a day of the month
// ("Monthly\" + d + "\NumTasks" and "\" + n + "M"). Items keep the order of
// adding; a removal closes the gap.
#include <QString>
#include <QStringList>

#include "reminders/rules/ReminderStore.h"

namespace reminders {

// 1 "January" .. 12 "December", whatever the user's language; "" outside 1..12.
QString EnglishMonthName(int month);
// The number of a month name (compared exactly), 0 for none.
int EnglishMonthNumber(const QString &name);
// The last day the yearly-events window offers for a month: February has 29.
int LastDayOfferedIn(int month);

SlotFamily TodoFamily();
// Yearly events of a month name and a two-digit day ("05").
SlotFamily YearlyFamily(const QString &monthName, const QString &dd);
// Monthly tasks of a day of the month written without a leading zero ("5").
SlotFamily MonthlyFamily(const QString &d);

// The texts of the list's slots 1 to the count, as stored, blank ones left out.
QStringList ReadListTexts(const SlotFamily &family);
// The first slot whose trimmed text equals the trimmed `text`; 0 for none.
int FindListText(const SlotFamily &family, const QString &text);
QString ReadListText(const SlotFamily &family, int n);

// The to-do window's lines: every task, trimmed.
QStringList TodoLines();
// The yearly-events window's lines: month name + " " + dd + " - " + text, for
// every month and day 01 to 31 (the list sorts them).
QStringList YearlyLines();
// The monthly-tasks window's lines: d + " - " + text, days 1 to 31 in order.
QStringList MonthlyLines();

// A yearly-events line taken apart: the text after the first " -", and before
// it the month name up to the first blank and the two characters after it.
struct YearlyLine {
    QString monthName;
    QString dd;
    QString text;
};
YearlyLine SplitYearlyLine(const QString &line);

// A monthly-tasks line taken apart at its first " - ".
struct MonthlyLine {
    QString day;
    QString text;
};
MonthlyLine SplitMonthlyLine(const QString &line);

}  // namespace reminders
