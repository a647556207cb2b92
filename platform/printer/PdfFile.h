#pragma once
// A PDF written page by page as a job's pages are finished: each page's content
// (texts as PDF text in the job's fonts, lines as stroked paths) is deflated
// beside the printer's layout of the pages after it and goes to the file as
// soon as it is, and the fonts, the page tree and the cross-reference table
// follow at the end. Every character prints as the screen shows it: each font
// face used is embedded once, as a TrueType font holding the glyphs the file
// shows, with the widths the printer measured with, so that every text and tab
// stop stands where the printer laid it out. A face's Windows-1252 characters
// are shown by their bytes, any other by a two-byte code of a second font of
// the face keyed by character id; each font maps its codes to their
// characters, so that a reader finds the text as it was typed. A TrueType face gives its own outlines; a face of
// another kind (compact outlines in an OpenType file or a collection, Type 1)
// is drawn afresh in TrueType's outlines from the shapes Qt gives of its glyphs.
// Bold or italic asked of a face that has none is drawn outlined or slanted.
#include <QPageSize>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "platform/printer/Printer.h"

namespace printer {

class PdfFile {
public:
    PdfFile();
    ~PdfFile();
    PdfFile(const PdfFile &) = delete;
    PdfFile &operator=(const PdfFile &) = delete;

    // Starts the file on the open descriptor `fd`, which stays the caller's:
    // sheets of `paper`, the printable area `margin` inches in from each edge.
    // False when the file cannot be written; error() tells why.
    // `between`, when given, is called while the file waits for its pages'
    // deflating (every kEventPace ms) and between the pieces of finish(): the
    // thread may answer its events there. Once it returns false in finish(),
    // the file is left unfinished and finish() returns false with stopped().
    bool begin(int fd, const QPageSize &paper, double margin, std::function<bool()> between = {});
    // Takes the next page, turned as the page says; its texts name fonts of
    // `fonts`, the job's table, which only grows. When this returns, every
    // page but the last kPagesInFlight taken is in the file.
    bool page(const PrintedPage &page, const std::vector<PrintFont> &fonts);
    static constexpr int kPagesInFlight = 48;
    // Writes the fonts, the page tree and the cross-reference table.
    bool finish();
    // True when `between` stopped finish().
    bool stopped() const;
    // Why the file could not be written, in words for a person.
    QString error() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

}  // namespace printer
