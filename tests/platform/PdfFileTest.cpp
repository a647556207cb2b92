// The PDF a job printed to a file becomes, read back as a reader of it sees it:
// poppler's pdftotext, pdfinfo and pdffonts, and the page drawn by pdftoppm.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QColor>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QRawFont>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/printer/PdfFile.h"
#include "platform/printer/Printer.h"
#include "platform/printer/QtPrintBackend.h"
#include "tests/testsupport/PdfJob.h"
#include "tests/testsupport/PdfText.h"
#include "tests/testsupport/TestSupport.h"

using printer::Printer;
using PdfFile = testsupport::PdfJobTest;
using testsupport::PdfText;
using testsupport::PdfWord;

namespace {

constexpr double kSheetMargin = 0.25 * 72;  // points

QString RunTool(const QString &tool, const QStringList &arguments) {
    QProcess run;
    run.start(tool, arguments);
    if (!run.waitForFinished(testsupport::kHangMs)) return {};
    return QString::fromUtf8(run.readAllStandardOutput());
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

// A row of pdffonts' table of a file's fonts.
struct FontRow {
    QString name, type;
    bool embedded = false;
};

std::vector<FontRow> FontsOf(const QString &pdf) {
    const QStringList lines = RunTool(QStringLiteral("pdffonts"), {pdf}).split(QLatin1Char('\n'));
    if (lines.size() < 2) return {};
    // The columns stand where the header's dashes are: a type may hold a blank.
    std::vector<std::pair<qsizetype, qsizetype>> columns;
    const QString &dashes = lines[1];
    for (qsizetype i = 0; i < dashes.size();) {
        if (dashes[i] != QLatin1Char('-')) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < dashes.size() && dashes[i] == QLatin1Char('-')) ++i;
        columns.emplace_back(start, i - start);
    }
    std::vector<FontRow> rows;
    if (columns.size() < 4) return rows;
    for (const QString &line : lines.mid(2)) {
        if (line.trimmed().isEmpty()) continue;
        auto cell = [&](size_t c) { return line.mid(columns[c].first, columns[c].second).trimmed(); };
        rows.push_back({cell(0), cell(1), cell(3) == QStringLiteral("yes")});
    }
    return rows;
}

// The dark pixels of a picture, cut to the box around them.
struct Ink {
    int width = 0, height = 0;
    std::vector<bool> dark;
};

Ink InkOf(const QImage &picture) {
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    int left = grey.width(), top = grey.height(), right = -1, bottom = -1;
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x)
            if (grey.constScanLine(y)[x] < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    Ink ink;
    if (right < 0) return ink;
    ink.width = right - left + 1;
    ink.height = bottom - top + 1;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) ink.dark.push_back(grey.constScanLine(y)[x] < 128);
    return ink;
}

// How much of two inks' dark pixels they share, their boxes' corners laid on
// each other: 1 for the same shape, 0 for none in common.
double Likeness(const Ink &a, const Ink &b) {
    int both = 0, either = 0;
    for (int y = 0; y < std::max(a.height, b.height); ++y)
        for (int x = 0; x < std::max(a.width, b.width); ++x) {
            const bool inA = x < a.width && y < a.height && a.dark[size_t(y * a.width + x)];
            const bool inB = x < b.width && y < b.height && b.dark[size_t(y * b.width + x)];
            both += inA && inB;
            either += inA || inB;
        }
    return either == 0 ? 0 : double(both) / either;
}

// How far apart two drawings are: the share of the dark dots of either that
// have no dark dot of the other within one dot, their boxes' top-left
// corners laid on each other. 0 for the same shape; a dot's shift along an
// edge, as two rasterizers round it, costs nothing.
double Difference(const Ink &a, const Ink &b) {
    const auto dark = [](const Ink &ink, int x, int y) {
        return x >= 0 && y >= 0 && x < ink.width && y < ink.height && ink.dark[size_t(y * ink.width + x)];
    };
    const auto misses = [&](const Ink &from, const Ink &other, int &count) {
        int missed = 0;
        for (int y = 0; y < from.height; ++y)
            for (int x = 0; x < from.width; ++x) {
                if (!dark(from, x, y)) continue;
                ++count;
                bool near = false;
                for (int dy = -1; dy <= 1 && !near; ++dy)
                    for (int dx = -1; dx <= 1 && !near; ++dx) near = dark(other, x + dx, y + dy);
                missed += !near;
            }
        return missed;
    };
    int count = 0;
    const int missed = misses(a, b, count) + misses(b, a, count);
    return count == 0 ? 1 : double(missed) / count;
}

// A glyph of `raw` filled black on white, `pixels` to the em.
Ink GlyphInk(QRawFont raw, quint32 glyph, int pixels) {
    raw.setPixelSize(pixels);
    const QPainterPath path = raw.pathForGlyph(glyph);
    QImage picture(2 * pixels, 2 * pixels, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(pixels / 2.0, 1.5 * pixels);
    painter.fillPath(path, Qt::black);
    painter.end();
    return InkOf(picture);
}

// The kind of outlines the face the printer takes for `family` holds.
// `text` as Qt draws it for the screen in `font`, black on a white picture of
// `size` pixels, its baseline starting at `at`.
QImage QtDrawing(QSize size, const QFont &font, QPointF at, const QString &text) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(at, text);
    painter.end();
    return picture;
}

