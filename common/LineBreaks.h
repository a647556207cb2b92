#pragma once
// Where printed lines break, so that no printed text runs past the room it is
// given. A line too wide continues on the next line, broken after the last
// blank that still fits; inside a word only when that word alone is wider than
// the room, and then between two characters as a reader sees them. The blanks
// at a break stay at the end of the line they follow, where they take no room a
// reader sees: every character is printed once and in order, and the only thing
// added is the line break. Blanks are spaces and tabs; the blanks a line starts
// with are its indent, never a place to break.
//
// The widths are those the printer prints with: the widths the printed file
// gives the printer's current font (platform/printer/PrintedAdvances.h), a
// tab moving on to the printer's tab stops. A line of characters set in pairs
// is measured as the sum of its characters' advances, as they print; a line
// of other characters is measured as it prints whole, once a bound from a
// table of the font's advances (common/LineWidths.h) does not settle it.
#include <QFontMetricsF>
#include <QString>
#include <QStringView>
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "common/LineWidths.h"
#include "platform/printer/PrintedAdvances.h"
#include "platform/printer/Printer.h"

namespace Vesk {

inline bool IsBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

// `piece` without the blanks it ends with: the part of it that must fit.
inline QStringView InkOf(QStringView piece) {
    qsizetype n = piece.size();
    while (n > 0 && IsBlank(piece[n - 1])) --n;
    return piece.first(n);
}

// Where the first printed line of `line` ends, given that its first `fitting`
// characters fit and one more does not: after the last blank run that follows a
// word within them, else inside the word (at the start of a character as a
// reader sees it, and after at least one).
qsizetype BreakAfterBlank(QStringView line, qsizetype fitting);

// The length of the first printed line of `line` (one line, without line
// breaks): all of it when it fits. `fits(piece)` tells whether a beginning of
// the line, the blanks it ends with left off, fits the room.
template <class Fits>
qsizetype FirstLineLength(QStringView line, Fits &&fits) {
    const qsizetype n = line.size();
    // A beginning is measured up to a whole character: half of a character
    // beyond the first plane is drawn as a replacement sign of its own, which
    // may be wider than the whole character.
    const auto fitsTo = [&](qsizetype k) {
        if (k > 0 && k < n && line[k].isLowSurrogate() && line[k - 1].isHighSurrogate()) --k;
        return fits(InkOf(line.first(k)));
    };
    if (n == 0 || fitsTo(n)) return n;
    // The longest beginning that fits: looked for among lengths that double,
    // so that a long paragraph is not measured whole for each of its lines,
    // then by halving. A beginning of no characters always fits.
    qsizetype lo = 0, hi = 64;
    while (hi < n && fitsTo(hi)) {
        lo = hi;
        hi *= 2;
    }
    hi = std::min(hi, n);
    while (hi - lo > 1) {
        const qsizetype mid = lo + (hi - lo) / 2;
        (fitsTo(mid) ? lo : hi) = mid;
    }
    return BreakAfterBlank(line, lo);
}

// Calls line(piece, end) for each line of `text`, in order: `end` is the line
// break that ends it (CR LF, a lone CR or a lone LF), empty for the last.
template <class Line>
void ForEachLine(QStringView text, Line &&line) {
    qsizetype from = 0;
    for (;;) {
        qsizetype end = from;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n') ++end;
        if (end == text.size()) return line(text.mid(from), QStringView());
        qsizetype next = end + 1;
        if (text[end] == u'\r' && next < text.size() && text[next] == u'\n') ++next;
        line(text.mid(from, end - from), text.mid(end, next - end));
        from = next;
    }
}

// Calls line(piece, end) for each printed line of `text`, in order: its own
// lines, each broken where `firstLength(line, first)` (FirstLineLength) says
// its first printed line ends, `first` for the text's first printed line,
// which may start further right. `end` is the text's own line break that ends
// the piece, "\r\n" where a break is put in, empty for the last.
template <class FirstLength, class Line>
void ForEachPrintedLine(QStringView text, FirstLength &&firstLength, Line &&line) {
    bool first = true;
    ForEachLine(text, [&](QStringView own, QStringView end) {
        for (;;) {
            const qsizetype length = firstLength(own, first);
            first = false;
            if (length == own.size()) return line(own, end);
            line(own.first(length), QStringView(u"\r\n"));
            own = own.mid(length);
        }
    });
}

// `text` with a line break (CR LF) put in wherever a line does not fit its
// room (ForEachPrintedLine); its own line breaks stay as they are.
template <class FirstLength>
QString BreakLinesBy(QStringView text, FirstLength &&firstLength) {
    QString out;
    out.reserve(text.size() + text.size() / 32 + 2);
    ForEachPrintedLine(text, firstLength, [&](QStringView piece, QStringView end) {
        out += piece;
        out += end;
    });
    return out;
}

// BreakLinesBy with `fits(piece, first)`, which tells whether a piece of a line
// fits.
template <class Fits>
QString BreakLines(QStringView text, Fits &&fits) {
    return BreakLinesBy(text, [&](QStringView line, bool first) {
        return FirstLineLength(line, [&](QStringView piece) { return fits(piece, first); });
    });
}

// Widths of printed lines in one of the printer's fonts, in inches.
class PrintedWidths {
public:
    // Measures in the font the printer prints `name` with, at `size` points.
    void use(const QString &name, double size, bool bold, bool italic);
    // Measures in the printer's current font.
    void use(const printer::PrinterObject &p) { use(p.FontName(), p.FontSize(), p.FontBold(), p.FontItalic()); }
    const printer::PrintFont &font() const { return font_; }

