// Right-to-left lines drawn for a system printer stand where the PDF file
// puts them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QPdfWriter>
#include <QTemporaryDir>
#include <algorithm>

#include "platform/printer/PdfFile.h"
#include "platform/printer/Printer.h"
#include "platform/printer/QtPrintBackend.h"
#include "tests/testsupport/PdfJob.h"
#include "tests/testsupport/PdfText.h"

namespace {

// Where the words read back of each piece between tabs of `line` stand,
// points from the left of the printable area: each word belongs to the
// piece that holds all its letters.
std::vector<std::pair<double, double>> PieceExtents(const testsupport::PdfText &read, double top, const QString &line) {
    std::vector<std::pair<double, double>> extents;
    for (const QString &piece : line.split(u'\t')) {
        if (piece.isEmpty()) continue;
        double left = 1e9, right = -1e9;
        for (const testsupport::PdfWord &w : read.words) {
            if (w.yMin < top - 2 || w.yMin > top + 10) continue;
            if (!std::all_of(w.text.begin(), w.text.end(), [&](QChar c) { return piece.contains(c); })) continue;
            left = std::min(left, w.xMin - printer::kDefaultMargin * 72);
            right = std::max(right, w.xMax - printer::kDefaultMargin * 72);
        }
        extents.emplace_back(left, right);
    }
    return extents;
}

// Each line a right-to-left paragraph's: a Latin one whose full stop stands
// at its left end, and lines whose tabs count their stops from the line's
// right end. No letter stands in two pieces of a line.
TEST(RightToLeftDraw, ASystemPrinterDrawsTheLinesWhereThePdfFilePutsThem) {
    if (!testsupport::HavePoppler()) GTEST_SKIP() << "poppler-utils is not installed";
    const QStringList lines = {QStringLiteral("Dorvane the end."), QStringLiteral("שלום\tDorvane ab\tתץ"),
                               QStringLiteral("\tמים\t\tsea")};
    printer::PrintedPage page;
    const std::vector<printer::PrintFont> fonts = {{QStringLiteral("Arial"), 12, false, false}};
    for (const QString &line : lines) {
        printer::Mark mark;
        mark.rightToLeft = true;
        mark.start = unsigned(page.text.size());
        mark.length = unsigned(line.size());
        mark.y = 0.5 * double(page.marks.size());
        page.text += line.toStdU16String();
        page.marks.push_back(mark);
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());

    const QString filed = dir.filePath(QStringLiteral("file.pdf"));
    const int fd = ::open(filed.toLocal8Bit().constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    printer::PdfFile file;
    ASSERT_TRUE(file.begin(fd, QPageSize(QPageSize::Letter), printer::kDefaultMargin));
    ASSERT_TRUE(file.page(page, fonts));
    ASSERT_TRUE(file.finish());
    ::close(fd);

    const QString drawn = dir.filePath(QStringLiteral("drawn.pdf"));
    {
        QPdfWriter writer(drawn);
        writer.setPageSize(QPageSize(QPageSize::Letter));
        const double margin = printer::kDefaultMargin * 72;
        writer.setPageMargins(QMarginsF(margin, margin, margin, margin), QPageLayout::Point);
        printer::PageDrawer drawer;
        ASSERT_EQ(drawer.begin(writer, printer::vbPRORPortrait), QString());
        ASSERT_EQ(drawer.draw(page, fonts), QString());
        ASSERT_EQ(drawer.end(), QString());
    }

    const testsupport::PdfText fromFile = testsupport::ReadPdf(filed), fromDrawing = testsupport::ReadPdf(drawn);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i].toStdString());
        const double top = printer::kDefaultMargin * 72 + 36 * double(i);
        const auto expected = PieceExtents(fromFile, top, lines[i]), got = PieceExtents(fromDrawing, top, lines[i]);
        ASSERT_EQ(got.size(), expected.size());
        for (size_t k = 0; k < got.size(); ++k) {
            EXPECT_LT(expected[k].first, 1e9) << "the file shows piece " << k;
            EXPECT_NEAR(got[k].first, expected[k].first, 1) << "piece " << k;
            EXPECT_NEAR(got[k].second, expected[k].second, 1) << "piece " << k;
        }
    }
    // The full stop at the Latin line's left end.
    const auto stop = std::find_if(fromDrawing.words.begin(), fromDrawing.words.end(),
                                   [](const testsupport::PdfWord &w) { return w.text.contains(u'.'); });
    ASSERT_NE(stop, fromDrawing.words.end());
    EXPECT_TRUE(stop->text.startsWith(u'.')) << stop->text.toStdString();
    EXPECT_NEAR(stop->xMin, printer::kDefaultMargin * 72, 0.5);
}

}  // namespace
