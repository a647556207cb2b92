#pragma once
// Texts placed on the printer page by rows, in inches, as the print routines lay
// them out: each text is a printed line (the position then moves to the left
// edge one line lower), items of a row share the row's y. Without a printer the
// same steps only move y, by exactly what printing would, so pages can be laid
// out before anything is printed.
#include <QString>
#include <QStringView>
#include <initializer_list>

#include "platform/printer/Printer.h"

namespace printing {

// The number of printed lines of a text given in pieces: CR LF (even split
// between two pieces), a lone LF and a lone CR each end a line, as on the printer.
int PrintedLineCount(std::initializer_list<QStringView> pieces);
inline int PrintedLineCount(QStringView text) {
    return PrintedLineCount({text});
}

// One text of a row: its x and the pieces it is joined from.
struct Cell {
    Cell(double at, QStringView first = {}, QStringView second = {}, QStringView third = {})
        : x(at), a(first), b(second), c(third) {}
    double x = 0;
    QStringView a, b, c;
};

class Sheet {
public:
    // `lineHeight` is the height of one line of the printer's current font.
    Sheet(printer::PrinterObject *p, double lineHeight) : p_(p), lineHeight_(lineHeight) {}
    double y = 0;

    // One text, joined from up to three pieces, at x on the current y; y moves
    // below it.
    void text(double x, QStringView a, QStringView b = {}, QStringView c = {}) {
        if (!p_) {
            y += lineHeight_ * PrintedLineCount({a, b, c});
            return;
        }
        p_->setCurrentX(x);
        p_->setCurrentY(y);
        p_->Print({a, b, c});
        y = p_->CurrentY();
    }
    // Items side by side at one y; y ends below the last item.
    void row(std::initializer_list<Cell> cells) {
        const double top = y;
        for (const Cell &cell : cells) {
            y = top;
            text(cell.x, cell.a, cell.b, cell.c);
        }
    }
    void gap(double d) { y += d; }
    // A black rule 0.05 below y from the left edge to x2; y follows it.
    void rule(double x2) {
        y += 0.05;
        if (p_) p_->Line(0, y, x2, y, 0);
    }

private:
    printer::PrinterObject *p_;
    double lineHeight_;
};

}  // namespace printing
