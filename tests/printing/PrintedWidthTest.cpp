// Every printout keeps its text within the printable width: a paragraph typed as
// one line continues on the next lines, broken after blanks, each word printed
// once and in order; page cuts and page counts include the lines it adds.
#include <gtest/gtest.h>

#include <QAction>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "common/PrinterIcon.h"
#include "platform/printer/QtPrintBackend.h"
#include "printing/Form6.h"
#include "reminders/rules/ReminderPrints.h"
#include "telephony/Faxer.h"
#include "tests/printing/PrintFixture.h"
#include "tests/shell/CalendarHarness.h"
#include "tests/testsupport/PdfPrinter.h"
#include "tests/testsupport/PdfText.h"
#include "viroda/Form9.h"
#include "viroda/ViroDaPane.h"
#include "viroda/rules/MergePrint.h"
#include "viroda/rules/TextPrint.h"

using books::Field;
using testsupport::Person;
using testsupport::PrintEvent;
using testsupport::RecordingPrinter;
using testsupport::With;

namespace {

// The printable width of the recording printer's Letter page, inches.
const double kWidth = printer::DefaultPrintableSize(QPageSize(QPageSize::Letter), printer::vbPRORPortrait).width();
const double kHeight = printer::DefaultPrintableSize(QPageSize(QPageSize::Letter), printer::vbPRORPortrait).height();

// One word wider than any line.
const QString kLongWord = QStringLiteral("Pneumonoultramicroscopicsilicovolcanoconiosis").repeated(3);

QString WithoutEndBlanks(QString text) {
    while (text.endsWith(QLatin1Char(' ')) || text.endsWith(QLatin1Char('\t'))) text.chop(1);
    return text;
}

// Where a printed text's last character ends, inches, measured by the printer
// in the text's own font; the blanks it ends with print nothing.
double RightEnd(const printer::TextItem &t, const QString &text) {
    printer::PrinterObject &p = printer::Printer();
    p.setScaleMode(printer::vbInches);
    p.setFontName(t.fontName);
    p.setFontSize(t.fontSize);
    p.setFontBold(t.bold);
    p.setFontItalic(t.italic);
    return t.x + p.TextWidth(WithoutEndBlanks(text));
}
double RightEnd(const printer::TextItem &t) {
    return RightEnd(t, t.text);
}

// The consecutive printed lines that together are `whole`; none when it was not
// printed so.
std::vector<printer::TextItem> LinesOf(const std::vector<PrintEvent> &texts, const QString &whole) {
    for (size_t i = 0; i < texts.size(); ++i) {
        std::vector<printer::TextItem> lines;
        qsizetype at = 0;
        for (size_t j = i; j < texts.size() && at < whole.size(); ++j) {
            const QString &t = texts[j].text.text;
            if (t.isEmpty() || !QStringView(whole).mid(at).startsWith(t)) break;
            lines.push_back(texts[j].text);
            at += t.size();
        }
        if (at == whole.size()) return lines;
    }
    return {};
}

QString FirstWord(const QString &line) {
    const qsizetype blank = line.indexOf(QLatin1Char(' '));
    return blank < 0 ? line : line.left(blank);
}

// The paragraph printed whole, each line full: it ends with a blank and the
// next line's first word would not have fitted after it.
void ExpectBrokenAfterBlanks(const std::vector<PrintEvent> &texts, const QString &paragraph) {
    const std::vector<printer::TextItem> lines = LinesOf(texts, paragraph);
    ASSERT_GE(lines.size(), 3u) << "the paragraph continues on further lines";
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        SCOPED_TRACE(lines[i].text.toStdString());
        EXPECT_TRUE(lines[i].text.endsWith(QLatin1Char(' ')));
        EXPECT_GT(RightEnd(lines[i], lines[i].text + FirstWord(lines[i + 1].text)), kWidth);
    }
}

// A word wider than a line is cut where the line is full.
void ExpectCutWhereFull(const std::vector<PrintEvent> &texts, const QString &word) {
    const std::vector<printer::TextItem> lines = LinesOf(texts, word);
    ASSERT_GE(lines.size(), 2u) << "the word continues on the next line";
    for (size_t i = 0; i + 1 < lines.size(); ++i)
        EXPECT_GT(RightEnd(lines[i], lines[i].text + lines[i + 1].text.left(1)), kWidth);
}

