// The VirOda text printout on the recording printer and in a PDF.
#include <gtest/gtest.h>

#include <QGlyphRun>
#include <QPlainTextEdit>
#include <QRawFont>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextLayout>
#include <algorithm>

#include "common/PrinterIcon.h"
#include "platform/printer/Printer.h"
#include "tests/testsupport/PdfJob.h"
#include "tests/testsupport/PdfText.h"
#include "tests/testsupport/RecordingPrinter.h"
#include "tests/testsupport/TestSupport.h"
#include "viroda/rules/MergePrint.h"
#include "viroda/rules/TextPrint.h"

using namespace viroda;

namespace {

using testsupport::PrintEvent;
using testsupport::RecordingPrinter;

viroda::TextPrintJob Job(const QString &text, bool header = false, bool wordwrap = false) {
    viroda::TextPrintJob job;
    job.text = text;
    job.fontName = QStringLiteral("Arial");
    job.fontSize = 12;
    job.color = 255;
    job.title = QStringLiteral("letter.txt");
    job.header = header;
    job.wordwrap = wordwrap;
    return job;
}

// The printed lines of each page, headers left out when `headerLines` is 1.
std::vector<QStringList> Pages(const RecordingPrinter &r, int headerLines) {
    std::vector<QStringList> pages;
    int skip = 0;
    for (const PrintEvent &e : r.events()) {
        if (e.kind == PrintEvent::PageStart) {
            pages.emplace_back();
            skip = headerLines;
        } else if (e.kind == PrintEvent::Text) {
            if (skip > 0)
                --skip;
            else
                pages.back() << e.text.text;
        }
    }
    return pages;
}

TEST(TextPrint, HeaderLineFontAndPlaceOnOnePage) {
    testsupport::FixedClock clock(QDateTime(QDate(2001, 3, 15), QTime(9, 0)));
    RecordingPrinter r;
    bool busyShown = false, busyHidden = false;
    printer::Printer().setOrientation(printer::vbPRORLandscape);
    EXPECT_EQ(viroda::PrintVirOdaText(Job(QStringLiteral("Dear Ann,\r\nThanks."), true),
                                      {{}, [&](bool shown) { (shown ? busyShown : busyHidden) = true; }}),
              1);
    const auto texts = r.texts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text.text, QStringLiteral("LETTER.TXT     03-15-2001     Page # 1 of 1"));
    EXPECT_DOUBLE_EQ(texts[0].text.y, 0.5);
    EXPECT_EQ(texts[0].text.fontName, QStringLiteral("Arial"));
    EXPECT_EQ(texts[0].text.fontSize, 12);
    EXPECT_EQ(texts[0].text.color, 255);
    EXPECT_EQ(texts[1].text.text, QStringLiteral("Dear Ann,"));
    EXPECT_DOUBLE_EQ(texts[1].text.y, 1.0);
    EXPECT_DOUBLE_EQ(texts[1].text.x, 0.0);
    EXPECT_EQ(texts[2].text.text, QStringLiteral("Thanks."));
    EXPECT_EQ(r.sent().size(), 1u);
    EXPECT_EQ(r.events().front().orientation, printer::vbPRORPortrait);
    EXPECT_EQ(printer::Printer().Orientation(), printer::vbPRORLandscape);
    EXPECT_TRUE(busyShown && busyHidden);
}

TEST(TextPrint, WithoutHeaderTextStartsHalfAnInchDown) {
    RecordingPrinter r;
    viroda::PrintVirOdaText(Job(QStringLiteral("Hello")));
    const auto texts = r.texts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0].text.text, QStringLiteral("Hello"));
    EXPECT_DOUBLE_EQ(texts[0].text.y, 0.5);
}

