// The program's printer on the recording backend (layout, state, cancel) and on
// the PDF backend (what reaches paper).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "platform/printer/Printer.h"
#include "platform/printer/QtPrintBackend.h"
#include "tests/testsupport/PdfText.h"
#include "tests/testsupport/RecordingPrinter.h"
#include "tests/testsupport/TestSupport.h"

using printer::Printer;
using testsupport::RecordingPrinter;

namespace {

// Liberation Sans, the stand-in for Arial: ascent 1854 and descent 434 font
// units, 'A' advances 1366, of 2048 to the em.
constexpr double kArialLine10 = (1854.0 + 434.0) / 2048.0 * 10.0 / 72.0;
constexpr double kArialA10 = 1366.0 / 2048.0 * 10.0 / 72.0;

// The small job the tests share: texts in two fonts and colours, a line, and a
// second page.
void PrintSmallJob() {
    auto &p = Printer();
    p.setScaleMode(printer::vbInches);
    p.setFontName(QStringLiteral("Arial"));
    p.setFontSize(10);
    p.setCurrentX(1.0);
    p.setCurrentY(0.5);
    p.Print({QStringLiteral("Listing: "), QStringLiteral("3"), QStringLiteral(" Entries")});
    p.setFontBold(true);
    p.setFontSize(8.25);
    p.setForeColor(255);
    p.setCurrentX(2.01);
    p.Print({QStringLiteral("Home: "), QStringLiteral("555-0100")});
    p.Line(0, 1.5, 7.9, 1.5, 0);
    p.NewPage();
    p.setScaleMode(printer::vbInches);
    p.setFontBold(false);
    p.setFontItalic(true);
    p.setFontName(QStringLiteral("Times New Roman"));
    p.setCurrentY(0.5);
    p.Print(QStringLiteral("Second page"));
}

}  // namespace

TEST(PrinterMetrics, TextHeightAndWidthComeFromTheFont) {
    RecordingPrinter recorder;
    auto &p = Printer();
    p.setScaleMode(printer::vbInches);
    p.setFontName(QStringLiteral("Arial"));
    p.setFontSize(10);
    EXPECT_NEAR(p.TextHeight(QStringLiteral("Sample")), kArialLine10, 0.002);
    EXPECT_NEAR(p.TextHeight(QString()), kArialLine10, 0.002) << "an empty text measures one line";
    EXPECT_NEAR(p.TextHeight(QStringLiteral("one\r\ntwo\r\n")), 3 * kArialLine10, 0.005);
    EXPECT_NEAR(p.TextWidth(QStringLiteral("AAAA")), 4 * kArialA10, 0.002);
    EXPECT_NEAR(p.TextWidth(QStringLiteral("A\r\nAAA\nAA")), 3 * kArialA10, 0.002) << "the widest line";

    p.setFontSize(7.75);
    EXPECT_NEAR(p.TextHeight(QStringLiteral("x")), kArialLine10 * 0.775, 0.002) << "fractional sizes hold";

    p.setScaleMode(printer::vbTwips);
    EXPECT_NEAR(p.TextHeight(QStringLiteral("x")), kArialLine10 * 0.775 * 1440, 3);
}

TEST(PrinterRecording, SmallJobGivesTheExactSequence) {
    RecordingPrinter recorder;
    PrintSmallJob();
    const printer::JobResult result = Printer().EndDoc();
    EXPECT_TRUE(result.sent);

    const std::vector<std::string> expected = {
        "page 1 portrait",
        "text p1 (1.000, 0.500) Arial 10 #0 \"Listing: 3 Entries\"",
        "text p1 (2.010, 0.655) Arial 8.25 bold #255 \"Home: 555-0100\"",
        "line p1 (0.000, 1.500)-(7.900, 1.500) #0",
        "page 2 portrait",
        "text p2 (0.000, 0.500) Times New Roman 8.25 italic #255 \"Second page\"",
        "end",
    };
    EXPECT_EQ(recorder.describe(), expected);
    ASSERT_EQ(recorder.sent().size(), 1u);
    EXPECT_EQ(recorder.sent()[0].pages.size(), 2u);
    EXPECT_EQ(recorder.sent()[0].paper.id(), QPageSize::Letter);
}