TEST(PrintedWidth, EveryPrintoutBreaksALongParagraphAfterBlanksWithinThePage) {
    harness::CalendarHarness h;
    RecordingPrinter r({QStringLiteral("Office Laser"), QStringLiteral("Fax Modem")});
    shell::Calendar &w = h.start();
    const QString paragraph = printtest::LongParagraph();
    const QString text = paragraph + QStringLiteral("\r\n") + kLongWord + QStringLiteral("\r\nYours,");
    QPlainTextEdit *box = w.viroDa().Text4;
    box->setFont(QFont(QStringLiteral("Arial"), 12));
    box->setPlainText(text);
    const QDate today(2026, 12, 14);

    struct Case {
        const char *name;
        std::function<void()> print;
    } cases[] = {
        {"merge letter",
         [&] {
             viroda::MergeList entries;
             entries.add(u"Lee, Ann", u"Ann Lee\r\n1 Main St\r\n\r\n\r\nDear Ann,\r\n\r\n");
             viroda::MergeLetterStyle style;
             style.text = text;
             style.fontName = QStringLiteral("Arial");
             style.fontSize = 12;
             style.date = QStringLiteral("14-Dec-26");
             style.signature = QStringLiteral("Ruq");
             printer::Printer().setScaleMode(printer::vbInches);
             EXPECT_EQ(viroda::PrintMergeLetters(entries, style, {}), 1);
         }},
        {"VirOda print", [&] { w.menuItem(QStringLiteral("printmnu"))->trigger(); }},
        {"fax",
         [&] {
             w.menuItem(QStringLiteral("faxmnu"))->trigger();
             telephony::Faxer *fax = telephony::Faxer::Existing();
             ASSERT_TRUE(fax);
             printtest::SendFaxOn(*fax, 1);
             ASSERT_EQ(r.sent().size(), 1u);
             EXPECT_EQ(r.sent()[0].deviceName, QStringLiteral("Fax Modem"));
         }},
        {"to-do list",
         [&] { reminders::PrintTodoList(QStringLiteral("Arial"), text.split(QStringLiteral("\r\n")), today); }},
        {"events for today", [&] { reminders::PrintEventsDigest(text.split(QStringLiteral("\r\n")), today); }},
        {"events of the day", [&] { printtest::PrintDayOfTwo(paragraph, kLongWord); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        r.clear();
        c.print();
        const std::vector<PrintEvent> texts = r.texts();
        ASSERT_FALSE(texts.empty());
        for (const PrintEvent &t : texts)
            EXPECT_LE(RightEnd(t.text), kWidth + 1e-9) << t.text.text.toStdString() << " runs off the page";
        ExpectBrokenAfterBlanks(texts, paragraph);
        ExpectCutWhereFull(texts, kLongWord);
        printer::Printer().resetToDefaults();
    }
}

// The header's page count is that of the pages printed, lines added by the
// breaks included; every page starts with its header, none is started by the
// printer for a text that ran past the bottom.
TEST(PrintedWidth, TheVirOdaPagesAndTheirCountIncludeTheLinesTheBreaksAdd) {
    testsupport::FixedClock clock(QDateTime(QDate(2001, 3, 15), QTime(9, 0)));
    RecordingPrinter r;
    QString text;
    for (int i = 0; i < 24; ++i) text += printtest::LongParagraph() + QStringLiteral("\r\n");
    viroda::TextPrintJob job;
    job.text = text;
    job.fontName = QStringLiteral("Arial");
    job.fontSize = 12;
    job.title = QStringLiteral("letter.txt");
    job.header = true;
    const int printed = viroda::PrintVirOdaText(job);
    // 24 lines fit one page; as printed they take several.
    ASSERT_GE(printed, 3);

    QStringList body;
    int pages = 0;
    for (const PrintEvent &e : r.events()) {
        if (e.kind == PrintEvent::PageStart) {
            ++pages;
            continue;
        }
        if (e.kind != PrintEvent::Text) continue;
        EXPECT_LE(RightEnd(e.text), kWidth + 1e-9);
        EXPECT_LE(e.text.y + printtest::LineHeight(QStringLiteral("Arial"), 12), kHeight + 1e-9);
        if (e.text.text.startsWith(QStringLiteral("LETTER.TXT"))) {
            EXPECT_EQ(e.text.text,
                      QStringLiteral("LETTER.TXT     03-15-2001     Page # %1 of %2").arg(pages).arg(printed));
        } else {
            body << e.text.text;
        }
    }
    EXPECT_EQ(pages, printed);
    // Every character of the text once, in order: the breaks only add lines.
    QString expected = text;
    expected.remove(QStringLiteral("\r\n"));
    EXPECT_EQ(body.join(QString()), expected);
}

// With "Wordwrap" on the text is cut into runs of a fixed number of characters,
// as before; runs that fit the page are printed as they are.
TEST(PrintedWidth, WordwrapKeepsItsFixedCut) {
    RecordingPrinter r;
    printer::PrinterObject &p = printer::Printer();
    p.setScaleMode(printer::vbInches);
    p.setFontName(QStringLiteral("Arial"));
    p.setFontSize(10);
    const int n = viroda::WrapLength();
    const QString text = printtest::LongParagraph();
    viroda::TextPrintJob job;
    job.text = text;
    job.fontName = QStringLiteral("Arial");
    job.fontSize = 10;
    job.wordwrap = true;
    viroda::PrintVirOdaText(job);
    QStringList lines;
    for (const PrintEvent &e : r.texts()) lines << e.text.text;
    // The runs, each ended by its line break.
    EXPECT_EQ(lines, viroda::CutIntoLines(text, n).split(QStringLiteral("\r\n")));
}

// The letters' words as a reader finds them in the PDF of a merge run from the
// main window: every word of the paragraph, in order, in each letter, and no
// word past the printable width.
TEST(PrintedWidth, AMergeToPdfKeepsEveryWordOfTheLetterOnThePage) {
    if (!testsupport::HavePdfToText()) {
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    }
    harness::CalendarHarness h;
    testsupport::WriteBook(h.yellowPath(), {Person(QStringLiteral("Lee"), QStringLiteral("Ann")),
                                            Person(QStringLiteral("Ray"), QStringLiteral("Al"))});
    shell::Calendar &w = h.start();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("letters.pdf"));
    const testsupport::PdfPrinter pdfPrinter(pdf);
    const QString paragraph = printtest::LongParagraph();
    w.viroDa().Text4->setFont(QFont(QStringLiteral("Arial"), 12));
    w.viroDa().Text4->setPlainText(paragraph);

    w.menuItem(QStringLiteral("mergeprntmnu"))->trigger();
    printing::Form6 *dialog = printing::Form6::Existing();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(dialog->Option1->isChecked());
    QTimer::singleShot(0, [] { QTest::mouseClick(viroda::Form9::Existing()->Command1, Qt::LeftButton); });
    QTest::mouseClick(dialog->Command1, Qt::LeftButton);
    delete dialog;

    const testsupport::PdfText text = testsupport::ReadPdf(pdf);
    ASSERT_EQ(text.pages.size(), 2u) << "a page a letter";
    const QStringList written = paragraph.split(QLatin1Char(' '));
    for (int page = 1; page <= 2; ++page) {
        SCOPED_TRACE(page);
        QStringList words;
        for (const testsupport::PdfWord &word : text.words) {
            if (word.page != page) continue;
            words << word.text;
            EXPECT_LE(word.xMax, text.pages[0].width() - printer::kDefaultMargin * 72 + 0.5)
                << word.text.toStdString() << " runs off the page";
        }
        // The paragraph's words, in order, among the letter's.
        qsizetype found = 0;
        for (const QString &word : words)
            if (found < written.size() && word == written[found]) ++found;
        EXPECT_EQ(found, written.size()) << "words printed of those written";
    }
}

// In the reports with columns a field wider than its column is wrapped within
// it: no text runs into the next column or off the page, every letter of the
// field is printed, and the pages and their count follow the taller entries.
TEST(PrintedWidth, AReportKeepsEachFieldInItsColumn) {
    const QString last = QStringLiteral("Montgomery-Fairweath"), first = QStringLiteral("Bartholomew");
    const QString mail = QStringLiteral("bartholomew.montgomery-fairweather@accounts.example-holdings.com");
    const QString memo = QStringLiteral("Prefers letters to calls; ").repeated(9);
    std::vector<books::ContactRecord> people;
    for (int i = 0; i < 40; ++i) {
        books::ContactRecord r = Person(last, first + QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')));
        for (const auto &[field, value] :
             {std::pair{Field::JobTitle, QStringLiteral("Senior Purchasing and Logistics Coordinator")},
              std::pair{Field::Class, QStringLiteral("Preferred wholesale buyer")},
              std::pair{Field::HomePhone, QStringLiteral("+44 20 7946 0958 x12")}, std::pair{Field::EMailAddress, mail},
              std::pair{Field::Memo, memo}})
            r = With(r, field, value);
        people.push_back(r);
    }
    const struct {
        printing::ReportKind kind;
        printing::PageStyle style;
    } cases[] = {
        {printing::ReportKind::Listing, printing::PageStyle::Normal},
        {printing::ReportKind::Listing, printing::PageStyle::Pocket},
        {printing::ReportKind::Listing, printing::PageStyle::Mini},
        {printing::ReportKind::Complete, printing::PageStyle::Normal},
        {printing::ReportKind::Complete, printing::PageStyle::Pocket},
        {printing::ReportKind::Complete, printing::PageStyle::Mini},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind) * 10 + static_cast<int>(c.style));
        printtest::Fixture f;
        f.writeBook(1, people);
        const printing::ReportFigures figures = f.run(c.kind, c.style);
        const int pages = f.pages();
        EXPECT_EQ(figures.PageCount, pages);
        for (int page = 1; page <= pages; ++page) {
            SCOPED_TRACE(page);
            const std::vector<printer::TextItem> texts = f.texts(page);
            ASSERT_FALSE(texts.empty());
            EXPECT_TRUE(texts[0].text.endsWith(QStringLiteral("Page # %1 of %2").arg(page).arg(pages)));
            for (const printer::TextItem &a : texts) {
                const double height = printtest::LineHeight(a.fontName, a.fontSize);
                EXPECT_LE(RightEnd(a), kWidth + 1e-9) << a.text.toStdString();
                EXPECT_LE(a.y + height, kHeight + 1e-9) << a.text.toStdString();
                // A text ends before any text to its right on the same line.
                for (const printer::TextItem &b : texts) {
                    if (b.x > a.x && std::abs(b.y - a.y) < height - 1e-9) {
                        EXPECT_LT(RightEnd(a), b.x) << a.text.toStdString() << " runs into " << b.text.toStdString();
                    }
                }
            }
        }
        // Every letter of the names and fields is printed, a field's lines one
        // after the other.
        QString all;
        for (const printer::TextItem &t : f.texts()) all += t.text;
        for (int i = 0; i < 40; ++i)
            EXPECT_EQ(
                all.count(last + QStringLiteral(", ") + first + QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'))),
                1);
        EXPECT_EQ(all.count(mail), 40);
        EXPECT_EQ(all.count(memo.trimmed()), c.kind == printing::ReportKind::Complete ? 40 : 0);
    }
}

// The telecommunications listing as a reader sees it in the PDF: a long name
// wraps within its column, clear of "Home:".
TEST(PrintedWidth, ALongNameInTheListingPdfStaysClearOfTheNextColumn) {
    if (!testsupport::HavePdfToText()) {
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    }
    printtest::Fixture f;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("listing.pdf"));
    const testsupport::PdfPrinter pdfPrinter(pdf);
    f.writeBook(1, {With(Person(QStringLiteral("Montgomery-Fairweath"), QStringLiteral("Bartholomew")),
                         Field::HomePhone, QStringLiteral("555-0100"))});
    f.run(printing::ReportKind::Listing, printing::PageStyle::Normal);

    const testsupport::PdfText text = testsupport::ReadPdf(pdf);
    const testsupport::PdfWord *home = text.find(QStringLiteral("Home:"));
    const testsupport::PdfWord *last = text.find(QStringLiteral("Montgomery-Fairweath,"));
    const testsupport::PdfWord *firstName = text.find(QStringLiteral("Bartholomew"));
    ASSERT_TRUE(home && last && firstName);
    EXPECT_LT(last->xMax, home->xMin);
    EXPECT_LT(firstName->xMax, home->xMin);
    EXPECT_GT(firstName->yMin, last->yMin) << "the name goes on below, in its column";
}

}  // namespace