TEST(TextPrint, LongTextPrintsEveryCharacterOnceWithTheRightPageCount) {
    struct Case {
        const char *name;
        QString text;
    } cases[] = {
        {"many short lines",
         [] {
             QString t;
             for (int i = 1; i <= 150; ++i) t += QStringLiteral("Line %1\r\n").arg(i);
             return t;
         }()},
        {"long lines cut inside words",
         [] {
             QString t;
             for (int i = 1; i <= 60; ++i)
                 t += QStringLiteral("Paragraph %1 ").arg(i).repeated(12) + QStringLiteral("\r\n");
             return t;
         }()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RecordingPrinter r;
        const int printed = viroda::PrintVirOdaText(Job(c.text, true));
        const std::vector<QStringList> pages = Pages(r, 1);
        ASSERT_GE(pages.size(), 2u);
        EXPECT_EQ(printed, static_cast<int>(pages.size()));
        // Each page's header counts the pages really printed.
        const auto texts = r.texts();
        EXPECT_TRUE(texts.front().text.text.endsWith(QStringLiteral("Page # 1 of %1").arg(pages.size())));
        // Joining the pages gives the text back: a page ends with a line break
        // printed by the page, so the break inside a line is the only addition.
        QString joined;
        for (const QStringList &page : pages) {
            EXPECT_FALSE(page.join(QString()).isEmpty());
            joined += page.join(QStringLiteral("\r\n"));
        }
        QString expected = c.text;
        QString got = joined;
        expected.remove(QStringLiteral("\r\n"));
        got.remove(QStringLiteral("\r\n"));
        EXPECT_EQ(got, expected);
        // No line runs past the printable area, so the printer itself never had to
        // start a page: every page began with its header.
        for (const PrintEvent &e : texts) EXPECT_LE(e.text.y, 10.5);
        int headers = 0;
        for (const PrintEvent &e : texts) headers += e.text.text.startsWith(QStringLiteral("LETTER.TXT")) ? 1 : 0;
        EXPECT_EQ(headers, static_cast<int>(pages.size()));
    }
}

TEST(TextPrint, WordwrapCutsFixedRunsMeasuredAtTenPoints) {
    RecordingPrinter r;
    printer::Printer().setScaleMode(printer::vbInches);
    printer::Printer().setFontName(QStringLiteral("Arial"));
    printer::Printer().setFontSize(10);
    const int n = viroda::WrapLength();
    ASSERT_GT(n, 10);
    EXPECT_GE(printer::Printer().TextWidth(QString(n, QLatin1Char('A'))), viroda::WrapWidth);
    EXPECT_LT(printer::Printer().TextWidth(QString(n - 1, QLatin1Char('A'))), viroda::WrapWidth);

    EXPECT_EQ(viroda::CutIntoLines(QStringLiteral("abcdefg"), 3), QStringLiteral("abc\r\ndef\r\ng\r\n"));
    EXPECT_EQ(viroda::CutIntoLines(QStringLiteral("ab\r\ncd"), 3), QStringLiteral("ab\r\r\n\ncd\r\n"));

    r.clear();
    const QString text(n * 2 + 5, QLatin1Char('x'));
    viroda::PrintVirOdaText(Job(text, false, true));
    const auto texts = r.texts();
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts[0].text.text.size(), n);
    EXPECT_EQ(texts[1].text.text.size(), n);
    EXPECT_EQ(texts[2].text.text, QStringLiteral("xxxxx"));
}

TEST(TextPrint, EmptyTextSendsNoJob) {
    RecordingPrinter r;
    EXPECT_EQ(viroda::PrintVirOdaText(Job(QString(), true)), 0);
    EXPECT_TRUE(r.sent().empty());
}

TEST(TextPrint, CancelWhileCuttingPrintsNothingAndResets) {
    RecordingPrinter r;
    QString text;
    for (int i = 0; i < 200; ++i) text += QStringLiteral("Line\r\n");
    bool hidden = false;
    Vesk::PrintCancel cancel;
    const int printed = viroda::PrintVirOdaText(
        Job(text, true), {[&cancel] { cancel.request(); }, [&](bool shown) { hidden = !shown; }, &cancel});
    EXPECT_EQ(printed, 0);
    EXPECT_TRUE(r.texts().empty());
    EXPECT_TRUE(r.sent().empty());
    EXPECT_FALSE(cancel.requested());
    EXPECT_TRUE(hidden);
}

// A paragraph whose first strong letter is right to left is printed as the box
// shows it: every line from the left edge, each of its lines laid out right to
// left, so that on a line the break begins with a Latin word that word stands
// right of the paragraph's last Hebrew word and its full stop. Every letter
// reads back from the PDF.
class TextPrintPdf : public testsupport::PdfJobTest {};

// The words of each printed line, lines from the top.
std::vector<std::vector<const testsupport::PdfWord *>> Lines(const testsupport::PdfText &read) {
    std::vector<std::vector<const testsupport::PdfWord *>> lines;
    std::vector<const testsupport::PdfWord *> words;
    for (const testsupport::PdfWord &w : read.words) words.push_back(&w);
    std::stable_sort(words.begin(), words.end(), [](auto *a, auto *b) { return a->yMin < b->yMin; });
    for (const testsupport::PdfWord *w : words) {
        if (lines.empty() || w->yMin - lines.back().front()->yMin > 4) lines.emplace_back();
        lines.back().push_back(w);
    }
    return lines;
}

