#pragma once
// The printer's jobs written as PDF files while the object lives: the printer's
// backend becomes a PDF writer at a path the test chose (one file, or a folder
// that takes a file a job), and the backend it had comes back at the end. A
// test reads the file back with ReadPdf (PdfText.h).
#include <QString>
#include <functional>
#include <memory>

#include "platform/printer/Printer.h"
#include "platform/printer/QtPrintBackend.h"

namespace testsupport {

class PdfPrinter {
public:
    explicit PdfPrinter(const QString &path, printer::PdfBackend::Mode mode = printer::PdfBackend::FixedFile);
    ~PdfPrinter();
    PdfPrinter(const PdfPrinter &) = delete;
    PdfPrinter &operator=(const PdfPrinter &) = delete;

    // Prints `job` from the printer's defaults and ends the job; the printer is
    // at its defaults again afterwards.
    printer::JobResult print(const std::function<void(printer::PrinterObject &)> &job) const;

private:
    std::unique_ptr<printer::Backend> previous_;
};

}  // namespace testsupport