TEST(PrinterRecording, PrintMovesToTheLeftEdgeOneLineDown) {
    RecordingPrinter recorder;
    auto &p = Printer();
    p.setScaleMode(printer::vbInches);
    p.setFontName(QStringLiteral("Arial"));
    p.setFontSize(10);
    const double h = p.TextHeight(QStringLiteral("x"));

    struct Case {
        const char *name;
        QString text;
        bool endLine;
        std::vector<std::pair<double, double>> drawnAt;  // (x, y) of each line
        double xAfter, yAfter;
    };
    const Case cases[] = {
        {"one line", QStringLiteral("Home: 1"), true, {{1.5, 2}}, 0, 2 + h},
        {"line breaks start lines at the left edge",
         QStringLiteral("a\r\nb\nc"),
         true,
         {{1.5, 2}, {0, 2 + h}, {0, 2 + 2 * h}},
         0,
         2 + 3 * h},
        {"a trailing break adds an empty line", QStringLiteral("a\r\n"), true, {{1.5, 2}, {0, 2 + h}}, 0, 2 + 2 * h},
        {"an empty text is an empty line", QString(), true, {{1.5, 2}}, 0, 2 + h},
        {"without the line end the position stays after the text",
         QStringLiteral("AAAA"),
         false,
         {{1.5, 2}},
         1.5 + 4 * kArialA10,
         2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        recorder.clear();
        p.setCurrentX(1.5);
        p.setCurrentY(2);
        p.Print(c.text, c.endLine);
        const auto texts = recorder.texts();
        ASSERT_EQ(texts.size(), c.drawnAt.size());
        for (size_t i = 0; i < texts.size(); ++i) {
            EXPECT_NEAR(texts[i].text.x, c.drawnAt[i].first, 1e-6);
            EXPECT_NEAR(texts[i].text.y, c.drawnAt[i].second, 1e-6);
        }
        EXPECT_NEAR(p.CurrentX(), c.xAfter, 0.002);
        EXPECT_NEAR(p.CurrentY(), c.yAfter, 1e-6);
    }
    p.KillDoc();
}

TEST(PrinterRecording, PiecesPrintAsTheTextTheyJoinInto) {
    RecordingPrinter recorder;
    auto &p = Printer();
    p.setScaleMode(printer::vbInches);
    p.setFontName(QStringLiteral("Arial"));
    p.setFontSize(10);
    const double h = p.TextHeight(QStringLiteral("x"));
    p.setCurrentX(1.5);
    p.setCurrentY(2);
    // A CR LF split between two pieces is one line break.
    p.Print({u"Home: ", u"1\r", u"\nb", u"\rc", u""});
    const auto texts = recorder.texts();
    ASSERT_EQ(texts.size(), 3u);
    const std::pair<QString, double> expected[] = {{QStringLiteral("Home: 1"), 2}, {"b", 2 + h}, {"c", 2 + 2 * h}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(texts[i].text.text, expected[i].first);
        EXPECT_NEAR(texts[i].text.y, expected[i].second, 1e-6);
    }
    EXPECT_NEAR(p.CurrentY(), 2 + 3 * h, 1e-6);
    p.KillDoc();
}

TEST(PrinterRecording, LineEndsAtItsEndPointInTheForeColourByDefault) {
    RecordingPrinter recorder;
    auto &p = Printer();
    p.setScaleMode(printer::vbInches);
    p.setForeColor(0xFF0000);
    p.Line(0.5, 1, 4, 1.25);
    EXPECT_DOUBLE_EQ(p.CurrentX(), 4);
    EXPECT_DOUBLE_EQ(p.CurrentY(), 1.25);
    p.EndDoc();
    EXPECT_EQ(recorder.describe()[1], "line p1 (0.500, 1.000)-(4.000, 1.250) #16711680");
}

TEST(PrinterRecording, PositionsFollowTheScaleUnit) {
    RecordingPrinter recorder;
    auto &p = Printer();
    EXPECT_EQ(p.ScaleMode(), printer::vbTwips) << "a fresh printer measures in twips";
    p.setCurrentY(720);
    p.setScaleMode(printer::vbInches);
    EXPECT_DOUBLE_EQ(p.CurrentY(), 0.5);
    p.setScaleMode(printer::vbPoints);
    EXPECT_DOUBLE_EQ(p.CurrentY(), 36);
    p.setScaleMode(printer::vbInches);
    EXPECT_NEAR(p.ScaleWidth(), 8.0, 1e-9) << "Letter less the unprintable margins";
    EXPECT_NEAR(p.ScaleHeight(), 10.5, 1e-9);
    p.setOrientation(printer::vbPRORLandscape);
    EXPECT_NEAR(p.ScaleWidth(), 10.5, 1e-9);
}

TEST(PrinterRecording, StateCarriesOverToTheNextJob) {
    RecordingPrinter recorder;
    auto &p = Printer();
    p.setOrientation(printer::vbPRORLandscape);
    p.setScaleMode(printer::vbInches);
    p.setFontName(QStringLiteral("Courier New"));
    p.setFontSize(6.5);
    p.setFontBold(true);
    p.setForeColor(32768);
    p.setCurrentY(3);
    p.Print(QStringLiteral("first job"));
    p.EndDoc();
    EXPECT_DOUBLE_EQ(p.CurrentY(), 0) << "a new job begins at the top";

    recorder.clear();
    p.Print(QStringLiteral("second job"));
    p.EndDoc();
    const std::vector<std::string> expected = {
        "page 1 landscape",
        "text p1 (0.000, 0.000) Courier New 6.5 bold #32768 \"second job\"",
        "end",
    };
    EXPECT_EQ(recorder.describe(), expected);
    EXPECT_EQ(p.Orientation(), printer::vbPRORLandscape);
    EXPECT_EQ(p.ScaleMode(), printer::vbInches);
}

TEST(PrinterRecording, OrientationSetDuringAJobAppliesFromTheNextPage) {
    RecordingPrinter recorder;
    auto &p = Printer();
    p.Print(QStringLiteral("portrait"));
    p.setOrientation(printer::vbPRORLandscape);
    p.Print(QStringLiteral("still portrait"));
    p.NewPage();
    p.Print(QStringLiteral("landscape"));
    p.EndDoc();
    const auto &pages = recorder.sent().at(0).pages;
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].orientation, printer::vbPRORPortrait);
    EXPECT_EQ(pages[1].orientation, printer::vbPRORLandscape);
}

