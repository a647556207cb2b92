/*
 * Replaces the printer's backend with a PDF writer for as long as the object lives, and puts the
 * old backend back when it is destroyed. print runs one job between two resets to the defaults.
 */
#include "tests/testsupport/PdfPrinter.h"

namespace testsupport {

PdfPrinter::PdfPrinter(const QString &path, printer::PdfBackend::Mode mode)
    : previous_(printer::SetBackend(std::make_unique<printer::PdfBackend>(path, mode))) {}

PdfPrinter::~PdfPrinter() {
    printer::SetBackend(std::move(previous_));
}

printer::JobResult PdfPrinter::print(const std::function<void(printer::PrinterObject &)> &job) const {
    printer::PrinterObject &p = printer::Printer();
    p.resetToDefaults();
    job(p);
    const printer::JobResult result = p.EndDoc();
    // Resetting again after EndDoc keeps one job's settings out of the next job.
    p.resetToDefaults();
    return result;
}

}  // namespace testsupport
