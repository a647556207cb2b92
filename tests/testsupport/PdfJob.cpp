/*
 * A gtest fixture that skips when poppler's tools are missing, prints jobs to a PDF in a temporary
 * folder, and resets the printer to its defaults after each test.
 */
#include "tests/testsupport/PdfJob.h"

#include <QStandardPaths>

namespace testsupport {

bool HavePoppler() {
    for (const char *tool : {"pdftotext", "pdfinfo", "pdffonts", "pdftoppm"})
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty()) return false;
    return true;
}

void PdfJobTest::SetUp() {
    if (!HavePoppler()) GTEST_SKIP() << "poppler-utils is not installed";
    ASSERT_TRUE(dir_.isValid());
    pdf = dir_.filePath(QStringLiteral("job.pdf"));
    printer_ = std::make_unique<PdfPrinter>(pdf);
}

void PdfJobTest::TearDown() {
    printer_.reset();
    printer::Printer().resetToDefaults();
}

printer::JobResult PdfJobTest::print(const std::function<void(printer::PrinterObject &)> &job) const {
    return printer_->print([&](printer::PrinterObject &p) {
        // Inches are set before the test's job runs, so the job can still change the scale mode
        // itself.
        p.setScaleMode(printer::vbInches);
        job(p);
    });
}

}  // namespace testsupport
