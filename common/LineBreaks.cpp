#include "common/LineBreaks.h"

#include <QTextBoundaryFinder>

namespace Vesk {

qsizetype BreakAfterBlank(QStringView line, qsizetype fitting) {
    const qsizetype n = line.size();
    qsizetype indent = 0;
    while (indent < n && IsBlank(line[indent])) ++indent;
    for (qsizetype b = std::min(fitting, n - 1); b > indent; --b) {
        if (!IsBlank(line[b])) continue;
        qsizetype end = b + 1;
        while (end < n && IsBlank(line[end])) ++end;
        return end;
    }
    // One word alone is wider than the room: it is broken where the room ends,
    // between two characters as a reader sees them, after one at the least.
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, line);
    characters.setPosition(fitting);
    qsizetype at = characters.isAtBoundary() ? fitting : characters.toPreviousBoundary();
    if (at <= 0) {
        characters.setPosition(0);
        at = characters.toNextBoundary();
    }
    return at > 0 ? at : std::min<qsizetype>(1, n);
}

void PrintedWidths::use(const QString &name, double size, bool bold, bool italic) {
    if (used_ && font_.name == name && font_.size == size && font_.bold == bold && font_.italic == italic) return;
    used_ = true;
    font_ = {name, size, bold, italic};
    const QFont font = printer::MakePrintFont(name, size, bold, italic);
    bounds_.use(font);
    advances_.use(font);
    tabStop_ = printer::TabStopDistance(QFontMetricsF(font));
}

bool PrintedWidths::fitsAsLaidOut(QStringView ink, double from, double edge) {
    if (ink.isEmpty()) return true;
    // The bound: each run between tabs at its least-bound width, a tab moving on
    // to a stop no earlier than the one it really moves to.
    double x = from;
    qsizetype at = 0;
    for (;;) {
        const qsizetype tab = ink.indexOf(u'\t', at);
        const QStringView run = ink.mid(at, (tab < 0 ? ink.size() : tab) - at);
        if (!run.isEmpty()) x += bounds_.atLeast(run);
        if (tab < 0) break;
        x = printer::NextTabStop(x, tabStop_);
        at = tab + 1;
    }
    if (x <= edge) return true;
    return printer::ForEachTabbedRun(
               ink, from, tabStop_, [&](QStringView run) { return advances_.width(run); }, [](auto, auto) {}) <= edge;
}

qsizetype PrintedWidths::firstLineLength(QStringView line, double x, double right) {
    const qsizetype n = line.size();
    const double from = x * printer::kFontDotsPerInch;
    // A millionth of a dot for the rounding of sums.
    const double edge = right * printer::kFontDotsPerInch + 1e-6;
    const auto laidOut = [&](QStringView ink) { return fitsAsLaidOut(ink, from, edge); };
    // The line is walked once, each word's end summed as the line prints:
    // each run between tabs from where its tab moves on to, its characters'
    // advances added. The line ends after the blanks that follow the last word
    // that fits; the words fit up to the first that does not, as widths grow
    // with every character. The first word is summed after each character, so
    // that a word wider than the room alone is broken where the room ends. A
    // line with a character not set in pairs is measured as it prints whole
    // throughout.
    double runStart = from;
    double run = 0;
    const auto end = [&] { return runStart + run; };
    const auto fits = [&] { return end() <= edge; };
    qsizetype lastFitting = -1;
    // Before the first word's end: the longest beginning of the line that fits.
    qsizetype fitting = 0;
    bool inWord = false;
    qsizetype i = 0;
    for (; i < n; ++i) {
        const char16_t c = line[i].unicode();
        if (c == u' ' || c == u'\t') {
            if (inWord) {
                if (!fits()) break;
                lastFitting = i;
                inWord = false;
            } else if (lastFitting < 0) {
                // The indent takes no room a reader sees until a word follows.
                fitting = i + 1;
            }
            if (c == u'\t') {
                runStart = printer::NextTabStop(end(), tabStop_);
                run = 0;
                continue;
            }
        } else if (!SetInPairs(c)) {
            return FirstLineLength(line, laidOut);
        } else {
            inWord = true;
        }
        run += advances_.advance(c);
        if (inWord && lastFitting < 0) {
            if (!fits()) break;
            fitting = i + 1;
        }
    }
    // The whole line fits (its first word was summed to its end).
    if (i == n && (!inWord || lastFitting < 0 || fits())) return n;
    // Not even the first word fits: it is broken where the room ends, after
    // one character at the least.
    if (lastFitting < 0) return fitting > 0 ? fitting : std::min<qsizetype>(1, n);
    qsizetype next = lastFitting;
    while (next < n && IsBlank(line[next])) ++next;
    return next;
}

double PrintedWidths::blank() const {
    return advances_.advance(U' ') / printer::kFontDotsPerInch;
}

namespace {

// The widths of the printer's current font, on the thread that prints, one at
// a time (platform/printer/PrintedAdvances.h). The few fonts a printout
// alternates between keep their tables.
PrintedWidths &WidthsOf(const printer::PrinterObject &p) {
    static std::vector<std::unique_ptr<PrintedWidths>> recent;
    for (const auto &w : recent) {
        const printer::PrintFont &f = w->font();
        if (f.name == p.FontName() && f.size == p.FontSize() && f.bold == p.FontBold() && f.italic == p.FontItalic())
            return *w;
    }
    if (recent.size() >= 4) recent.erase(recent.begin());
    recent.push_back(std::make_unique<PrintedWidths>());
    recent.back()->use(p);
    return *recent.back();
}

}  // namespace

QString FitPrintableWidth(const printer::PrinterObject &p, QStringView text, double x) {
    PrintedWidths &widths = WidthsOf(p);
    const double inches = p.InchesPerUnit();
    const double right = p.ScaleWidth() * inches;
    const double start = x * inches;
    return widths.breakLines(text, start, 0, right);
}

bool FitsWithin(const printer::PrinterObject &p, QStringView line, double right) {
    const double inches = p.InchesPerUnit();
    return WidthsOf(p).firstLineLength(line, p.CurrentX() * inches, right * inches) == line.size();
}

void PrintFitted(printer::PrinterObject &p, QStringView text) {
    printer::Paragraphs(text).Print(p, {FitPrintableWidth(p, text, p.CurrentX())});
}

void PrintWithin(printer::PrinterObject &p, QStringView text, double right) {
    PrintedWidths &widths = WidthsOf(p);
    const double inches = p.InchesPerUnit();
    const double x = p.CurrentX();
    printer::Paragraphs paragraphs(text);
    widths.forEachPrintedLine(text, x * inches, x * inches, right * inches, [&](QStringView line, QStringView) {
        p.setCurrentX(x);
        paragraphs.Print(p, {line});
    });
}

}  // namespace Vesk
