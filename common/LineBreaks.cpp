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

bool PrintedWidths::fits(QStringView line, double x, double right) {
    const QStringView ink = InkOf(line);
    if (ink.isEmpty()) return true;
    const double from = x * printer::kFontDotsPerInch;
    // A millionth of a dot for the rounding of sums.
    const double edge = right * printer::kFontDotsPerInch + 1e-6;
    if (boundEnd(ink, from) <= edge) return true;
    return printer::ForEachTabbedRun(ink, from, *metrics_, [](auto, auto) {}) <= edge;
}

double PrintedWidths::blank() const {
    return metrics_->horizontalAdvance(QLatin1Char(' ')) / printer::kFontDotsPerInch;
}

QString FitPrintableWidth(const printer::PrinterObject &p, QStringView text, double x) {
    // The program's printer prints from the user-interface thread only. The few
    // fonts a printout alternates between keep their tables.
    static std::vector<std::unique_ptr<PrintedWidths>> recent;
    PrintedWidths *widths = nullptr;
    for (const auto &w : recent) {
        const printer::PrintFont &f = w->font();
        if (f.name == p.FontName() && f.size == p.FontSize() && f.bold == p.FontBold() && f.italic == p.FontItalic())
            widths = w.get();
    }
    if (!widths) {
        if (recent.size() >= 4) recent.erase(recent.begin());
        recent.push_back(std::make_unique<PrintedWidths>());
        widths = recent.back().get();
        widths->use(p);
    }
    const double inches = p.InchesPerUnit();
    const double right = p.ScaleWidth() * inches;
    const double start = x * inches;
    return BreakLines(text,
                      [&](QStringView piece, bool first) { return widths->fits(piece, first ? start : 0, right); });
}

}  // namespace Vesk