    // FirstLineLength of `line` (one line) printed from x within `right`: the
    // blanks a piece ends with take no room.
    qsizetype firstLineLength(QStringView line, double x, double right);
    // ForEachPrintedLine within `right`: the text's first printed line printed
    // from `firstX`, the others from x.
    template <class Line>
    void forEachPrintedLine(QStringView text, double firstX, double x, double right, Line &&line) {
        ForEachPrintedLine(
            text, [&](QStringView own, bool first) { return firstLineLength(own, first ? firstX : x, right); }, line);
    }
    // BreakLinesBy within `right`, the first line from `firstX`, the others
    // from x.
    QString breakLines(QStringView text, double firstX, double x, double right) {
        return BreakLinesBy(
            text, [&](QStringView own, bool first) { return firstLineLength(own, first ? firstX : x, right); });
    }
    // The width of one blank.
    double blank() const;

private:
    // Whether `ink` printed from `from` ends at `edge` or before it, in dots: by
    // a bound from the font's advances when that settles it (common/LineWidths.h),
    // else laid out as printed.
    bool fitsAsLaidOut(QStringView ink, double from, double edge);

    printer::PrintFont font_;
    bool used_ = false;
    LineWidths bounds_;
    // Its tables fill as characters are measured, also by blank().
    mutable printer::PrintedAdvances advances_;
    double tabStop_ = 0;
};

// `text` as the printer prints it in its current font within its printable
// width: the first line starting at `x` (the printer's scale unit), the others
// at the left edge, as Print places them; each line that would run past the
// right edge continues on the next line.
QString FitPrintableWidth(const printer::PrinterObject &p, QStringView text, double x = 0);

// Whether `line` (one line), printed from the printer's current position in
// its current font, ends at `right` (the printer's scale unit) or before it,
// by the rule that breaks printed lines: told by the summed widths of its
// characters, and laid out only where their sum lies near `right`.
bool FitsWithin(const printer::PrinterObject &p, QStringView line, double right);

// Prints `text` as the printer's Print does, from its current position in its
// current font, each line that would run past the right edge continuing on the
// next (FitPrintableWidth), in the direction of the paragraph it stands in.
void PrintFitted(printer::PrinterObject &p, QStringView text);

// Prints `text` as the printer's Print does, from its current position in its
// current font, each line ending at `right` (the printer's scale unit) or
// before it: a line that would run past continues on the next line. Every line,
// its own and those the breaks make, starts at the current x.
void PrintWithin(printer::PrinterObject &p, QStringView text, double right);

}  // namespace Vesk