// The letters of `s` without its blanks, sorted.
QString Letters(QString s) {
    s.remove(QRegularExpression(QStringLiteral("\\s")));
    std::sort(s.begin(), s.end());
    return s;
}

TEST_F(TextPrintPdf, RightToLeftParagraphsRunRightToLeftFromTheLeftEdge) {
    // More Latin letters than others: a reader takes the page to run left to
    // right and finds the words of its right-to-left lines as they were typed.
    QString latin, hebrew;
    for (int i = 0; i < 9; ++i) latin += QStringLiteral("Dear Ann, the meeting moves to Tuesday at ten. ");
    for (int i = 0; i < 8; ++i) hebrew += QStringLiteral("שלום עולם ");
    for (int i = 0; i < 20; ++i) hebrew += QStringLiteral("Dorvane ");
    hebrew += QStringLiteral("סוף.");
    const QString arabic = QStringLiteral("مرحبا بالعالم الجميل");
    const QString text = latin.trimmed() + QStringLiteral("\r\n") + hebrew + QStringLiteral("\r\n") + arabic;
    ASSERT_EQ(viroda::PrintVirOdaText(Job(text)), 1);

    const testsupport::PdfText read = testsupport::ReadPdf(pdf);
    ASSERT_EQ(read.pages.size(), 1u);
    // The printable area of the default page: a quarter-inch margin.
    const double left = printer::kDefaultMargin * 72;
    const std::vector<std::vector<const testsupport::PdfWord *>> lines = Lines(read);
    QStringList got;
    bool sawEnd = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        double lineLeft = 1e9, latinLeft = 1e9, hebrewRight = -1e9, stopRight = -1e9;
        for (const testsupport::PdfWord *w : lines[i]) {
            lineLeft = std::min(lineLeft, w->xMin);
            if (w->text.contains(QStringLiteral("Dorvane"))) latinLeft = std::min(latinLeft, w->xMin);
            if (w->text.isRightToLeft()) hebrewRight = std::max(hebrewRight, w->xMax);
            if (w->text.contains(u'.')) stopRight = std::max(stopRight, w->xMax);
            got << w->text;
        }
        EXPECT_NEAR(lineLeft, left, 0.5);
        const bool end = std::any_of(lines[i].begin(), lines[i].end(),
                                     [](auto *w) { return w->text.contains(QStringLiteral("ף")); });
        if (!end) continue;
        // The paragraph's last line: a run of Latin words and "סוף.".
        sawEnd = true;
        ASSERT_LT(latinLeft, 1e9) << "the line holds Latin words";
        EXPECT_GT(latinLeft, hebrewRight) << "the Latin words stand right of the Hebrew word";
        EXPECT_LT(stopRight, hebrewRight) << "the full stop stands left of the Hebrew word";
    }
    EXPECT_TRUE(sawEnd);
    // Every letter once: a reader may find a right-to-left word letter by
    // letter.
    EXPECT_EQ(Letters(got.join(QString())), Letters(text));
}

// A line of a right-to-left paragraph that holds only Latin words still runs
// right to left, as the box shows it: the full stop that ends the paragraph
// stands at the line's left end, the words after it left to right.
TEST_F(TextPrintPdf, LatinLineOfRightToLeftParagraphEndsAtItsLeft) {
    QString text;
    for (int i = 0; i < 8; ++i) text += QStringLiteral("שלום עולם ");
    for (int i = 0; i < 30; ++i) text += QStringLiteral("Dorvane ");
    text += QStringLiteral("the end.");
    ASSERT_EQ(viroda::PrintVirOdaText(Job(text)), 1);

    const testsupport::PdfText read = testsupport::ReadPdf(pdf);
    const std::vector<std::vector<const testsupport::PdfWord *>> lines = Lines(read);
    ASSERT_GE(lines.size(), 2u);
    std::vector<const testsupport::PdfWord *> last = lines.back();
    std::sort(last.begin(), last.end(), [](auto *a, auto *b) { return a->xMin < b->xMin; });
    QStringList shown;
    for (const testsupport::PdfWord *w : last) shown << w->text;
    ASSERT_FALSE(shown.join(QString()).isRightToLeft()) << "the last line holds only Latin words";
    EXPECT_NEAR(last.front()->xMin, printer::kDefaultMargin * 72, 0.5);
    EXPECT_TRUE(shown.front().startsWith(u'.')) << shown.join(u' ').toStdString();
    EXPECT_EQ(shown.back(), QStringLiteral("end")) << shown.join(u' ').toStdString();
    QStringList got;
    for (const testsupport::PdfWord &w : read.words) got << w.text;
    EXPECT_EQ(Letters(got.join(QString())), Letters(text));
}

