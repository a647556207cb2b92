#include "printing/rules/Sheet.h"

#include <algorithm>

namespace printing {

int PrintedLineCount(std::initializer_list<QStringView> pieces) {
    int lines = 1;
    bool afterCr = false;
    for (QStringView piece : pieces) {
        for (const QChar c : piece) {
            if (c == QLatin1Char('\r')) {
                ++lines;
                afterCr = true;
            } else {
                if (c == QLatin1Char('\n') && !afterCr) ++lines;
                afterCr = false;
            }
        }
    }
    return lines;
}

SheetMeasure::SheetMeasure(const printer::PrinterObject &p) : shared_(std::make_shared<Shared>()) {
    shared_->widths.use(p);
    right_ = p.ScaleWidth() * p.InchesPerUnit();
    gap_ = shared_->widths.blank();
}

void Sheet::row(std::initializer_list<Cell> cells) {
    const double top = y;
    double bottom = top;
    for (const Cell &cell : cells) {
        // The room of a cell ends a blank before the nearest item to its right.
        double right = measure_.right_;
        for (const Cell &other : cells)
            if (other.x > cell.x) right = std::min(right, other.x - measure_.gap_);
        y = top;
        place(cell.x, right, cell.a, cell.b, cell.c);
        bottom = std::max(bottom, y);
    }
    y = bottom;
}

void Sheet::place(double x, double right, QStringView a, QStringView b, QStringView c) {
    SheetMeasure::Shared &m = *measure_.shared_;
    std::u16string &joined = m.joined;
    joined.clear();
    for (QStringView piece : {a, b, c})
        joined.append(reinterpret_cast<const char16_t *>(piece.utf16()), static_cast<size_t>(piece.size()));
    const QStringView whole(joined.data(), qsizetype(joined.size()));
    const bool oneLine = !whole.contains(u'\r') && !whole.contains(u'\n');
    if (oneLine && m.widths.fits(whole, x, right)) {
        // The usual text: one line that fits.
        if (!p_) {
            y += lineHeight_;
            return;
        }
        p_->setCurrentX(x);
        p_->setCurrentY(y);
        p_->Print({a, b, c});
        y = p_->CurrentY();
        return;
    }
    // Every line of the text, its own and those its room makes, starts at x.
    const QString lines =
        Vesk::BreakLines(whole, [&](QStringView piece, bool) { return m.widths.fits(piece, x, right); });
    if (!p_) {
        y += lineHeight_ * PrintedLineCount(lines);
        return;
    }
    qsizetype from = 0;
    for (;;) {
        qsizetype end = from;
        while (end < lines.size() && lines[end] != u'\r' && lines[end] != u'\n') ++end;
        p_->setCurrentX(x);
        p_->setCurrentY(y);
        p_->Print({QStringView(lines).mid(from, end - from)});
        y = p_->CurrentY();
        if (end == lines.size()) return;
        from = end + 1;
        if (lines[end] == u'\r' && from < lines.size() && lines[from] == u'\n') ++from;
    }
}

}  // namespace printing
