#pragma once
// What poppler's pdftotext finds in a PDF: the page sizes and every word's box,
// in points from the top-left corner of the sheet.
#include <QSizeF>
#include <QString>
#include <vector>

namespace testsupport {

struct PdfWord {
    int page;  // 1-based
    double xMin, yMin, xMax;
    QString text;
};

struct PdfText {
    std::vector<QSizeF> pages;
    std::vector<PdfWord> words;
    // The first word equal to `text`, or null.
    const PdfWord *find(const QString &text) const;
};

PdfText ReadPdf(const QString &pdf);
bool HavePdfToText();

}  // namespace testsupport
