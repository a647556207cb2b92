// The PDF a job printed to a file becomes, read back as a reader of it sees it:
// poppler's pdftotext, pdfinfo and pdffonts, and the page drawn by pdftoppm.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QColor>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/printer/PdfFile.h"
#include "platform/printer/Printer.h"
#include "platform/printer/QtPrintBackend.h"
#include "tests/testsupport/PdfText.h"
#include "tests/testsupport/TestSupport.h"

using printer::Printer;
using testsupport::PdfText;
using testsupport::PdfWord;

namespace {

constexpr double kSheetMargin = 0.25 * 72;  // points

bool HavePoppler() {
    for (const char *tool : {"pdftotext", "pdfinfo", "pdffonts", "pdftoppm"})
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty()) return false;
    return true;
}

QString RunTool(const QString &tool, const QStringList &arguments) {
    QProcess run;
    run.start(tool, arguments);
    if (!run.waitForFinished(testsupport::kHangMs)) return {};
    return QString::fromUtf8(run.readAllStandardOutput());
}

// Prints with `job` on a PDF at `pdf` and ends the job.
printer::JobResult PrintToPdf(const QString &pdf, const std::function<void(printer::PrinterObject &)> &job) {
    auto previous = printer::SetBackend(std::make_unique<printer::PdfBackend>(pdf));
    auto &p = Printer();
    p.resetToDefaults();
    p.setScaleMode(printer::vbInches);
    job(p);
    const printer::JobResult result = p.EndDoc();
    p.resetToDefaults();
    printer::SetBackend(std::move(previous));
    return result;
}

// The words of page `page` line by line from the top, each line from the left,
// joined by blanks.
QString WordsOf(const PdfText &text, int page) {
    std::vector<PdfWord> words;
    for (const PdfWord &w : text.words)
        if (w.page == page) words.push_back(w);
    std::stable_sort(words.begin(), words.end(), [](const PdfWord &a, const PdfWord &b) {
        if (std::abs(a.yMin - b.yMin) > 1) return a.yMin < b.yMin;
        return a.xMin < b.xMin;
    });
    QStringList out;
    for (const PdfWord &w : words) out << w.text;
    return out.join(QLatin1Char(' '));
}

const PdfWord *FindOn(const PdfText &text, int page, const QString &word) {
    for (const PdfWord &w : text.words)
        if (w.page == page && w.text == word) return &w;
    return nullptr;
}

}  // namespace