TEST(PrinterRecording, KillDocAbandonsTheJobAndIgnoresOutputUntilItEnds) {
    RecordingPrinter recorder;
    auto &p = Printer();
    p.setScaleMode(printer::vbInches);
    p.Print(QStringLiteral("page one"));
    p.NewPage();
    p.Print(QStringLiteral("page two"));
    p.KillDoc();
    EXPECT_TRUE(p.JobCancelled());
    p.setScaleMode(printer::vbInches);
    p.Print(QStringLiteral("after the cancel"));
    p.Line(0, 1, 2, 1);
    p.NewPage();
    p.KillDoc();
    const printer::JobResult result = p.EndDoc();

    EXPECT_FALSE(result.sent);
    EXPECT_TRUE(recorder.sent().empty()) << "nothing of the job reaches the device";
    const std::vector<std::string> expected = {
        "page 1 portrait", "text p1 (0.000, 0.000) Arial 10 #0 \"page one\"",
        "page 2 portrait", "text p2 (0.000, 0.000) Arial 10 #0 \"page two\"",
        "cancel",
    };
    EXPECT_EQ(recorder.describe(), expected);

    // The next job is whole again.
    recorder.clear();
    p.Print(QStringLiteral("next job"));
    EXPECT_TRUE(p.EndDoc().sent);
    EXPECT_EQ(recorder.sent().size(), 1u);
    EXPECT_EQ(recorder.describe().back(), "end");
}