// A tab in a line of a right-to-left paragraph goes on to the next stop
// counted from the line's start, its right end, as the box counts it: each
// piece between tabs stands where a box in the printer's font and with its
// tab stops shows it, the line from the left edge. No letter stands in two
// pieces of a line, so that each word read back, or letter of a word a reader
// takes apart, tells its piece.
TEST_F(TextPrintPdf, TabsOfRightToLeftLinesStandWhereTheBoxShowsThem) {
    const QStringList paragraphs = {QStringLiteral("אבג\tדה\tו"), QStringLiteral("שלום\tDorvane ab\tתץ"),
                                    QStringLiteral("\tמים\t\tsea")};
    ASSERT_EQ(viroda::PrintVirOdaText(Job(paragraphs.join(QStringLiteral("\r\n")))), 1);
    const testsupport::PdfText read = testsupport::ReadPdf(pdf);
    const std::vector<std::vector<const testsupport::PdfWord *>> lines = Lines(read);
    ASSERT_EQ(lines.size(), size_t(paragraphs.size()));

    // The box, in the printer's dots: the font as the printer lays it out.
    const QFont font = printer::MakePrintFont(QStringLiteral("Arial"), 12, false, false);
    QPlainTextEdit box;
    box.setLineWrapMode(QPlainTextEdit::NoWrap);
    box.setFont(font);
    box.setTabStopDistance(printer::TabStopDistance(QFontMetricsF(font)));
    box.setPlainText(paragraphs.join(u'\n'));
    auto *layout = qobject_cast<QPlainTextDocumentLayout *>(box.document()->documentLayout());
    ASSERT_TRUE(layout);
    const double dotsPerPoint = printer::kFontDotsPerInch / 72, left = printer::kDefaultMargin * 72;
    QTextBlock block = box.document()->firstBlock();
    for (size_t i = 0; i < lines.size(); ++i, block = block.next()) {
        SCOPED_TRACE(paragraphs[qsizetype(i)].toStdString());
        layout->ensureBlockLayout(block);
        ASSERT_EQ(block.layout()->lineCount(), 1);
        const QTextLine line = block.layout()->lineAt(0);
        const QString typed = block.text();
        const QStringList pieces = typed.split(u'\t');
        qsizetype from = 0;
        for (const QString &piece : pieces) {
            const qsizetype at = from;
            from += piece.size() + 1;
            if (piece.isEmpty()) continue;
            SCOPED_TRACE(piece.toStdString());
            // Where the box shows the piece's glyphs, points from the line's
            // left end.
            double boxLeft = 1e9, boxRight = -1e9;
            for (const QGlyphRun &run : block.layout()->glyphRuns(int(at), int(piece.size()))) {
                const QList<QPointF> positions = run.positions();
                const QList<QPointF> advances = run.rawFont().advancesForGlyphIndexes(run.glyphIndexes());
                for (qsizetype k = 0; k < positions.size() && k < advances.size(); ++k) {
                    const double x = (positions[k].x() - line.x()) / dotsPerPoint;
                    boxLeft = std::min(boxLeft, x);
                    boxRight = std::max(boxRight, x + advances[k].x() / dotsPerPoint);
                }
            }
            double printedLeft = 1e9, printedRight = -1e9;
            for (const testsupport::PdfWord *w : lines[i]) {
                if (!std::all_of(w->text.begin(), w->text.end(), [&](QChar c) { return piece.contains(c); })) continue;
                printedLeft = std::min(printedLeft, w->xMin - left);
                printedRight = std::max(printedRight, w->xMax - left);
            }
            EXPECT_NEAR(printedLeft, boxLeft, 1);
            EXPECT_NEAR(printedRight, boxRight, 1);
        }
        // Every word read back belongs to one piece.
        for (const testsupport::PdfWord *w : lines[i])
            EXPECT_TRUE(std::any_of(pieces.begin(), pieces.end(), [&](const QString &piece) {
                return std::all_of(w->text.begin(), w->text.end(), [&](QChar c) { return piece.contains(c); });
            })) << w->text.toStdString();
    }
}

