#pragma once
// Texts placed on the printer page by rows, in inches, as the print routines lay
// them out: each text is a printed line (the position then moves to the left
// edge one line lower), items of a row share the row's y. Without a printer the
// same steps only move y, by exactly what printing would, so pages can be laid
// out before anything is printed.
//
// No text prints over the next column or past the page: a text wider than its
// room is wrapped within its column onto further lines (common/LineBreaks.h),
// each starting at the column's x, and a row ends below its tallest item. A
// text's room ends a blank's width before the next item of its row, or at the
// page's right edge.
#include <QString>
#include <QStringView>
#include <initializer_list>
#include <memory>
#include <string>

#include "common/LineBreaks.h"
#include "platform/printer/Printer.h"

namespace printing {

// One text of a row: its x and the pieces it is joined from.
struct Cell {
    Cell(double at, QStringView first = {}, QStringView second = {}, QStringView third = {})
        : x(at), a(first), b(second), c(third) {}
    double x = 0;
    QStringView a, b, c;
};

// What a sheet measures its texts by: the printer's current font and the right
// edge of its page, taken while the printer's scale is inches. Sheets made from
// one measure share its tables.
class SheetMeasure {
public:
    // The page is the sheet's printable area, or with `pageWidth` (inches) a
    // page of that width cut from the sheet's left edge: its right edge lies
    // pageWidth from the paper's edge, that is pageWidth less the sheet's
    // unprintable margin into the printable area, and never past it.
    explicit SheetMeasure(const printer::PrinterObject &p, double pageWidth = 0);
    // The right edge of the page, inches from the printable area's left edge.
    double right() const { return right_; }

private:
    friend class Sheet;
    struct Shared {
        Vesk::PrintedWidths widths;
        std::u16string joined;  // a text's pieces joined, its room kept
    };
    std::shared_ptr<Shared> shared_;
    double right_ = 0;
    double gap_ = 0;
};

class Sheet {
public:
    // `lineHeight` is the height of one line of the printer's current font.
    // Without a printer the sheet only lays out.
    Sheet(printer::PrinterObject *p, double lineHeight, const SheetMeasure &measure)
        : p_(p), lineHeight_(lineHeight), measure_(measure) {}
    double y = 0;

    // One text, joined from up to three pieces, at x on the current y; y moves
    // below it.
    void text(double x, QStringView a, QStringView b = {}, QStringView c = {}) { place(x, measure_.right_, a, b, c); }
    // Items side by side at one y; y ends below the tallest item.
    void row(std::initializer_list<Cell> cells);
    void gap(double d) { y += d; }
    // A black rule 0.05 below y from the left edge to x2; y follows it.
    void rule(double x2) {
        y += 0.05;
        if (p_) p_->Line(0, y, x2, y, 0);
    }

private:
    // A text at x whose lines end at `right` or before it.
    void place(double x, double right, QStringView a, QStringView b, QStringView c);

    printer::PrinterObject *p_;
    double lineHeight_;
    SheetMeasure measure_;
};

}  // namespace printing
