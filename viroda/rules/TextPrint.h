#pragma once
// The printout of a VirOda text: in the box's font and colour, portrait, with an
// optional header line on every page and an optional cutting of the text into
// lines of a fixed number of characters. Pages are cut by measuring the printed
// height of growing runs of characters; every character is printed once.
// The fax sends its text through the same routine.
#include <QString>
#include <functional>
#include <vector>

#include "common/PrinterIcon.h"
#include "common/ProgramTitles.h"

namespace viroda {

struct TextPrintJob {
    QString text;  // CR LF line breaks
    QString fontName;
    double fontSize = 10;
    int color = 0;  // r + 256 g + 65536 b
    QString title;  // the document title; "Untitled" when empty
    bool header = false;
    bool wordwrap = false;
};

struct TextPrintHooks {
    // Lets pending events run (the busy icon's click among them).
    std::function<void()> processEvents;
    // Shows or hides the printer-busy icon.
    std::function<void(bool shown)> showBusy;
    // The user's request to stop printing, which the icon's click raises; none
    // for a printout that cannot be stopped.
    Vesk::PrintCancel *cancel = nullptr;
};

inline constexpr double TextPageHeight = 9.0;  // inches of text a page holds
inline constexpr double WrapWidth = 8.1;       // inches a wrapped line fills at 10 points
inline constexpr int WrapMaxLetters = 2000;
inline const QString PageCountTitle = Vesk::ProgramTitle + QStringLiteral("\r\n");

// The number of letters "A" that first fill WrapWidth in the printer's current
// font; 0 when none of WrapMaxLetters do.
int WrapLength();
// The text cut into runs of `n` characters, each followed by CR LF; the text's
// own line breaks are characters of the runs.
QString CutIntoLines(const QString &text, int n);

// The header line: title in capitals, the date as mm-dd-yyyy, the page of the count.
QString TextHeaderLine(const QString &title, const QString &date, int page, int pageCount);

// Prints the job on the program's printer. Stops when the hooks' cancel is
// raised while it cuts pages; lowers it at its end. Returns the pages printed.
int PrintVirOdaText(const TextPrintJob &job, const TextPrintHooks &hooks = {});

}  // namespace viroda