TEST(PdfFile, EveryWordStandsWhereThePrinterMeasuredIt) {
    if (!HavePoppler()) {
        GTEST_SKIP() << "poppler-utils is not installed";
    }
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("words.pdf"));
    // Where the printer says each word begins, in inches within the printable area.
    struct Placed {
        int page;
        QString word;
        double x, y;
    };
    std::vector<Placed> placed;
    const printer::JobResult result = PrintToPdf(pdf, [&](printer::PrinterObject &p) {
        p.setFontName(QStringLiteral("Arial"));
        p.setFontSize(10);
        const double tab = p.TextWidth(QStringLiteral("\t"));
        // Columns after tabs, a phone log's line.
        double y = p.CurrentY();
        p.Print(QStringLiteral("15-Dec-26\t09:05 AM\t555-0100\tOutgoing"));
        placed.push_back({1, QStringLiteral("15-Dec-26"), 0, y});
        placed.push_back({1, QStringLiteral("09:05"), 2 * tab, y});
        placed.push_back({1, QStringLiteral("555-0100"), 4 * tab, y});
        placed.push_back({1, QStringLiteral("Outgoing"), 6 * tab, y});
        // A long line: each word as far along as the printer measures the text before it.
        const QString sentence = QStringLiteral("Line of the letter, as a person writes it to a client.");
        y = p.CurrentY();
        p.Print(sentence);
        placed.push_back({1, QStringLiteral("client."), p.TextWidth(sentence.left(sentence.indexOf(u"client"))), y});
        // Bold, italic, accented letters of the code page, a fractional size.
        p.setFontBold(true);
        p.setFontSize(8.25);
        p.setCurrentX(1.5);
        y = p.CurrentY();
        p.Print(QStringLiteral("Müller (café) \\ naïve"));
        placed.push_back({1, QStringLiteral("Müller"), 1.5, y});
        placed.push_back({1, QStringLiteral("naïve"), 1.5 + p.TextWidth(QStringLiteral("Müller (café) \\ ")), y});
        p.setFontBold(false);
        p.setFontItalic(true);
        p.setFontName(QStringLiteral("Times New Roman"));
        p.setFontSize(12.5);
        y = p.CurrentY();
        p.Print(QStringLiteral("Sincerely,\tAnn Lee"));
        placed.push_back({1, QStringLiteral("Ann"), p.TextWidth(QStringLiteral("Sincerely,\t")), y});
        p.Line(0, 3, 7.5, 3);
        // A landscape page after the portrait one, then portrait again.
        p.setOrientation(printer::vbPRORLandscape);
        p.NewPage();
        p.setFontItalic(false);
        p.setFontName(QStringLiteral("Courier New"));
        p.setFontSize(10);
        p.setCurrentX(5);
        p.setCurrentY(4.1);
        p.Print(QStringLiteral("Delivery\tPoint"));
        placed.push_back({2, QStringLiteral("Delivery"), 5, 4.1});
        placed.push_back(
            {2, QStringLiteral("Point"),
             printer::NextTabStop(5 + p.TextWidth(QStringLiteral("Delivery")), p.TextWidth(QStringLiteral("\t"))),
             4.1});
        p.setOrientation(printer::vbPRORPortrait);
        p.NewPage();
        p.setCurrentY(10.2);
        p.Print(QStringLiteral("Last line"));
        placed.push_back({3, QStringLiteral("Last"), 0, 10.2});
    });
    ASSERT_TRUE(result.sent) << result.error.toStdString();

    const PdfText text = testsupport::ReadPdf(pdf);
    ASSERT_EQ(text.pages.size(), 3u);
    const QSizeF sizes[] = {{612, 792}, {792, 612}, {612, 792}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(text.pages[i].width(), sizes[i].width(), 0.01) << "page " << i + 1;
        EXPECT_NEAR(text.pages[i].height(), sizes[i].height(), 0.01) << "page " << i + 1;
    }
    EXPECT_EQ(WordsOf(text, 1), QStringLiteral("15-Dec-26 09:05 AM 555-0100 Outgoing Line of the letter, as a person "
                                               "writes it to a client. Müller (café) \\ naïve Sincerely, Ann Lee"));
    EXPECT_EQ(WordsOf(text, 2), QStringLiteral("Delivery Point"));
    EXPECT_EQ(WordsOf(text, 3), QStringLiteral("Last line"));
    for (const Placed &e : placed) {
        SCOPED_TRACE(e.word.toStdString());
        const PdfWord *w = FindOn(text, e.page, e.word);
        ASSERT_NE(w, nullptr);
        // The printer's measure kerns pairs of letters and the glyphs are set
        // without it: a fraction of a point over a line.
        EXPECT_NEAR(w->xMin, kSheetMargin + e.x * 72, 1.0);
        EXPECT_NEAR(w->yMin, kSheetMargin + e.y * 72, 1.0);
    }
    const QString info = RunTool(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n")))) << info.toStdString();
}

TEST(PdfFile, TextsOutsideTheCodePagePrintTheirClosestLetters) {
    if (!HavePoppler()) {
        GTEST_SKIP() << "poppler-utils is not installed";
    }
    struct Case {
        const char *name;
        QString printed;
        QString read;  // what a reader of the file finds
    };
    const Case cases[] = {
        {"letters of the code page above 127", QStringLiteral("€ “Œuvre” – Straße"),
         QStringLiteral("€ “Œuvre” – Straße")},
        {"a letter with an accent the code page lacks", QStringLiteral("Łódź"), QStringLiteral("Lódz")},
        {"a combining accent joins its letter", QStringLiteral("Cafe\u0301"), QStringLiteral("Café")},
        {"a character with no letter near it", QStringLiteral("Ω ok"), QStringLiteral("? ok")},
        {"control characters print nothing", QStringLiteral("a\u0001b\u007Fc"), QStringLiteral("abc")},
        {"the string's own delimiters", QStringLiteral("f(x) = \\y)"), QStringLiteral("f(x) = \\y)")},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString pdf = dir.filePath(QStringLiteral("text.pdf"));
        const printer::JobResult result = PrintToPdf(pdf, [&](printer::PrinterObject &p) { p.Print(c.printed); });
        ASSERT_TRUE(result.sent) << result.error.toStdString();
        EXPECT_EQ(WordsOf(testsupport::ReadPdf(pdf), 1), c.read);
    }
}