TEST(PrinterRecording, EmptyJobsAndKillDocWithoutAJobSendNothing) {
    RecordingPrinter recorder;
    auto &p = Printer();
    EXPECT_FALSE(p.EndDoc().sent);
    p.KillDoc();
    EXPECT_FALSE(p.JobCancelled());
    p.NewPage();
    EXPECT_FALSE(p.EndDoc().sent) << "page breaks alone are no output";
    EXPECT_TRUE(recorder.sent().empty());

    recorder.clear();
    p.Print(QStringLiteral("kept"));
    EXPECT_TRUE(p.EndDoc().sent) << "a KillDoc with no job open leaves the next job alone";
}

TEST(PrinterRecording, EndDocStraightAfterNewPageEjectsNoBlankSheet) {
    RecordingPrinter recorder;
    auto &p = Printer();
    p.Print(QStringLiteral("page one"));
    p.NewPage();
    p.NewPage();
    p.Print(QStringLiteral("page three"));
    p.NewPage();
    EXPECT_TRUE(p.EndDoc().sent);
    const auto &pages = recorder.sent().at(0).pages;
    ASSERT_EQ(pages.size(), 3u) << "an empty page between two printed ones stays; the empty last one goes";
    EXPECT_TRUE(pages[1].items.empty());
    EXPECT_FALSE(pages[2].items.empty());
}

TEST(PrinterRecording, ALineThatDoesNotFitGoesToANewPage) {
    RecordingPrinter recorder;
    auto &p = Printer();
    p.setScaleMode(printer::vbInches);
    p.setFontName(QStringLiteral("Arial"));
    p.setFontSize(10);
    p.setCurrentY(10.4);
    p.Print(QStringLiteral("overflow"));
    p.EndDoc();
    const std::vector<std::string> expected = {
        "page 1 portrait",
        "page 2 portrait",
        "text p2 (0.000, 0.000) Arial 10 #0 \"overflow\"",
        "end",
    };
    EXPECT_EQ(recorder.describe(), expected);
}

TEST(PrinterRecording, UnknownFontsAndSizesAreRefused) {
    RecordingPrinter recorder;
    auto &p = Printer();
    EXPECT_TRUE(p.setFontName(QStringLiteral("Times New Roman")));
    EXPECT_FALSE(p.setFontName(QStringLiteral("No Such Typeface 123")));
    EXPECT_EQ(p.FontName(), QStringLiteral("Times New Roman"));
    EXPECT_FALSE(p.setFontSize(0));
    EXPECT_FALSE(p.setFontSize(-3));
    EXPECT_DOUBLE_EQ(p.FontSize(), 10);
}

TEST(PrinterRecording, PrintersCollectionAndChoosingTheProgramsPrinter) {
    RecordingPrinter recorder({QStringLiteral("Office Laser"), QStringLiteral("Fax Modem")});
    std::vector<QString> names;
    for (const auto &device : printer::Printers()) names.push_back(device.DeviceName);
    EXPECT_EQ(names, (std::vector<QString>{QStringLiteral("Office Laser"), QStringLiteral("Fax Modem")}));

    auto &p = Printer();
    EXPECT_EQ(p.DeviceName(), QStringLiteral("Office Laser")) << "the system's default until one is chosen";
    p.setFontSize(14);
    EXPECT_FALSE(p.setDevice(QStringLiteral("Not Installed")));
    EXPECT_TRUE(p.setDevice(QStringLiteral("Fax Modem")));
    EXPECT_EQ(p.DeviceName(), QStringLiteral("Fax Modem"));
    EXPECT_DOUBLE_EQ(p.FontSize(), 10) << "a newly chosen device starts from its defaults";

    p.Print(QStringLiteral("to the fax"));
    EXPECT_FALSE(p.setDevice(QStringLiteral("Office Laser"))) << "not in the middle of a job";
    p.EndDoc();
    EXPECT_EQ(recorder.sent().at(0).deviceName, QStringLiteral("Fax Modem"));
}

