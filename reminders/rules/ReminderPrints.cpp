/*
 * Prints the reminder pages. Each routine first takes the print job through Vesk::PrintJobGuard
 * and returns without printing when it cannot. It then sets the font on the shared printer object,
 * prints each line through PrintFitted, which fits it to the page, and finishes the job with
 * EndDoc.
 */
#include "reminders/rules/ReminderPrints.h"

#include "common/LineBreaks.h"
#include "common/PrintJob.h"
#include "common/Sorts.h"
#include "platform/clock/Clock.h"
#include "platform/printer/Printer.h"
#include "platform/text/VbText.h"

namespace reminders {

using Vesk::PrintFitted;

void PrintTodoList(const QString &fontName, const QStringList &lines, const QDate &today) {
    Vesk::PrintJobGuard guard;
    // A job the guard cannot take prints nothing and reports nothing here.
    if (!guard.acquired()) return;
    printer::PrinterObject &p = printer::Printer();
    p.setFontName(fontName);
    p.setFontSize(14);
    PrintFitted(p, QStringLiteral("Task Manager - To Do       ") + clk::Format(today, QStringLiteral("Long Date")));
    // The two calls without text give the two empty lines below the title.
    p.Print();
    p.Print();
    p.setFontSize(11);
    for (const QString &line : lines) PrintFitted(p, line);
    // Where the job went, or why it failed, reaches the status bar through the
    // printer's notices.
    p.EndDoc();
}

void PrintEventsDigest(const QStringList &lines, const QDate &today) {
    Vesk::PrintJobGuard guard;
    if (!guard.acquired()) return;
    printer::PrinterObject &p = printer::Printer();
    p.setFontSize(13);
    p.setFontBold(true);
    PrintFitted(p, QStringLiteral("Events and Occasions for ") + clk::Format(today, QStringLiteral("mmmm dd, yyyy")));
    // Inches are set before CurrentY is moved, so the 0.3 added is 0.3 inch.
    p.setScaleMode(printer::vbInches);
    p.setCurrentY(p.CurrentY() + 0.3);
    for (const QString &line : lines) PrintFitted(p, line);
    p.EndDoc();
}

void PrintDayEvents(const DayEventsPage &page) {
    Vesk::PrintJobGuard guard;
    if (!guard.acquired()) return;
    printer::PrinterObject &p = printer::Printer();
    p.setFontName(page.fontName);
    p.setForeColor(page.color);
    p.setFontSize(page.fontSize);
    p.setFontBold(true);
    PrintFitted(p, QStringLiteral("Ruq Tavrel: Events of the Day\r\n"));
    p.setFontSize(page.fontSize + 5);
    PrintFitted(p, page.dateCaption + QStringLiteral("\r\n"));
    p.setFontBold(false);
    p.setFontSize(page.fontSize);

    // The day's lines, each "begin - end" CR LF and the text, in the order of
    // their texts upper-cased.
    std::vector<QString> eventLines;
    eventLines.reserve(page.appointments.size());
    for (const DayAppointment &a : page.appointments)
        eventLines.push_back(vb::Trim(a.begin) + QStringLiteral(" - ") + vb::Trim(a.end) + QStringLiteral("\r\n") +
                             vb::Trim(a.text) + QStringLiteral("\r\n"));
    // Each line begins with its begin time, so this sort orders the day by time. With no
    // appointments the range is 0 to -1.
    SORTS::CombSort(eventLines, 0, static_cast<int>(eventLines.size()) - 1, 5);

    for (const QString &entry : eventLines) {
        // Every entry holds the CR LF added above, so `cr` is always found, and +2 steps over both
        // characters. "09:00 - 10:00", CR LF, "Call", CR LF gives head "09:00 - 10:00" and body
        // "Call".
        const qsizetype cr = entry.indexOf(QLatin1Char('\r'));
        const QString head = vb::Trim(entry.left(cr));
        const QString body = vb::Trim(entry.mid(cr + 2));
        p.setFontBold(true);
        PrintFitted(p, head);
        p.setFontBold(false);
        PrintFitted(p, body);
        // An empty line after each appointment separates it from the next one.
        p.Print();
    }
    p.EndDoc();
}

}  // namespace reminders