namespace smallpages {

// A field filled to its width with words: `words` repeated, cut after the last
// whole word that fits.
QString Words(const QString &words, int width) {
    const QStringList list = words.split(QLatin1Char(' '));
    QString out;
    for (qsizetype i = 0;; ++i) {
        const QString &word = list[i % list.size()];
        const QString next = out.isEmpty() ? word : out + QLatin1Char(' ') + word;
        if (next.size() > width) return out;
        out = next;
    }
}

}  // namespace smallpages

// The Pocket and Mini pages are cut from the sheet at 5.5 and 3.2 inches from
// its left edge: in the PDF no word of either report runs past its small page,
// however long the fields, and every word of them is printed.
TEST(PrintedWidth, ThePocketAndMiniReportsKeepEveryWordOnTheirSmallPage) {
    if (!testsupport::HavePdfToText()) {
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    }
    using smallpages::Words;
    const QString words = QStringLiteral("Quarterly review of regional accounts with the northern sales office");
    std::vector<books::ContactRecord> people;
    for (int i = 0; i < 3; ++i) {
        books::ContactRecord r =
            Person(QStringLiteral("Whitfield-Harrington"), QStringLiteral("Maximilian%1").arg(i));
        for (const auto &[field, width] : {std::pair{Field::JobTitle, 60}, std::pair{Field::Company, 50},
                                           std::pair{Field::Address1, 75}, std::pair{Field::Address2, 75},
                                           std::pair{Field::Class, 25}, std::pair{Field::Country, 50},
                                           std::pair{Field::WebPage, 200}, std::pair{Field::Memo, 250},
                                           std::pair{Field::CustomField1, 25}})
            r = With(r, field, Words(words, width));
        r = With(r, Field::HomePhone, QStringLiteral("+44 20 7946 0958 x12"));
        r = With(r, Field::EMailAddress, QStringLiteral("maximilian.whitfield harrington accounts example"));
        people.push_back(r);
    }
    const struct {
        printing::ReportKind kind;
        printing::PageStyle style;
        double pageWidth;  // inches
    } cases[] = {
        {printing::ReportKind::Complete, printing::PageStyle::Pocket, 5.5},
        {printing::ReportKind::Complete, printing::PageStyle::Mini, 3.2},
        {printing::ReportKind::Listing, printing::PageStyle::Pocket, 5.5},
        {printing::ReportKind::Listing, printing::PageStyle::Mini, 3.2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind) * 10 + static_cast<int>(c.style));
        printtest::Fixture f;
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
        const testsupport::PdfPrinter pdfPrinter(pdf);
        f.writeBook(1, people);
        f.run(c.kind, c.style);

        const testsupport::PdfText text = testsupport::ReadPdf(pdf);
        ASSERT_FALSE(text.words.empty());
        int past = 0;
        for (const testsupport::PdfWord &w : text.words) {
            if (w.xMax > c.pageWidth * 72 + 0.01) {
                ++past;
                ADD_FAILURE() << w.text.toStdString() << " ends at " << w.xMax << " pt";
            }
        }
        EXPECT_EQ(past, 0);
        // Every word of every field printed, as often as the report prints it.
        QStringList printed;
        for (const testsupport::PdfWord &w : text.words) printed << w.text;
        const auto expectPrinted = [&](const QString &value, int times) {
            for (const QString &word : value.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                EXPECT_GE(printed.count(word), times) << word.toStdString();
        };
        const books::ContactRecord &r = people[0];
        for (const Field field : {Field::HomePhone, Field::EMailAddress}) expectPrinted(r.trimmed(field), 3);
        if (c.kind == printing::ReportKind::Complete)
            for (const Field field : {Field::JobTitle, Field::Company, Field::Address1, Field::Address2, Field::Class,
                                      Field::Country, Field::WebPage, Field::Memo, Field::CustomField1})
                expectPrinted(r.trimmed(field), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(text.find(QStringLiteral("Maximilian%1").arg(i))) << i;
    }
}
