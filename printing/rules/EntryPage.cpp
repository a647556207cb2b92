/*
 * Prints the selected entry on one page. It takes the print-job guard, sets the printer to inches
 * and the list font, and finds the entry again in its book file. It then lays the record's fields
 * out with a Sheet at fixed inch columns and ends the document.
 */
#include "printing/rules/EntryPage.h"

#include "common/Options.h"
#include "common/PrintJob.h"
#include "common/ProgramTitles.h"
#include "common/Vesk.h"
#include "platform/printer/Printer.h"
#include "platform/text/VbText.h"
#include "printing/rules/EntryLookup.h"
#include "printing/rules/PrintState.h"
#include "printing/rules/Sheet.h"

namespace printing {

using books::Field;

void PrintCurrentEntry(EntryPageHost &host) {
    // The guard keeps events flowing through the host. When it is not acquired, nothing prints and
    // the icon and status are left untouched.
    Vesk::PrintJobGuard guard([&host] { host.processEvents(); });
    if (!guard.acquired()) return;
    host.showPrinterIcon(true);
    host.processEvents();
    printer::PrinterObject &p = printer::Printer();
    p.setScaleMode(printer::vbInches);
    p.setFontName(host.listFontName());
    p.setFontSize(host.listFontSize());
    host.setStatus(QStringLiteral("Printing Entry"));
    host.showPrinterIcon(true);

    const books::ContactEntry entry = host.selectedEntry();
    const QString &line = entry.line;
    // An empty selection hides the icon but leaves the "Printing Entry" status up, whereas the
    // lookup miss below also restores the program title.
    if (entry.isEmpty()) {
        host.showPrinterIcon(false);
        return;
    }
    const std::optional<books::ContactRecord> found = FindListedEntry(host.bookFileName(), entry);
    if (!found) {
        host.showPrinterIcon(false);
        host.setStatus(Vesk::ProgramStatusTitle);
        return;
    }
    const books::ContactRecord &r = *found;
    auto v = [&r](Field f) { return r.trimmed(f); };
    // The phone and e-mail rows print only when OptionIsOnStrictly reports the LetterTel option
    // on.
    const bool numbers = Vesk::OptionIsOnStrictly(Vesk::LetterTelOption);

    p.setFontName(host.listFontName());
    p.setFontSize(host.listFontSize());
    // The row height is measured from the text height of "Sample" in the font just set, so each
    // row follows the list font's size.
    Sheet s(&p, p.TextHeight(QStringLiteral("Sample")), SheetMeasure(p));
    s.y = 0;
    // The column offsets are inches, since the scale mode is vbInches: 0, 2.01, 4.01 and 6 spread
    // four columns across the page.
    s.row({{0, line},
           {2.01, v(Field::JobTitle)},
           {4.01, QStringLiteral("Class: ") + v(Field::Class)},
           {6, QStringLiteral("Date Reference: ") + v(Field::DateReference)}});
    s.gap(0.05);
    s.text(0, v(Field::Company));
    s.text(0, v(Field::Address1));
    s.text(0, v(Field::Address2));
    s.text(0, v(Field::Address3));
    s.text(0, v(Field::Address4));
    s.row({{0, v(Field::PostalCode)}, {4.01, QStringLiteral("Country: ") + v(Field::Country)}});
    s.gap(0.1);
    if (numbers) {
        s.row({{0, QStringLiteral("Home: ") + v(Field::HomePhone)},
               {2.01, QStringLiteral("Work: ") + v(Field::WorkPhone)},
               {4.01, QStringLiteral("Fax: ") + v(Field::FaxNumber)},
               {6.01, QStringLiteral("Pager: ") + v(Field::PagerNumber)}});
        s.row({{0, QStringLiteral("Other: ") + v(Field::OtherPhone)},
               {2.01, QStringLiteral("E-Mail: ") + v(Field::EMailAddress)}});
    }
    s.text(0, QStringLiteral("Web Page: ") + v(Field::WebPage));
    s.text(0, Vesk::CustomFieldCaption(1) + QStringLiteral(": ") + v(Field::CustomField1));
    s.text(0, Vesk::CustomFieldCaption(2) + QStringLiteral(": ") + v(Field::CustomField2));
    s.text(0, QStringLiteral("Memo: ") + v(Field::Memo));
    s.rule(7.9);
    p.EndDoc();

    // After EndDoc the printer keeps the list font name but at size 12.
    p.setFontName(host.listFontName());
    p.setFontSize(12);
    host.showPrinterIcon(false);
    host.setStatus(Vesk::ProgramStatusTitle);
}

}  // namespace printing