// The words of each printed line, lines from the top, words from the left.
std::vector<std::vector<const testsupport::PdfWord *>> Rows(const testsupport::PdfText &read) {
    std::vector<std::vector<const testsupport::PdfWord *>> rows = Lines(read);
    for (auto &row : rows) std::sort(row.begin(), row.end(), [](auto *a, auto *b) { return a->xMin < b->xMin; });
    return rows;
}

QString Shown(const std::vector<const testsupport::PdfWord *> &row) {
    QStringList words;
    for (const testsupport::PdfWord *w : row) words << QStringLiteral("%1@%2").arg(w->text).arg(w->xMin, 0, 'f', 1);
    return words.join(u' ');
}

// A merge letter prints the paragraphs of its text as the VirOda print does,
// each in the direction of its paragraph as the box shows it: the same words
// at the same places on every line. A paragraph that starts with Arabic and
// holds a tab, one that starts with Hebrew, one that starts with Latin and
// holds Hebrew, one that starts with a number, and a long Hebrew one whose
// last line holds only Latin words.
TEST_F(TextPrintPdf, MergeLettersPrintMixedParagraphsAsTheVirOdaPrintDoes) {
    QString longHebrew;
    for (int i = 0; i < 8; ++i) longHebrew += QStringLiteral("שלום עולם ");
    for (int i = 0; i < 30; ++i) longHebrew += QStringLiteral("Dorvane ");
    longHebrew += QStringLiteral("the end.");
    struct Paragraph {
        QString text;
        QChar first;  // a letter of the word that starts it
        bool rightToLeft;
    };
    const Paragraph paragraphs[] = {
        {QStringLiteral("مرحبا بالعالم\tשלום 123 ABC"), u'م', true},
        {QStringLiteral("שלום עולם ABC 123."), u'ש', true},
        {QStringLiteral("ABC שלום 123 עולם."), u'A', false},
        {QStringLiteral("123 שלום ABC"), u'1', true},
        {longHebrew, u'ש', true},
    };
    QStringList typed;
    for (const Paragraph &paragraph : paragraphs) typed << paragraph.text;
    const QString text = typed.join(QStringLiteral("\r\n"));

    const viroda::TextPrintJob job = Job(text);
    ASSERT_EQ(viroda::PrintVirOdaText(job), 1);
    const testsupport::PdfText virOdaRead = testsupport::ReadPdf(pdf);
    const auto virOda = Rows(virOdaRead);
    ASSERT_GT(virOda.size(), std::size(paragraphs)) << "the long paragraph takes two lines or more";
    // The box's order: the word a paragraph starts with stands at its right
    // end when it runs right to left, else at its left end.
    for (size_t i = 0; i + 1 < std::size(paragraphs); ++i) {
        SCOPED_TRACE(Shown(virOda[i]).toStdString());
        const auto &row = virOda[i];
        ASSERT_FALSE(row.empty());
        EXPECT_TRUE((paragraphs[i].rightToLeft ? row.back() : row.front())->text.contains(paragraphs[i].first));
    }

    viroda::MergeList entries;
    entries.add(u"Lee, Ann", u"Ann Lee\r\n\r\n\r\nDear Ann\r\n\r\n");
    // The letter in the VirOda print's font.
    const viroda::MergeLetterStyle style{
        job.text, job.fontName, job.fontSize, job.color, QStringLiteral("15-Mar-01"), QStringLiteral("Yours")};
    Vesk::PrintCancel cancel;
    ASSERT_EQ(viroda::PrintMergeLetters(entries, style, cancel), 1);
    const testsupport::PdfText letterRead = testsupport::ReadPdf(pdf);
    const auto letter = Rows(letterRead);
    // The letter's lines from the text's first on.
    const auto lettersOf = [](const std::vector<const testsupport::PdfWord *> &row) {
        QString all;
        for (const testsupport::PdfWord *w : row) all += w->text;
        return Letters(all);
    };
    const auto start = std::find_if(letter.begin(), letter.end(),
                                    [&](const auto &row) { return lettersOf(row) == lettersOf(virOda[0]); });
    ASSERT_NE(start, letter.end());
    ASSERT_GE(size_t(letter.end() - start), virOda.size());
    for (size_t i = 0; i < virOda.size(); ++i) {
        const auto &got = start[qsizetype(i)], &want = virOda[i];
        EXPECT_EQ(Shown(got), Shown(want)) << "line " << i;
    }
}

}  // namespace