// ---------------------------------------------------------------------------

using testsupport::HavePdfToText;
using testsupport::PdfText;
using testsupport::PdfWord;
using testsupport::ReadPdf;

TEST(PrinterPdf, SmallJobReadsBackFromTheFile) {
    if (!HavePdfToText()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("job.pdf"));
    auto previous = printer::SetBackend(std::make_unique<printer::PdfBackend>(pdf));
    Printer().resetToDefaults();
    PrintSmallJob();
    const printer::JobResult result = Printer().EndDoc();
    Printer().resetToDefaults();
    printer::SetBackend(std::move(previous));

    ASSERT_TRUE(result.sent) << result.error.toStdString();
    EXPECT_EQ(result.outputFile, pdf);
    const PdfText text = ReadPdf(pdf);
    ASSERT_EQ(text.pages.size(), 2u);
    for (const QSizeF &page : text.pages) {
        EXPECT_NEAR(page.width(), 612, 0.5) << "Letter is 8.5 inches wide";
        EXPECT_NEAR(page.height(), 792, 0.5) << "and 11 inches high";
    }

    // Where the printed lines start: the printable area begins a quarter inch in.
    struct Expected {
        QString word;
        int page;
        double x, y;  // inches within the printable area
    };
    const Expected expected[] = {
        {QStringLiteral("Listing:"), 1, 1.0, 0.5},
        {QStringLiteral("Home:"), 1, 2.01, 0.5 + kArialLine10},
        {QStringLiteral("Second"), 2, 0.0, 0.5},
    };
    const double tolerance = 2.0;  // points
    for (const Expected &e : expected) {
        SCOPED_TRACE(e.word.toStdString());
        const auto found =
            std::find_if(text.words.begin(), text.words.end(), [&](const PdfWord &w) { return w.text == e.word; });
        ASSERT_NE(found, text.words.end());
        EXPECT_EQ(found->page, e.page);
        EXPECT_NEAR(found->xMin, (0.25 + e.x) * 72, tolerance);
        EXPECT_NEAR(found->yMin, (0.25 + e.y) * 72, tolerance);
    }
    QStringList all;
    for (const PdfWord &w : text.words) all << w.text;
    EXPECT_EQ(all.join(QLatin1Char(' ')), QStringLiteral("Listing: 3 Entries Home: 555-0100 Second page"));
}

TEST(PrinterPdf, ATabMovesOnToTheNextStop) {
    if (!HavePdfToText()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("tab.pdf"));
    auto previous = printer::SetBackend(std::make_unique<printer::PdfBackend>(pdf));
    Printer().resetToDefaults();
    Printer().setScaleMode(printer::vbInches);
    Printer().Print(QStringLiteral("Y: Lee, Ann\tMatch: Last Name=lee"));
    const printer::JobResult result = Printer().EndDoc();
    Printer().resetToDefaults();
    printer::SetBackend(std::move(previous));
    ASSERT_TRUE(result.sent) << result.error.toStdString();

    const PdfText text = ReadPdf(pdf);
    auto wordX = [&](const QString &word) {
        for (const PdfWord &w : text.words)
            if (w.text == word) return w.xMin;
        return -1.0;
    };
    ASSERT_GT(wordX(QStringLiteral("Ann")), 0);
    // The tab is a gap, not a glyph: "Match:" stands clear of the key.
    EXPECT_GT(wordX(QStringLiteral("Match:")), wordX(QStringLiteral("Ann")) + 20);
    for (const PdfWord &w : text.words) EXPECT_FALSE(w.text.contains(QLatin1Char('\t')));
}