TEST(PdfFile, EachFaceIsEmbeddedOnceWhateverItsSizes) {
    if (!HavePoppler()) {
        GTEST_SKIP() << "poppler-utils is not installed";
    }
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("fonts.pdf"));
    const printer::JobResult result = PrintToPdf(pdf, [](printer::PrinterObject &p) {
        for (int page = 0; page < 3; ++page) {
            if (page > 0) p.NewPage();
            for (const double size : {8.25, 10.0, 14.0}) {
                p.setFontName(QStringLiteral("Arial"));
                p.setFontSize(size);
                p.setFontBold(false);
                p.Print(QStringLiteral("Plain"));
                p.setFontBold(true);
                p.Print(QStringLiteral("Bold"));
            }
        }
    });
    ASSERT_TRUE(result.sent) << result.error.toStdString();
    // name, type, encoding, embedded, subset, unicode map, object, generation
    QStringList faces;
    for (const QString &line : RunTool(QStringLiteral("pdffonts"), {pdf}).split(QLatin1Char('\n')).mid(2)) {
        const QStringList f = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (f.size() < 5) continue;
        SCOPED_TRACE(line.toStdString());
        EXPECT_EQ(f[1], QStringLiteral("TrueType"));
        EXPECT_EQ(f[2], QStringLiteral("WinAnsi"));
        EXPECT_EQ(f[3], QStringLiteral("yes")) << "embedded";
        faces << f[0].section(QLatin1Char('+'), 1);
    }
    EXPECT_EQ(faces, (QStringList{QStringLiteral("LiberationSans"), QStringLiteral("LiberationSans-Bold")}));
}

TEST(PdfFile, LinesAreDrawnInTheirColourAndWidth) {
    if (!HavePoppler()) {
        GTEST_SKIP() << "poppler-utils is not installed";
    }
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("lines.pdf"));
    const printer::JobResult result = PrintToPdf(pdf, [](printer::PrinterObject &p) {
        p.setDrawWidth(12);            // a fiftieth of an inch
        p.Line(1, 1, 7, 1, 255);       // red
        p.setDrawWidth(30);            // a twentieth
        p.Line(1, 2, 7, 2, 0xFF0000);  // blue
    });
    ASSERT_TRUE(result.sent) << result.error.toStdString();
    const QString png = dir.filePath(QStringLiteral("lines"));
    RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("100"),
                                         QStringLiteral("-singlefile"), pdf, png});
    const QImage page(png + QStringLiteral(".png"));
    ASSERT_FALSE(page.isNull());
    // Points of the page in inches from the printable area's top-left corner.
    auto at = [&](double x, double y) { return page.pixelColor(int((0.25 + x) * 100), int((0.25 + y) * 100)); };
    struct Case {
        const char *name;
        double x, y;
        QColor expected;
    };
    const Case cases[] = {
        {"on the red line", 4, 1, Qt::red},
        {"above it", 4, 0.97, Qt::white},
        {"within the wide blue line", 4, 2.015, Qt::blue},
        {"just above the wide line", 4, 1.95, Qt::white},
        {"past the lines' ends", 7.1, 2, Qt::white},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QColor got = at(c.x, c.y);
        EXPECT_NEAR(got.red(), c.expected.red(), 90);
        EXPECT_NEAR(got.green(), c.expected.green(), 90);
        EXPECT_NEAR(got.blue(), c.expected.blue(), 90);
    }
}

TEST(PdfFile, AFileThatCannotBeWrittenSaysWhy) {
    struct Case {
        const char *name;
        const char *path;
        int flags;
        QString reason;
    };
    const Case cases[] = {
        {"a full disk", "/dev/full", O_WRONLY, QStringLiteral("No space left on device")},
        {"a file open only for reading", "/dev/null", O_RDONLY, QStringLiteral("Bad file descriptor")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int fd = ::open(c.path, c.flags);
        ASSERT_GE(fd, 0);
        printer::PdfFile file;
        EXPECT_FALSE(file.begin(fd, QPageSize(QPageSize::Letter), 0.25));
        EXPECT_EQ(file.error(), c.reason);
        printer::PrintedPage page;
        EXPECT_FALSE(file.page(page, {})) << "nothing more is written";
        EXPECT_FALSE(file.finish());
        ::close(fd);
    }
}
