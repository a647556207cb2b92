/*
 * Runs pdftotext with -bbox on a PDF and scans its output for page and word tags, building page
 * sizes and word boxes in document order. find searches those words one by one.
 */
#include "tests/testsupport/PdfText.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include "tests/testsupport/TestSupport.h"

namespace testsupport {

const PdfWord *PdfText::find(const QString &text) const {
    for (const PdfWord &w : words)
        if (w.text == text) return &w;
    return nullptr;
}

PdfText ReadPdf(const QString &pdf) {
    PdfText result;
    QProcess run;
    run.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    // If the process does not finish within kHangMs, the result stays empty, with no pages and no
    // words.
    if (!run.waitForFinished(testsupport::kHangMs)) return result;
    const QString html = QString::fromUtf8(run.readAllStandardOutput());
    static const QRegularExpression tag(
        QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\">|<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" "
                       "xMax=\"([\\d.]+)\" yMax=\"[\\d.]+\">([^<]*)</word>"));
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        // Only the page alternative fills group 1, so an empty group 1 means a word tag. yMax is
        // matched but not kept.
        if (!m.captured(1).isEmpty()) {
            result.pages.emplace_back(m.captured(1).toDouble(), m.captured(2).toDouble());
        } else {
            // A word takes the count of pages seen so far, so a word after the second page tag
            // gets page 2.
            result.words.push_back({static_cast<int>(result.pages.size()), m.captured(3).toDouble(),
                                    m.captured(4).toDouble(), m.captured(5).toDouble(), m.captured(6)});
        }
    }
    return result;
}

bool HavePdfToText() {
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

}  // namespace testsupport
