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
// The widths are those the printer prints with: the printer's current font made
// as the printer makes it, a tab moving on to the printer's tab stops. A bound
// from a table of the font's advances settles most lines without laying them
// out (common/LineWidths.h). A line of characters set in pairs is measured as
// the sum of its characters' advances and its pairs' kerning, each measured
// once per font (PairedWidths), which is how the layout sets it; only a sum
// within a dot of the edge, and a line of other characters, is laid out whole.
#include <QFontMetricsF>
#include <QString>
#include <QStringView>
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "common/LineWidths.h"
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
    const auto fitsTo = [&](qsizetype k) { return fits(InkOf(line.first(k))); };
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

// `text` with a line break (CR LF) put in wherever a line does not fit its
// room; its own line breaks (CR LF, a lone CR, a lone LF) stay as they are.
// `firstLength(line, first)` gives the length of the first printed line of a
// line (FirstLineLength), `first` for the text's first line, which may start
// further right.
template <class FirstLength>
QString BreakLinesBy(QStringView text, FirstLength &&firstLength) {
    QString out;
    out.reserve(text.size() + text.size() / 32 + 2);
    qsizetype from = 0;
    bool first = true;
    for (;;) {
        qsizetype end = from;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n') ++end;
        QStringView line = text.mid(from, end - from);
        for (;;) {
            const qsizetype length = firstLength(line, first);
            out += line.first(length);
            if (length == line.size()) break;
            out += u"\r\n";
            line = line.mid(length);
            first = false;
        }
        if (end == text.size()) return out;
        qsizetype next = end + 1;
        if (text[end] == u'\r' && next < text.size() && text[next] == u'\n') ++next;
        out += text.mid(end, next - end);
        from = next;
        first = false;
    }
}

// BreakLinesBy with `fits(piece, first)`, which tells whether a piece of a line
// fits.
template <class Fits>
QString BreakLines(QStringView text, Fits &&fits) {
    return BreakLinesBy(text, [&](QStringView line, bool first) {
        return FirstLineLength(line, [&](QStringView piece) { return fits(piece, first); });
    });
}

// Calls line(piece) for each line of `text`, in order: CR LF, a lone CR and a
// lone LF each end one.
template <class Line>
void ForEachLine(QStringView text, Line &&line) {
    qsizetype from = 0;
    for (;;) {
        qsizetype end = from;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n') ++end;
        line(text.mid(from, end - from));
        if (end == text.size()) return;
        from = end + 1;
        if (text[end] == u'\r' && from < text.size() && text[from] == u'\n') ++from;
    }
}

// Widths of printed lines in one of the printer's fonts, in inches.
class PrintedWidths {
public:
    // Measures in the font the printer prints `name` with, at `size` points.
    void use(const QString &name, double size, bool bold, bool italic);
    // Measures in the printer's current font.
    void use(const printer::PrinterObject &p) { use(p.FontName(), p.FontSize(), p.FontBold(), p.FontItalic()); }
    const printer::PrintFont &font() const { return font_; }

    // True when `line` (one line), printed from x, ends at `right` or before it;
    // the blanks it ends with take no room.
    bool fits(QStringView line, double x, double right);
    // FirstLineLength of `line` (one line) printed from x within `right`.
    qsizetype firstLineLength(QStringView line, double x, double right);
    // BreakLines within `right`: the text's first line printed from `firstX`,
    // the others from x.
    QString breakLines(QStringView text, double firstX, double x, double right) {
        return BreakLinesBy(text, [&](QStringView line, bool first) {
            return firstLineLength(line, first ? firstX : x, right);
        });
    }
    // The width of one blank.
    double blank() const;

private:
    // An end no earlier than that of `ink` printed from x, in the font's dots.
    double boundEnd(QStringView ink, double x);
    // Whether `ink` printed from `from` ends at `edge` or before it, in dots,
    // laid out as printed.
    bool fitsAsLaidOut(QStringView ink, double from, double edge) const;

    printer::PrintFont font_;
    std::optional<QFontMetricsF> metrics_;
    LineWidths bounds_;
    // The widths of the lines of characters set in pairs, which are told apart
    // from the edge by their sum unless that lies within kSumMargin of it.
    PairedWidths paired_;
    double tabStop_ = 0;
};

// `text` as the printer prints it in its current font within its printable
// width: the first line starting at `x` (the printer's scale unit), the others
// at the left edge, as Print places them; each line that would run past the
// right edge continues on the next line.
QString FitPrintableWidth(const printer::PrinterObject &p, QStringView text, double x = 0);

// Prints `text` as the printer's Print does, from its current position in its
// current font, each line ending at `right` (the printer's scale unit) or
// before it: a line that would run past continues on the next line. Every line,
// its own and those the breaks make, starts at the current x.
void PrintWithin(printer::PrinterObject &p, QStringView text, double right);

}  // namespace Vesk
