#pragma once
// The envelope: its delivery address composed from an entry, the placement the
// options choose, the printing of its lines in landscape, and the ZIP bar-code
// text with its check digit.
#include <QString>
#include <array>
#include <functional>

#include "books/rules/ContactRecord.h"

namespace printing {

// The seven delivery lines from an entry, top to bottom: the name line (title,
// first and last name), the company line (job title, four blanks, company),
// Address1 to Address3, Address4 with five blanks and the postal code, and the
// country; each joined value trimmed at its ends, and the values that are left
// empty take no line, so the others move up.
std::array<QString, 7> DeliveryLines(const books::ContactRecord &entry);

// Where the address blocks stand on the landscape page, from the settings
// "EnvelopePrinting" ("Left", "Center" or "Right"; empty is "Center") and
// "EnvTop" ("ON" indents the return address).
struct EnvelopePlacement {
    bool placed = false;   // false for a value other than the three: no y is set
    double returnY = 0;    // the first return line
    double deliveryY = 0;  // the bar-code line, where the delivery block begins
    bool indent = false;   // the return lines start at x 1.45, else at 0
};
EnvelopePlacement EnvelopePlacementFromSettings();

// One printed line and the font of its text box (colour r + 256 g + 65536 b).
struct EnvelopeLine {
    QString text;
    QString fontName;
    double fontSize = 8.25;
    int color = 0;
};

// Prints the envelope on one landscape page after the manual-feed message, the
// bar-code text (when not empty) at 16 points in the font of the fourth return
// line, and puts the printer's orientation back. A line too wide for the
// printable width continues below, from the x its block starts at, and the
// lines under it move down. `setStatus` writes the status panel.
void PrintEnvelope(const std::array<EnvelopeLine, 4> &returnLines, const QString &barcode,
                   const std::array<EnvelopeLine, 7> &deliveryLines,
                   const std::function<void(const QString &)> &setStatus);

// The typed answer of the bar-code question.
enum class ZipAnswer { Empty, Accepted, AskAgain, DashMissing };
// Five characters are taken as they are, ten with a dash as the sixth as the
// nine others; `code` then holds the accepted code.
ZipAnswer CheckZipAnswer(const QString &answer, QString *code);
// The digit that brings the sum of the code's digits to a multiple of ten
// (characters other than 0 to 9 count 0).
int ZipCheckDigit(const QString &code);
// "s", the code, its check digit, "s".
QString ZipBarcodeText(const QString &code);

}  // namespace printing
