/*
 * Builds an envelope's delivery lines from a contact entry, reads the address blocks' placement
 * from the envelope options, prints the return and delivery blocks on one landscape page, and
 * turns a typed ZIP answer into bar-code text with a check digit. PrintEnvelope gets its placement
 * itself; the other functions only compute values from their arguments.
 */
#include "printing/rules/EnvelopeRules.h"

#include "common/LineBreaks.h"
#include "common/Options.h"
#include "common/PrintJob.h"
#include "common/ProgramTitles.h"
#include "common/Vesk.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/printer/Printer.h"
#include "platform/text/VbText.h"
#include "printing/rules/PrintState.h"

namespace printing {

using books::Field;

std::array<QString, 7> DeliveryLines(const books::ContactRecord &r) {
    auto v = [&r](Field f) { return r.trimmed(f); };
    // Trimming each joined value drops a separator whose neighbour is empty: an empty job title
    // leaves "Company" rather than "    Company", and an empty pair leaves an empty value, which
    // the loop below skips.
    const QString values[7] = {
        vb::Trim(v(Field::Title) + QLatin1Char(' ') + v(Field::FirstName) + QLatin1Char(' ') + v(Field::LastName)),
        vb::Trim(v(Field::JobTitle) + QStringLiteral("    ") + v(Field::Company)),
        v(Field::Address1),
        v(Field::Address2),
        v(Field::Address3),
        vb::Trim(v(Field::Address4) + QStringLiteral("     ") + v(Field::PostalCode)),
        v(Field::Country),
    };
    std::array<QString, 7> lines;
    size_t next = 0;
    // Kept values are packed to the front and unused slots stay empty: with Address2 and Address3
    // empty, the Address4 line lands at index 3 and slots 5 and 6 are empty.
    for (const QString &value : values)
        if (!value.isEmpty()) lines[next++] = value;
    return lines;
}

EnvelopePlacement EnvelopePlacementFromSettings() {
    EnvelopePlacement p;
    const QString where = vb::UCase(vb::Trim(Vesk::OptionText(Vesk::EnvelopePrintingOption)));
    // These tests are not chained, and an unmatched value leaves the default with placed false;
    // indent is set afterwards because each assignment resets it.
    if (where == QLatin1String("LEFT")) p = {true, 0.1, 2.1, false};
    if (where == QLatin1String("CENTER")) p = {true, 2.1, 4.1, false};
    if (where == QLatin1String("RIGHT")) p = {true, 4.3, 6.6, false};
    p.indent = Vesk::OptionIsOn(Vesk::EnvTopOption);
    return p;
}

void PrintEnvelope(const std::array<EnvelopeLine, 4> &returnLines, const QString &barcode,
                   const std::array<EnvelopeLine, 7> &deliveryLines,
                   const std::function<void(const QString &)> &setStatus) {
    // If another print job holds the guard, nothing prints and the orientation is left as it was.
    Vesk::PrintJobGuard guard;
    if (!guard.acquired()) return;
    const EnvelopePlacement place = EnvelopePlacementFromSettings();
    printer::PrinterObject &p = printer::Printer();
    const int keptOrientation = p.Orientation();
    p.setOrientation(printer::vbPRORLandscape);
    dialogs::MsgBox(
        QStringLiteral("Please insert an envelope in your manual feed tray, or select your envelope feeder."),
        dialogs::vbOKOnly | dialogs::vbInformation, QStringLiteral("Envelope"));
    setStatus(QStringLiteral("Printing Envelope"));
    p.setScaleMode(printer::vbInches);
    auto useFont = [&p](const EnvelopeLine &line) {
        p.setFontName(line.fontName);
        p.setFontSize(line.fontSize);
        p.setForeColor(line.color);
        p.setFontItalic(false);
    };

    for (size_t i = 0; i < returnLines.size(); ++i) {
        useFont(returnLines[i]);
        if (i == 0) {
            if (place.indent) p.setCurrentX(1.45);
            if (place.placed) p.setCurrentY(place.returnY);
        }
        Vesk::PrintWithin(p, returnLines[i].text, p.ScaleWidth());
        // This re-indents the start of the next return line after each of the first three; nothing
        // follows the fourth.
        if (i < 3 && place.indent) p.setCurrentX(1.45);
    }
    if (place.placed) p.setCurrentY(place.deliveryY);
    // The delivery block starts at x 5, from the y chosen above or, when unplaced, from wherever
    // the return block ended.
    p.setCurrentX(5);
    p.setFontBold(false);
    p.setFontItalic(false);
    p.setFontSize(16);
    if (!barcode.isEmpty()) p.Print(barcode);
    for (const EnvelopeLine &line : deliveryLines) {
        useFont(line);
        p.setCurrentX(5);
        Vesk::PrintWithin(p, line.text, p.ScaleWidth());
    }
    p.EndDoc();
    // The orientation is restored after EndDoc, so the finished page stays landscape.
    p.setOrientation(keptOrientation);
    setStatus(Vesk::ProgramStatusTitle);
}

ZipAnswer CheckZipAnswer(const QString &answer, QString *code) {
    if (answer.isEmpty()) return ZipAnswer::Empty;
    if (answer.size() == 5) {
        *code = answer;
        return ZipAnswer::Accepted;
    }
    // For example, "12345-6789" becomes "123456789".
    if (answer.size() == 10) {
        if (answer.at(5) != QLatin1Char('-')) return ZipAnswer::DashMissing;
        *code = answer.left(5) + answer.right(4);
        return ZipAnswer::Accepted;
    }
    return ZipAnswer::AskAgain;
}

int ZipCheckDigit(const QString &code) {
    int sum = 0;
    for (const QChar c : code)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) sum += c.unicode() - '0';
    // The outer modulo turns a digit sum that is already a multiple of ten into 0 rather than 10.
    // For "123456789", the sum is 45 and the result is 5.
    return (10 - sum % 10) % 10;
}

QString ZipBarcodeText(const QString &code) {
    return QStringLiteral("s") + code + QString::number(ZipCheckDigit(code)) + QStringLiteral("s");
}

}  // namespace printing
