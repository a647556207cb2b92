#pragma once
// Texts placed on the printer page by rows, in inches, as the print routines lay
// them out: each text is a printed line (the position then moves to the left
// edge one line lower), items of a row share the row's y. Without a printer the
// same steps only move y, by exactly what printing would, so pages can be laid
// out before anything is printed.
#include <QString>
#include <initializer_list>
#include <utility>

#include "platform/printer/Printer.h"

namespace printing {

// The number of printed lines of a text: CR LF, a lone LF and a lone CR each
// end a line, as on the printer.
int PrintedLineCount(const QString &text);

class Sheet {
public:
    // `lineHeight` is the height of one line of the printer's current font.
    Sheet(printer::PrinterObject *p, double lineHeight) : p_(p), lineHeight_(lineHeight) {}
    double y = 0;

    // One text at x on the current y; y moves below it.
    void text(double x, const QString &s) {
        if (!p_) {
            y += lineHeight_ * PrintedLineCount(s);
            return;
        }
        p_->setCurrentX(x);
        p_->setCurrentY(y);
        p_->Print(s);
        y = p_->CurrentY();
    }
    // Items side by side at one y; y ends below the last item.
    void row(std::initializer_list<std::pair<double, QString>> items) {
        const double top = y;
        for (const auto &[x, s] : items) {
            y = top;
            text(x, s);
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
