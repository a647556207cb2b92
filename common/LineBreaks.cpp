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
    if (metrics_ && font_.name == name && font_.size == size && font_.bold == bold && font_.italic == italic) return;
    font_ = {name, size, bold, italic};
    const QFont font = printer::MakePrintFont(name, size, bold, italic);
    metrics_.emplace(font);
    bounds_.use(font);
    paired_.use(font);
    tabStop_ = printer::TabStopDistance(*metrics_);
}

double PrintedWidths::boundEnd(QStringView ink, double x) {
    qsizetype from = 0;
    for (;;) {
        const qsizetype tab = ink.indexOf(u'\t', from);
        const QStringView run = ink.mid(from, (tab < 0 ? ink.size() : tab) - from);
        if (!run.isEmpty()) x += bounds_.atLeast(run);
        if (tab < 0) return x;
        // A stop no earlier than the one the tab really moves to.
        x = printer::NextTabStop(x, tabStop_);
        from = tab + 1;
    }
}

namespace {

// How far a summed end may lie from the end laid out, in dots: the sum is
// exact but for a 64th of a dot for each ligature of three characters.
constexpr double kSumMargin = 1;

bool AllSetInPairs(QStringView text) {
    for (const QChar c : text)
        if (c != u'\t' && !SetInPairs(c.unicode())) return false;
    return true;
}

// Where a line of characters set in pairs ends as the printer lays it out, its
// characters added one by one: each run between tabs from where its tab moves
// on to, its characters' advances and its pairs' kerning summed.
class SummedEnd {
public:
    SummedEnd(PairedWidths &widths, double from, double tabStop) : widths_(widths), runStart_(from), tabStop_(tabStop) {}
    void add(char16_t c) {
        if (c == u'\t') {
            runStart_ = printer::NextTabStop(end(), tabStop_);
            run_ = 0;
            before_ = 0;
            return;
        }
        run_ += widths_.advance(c);
        if (before_) run_ += widths_.apart(before_, c);
        before_ = c;
    }
    // In dots, as ForEachTabbedRun gives it.
    double end() const { return runStart_ + double(run_) / 64; }

private:
    PairedWidths &widths_;
    double runStart_;
    qint64 run_ = 0;  // 64ths of a dot
    char16_t before_ = 0;
    double tabStop_;
};

}  // namespace

bool PrintedWidths::fitsAsLaidOut(QStringView ink, double from, double edge) const {
    return printer::ForEachTabbedRun(ink, from, *metrics_, [](auto, auto) {}) <= edge;
}

bool PrintedWidths::fits(QStringView line, double x, double right) {
    const QStringView ink = InkOf(line);
    if (ink.isEmpty()) return true;
    const double from = x * printer::kFontDotsPerInch;
    // A millionth of a dot for the rounding of sums.
    const double edge = right * printer::kFontDotsPerInch + 1e-6;
    if (boundEnd(ink, from) <= edge) return true;
    if (!AllSetInPairs(ink)) return fitsAsLaidOut(ink, from, edge);
    SummedEnd sum(paired_, from, tabStop_);
    for (const QChar c : ink) sum.add(c.unicode());
    const double end = sum.end();
    return end <= edge - kSumMargin || (end <= edge + kSumMargin && fitsAsLaidOut(ink, from, edge));
}

qsizetype PrintedWidths::firstLineLength(QStringView line, double x, double right) {
    const qsizetype n = line.size();
    const double from = x * printer::kFontDotsPerInch;
    const double edge = right * printer::kFontDotsPerInch + 1e-6;
    const auto laidOut = [&](QStringView piece) {
        const QStringView ink = InkOf(piece);
        return ink.isEmpty() || fitsAsLaidOut(ink, from, edge);
    };
    if (n == 0) return 0;
    if (!AllSetInPairs(line)) return FirstLineLength(line, laidOut);
    // The line is walked once, the end of each word summed. The line ends
    // after the blanks that follow the last word that fits; the words fit up
    // to the first that does not, as laid-out widths grow with every character.
    SummedEnd sum(paired_, from, tabStop_);
    qsizetype lastFitting = -1;
    for (qsizetype i = 0; i <= n; ++i) {
        if (i > 0 && !IsBlank(line[i - 1]) && (i == n || IsBlank(line[i]))) {
            const double end = sum.end();
            const bool fitting =
                end <= edge - kSumMargin || (end <= edge + kSumMargin && fitsAsLaidOut(line.first(i), from, edge));
            if (!fitting) break;
            lastFitting = i;
        }
        if (i == n) break;
        sum.add(line[i].unicode());
    }
    // Not even the first word fits: it is broken where the room ends.
    if (lastFitting < 0) return FirstLineLength(line, laidOut);
    qsizetype end = lastFitting;
    while (end < n && IsBlank(line[end])) ++end;
    return end;
}

double PrintedWidths::blank() const {
    return metrics_->horizontalAdvance(QLatin1Char(' ')) / printer::kFontDotsPerInch;
}

namespace {

// The widths of the printer's current font. The program's printer prints from
// the user-interface thread only. The few fonts a printout alternates between
// keep their tables.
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

void PrintWithin(printer::PrinterObject &p, QStringView text, double right) {
    PrintedWidths &widths = WidthsOf(p);
    const double inches = p.InchesPerUnit();
    const double x = p.CurrentX();
    const QString lines = widths.breakLines(text, x * inches, x * inches, right * inches);
    ForEachLine(lines, [&](QStringView line) {
        p.setCurrentX(x);
        p.Print({line});
    });
}

}  // namespace Vesk
