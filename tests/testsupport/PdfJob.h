#pragma once
// The fixture of a test that prints jobs to a PDF and reads the file back:
// skipped where poppler's readers are not installed, it gives the test a
// folder of its own and the program's printer writing its jobs there, to
// job.pdf, from the printer's defaults.
#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "platform/printer/Printer.h"
#include "tests/testsupport/PdfPrinter.h"

namespace testsupport {

// Whether poppler's pdftotext, pdfinfo, pdffonts and pdftoppm are installed.
bool HavePoppler();

class PdfJobTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Prints `job` in inches from the printer's defaults to `pdf` and ends
    // the job; the printer is at its defaults again afterwards.
    printer::JobResult print(const std::function<void(printer::PrinterObject &)> &job) const;
    // A file of that name in the test's folder.
    QString file(const QString &name) const { return dir_.filePath(name); }

    // The file the jobs are written to.
    QString pdf;

private:
    QTemporaryDir dir_;
    std::unique_ptr<PdfPrinter> printer_;
};

}  // namespace testsupport