TEST(PrinterPdf, AbandonedJobWritesNoFile) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("job.pdf"));
    auto previous = printer::SetBackend(std::make_unique<printer::PdfBackend>(pdf));
    Printer().resetToDefaults();
    Printer().Print(QStringLiteral("never"));
    Printer().KillDoc();
    Printer().EndDoc();
    Printer().resetToDefaults();
    printer::SetBackend(std::move(previous));
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST(PrinterPdf, JobsWithoutAPrinterGoToAFileNamedInTheNotice) {
    QTemporaryDir dir;
    auto previous = printer::SetBackend(std::make_unique<printer::PdfBackend>(dir.path(), printer::PdfBackend::Folder));
    QString notice;
    printer::SetNoticeSink([&](const QString &message) { notice = message; });
    Printer().resetToDefaults();
    Printer().Print(QStringLiteral("first"));
    const printer::JobResult first = Printer().EndDoc();
    Printer().Print(QStringLiteral("second"));
    const printer::JobResult second = Printer().EndDoc();
    printer::SetNoticeSink(nullptr);
    Printer().resetToDefaults();
    printer::SetBackend(std::move(previous));

    ASSERT_TRUE(first.sent);
    EXPECT_TRUE(QFile::exists(first.outputFile));
    EXPECT_TRUE(first.outputFile.startsWith(dir.path()));
    EXPECT_NE(first.outputFile, second.outputFile) << "a later job never replaces an earlier file";
    EXPECT_TRUE(notice.contains(second.outputFile)) << notice.toStdString();
}

TEST(PrinterPdf, LandscapePagesAreTurned) {
    if (!HavePdfToText()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("envelope.pdf"));
    auto previous = printer::SetBackend(std::make_unique<printer::PdfBackend>(pdf));
    auto &p = Printer();
    p.resetToDefaults();
    p.setOrientation(printer::vbPRORLandscape);
    p.setScaleMode(printer::vbInches);
    p.setCurrentX(5);
    p.setCurrentY(4.1);
    p.Print(QStringLiteral("Delivery"));
    const printer::JobResult result = p.EndDoc();
    p.resetToDefaults();
    printer::SetBackend(std::move(previous));

    ASSERT_TRUE(result.sent) << result.error.toStdString();
    const PdfText text = ReadPdf(pdf);
    ASSERT_EQ(text.pages.size(), 1u);
    EXPECT_NEAR(text.pages[0].width(), 792, 0.5);
    EXPECT_NEAR(text.pages[0].height(), 612, 0.5);
    ASSERT_EQ(text.words.size(), 1u);
    EXPECT_NEAR(text.words[0].xMin, (0.25 + 5) * 72, 2.0);
    EXPECT_NEAR(text.words[0].yMin, (0.25 + 4.1) * 72, 2.0);
}