std::string KindOf(const QString &family) {
    const QRawFont raw = QRawFont::fromFont(printer::MakePrintFont(family, 10, false, false));
    const QByteArray maxp = raw.fontTable("maxp");
    if (maxp.isEmpty()) return "Type 1";
    return maxp.startsWith(QByteArray("\x00\x01\x00\x00", 4)) ? "TrueType" : "compact outlines";
}

Ink GlyphInk(const QString &family, quint32 glyph, int pixels) {
    return GlyphInk(QRawFont::fromFont(printer::MakePrintFont(family, 10, false, false)), glyph, pixels);
}

quint32 GlyphOf(const QString &family, QChar c) {
    const QRawFont raw = QRawFont::fromFont(printer::MakePrintFont(family, 10, false, false));
    quint32 glyph = 0;
    int n = 1;
    raw.glyphIndexesForChars(&c, 1, &glyph, &n);
    return glyph;
}

}  // namespace

TEST_F(PdfFile, EveryWordStandsWhereThePrinterMeasuredIt) {
    // Where the printer says each word begins, in inches within the printable area.
    struct Placed {
        int page;
        QString word;
        double x, y;
    };
    std::vector<Placed> placed;
    const printer::JobResult result = print([&](printer::PrinterObject &p) {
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
        // The printer measures texts as the file sets them: where it says,
        // to the hundredth of a point the file places texts by.
        EXPECT_NEAR(w->xMin, kSheetMargin + e.x * 72, 0.02);
        EXPECT_NEAR(w->yMin, kSheetMargin + e.y * 72, 1.0);
    }
    const QString info = RunTool(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n")))) << info.toStdString();
}

TEST_F(PdfFile, TextsReadBackAsTheyWereTyped) {
    struct Case {
        const char *name;
        QString printed;
        QString read;  // what a reader of the file finds
    };
    const Case cases[] = {
        {"letters of the code page above 127", QStringLiteral("€ “Œuvre” – Straße"),
         QStringLiteral("€ “Œuvre” – Straße")},
        {"a letter with an accent the code page lacks", QStringLiteral("Łódź"), QStringLiteral("Łódź")},
        {"a combining accent joins its letter", QStringLiteral("Cafe\u0301"), QStringLiteral("Café")},
        {"a character of another script", QStringLiteral("Ω ok"), QStringLiteral("Ω ok")},
        {"a character beyond the first 65,536", QStringLiteral("\U0001D49C\U0001D49C"),
         QStringLiteral("\U0001D49C\U0001D49C")},
        {"control characters print nothing", QStringLiteral("a\u0001b\u007Fc"), QStringLiteral("abc")},
        {"controls beyond the code page print nothing", QStringLiteral("ł\u0085a\u200Bb\u2028c"),
         QStringLiteral("łabc")},
        {"a soft hyphen within a line prints nothing", QStringLiteral("co\u00ADoperate"), QStringLiteral("cooperate")},
        {"the string's own delimiters", QStringLiteral("f(x) = \\y)"), QStringLiteral("f(x) = \\y)")},
        {"delimiters beside another script", QStringLiteral("(Ωx) \\Ж)"), QStringLiteral("(Ωx) \\Ж)")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const printer::JobResult result = print([&](printer::PrinterObject &p) { p.Print(c.printed); });
        ASSERT_TRUE(result.sent) << result.error.toStdString();
        EXPECT_EQ(WordsOf(testsupport::ReadPdf(pdf), 1), c.read);
    }
}

// The programs a user copies a PDF's text with, each writing the text to its
// standard output; a reader that is not installed is passed over.
struct TextReader {
    const char *tool;
    std::vector<const char *> arguments;
};
const TextReader kTextReaders[] = {
    {"pdftotext", {"%pdf", "-"}},
    {"mutool", {"draw", "-q", "-F", "txt", "-o", "-", "%pdf"}},
    {"gs", {"-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=txtwrite", "-sOutputFile=-", "%pdf"}},
};

// The lines `reader` finds in `pdf`, trimmed, empty ones and page breaks left
// out; empty when the reader is not installed. poppler marks the runs it
// turned right to left with marks of embedding, which show nothing: they are
// left out too.
QStringList ReadBy(const TextReader &reader, const QString &pdf) {
    if (QStandardPaths::findExecutable(QLatin1String(reader.tool)).isEmpty()) return {};
    QStringList arguments;
    for (const char *a : reader.arguments) arguments << QLatin1String(a);
    arguments.replaceInStrings(QStringLiteral("%pdf"), pdf);
    QStringList read;
    for (QString line : RunTool(QLatin1String(reader.tool), arguments).split(QLatin1Char('\n'))) {
        line.remove(QRegularExpression(QStringLiteral("[\u202A-\u202E]")));
        if (const QString t = line.trimmed(); !t.isEmpty() && t != QStringLiteral("\f")) read << t;
    }
    return read;
}

// A day's planner blocks and a document typed in four scripts, in each kind of
// face and style: every character reads back from the file as it was typed,
// in every reader, each line where the printer put it, and every face is in the file, cut to
// the glyphs shown.
TEST_F(PdfFile, EveryScriptPrintsAndReadsBackExactly) {
    const QString lines[] = {
        QStringLiteral("09:00 Zażółć gęślą jaźń Łukasiewicz"),
        QStringLiteral("10:30 Καλημέρα κόσμε, ΑΒΓΔ αβγδ ως"),
        QStringLiteral("12:00 Съешь же ещё этих мягких французских булок"),
        QStringLiteral("14:15 東京駅で会議、午後三時に資料を送ります。"),
    };
    // TrueType faces, one without Japanese; compact outlines redrawn; a face
    // without Greek, Cyrillic or Japanese; a face of a collection.
    const QString families[] = {
        QStringLiteral("Liberation Sans"),
        QStringLiteral("Liberation Mono"),
        QStringLiteral("DejaVu Sans"),
        QStringLiteral("Nimbus Roman"),
        QStringLiteral("Z003"),
        QStringLiteral("Noto Sans CJK JP"),
    };
    int printed = 0;
    for (const QString &family : families) {
        if (!QFontDatabase::hasFamily(family)) continue;
        ++printed;
        SCOPED_TRACE(family.toStdString() + ", " + KindOf(family));
        std::vector<double> lineY;  // where the printer put each line, inches
        const printer::JobResult result = print([&](printer::PrinterObject &p) {
            ASSERT_TRUE(p.setFontName(family));
            p.setFontSize(11);
            for (int style = 0; style < 4; ++style) {
                p.setFontBold(style & 1);
                p.setFontItalic(style & 2);
                for (const QString &line : lines) {
                    lineY.push_back(p.CurrentY());
                    p.Print(line);
                }
            }
        });
        ASSERT_TRUE(result.sent) << result.error.toStdString();

        QStringList expected;
        for (int style = 0; style < 4; ++style)
            for (const QString &line : lines) expected << line;
        for (const TextReader &reader : kTextReaders) {
            if (QStandardPaths::findExecutable(QLatin1String(reader.tool)).isEmpty()) continue;
            EXPECT_EQ(ReadBy(reader, pdf), expected) << "read back by " << reader.tool;
        }

        // Each line's first word stands on the line the printer put it on.
        const PdfText text = testsupport::ReadPdf(pdf);
        std::vector<double> timesAt;
        for (const PdfWord &w : text.words)
            if (w.text.size() == 5 && w.text[2] == u':') timesAt.push_back(w.yMin);
        ASSERT_EQ(timesAt.size(), lineY.size());
        for (size_t i = 1; i < timesAt.size(); ++i)
            EXPECT_NEAR(timesAt[i] - timesAt[0], (lineY[i] - lineY[0]) * 72, 2.0) << "line " << i;

        const std::vector<FontRow> fonts = FontsOf(pdf);
        EXPECT_FALSE(fonts.empty());
        for (const QString &line : RunTool(QStringLiteral("pdffonts"), {pdf}).split(QLatin1Char('\n')).mid(2)) {
            if (line.trimmed().isEmpty()) continue;
            // name, type, encoding, embedded, subset, unicode map, object, generation
            const QStringList f = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            ASSERT_GE(f.size(), 6) << line.toStdString();
            EXPECT_EQ(f.mid(f.size() - 5, 3),
                      (QStringList{QStringLiteral("yes"), QStringLiteral("yes"), QStringLiteral("yes")}))
                << "embedded, subset and mapped to its characters: " << line.toStdString();
        }
        EXPECT_LE(QFileInfo(pdf).size(), 400 * 1024) << "the faces' glyphs the page shows, not their whole files";
    }
    if (printed == 0) GTEST_SKIP() << "none of the faces is installed";
}

int DarkPixels(const QImage &picture) {
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    int dark = 0;
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x) dark += grey.constScanLine(y)[x] < 128;
    return dark;
}

// Bold asked of a face that has no bold of its own prints as heavy as Qt
// draws it on the screen: the same text at 72 points, drawn by a reader of the
// file and by Qt, at 100 dots an inch, has within a tenth as many dark dots.
TEST_F(PdfFile, BoldOfAFaceWithoutOnePrintsAsHeavyAsQtDrawsIt) {
    const QString families[] = {
        QStringLiteral("Z003"),
        QStringLiteral("Noto Mono"),
        QStringLiteral("D050000L"),
        QStringLiteral("Standard Symbols PS"),
        QStringLiteral("DejaVu Math TeX Gyre"),
    };
    // Letters, or the face's own signs where it has no letters.
    const QString candidates = QStringLiteral("Hamburg\u2701\u2702\u2708\u2710\u2730\u03B1\u03B2\u2211\u222B");
    constexpr int kDots = 100;  // an inch
    int printed = 0;
    for (const QString &family : families) {
        if (!QFontDatabase::hasFamily(family)) continue;
        SCOPED_TRACE(family.toStdString());
        const QFont bold = printer::MakePrintFont(family, 72, true, false);
        const QRawFont raw = QRawFont::fromFont(bold);
        ASSERT_TRUE(raw.familyName().startsWith(family)) << raw.familyName().toStdString();
        QString text;
        for (const QChar ch : candidates)
            if (text.size() < 7 && raw.supportsCharacter(ch)) text += ch;
        ASSERT_FALSE(text.isEmpty());
        ++printed;
        // The face plain on the first page, bold on the second.
        const printer::JobResult result = print([&](printer::PrinterObject &p) {
            ASSERT_TRUE(p.setFontName(family));
            p.setFontSize(72);
            for (const bool heavy : {false, true}) {
                if (heavy) p.NewPage();
                p.setFontBold(heavy);
                p.setCurrentX(0.5);
                p.setCurrentY(1);
                p.Print(text);
            }
        });
        ASSERT_TRUE(result.sent) << result.error.toStdString();
        for (const bool heavy : {false, true}) {
            const QString page = QString::number(heavy ? 2 : 1);
            const QString png = file(QStringLiteral("bold"));
            RunTool(QStringLiteral("pdftoppm"),
                    {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(kDots), QStringLiteral("-f"), page,
                     QStringLiteral("-l"), page, QStringLiteral("-singlefile"), pdf, png});
            const QImage drawn(png + QStringLiteral(".png"));
            ASSERT_FALSE(drawn.isNull());

            QFont screen = printer::MakePrintFont(family, 72, heavy, false);
            screen.setPixelSize(kDots);
            const QImage own = QtDrawing(drawn.size(), screen, QPointF(kDots, 2 * kDots), text);

            const int pdfInk = DarkPixels(drawn), qtInk = DarkPixels(own);
            ASSERT_GT(qtInk, 0);
            const double ratio = double(pdfInk) / qtInk;
            std::printf("%s ink %s: file %d, Qt %d, ratio %.3f\n", heavy ? "bold" : "plain", qPrintable(family), pdfInk,
                        qtInk, ratio);
            EXPECT_GT(ratio, 0.9) << (heavy ? "bold" : "plain");
            EXPECT_LT(ratio, 1.1) << (heavy ? "bold" : "plain");
        }
    }
    if (printed == 0) GTEST_SKIP() << "none of the faces is installed";
}

TEST_F(PdfFile, EachFaceIsEmbeddedOnceWhateverItsSizes) {
    const printer::JobResult result = print([](printer::PrinterObject &p) {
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

// Each kind of face a user can choose prints in itself: a reader shows its
// glyphs and finds its text, its file is in the PDF, and the printer's widths
// hold for each of its styles.
TEST_F(PdfFile, EveryKindOfFacePrintsInItself) {
    // Faces of each kind: TrueType; compact outlines in an OpenType file;
    // collections of faces keyed by character id; Type 1, one of them with a
    // single style. Which file of a family the system takes is its choice: the
    // kind each was printed in is told with its failures.
    const QString families[] = {
        QStringLiteral("Liberation Serif"),
        QStringLiteral("FreeSans"),
        QStringLiteral("FreeSerif"),
        QStringLiteral("Noto Sans CJK JP"),
        QStringLiteral("Noto Serif CJK SC"),
        QStringLiteral("Nimbus Roman"),
        QStringLiteral("Z003"),
    };
    const QString line = QStringLiteral("Straße µ¶· Œuvre €12,50 (naïve) ÀÉÎõü ½ ©");
    const QString sentence = QStringLiteral("Line of the letter, as a person writes it to a client.");
    const bool haveQpdf = !QStandardPaths::findExecutable(QStringLiteral("qpdf")).isEmpty();
    constexpr int kGlyphPoints = 72;   // the ß drawn large, at 100 dots an inch
    constexpr double kGlyphTop = 7.0;  // inches
    int printed = 0;
    for (const QString &family : families) {
        if (!QFontDatabase::hasFamily(family)) continue;
        SCOPED_TRACE(family.toStdString() + ", " + KindOf(family));
        ++printed;
        std::vector<std::pair<double, double>> clientAt;  // where the printer put "client.", inches
        const printer::JobResult result = print([&](printer::PrinterObject &p) {
            ASSERT_TRUE(p.setFontName(family));
            p.setFontSize(12);
            for (int style = 0; style < 4; ++style) {
                p.setFontBold(style & 1);
                p.setFontItalic(style & 2);
                p.Print(line);
                const double y = p.CurrentY();
                p.Print(sentence);
                clientAt.emplace_back(p.TextWidth(sentence.left(sentence.indexOf(u"client"))), y);
            }
            p.setFontBold(false);
            p.setFontItalic(false);
            p.setFontSize(kGlyphPoints);
            p.setCurrentX(1);
            p.setCurrentY(kGlyphTop);
            p.Print(QStringLiteral("ß"));
        });
        ASSERT_TRUE(result.sent) << result.error.toStdString();

        const PdfText text = testsupport::ReadPdf(pdf);
        QStringList expected;
        for (int style = 0; style < 4; ++style) expected << line << sentence;
        expected << QStringLiteral("ß");
        EXPECT_EQ(WordsOf(text, 1), expected.join(QLatin1Char(' ')));
        std::vector<const PdfWord *> clients;
        for (const PdfWord &w : text.words)
            if (w.text == QStringLiteral("client.")) clients.push_back(&w);
        EXPECT_EQ(clients.size(), clientAt.size());
        // The printer's measure kerns pairs of letters and the glyphs are set
        // without it: a point or two over the line. A style set in another's
        // widths strays by ten or more.
        for (size_t i = 0; i < std::min(clients.size(), clientAt.size()); ++i) {
            EXPECT_NEAR(clients[i]->xMin, kSheetMargin + clientAt[i].first * 72, 2.5) << "style " << i;
            EXPECT_NEAR(clients[i]->yMin, kSheetMargin + clientAt[i].second * 72, 3.0) << "style " << i;
        }

        const std::vector<FontRow> fonts = FontsOf(pdf);
        EXPECT_FALSE(fonts.empty());
        for (const FontRow &f : fonts) EXPECT_TRUE(f.embedded) << f.name.toStdString() << " " << f.type.toStdString();
        EXPECT_LE(QFileInfo(pdf).size(), 200 * 1024) << "the faces' glyphs the page shows, not their whole files";
        if (haveQpdf) {
            QProcess check;
            check.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf});
            ASSERT_TRUE(check.waitForFinished(30000));
            EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString();
        }

        // The big ß as a reader draws it, beside the face's own ß and its box
        // for a missing glyph.
        const QString png = file(QStringLiteral("glyph"));
        RunTool(QStringLiteral("pdftoppm"),
                {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-singlefile"),
                 QStringLiteral("-x"), QString::number(int((0.25 + 0.5) * 100)), QStringLiteral("-y"),
                 QString::number(int((0.25 + kGlyphTop - 0.1) * 100)), QStringLiteral("-W"), QStringLiteral("300"),
                 QStringLiteral("-H"), QStringLiteral("250"), pdf, png});
        const QImage drawn(png + QStringLiteral(".png"));
        ASSERT_FALSE(drawn.isNull());
        const Ink shown = InkOf(drawn);
        const double asItself = Likeness(shown, GlyphInk(family, GlyphOf(family, u'ß'), 100));
        const double asBox = Likeness(shown, GlyphInk(family, 0, 100));
        EXPECT_GT(asItself, 0.9) << "the box for a missing glyph looks " << asBox << " like it";
        EXPECT_GT(asItself, asBox);
    }
    if (printed == 0) GTEST_SKIP() << "none of the faces is installed";
}

// Pages of text are written compressed: the file is far smaller than the same
// file with its streams written out plain.
// A character the chosen face lacks prints in the face Qt lays it out in, as
// the printer measured it, and not as the face's box for a missing glyph.
TEST_F(PdfFile, CharactersTheFaceLacksPrintInTheFaceQtDrawsThemIn) {
    struct Case {
        QString family;
        QString text;  // the last word is placed
        QChar big;
    };
    const Case cases[] = {
        {QStringLiteral("Droid Sans Fallback"), QStringLiteral("Straße Hamburg client."), u'ß'},  // no Latin letters
        {QStringLiteral("D050000L"), QStringLiteral("a€b €€ client."), u'€'},                     // dingbats
    };
    int printed = 0;
    for (const Case &c : cases) {
        if (!QFontDatabase::hasFamily(c.family)) continue;
        SCOPED_TRACE(c.family.toStdString());
        ++printed;
        std::vector<double> clientX;  // in each style
        const printer::JobResult result = print([&](printer::PrinterObject &p) {
            ASSERT_TRUE(p.setFontName(c.family));
            p.setFontSize(12);
            for (int style = 0; style < 4; ++style) {
                p.setFontBold(style & 1);
                p.setFontItalic(style & 2);
                clientX.push_back(p.TextWidth(c.text.left(c.text.indexOf(u"client"))));
                p.Print(c.text);
            }
            p.setFontBold(false);
            p.setFontItalic(false);
            p.setFontSize(72);
            p.setCurrentX(1);
            p.setCurrentY(3);
            p.Print(QString(c.big));
        });
        ASSERT_TRUE(result.sent) << result.error.toStdString();
        const PdfText text = testsupport::ReadPdf(pdf);
        // The faces' lines stand differently high: each word is looked for alone.
        for (const QString &word : (c.text + QLatin1Char(' ') + c.big).split(QLatin1Char(' ')))
            EXPECT_NE(text.find(word), nullptr) << word.toStdString();
        std::vector<double> clients;
        for (const PdfWord &w : text.words)
            if (w.text == QStringLiteral("client.")) clients.push_back(w.xMin);
        ASSERT_EQ(clients.size(), clientX.size());
        for (size_t i = 0; i < clients.size(); ++i)
            EXPECT_NEAR(clients[i], kSheetMargin + clientX[i] * 72, 1.0) << "style " << i;
        const std::vector<FontRow> fonts = FontsOf(pdf);
        EXPECT_GE(fonts.size(), 2u) << "the face and those its missing characters are drawn in";
        for (const FontRow &f : fonts) EXPECT_TRUE(f.embedded) << f.name.toStdString();

        // The big character as a reader draws it, beside Qt's own drawing of it.
        const QString png = file(QStringLiteral("big"));
        RunTool(QStringLiteral("pdftoppm"),
                {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-singlefile"),
                 QStringLiteral("-x"), QStringLiteral("75"), QStringLiteral("-y"), QStringLiteral("315"),
                 QStringLiteral("-W"), QStringLiteral("300"), QStringLiteral("-H"), QStringLiteral("250"), pdf, png});
        const QImage drawn(png + QStringLiteral(".png"));
        ASSERT_FALSE(drawn.isNull());
        QTextLayout layout(QString(c.big), printer::MakePrintFont(c.family, 72, false, false));
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        ASSERT_EQ(runs.size(), 1);
        ASSERT_EQ(runs.front().glyphIndexes().size(), 1);
        const QRawFont drawer = runs.front().rawFont();
        EXPECT_NE(drawer.familyName(), c.family) << "the face lacks the character";
        const Ink shown = InkOf(drawn);
        EXPECT_GT(Likeness(shown, GlyphInk(drawer, runs.front().glyphIndexes().front(), 100)), 0.9);
        EXPECT_LT(Likeness(shown, GlyphInk(c.family, 0, 100)), 0.5) << "not the face's box";
    }
    if (printed == 0) GTEST_SKIP() << "none of the faces is installed";
}

// A letter no installed face has (Khmer, Tibetan) prints as the font's box
// for a missing glyph and takes the width of that box, in a line of either
// direction: what follows it, in its own text or printed after it, stands
// right after the box, and the digits after it in a right-to-left line read
// back together.
TEST_F(PdfFile, ALetterNoFaceHasTakesTheWidthOfTheBoxDrawnForIt) {
    constexpr double kPoints = 8.25;
    const QFont font = printer::MakePrintFont(QStringLiteral("Arial"), kPoints, false, false);
    if (!QFontDatabase::families(QFontDatabase::Khmer).isEmpty() ||
        !QFontDatabase::families(QFontDatabase::Tibetan).isEmpty())
        GTEST_SKIP() << "a face of the letters is installed";
    QRawFont own = QRawFont::fromFont(font);
    own.setPixelSize(own.unitsPerEm());
    const auto pointsOf = [&](quint32 glyph) {
        return own.advancesForGlyphIndexes(QList<quint32>{glyph}).front().x() / own.unitsPerEm() * kPoints;
    };
    const double box = pointsOf(0), blank = pointsOf(own.glyphIndexesForString(QStringLiteral(" ")).front());
    struct Case {
        const char *name;
        QString letter, first, after;  // `after` printed after `first`, on the same line
    };
    const QString khmer = QStringLiteral("\u1780"), tibetan = QStringLiteral("\u0F40");
    const Case cases[] = {
        {"Khmer, then a text after it", khmer, QStringLiteral("ab ") + khmer, QStringLiteral(" 123")},
        {"Tibetan, then a text after it", tibetan, QStringLiteral("ab ") + tibetan, QStringLiteral(" 123")},
        {"Khmer in a right-to-left line",
         khmer,
         QStringLiteral("\u05E9\u05DC\u05D5\u05DD ") + khmer + QStringLiteral(" 123"),
         {}},
        {"Tibetan in a right-to-left line",
         tibetan,
         QStringLiteral("\u05E9\u05DC\u05D5\u05DD ") + tibetan + QStringLiteral(" 123"),
         {}},
    };
    std::vector<double> lineY;
    const printer::JobResult result = print([&](printer::PrinterObject &p) {
        p.setFontName(QStringLiteral("Arial"));
        p.setFontSize(kPoints);
        for (const Case &c : cases) {
            p.setCurrentX(1);
            p.setCurrentY(1 + 0.5 * double(lineY.size()));
            lineY.push_back(p.CurrentY());
            if (c.after.isEmpty()) {
                p.Print(c.first);
            } else {
                p.Print(c.first, false);
                p.Print(c.after);
            }
        }
    });
    ASSERT_TRUE(result.sent) << result.error.toStdString();
    const PdfText text = testsupport::ReadPdf(pdf);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.name);
        const double top = kSheetMargin + lineY[i] * 72;
        const auto onLine = [&](const QString &word) -> const PdfWord * {
            for (const PdfWord &w : text.words)
                if (w.text == word && std::abs(w.yMin - top) < 6) return &w;
            return nullptr;
        };
        const PdfWord *digits = onLine(QStringLiteral("123"));
        EXPECT_NE(digits, nullptr) << "the digits read back together";
        const PdfWord *drawn = onLine(c.letter);
        ASSERT_NE(drawn, nullptr);
        EXPECT_NEAR(drawn->xMax - drawn->xMin, box, 0.01) << "the letter is as wide as its box";
        if (digits && !c.after.isEmpty()) {
            EXPECT_NEAR(digits->xMin - drawn->xMax, blank, 0.01) << "the text after it stands right after the box";
        }
    }
}

// FreeSerif has the Thaana letters but not the rules their script is shaped
// by, and Qt sets them in its placeholder: each prints in its own glyph where
// Qt put its box, clear of the text before the word and of the text after it,
// which stands where the printer measured the word to end.
TEST_F(PdfFile, LettersQtSetsInItsPlaceholderPrintBetweenTheTextsAroundThem) {
    constexpr double kPoints = 10;
    const QString family = QStringLiteral("FreeSerif");
    const printer::JobResult result = print([&](printer::PrinterObject &p) {
        p.setFontName(family);
        p.setFontSize(kPoints);
        p.setCurrentX(1);
        p.setCurrentY(1);
        p.Print(QStringLiteral("ab \u078B\u07A8\u0788\u07AC\u0780\u07A8"), false);
        p.Print(QStringLiteral(" 123"));
    });
    ASSERT_TRUE(result.sent) << result.error.toStdString();
    const PdfText text = testsupport::ReadPdf(pdf);
    const PdfWord *before = FindOn(text, 1, QStringLiteral("ab")), *after = FindOn(text, 1, QStringLiteral("123"));
    ASSERT_NE(before, nullptr);
    ASSERT_NE(after, nullptr);
    int letters = 0;
    for (const PdfWord &w : text.words) {
        if (!w.text.contains(QRegularExpression(QStringLiteral("[\u0780-\u07BF]")))) continue;
        ++letters;
        SCOPED_TRACE(w.text.toStdString());
        EXPECT_GE(w.xMin, before->xMax);
        EXPECT_LE(w.xMax, after->xMin);
    }
    EXPECT_GT(letters, 0) << "the word reads back";
}

TEST_F(PdfFile, PagesAreWrittenCompressed) {
    if (QStandardPaths::findExecutable(QStringLiteral("qpdf")).isEmpty()) GTEST_SKIP() << "qpdf is not installed";
    constexpr int kPages = 20;
    const printer::JobResult result = print([](printer::PrinterObject &p) {
        for (int page = 0; page < kPages; ++page) {
            if (page > 0) p.NewPage();
            for (int line = 0; line < 60; ++line)
                p.Print(QStringLiteral("Lee, Ann %1\t555-%2\t12 Elm Street\tSpringfield")
                            .arg(page * 60 + line)
                            .arg(1000 + line));
        }
    });
    ASSERT_TRUE(result.sent) << result.error.toStdString();
    const QString plain = file(QStringLiteral("plain.pdf"));
    QProcess expand;
    expand.start(QStringLiteral("qpdf"), {QStringLiteral("--stream-data=uncompress"), pdf, plain});
    ASSERT_TRUE(expand.waitForFinished(30000));
    ASSERT_EQ(expand.exitCode(), 0) << expand.readAllStandardError().toStdString();
    EXPECT_LT(QFileInfo(pdf).size(), QFileInfo(plain).size() / 2)
        << QFileInfo(pdf).size() << " bytes written, " << QFileInfo(plain).size() << " plain";
    const PdfText text = testsupport::ReadPdf(pdf);
    EXPECT_EQ(text.pages.size(), size_t(kPages));
    EXPECT_NE(text.find(QStringLiteral("1199")), nullptr) << "the last page's last line";
}

TEST_F(PdfFile, LinesAreDrawnInTheirColourAndWidth) {
    const printer::JobResult result = print([](printer::PrinterObject &p) {
        p.setDrawWidth(12);            // a fiftieth of an inch
        p.Line(1, 1, 7, 1, 255);       // red
        p.setDrawWidth(30);            // a twentieth
        p.Line(1, 2, 7, 2, 0xFF0000);  // blue
    });
    ASSERT_TRUE(result.sent) << result.error.toStdString();
    const QString png = file(QStringLiteral("lines"));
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

TEST(PdfFileWrite, AFileThatCannotBeWrittenSaysWhy) {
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

// The characters of `line` as the screen shows them, read from the left: each
// where Qt lays its glyphs out in `font`, a paragraph that runs left to right.
QString InDisplayOrder(const QString &line, const QFont &font) {
    QTextLayout layout(line, font);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    std::vector<std::pair<double, QChar>> placed;
    for (int i = 0; i < line.size(); ++i)
        for (const QGlyphRun &run : layout.glyphRuns(i, 1))
            if (!run.positions().isEmpty()) {
                placed.emplace_back(run.positions().front().x(), line[i]);
                break;
            }
    std::stable_sort(placed.begin(), placed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QString shown;
    for (const auto &p : placed) shown += p.second;
    return shown;
}

// A line of Hebrew, of Arabic, and one of Latin letters, digits and Arabic
// print as Qt draws them on the screen: right-to-left runs right to left,
// Arabic letters joined, drawn by poppler and by MuPDF at 200 dots an inch
// beside Qt's own drawing of the line at that size (Difference); the same
// characters drawn one after another in typed order differ by a sixth or
// more. MuPDF finds each line as it was typed, poppler each word, on a page
// that reads left to right as a task list's does (poppler takes a page's
// direction from the count of its letters). Ghostscript's txtwrite orders a
// line's text by where it stands and knows no direction: it finds the line
// as the screen shows it read from the left, every letter itself.
TEST_F(PdfFile, RightToLeftLinesPrintAsQtDrawsThemAndReadBackAsTyped) {
    const bool haveMutool = !QStandardPaths::findExecutable(QStringLiteral("mutool")).isEmpty();
    const QString lines[] = {
        QStringLiteral("שלום עולם"),
        QStringLiteral("مرحبا بالعالم"),
        QStringLiteral("AR 42 مرحبا بالعالم 7"),
    };
    const QString heading = QStringLiteral("Task Manager - To Do"), closing = QStringLiteral("Printed for Ann Lee");
    // A TrueType face; faces of compact outlines, drawn afresh; a face
    // without Hebrew or Arabic, whose letters Qt draws in another.
    const QString families[] = {
        QStringLiteral("DejaVu Sans"),
        QStringLiteral("FreeSans"),
        QStringLiteral("FreeSerif"),
        QStringLiteral("Liberation Sans"),
    };
    constexpr int kDots = 200;  // an inch
    constexpr double kPoints = 28;
    int printed = 0;
    for (const QString &family : families) {
        if (!QFontDatabase::hasFamily(family)) continue;
        ++printed;
        SCOPED_TRACE(family.toStdString() + ", " + KindOf(family));
        std::vector<double> lineY;  // inches
        const printer::JobResult result = print([&](printer::PrinterObject &p) {
            ASSERT_TRUE(p.setFontName(family));
            p.setFontSize(kPoints);
            p.Print(heading);
            for (const QString &line : lines) {
                p.setCurrentX(1);
                p.setCurrentY(1 + 1.5 * double(lineY.size()));
                lineY.push_back(p.CurrentY());
                p.Print(line);
            }
            p.setCurrentX(0);
            p.setCurrentY(6);
            p.Print(closing);
        });
        ASSERT_TRUE(result.sent) << result.error.toStdString();

        QFont screen = printer::MakePrintFont(family, kPoints, false, false);
        screen.setPixelSize(qRound(kPoints * kDots / 72));
        for (const TextReader &reader : kTextReaders) {
            if (QStandardPaths::findExecutable(QLatin1String(reader.tool)).isEmpty()) continue;
            const std::string_view tool(reader.tool);
            const QStringList read = ReadBy(reader, pdf);
            std::printf("%s read by %s: %s\n", qPrintable(family), reader.tool,
                        qPrintable(read.join(QStringLiteral(" | "))));
            ASSERT_EQ(read.size(), qsizetype(std::size(lines) + 2)) << reader.tool;
            EXPECT_EQ(read.front(), heading) << reader.tool;
            EXPECT_EQ(read.back(), closing) << reader.tool;
            for (size_t i = 0; i < std::size(lines); ++i) {
                const QString &got = read[qsizetype(i) + 1];
                if (tool == "gs") {
                    EXPECT_EQ(got, InDisplayOrder(lines[i], screen)) << "as the screen shows it, by gs";
                } else if (tool == "pdftotext") {
                    // Each word as typed; poppler sets a number beside a
                    // right-to-left run where the screen shows it.
                    QStringList words = got.split(QLatin1Char(' ')), typed = lines[i].split(QLatin1Char(' '));
                    words.sort();
                    typed.sort();
                    EXPECT_EQ(words, typed) << "each word as typed, by pdftotext: " << got.toStdString();
                } else {
                    EXPECT_EQ(got, lines[i]) << "as typed, by " << reader.tool;
                }
            }
        }

        // The page as each reader draws it.
        std::vector<std::pair<const char *, QImage>> pages;
        const QString png = file(QStringLiteral("rtl"));
        RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(kDots),
                                             QStringLiteral("-singlefile"), pdf, png});
        pages.emplace_back("pdftoppm", QImage(png + QStringLiteral(".png")));
        if (haveMutool) {
            RunTool(QStringLiteral("mutool"),
                    {QStringLiteral("draw"), QStringLiteral("-q"), QStringLiteral("-r"), QString::number(kDots),
                     QStringLiteral("-o"), png + QStringLiteral("-mu.png"), pdf, QStringLiteral("1")});
            pages.emplace_back("mutool", QImage(png + QStringLiteral("-mu.png")));
        }
        for (size_t i = 0; i < std::size(lines); ++i) {
            const QString &line = lines[i];
            SCOPED_TRACE(line.toStdString());
            // The band of the page the line stands in, and Qt's drawing of it.
            const QRect band(0, int((0.25 + lineY[i]) * kDots), int(8.5 * kDots), int(0.8 * kDots));
            const QImage own =
                QtDrawing(band.size(), screen, QPointF(1.25 * kDots, QFontMetricsF(screen).ascent()), line);
            QImage asTyped(band.size(), QImage::Format_RGB32);
            asTyped.fill(Qt::white);
            QPainter typedPainter(&asTyped);
            typedPainter.setRenderHint(QPainter::Antialiasing);
            typedPainter.setFont(screen);
            typedPainter.setPen(Qt::black);
            double x = 1.25 * kDots;
            for (const QChar c : line) {
                typedPainter.drawText(QPointF(x, QFontMetricsF(screen).ascent()), QString(c));
                x += QFontMetricsF(screen).horizontalAdvance(QString(c));
            }
            typedPainter.end();
            const Ink qt = InkOf(own);
            for (const auto &[tool, page] : pages) {
                ASSERT_FALSE(page.isNull()) << tool;
                const Ink drawn = InkOf(page.copy(band));
                const double difference = Difference(drawn, qt);
                const double typedDifference = Difference(InkOf(asTyped), qt);
                std::printf("%s, %s, line %zu: difference from Qt's drawing %.3f (typed order %.3f)\n",
                            qPrintable(family), tool, i + 1, difference, typedDifference);
                EXPECT_LT(difference, 0.06) << tool;
            }
        }
    }
    if (printed == 0) GTEST_SKIP() << "none of the faces is installed";
}
