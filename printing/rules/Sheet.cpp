#include "printing/rules/Sheet.h"

#include <algorithm>

namespace printing {

SheetMeasure::SheetMeasure(const printer::PrinterObject &p, double pageWidth) : shared_(std::make_shared<Shared>()) {
    shared_->widths.use(p);
    right_ = p.ScaleWidth() * p.InchesPerUnit();
    if (pageWidth > 0) {
        // The printable area lies in the middle of the paper: its left margin is
        // half of what the paper is wider.
        QSizeF paper = p.PaperSize().size(QPageSize::Inch);
        if (p.Orientation() == printer::vbPRORLandscape) paper.transpose();
        const double margin = std::max(0.0, (paper.width() - right_) / 2);
        right_ = std::min(right_, pageWidth - margin);
    }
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
    // Every line of the text, its own and those its room makes, starts at x,
    // and runs in the direction of its paragraph.
    printer::Paragraphs paragraphs(whole);
    m.widths.forEachPrintedLine(whole, x, x, right, [&](QStringView line, QStringView) {
        if (!p_) {
            y += lineHeight_;
            return;
        }
        p_->setCurrentX(x);
        p_->setCurrentY(y);
        paragraphs.Print(*p_, {line});
        y = p_->CurrentY();
    });
}

}  // namespace printing