namespace {

// The names in a folder, hidden ones too.
QStringList FilesIn(const QString &folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

// A page full of text, as a report's pages are.
void PrintFullPage(int page) {
    auto &p = Printer();
    for (int line = 1; line <= 40; ++line)
        p.Print(QStringLiteral("Page %1, line %2: Lee, Ann   555-0100   ann.lee@example.com").arg(page).arg(line));
}

}  // namespace

TEST(PrinterPdf, PagesGoToTheFileAsTheyAreFinishedUnderATemporaryName) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("job.pdf"));
    auto previous = printer::SetBackend(std::make_unique<printer::PdfBackend>(pdf));
    auto &p = Printer();
    p.resetToDefaults();
    p.setScaleMode(printer::vbInches);
    const int pages = 12;
    qint64 written = 0;
    for (int page = 1; page <= pages; ++page) {
        if (page > 1) p.NewPage();
        PrintFullPage(page);
        if (page == 1) continue;
        SCOPED_TRACE(page);
        const QStringList files = FilesIn(dir.path());
        ASSERT_EQ(files.size(), 1) << files.join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(files[0].endsWith(QStringLiteral(".pdf"))) << "not named as a finished PDF while it is written";
        EXPECT_TRUE(files[0].startsWith(QLatin1Char('.'))) << "and hidden";
        written = QFileInfo(dir.filePath(files[0])).size();
    }
    const printer::JobResult result = p.EndDoc();
    p.resetToDefaults();
    printer::SetBackend(std::move(previous));

    ASSERT_TRUE(result.sent) << result.error.toStdString();
    EXPECT_EQ(FilesIn(dir.path()), QStringList{QStringLiteral("job.pdf")}) << "the finished file takes its name";
    const qint64 total = QFileInfo(pdf).size();
    EXPECT_GT(written, total / 2) << "the finished pages were in the file before the job ended";
    QFile plain(dir.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    EXPECT_EQ(QFileInfo(pdf).permissions(), QFileInfo(plain.fileName()).permissions())
        << "readable as any file the user saves";
    if (HavePdfToText()) {
        EXPECT_EQ(ReadPdf(pdf).pages.size(), static_cast<size_t>(pages));
    }
}

TEST(PrinterPdf, AJobAbandonedWhileItsPagesAreWrittenLeavesNoFile) {
    struct Case {
        const char *name;
        printer::PdfBackend::Mode mode;
        bool earlierFile;  // the fixed file holds an earlier job
    };
    const Case cases[] = {
        {"a new file in a folder", printer::PdfBackend::Folder, false},
        {"a fixed file not yet written", printer::PdfBackend::FixedFile, false},
        {"a fixed file holding an earlier job", printer::PdfBackend::FixedFile, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("job.pdf"));
        const QByteArray earlier("%PDF-1.4 an earlier job");
        if (c.earlierFile) {
            QFile f(pdf);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(earlier);
        }
        const QStringList before = FilesIn(dir.path());
        auto previous = printer::SetBackend(
            std::make_unique<printer::PdfBackend>(c.mode == printer::PdfBackend::Folder ? dir.path() : pdf, c.mode));
        auto &p = Printer();
        p.resetToDefaults();
        p.setScaleMode(printer::vbInches);
        for (int page = 1; page <= 3; ++page) {
            if (page > 1) p.NewPage();
            PrintFullPage(page);
        }
        EXPECT_EQ(FilesIn(dir.path()).size(), before.size() + 1) << "the pages are being written";
        p.KillDoc();
        p.Print(QStringLiteral("ignored"));
        const printer::JobResult result = p.EndDoc();
        p.resetToDefaults();
        printer::SetBackend(std::move(previous));

        EXPECT_FALSE(result.sent);
        EXPECT_EQ(FilesIn(dir.path()), before);
        if (c.earlierFile) {
            QFile f(pdf);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), earlier) << "the earlier job is untouched";
        }
    }
}

TEST(PrinterSystem, WithNoPrinterInstalledJobsGoToTheDocumentsFolder) {
    printer::SystemBackend probe;
    if (!probe.printerNames().isEmpty()) GTEST_SKIP() << "this machine has printers installed";
    testsupport::TempHome home;
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", home.root().toUtf8());
    auto previous = printer::SetBackend(nullptr);  // the system backend
    Printer().resetToDefaults();
    Printer().Print(QStringLiteral("no printer"));
    const printer::JobResult result = Printer().EndDoc();
    Printer().resetToDefaults();
    printer::SetBackend(std::move(previous));
    qputenv("HOME", oldHome);

    ASSERT_TRUE(result.sent) << result.error.toStdString();
    EXPECT_TRUE(result.outputFile.startsWith(home.root() + QStringLiteral("/Documents/")))
        << result.outputFile.toStdString();
    EXPECT_TRUE(QFile::exists(result.outputFile));
}
