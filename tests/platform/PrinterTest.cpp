// The program's printer on the recording backend (layout, state, cancel) and on
// the PDF backend (what reaches paper).
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <cstdio>
#include <functional>
#include <map>

#include "platform/printer/PdfFile.h"
#include "platform/printer/Printer.h"
#include "platform/printer/QtPrintBackend.h"
#include "tests/testsupport/PdfJob.h"
#include "tests/testsupport/PdfPrinter.h"
#include "tests/testsupport/PdfText.h"
#include "tests/testsupport/RecordingPrinter.h"
#include "tests/testsupport/SmallDisk.h"
#include "tests/testsupport/TestSupport.h"

using printer::Printer;
using testsupport::RecordingPrinter;

namespace {

// Liberation Sans, the stand-in for Arial: ascent 1854 and descent 434 font
// units, 'A' advances 1366, of 2048 to the em.
constexpr double kArialLine10 = (1854.0 + 434.0) / 2048.0 * 10.0 / 72.0;
// 1366 / 2048 em at 10 points is 6.67 points, or 0.0926 inch at 72 points to the inch;
// kArialLine10 works the same way: 2288 / 2048 × 10 / 72 = 0.1552 inch.
constexpr double kArialA10 = 1366.0 / 2048.0 * 10.0 / 72.0;

// The small job the tests share: texts in two fonts and colours, a line, and a
// second page.
void PrintSmallJob() {
    // Printer() returns one shared object, so every setting made here is still in force when the
    // caller later checks it or ends the job.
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
    // NewPage keeps the font size and colour set on page one, as the expected sequence shows: 8.25
    // points and colour 255 on page two.
    p.NewPage();
    p.setScaleMode(printer::vbInches);
    p.setFontBold(false);
    p.setFontItalic(true);
    p.setFontName(QStringLiteral("Times New Roman"));
    // Only Y is set: the expected text on page two starts at X 0.
    p.setCurrentY(0.5);
    p.Print(QStringLiteral("Second page"));
}

}  // namespace

// TextHeight is the font's ascent plus descent at its size, once per line; a trailing CR LF starts
// one more line, so "one\r\ntwo\r\n" measures three. TextWidth takes the widest of the lines,
// whether they are broken by CR LF or by a lone LF.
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
    // The line height scales with the size: 0.1552 × 0.775 gives about 0.1203 inch.
    EXPECT_NEAR(p.TextHeight(QStringLiteral("x")), kArialLine10 * 0.775, 0.002) << "fractional sizes hold";

    p.setScaleMode(printer::vbTwips);
    // At 1440 twips to the inch that is about 173 twips; a tolerance of 3 allows for the font's
    // rounding.
    EXPECT_NEAR(p.TextHeight(QStringLiteral("x")), kArialLine10 * 0.775 * 1440, 3);
}

// The second text's Y of 0.655 is 0.5 plus one 10-point line of 0.1552, because the first Print
// ended its line in the size it was printed in; its X of 2.01 was set explicitly.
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
    // Letter is the paper a job gets when none has been chosen.
    EXPECT_EQ(recorder.sent()[0].paper.id(), QPageSize::Letter);
}

// With endLine, Print leaves X at 0 and moves Y down one line per line of text; without it, X
// moves past the text's width and Y stays where it was.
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
        // The recorder is cleared before each case, so texts() holds only that case's lines.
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
    // KillDoc drops the job these cases opened, so nothing from them is ever sent.
    p.KillDoc();
}

// The pieces are joined before being split into lines: "1\r" and "\nb" form one CR LF, the lone
// "\r" before "c" is a break of its own, and the empty last piece adds nothing. That gives three
// lines, and Y ends at 2 + 3h.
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

// A text holds a right-to-left paragraph only with a letter or mark that runs
// right to left, wherever it stands; letters of other scripts beyond the code
// page run left to right.
TEST(PrinterDirection, ATextHoldsRightToLeftOnlyWithALetterOrMarkThatRunsSo) {
    // A lone high surrogate is no letter and counts for nothing; U+10800, a right-to-left letter
    // above U+FFFF, does count; so do the right-to-left mark and embedding, although they are not
    // letters.
    const struct {
        const char *why;
        QString text;
        bool holds;
    } cases[] = {
        {"code page", QStringLiteral("Dear Ann,\r\n\r\n12 Main St. \u00e9t\u00e9"), false},
        {"Greek, Japanese, an emoji", QStringLiteral("\u039a\u03b1\u03bb\u03ac \u3053\u3093 \U0001F600"), false},
        {"Hebrew at the end", QStringLiteral("Sincerely,\r\n\u05e9\u05dc\u05d5\u05dd"), true},
        {"Arabic", QStringLiteral("\u0645\u0631\u062d\u0628\u0627"), true},
        {"a right-to-left mark alone", QStringLiteral("ABC\u200fdef"), true},
        {"a right-to-left embedding", QStringLiteral("ABC\u202bdef"), true},
        {"beyond the first plane", QStringLiteral("ABC \U00010800"), true},
        {"a lone half of a pair", QString(QChar(0xD802)) + QStringLiteral("ABC"), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(printer::HoldsRightToLeft(c.text), c.holds);
    }
}

// Each printed line runs in the direction of its paragraph, as the screen
// takes it: right to left when its first strong letter is a right-to-left
// one, a number before it or not. Such a line leaves out the blanks it ends
// with. Given the text as typed, the lines a long paragraph was broken into
// run its way, printed with their breaks or one by one, and a line that is
// not the typed text's next runs its own.
TEST(PrinterRecording, EachLineRunsInTheDirectionOfItsParagraph) {
    using Line = std::pair<QString, bool>;
    // Two paragraphs: the first begins with a right-to-left word, so it runs right to left; the
    // second begins with "ABC", so it runs left to right, although its later words are right to
    // left.
    const QString typed = QStringLiteral("שלום עולם ABC def\r\n\r\nABC שלום עולם");
    // The lines as a caller broke them: the two halves of the first paragraph take its direction,
    // and both halves of the second take its left-to-right direction, the last one even though it
    // holds only a right-to-left word.
    const std::vector<Line> broken = {{QStringLiteral("שלום עולם"), true},
                                      {QStringLiteral("ABC def"), true},
                                      {QString(), false},
                                      {QStringLiteral("ABC שלום "), false},
                                      {QStringLiteral("עולם"), false}};
    struct Case {
        const char *name;
        std::function<void(printer::PrinterObject &)> print;
        std::vector<Line> lines;
    };
    // Here each line finds its own direction. Digits are not strong, so "123 שלום ABC" runs right
    // to left, while "123 456 " has no strong letter and runs left to right. The guillemets and
    // parentheses are skipped to reach the Hebrew. Only right-to-left lines lose their trailing
    // blanks: "שלום ABC \t" becomes "שלום ABC", but "ABC שלום " keeps its space.
    const Case cases[] = {
        {"lines of their own",
         [](printer::PrinterObject &p) {
             p.Print(
                 QStringLiteral("مرحبا بالعالم\tשלום 123 ABC\r\nשלום ABC \t\r\nABC שלום \r\n123 שלום "
                                "ABC\r\n123 456 \r\n(«שלום»)"));
         },
         {{QStringLiteral("مرحبا بالعالم\tשלום 123 ABC"), true},
          {QStringLiteral("שלום ABC"), true},
          {QStringLiteral("ABC שלום "), false},
          {QStringLiteral("123 שלום ABC"), true},
          {QStringLiteral("123 456 "), false},
          {QStringLiteral("(«שלום»)"), true}}},
        {"broken, with their breaks",
         [&](printer::PrinterObject &p) {
             // The breaks fall inside the pieces here, a CR LF even split between two of them, yet
             // each line is still matched to its paragraph in typed.
             printer::Paragraphs(typed).Print(p, {u"שלום עולם \r\n", u"ABC def\r\n\r\nABC שלום \r", u"\nעולם"});
         },
         broken},
        {"broken, one by one",
         [&](printer::PrinterObject &p) {
             // One Paragraphs object serves every call, so it keeps its place in typed from one
             // line to the next.
             printer::Paragraphs paragraphs(typed);
             for (const char16_t *line : {u"שלום עולם ", u"ABC def", u"", u"ABC שלום ", u"עולם"})
                 paragraphs.Print(p, {line});
         },
         broken},
        {"not of the typed text",
         [&](printer::PrinterObject &p) {
             // "ABC def" does not follow "שלום" in typed, so it and each line after it take the
             // direction of their own first strong letter.
             printer::Paragraphs paragraphs(typed);
             paragraphs.Print(p, {u"שלום"});
             paragraphs.Print(p, {u"ABC def"});
             paragraphs.Print(p, {u"שלום עולם ABC"});
             paragraphs.Print(p, {u"def"});
         },
         {{QStringLiteral("שלום"), true},
          {QStringLiteral("ABC def"), false},
          {QStringLiteral("שלום עולם ABC"), true},
          {QStringLiteral("def"), false}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a recorder of its own, and KillDoc at its end leaves no job open for the
        // next.
        RecordingPrinter recorder;
        auto &p = Printer();
        p.setFontName(QStringLiteral("Arial"));
        c.print(p);
        const auto texts = recorder.texts();
        ASSERT_EQ(texts.size(), c.lines.size());
        for (size_t i = 0; i < texts.size(); ++i) {
            SCOPED_TRACE(c.lines[i].first.toStdString());
            EXPECT_EQ(texts[i].text.text, c.lines[i].first);
            EXPECT_EQ(texts[i].text.rightToLeft, c.lines[i].second);
        }
        p.KillDoc();
    }
}

// A Line given no colour draws in ForeColor, and it leaves the current position at its end point.
TEST(PrinterRecording, LineEndsAtItsEndPointInTheForeColourByDefault) {
    RecordingPrinter recorder;
    auto &p = Printer();
    p.setScaleMode(printer::vbInches);
    p.setForeColor(0xFF0000);
    p.Line(0.5, 1, 4, 1.25);
    EXPECT_DOUBLE_EQ(p.CurrentX(), 4);
    EXPECT_DOUBLE_EQ(p.CurrentY(), 1.25);
    p.EndDoc();
    // Entry 0 is the page's "page 1 portrait", so the line is entry 1.
    EXPECT_EQ(recorder.describe()[1], "line p1 (0.500, 1.000)-(4.000, 1.250) #16711680");
}

// The position is kept apart from the unit: 720 twips read back as 0.5 inch and as 36 points. The
// width is Letter's 8.5 inches less a quarter inch at each side, and the height is 11 less 0.5;
// landscape swaps the two.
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

// EndDoc sends the position back to the top left, but the orientation, scale, font and colour
// stay, as the second job's single text at (0, 0) in the same font shows.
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

// The orientation is read when a page begins, so a change made mid-page applies only from the next
// NewPage.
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

// After KillDoc, Print, Line, NewPage and a second KillDoc are ignored until EndDoc closes the
// abandoned job: describe() shows a single "cancel" and none of the later output. The job after
// that is sent as usual.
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

// With no job open, EndDoc sends nothing and KillDoc does not mark a job cancelled; a job of
// nothing but page breaks is not sent either.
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

// Only the empty page at the end is dropped; the empty page between two printed ones is sent as
// page two.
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

// At Y 10.4 a 10-point line would end at about 10.555, beyond the printable height of 10.5, so
// Print begins page two and prints at its top. Page one is still sent, empty.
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

// A refused setter returns false and leaves the old value: the font name stays the last one
// accepted, and the size stays at its default of 10.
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

// Printers() lists the recorder's devices in the order given, and the first is taken as the
// system's default. setDevice refuses an unknown name, and a device chosen with it starts from its
// own defaults, so the size of 14 is dropped. While a job is open, setDevice refuses, and the job
// goes to the device it began on.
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

// The jobs read back from their files.
using PrinterPdfReadBack = testsupport::PdfJobTest;
using testsupport::HavePdfToText;
using testsupport::PdfText;
using testsupport::PdfWord;
using testsupport::ReadPdf;

// The fixture's print runs the lambda as a job into the file pdf. Positions are read back in
// points from the sheet's corner: for "Listing:" at 1.0 inch that is (0.25 + 1.0) × 72 = 90, with
// 2 points of tolerance.
TEST_F(PrinterPdfReadBack, SmallJobReadsBackFromTheFile) {
    const printer::JobResult result = print([](printer::PrinterObject &) { PrintSmallJob(); });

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
    // The words must come back in print order across both pages, with nothing dropped.
    EXPECT_EQ(all.join(QLatin1Char(' ')), QStringLiteral("Listing: 3 Entries Home: 555-0100 Second page"));
}

// The tab must leave a gap, not a glyph: "Match:" starts over 20 points past where "Ann" starts,
// and no word read back holds a tab character.
TEST_F(PrinterPdfReadBack, ATabMovesOnToTheNextStop) {
    const printer::JobResult result =
        print([](printer::PrinterObject &p) { p.Print(QStringLiteral("Y: Lee, Ann\tMatch: Last Name=lee")); });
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

// A job abandoned before EndDoc never creates its file.
TEST(PrinterPdf, AbandonedJobWritesNoFile) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("job.pdf"));
    const testsupport::PdfPrinter pdfPrinter(pdf);
    Printer().resetToDefaults();
    Printer().Print(QStringLiteral("never"));
    Printer().KillDoc();
    Printer().EndDoc();
    Printer().resetToDefaults();
    EXPECT_FALSE(QFile::exists(pdf));
}

// In Folder mode each job gets a new file in the folder. The notice sink is reset before the
// lambda's captured list goes out of scope; the notice it last received names only the second
// job's file.
TEST(PrinterPdf, JobsWithoutAPrinterGoToAFileNamedInTheNotice) {
    QTemporaryDir dir;
    const testsupport::PdfPrinter pdfPrinter(dir.path(), printer::PdfBackend::Folder);
    QStringList notice;
    printer::SetNoticeSink([&](const printer::PrintNotice &n) { notice = n.files; });
    Printer().resetToDefaults();
    Printer().Print(QStringLiteral("first"));
    const printer::JobResult first = Printer().EndDoc();
    Printer().Print(QStringLiteral("second"));
    const printer::JobResult second = Printer().EndDoc();
    printer::SetNoticeSink(nullptr);
    Printer().resetToDefaults();

    ASSERT_TRUE(first.sent);
    EXPECT_TRUE(QFile::exists(first.outputFile));
    EXPECT_TRUE(first.outputFile.startsWith(dir.path()));
    EXPECT_NE(first.outputFile, second.outputFile) << "a later job never replaces an earlier file";
    EXPECT_EQ(notice, QStringList{second.outputFile});
}

// Landscape turns the page box to 792 by 612 points, while text keeps the same quarter-inch offset
// from the printable corner.
TEST_F(PrinterPdfReadBack, LandscapePagesAreTurned) {
    const printer::JobResult result = print([](printer::PrinterObject &p) {
        p.setOrientation(printer::vbPRORLandscape);
        p.setCurrentX(5);
        p.setCurrentY(4.1);
        p.Print(QStringLiteral("Delivery"));
    });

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
    // Hidden and System are included, so the dot-named file of a job still being written is
    // counted as well.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

// A page full of text, as a report's pages are.
void PrintFullPage(int page) {
    // Forty lines make a page full, so each page adds bytes enough to matter when finished pages
    // are written out.
    auto &p = Printer();
    for (int line = 1; line <= 40; ++line)
        p.Print(QStringLiteral("Page %1, line %2: Lee, Ann   555-0100   ann.lee@example.com").arg(page).arg(line));
}

}  // namespace

// Finished pages are written to one hidden file without a .pdf name while the job runs. At most
// kPagesInFlight finished pages may still be held back, so when page n is started, at least n - 1
// - kPagesInFlight of them must already be in the file.
TEST(PrinterPdf, PagesGoToTheFileAsTheyAreFinishedUnderATemporaryName) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("job.pdf"));
    const testsupport::PdfPrinter pdfPrinter(pdf);
    auto &p = Printer();
    p.resetToDefaults();
    p.setScaleMode(printer::vbInches);
    const int pages = 3 * printer::PdfFile::kPagesInFlight;
    for (int page = 1; page <= pages; ++page) {
        if (page > 1) p.NewPage();
        PrintFullPage(page);
        if (page == 1) continue;
        SCOPED_TRACE(page);
        const QStringList files = FilesIn(dir.path());
        ASSERT_EQ(files.size(), 1) << files.join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(files[0].endsWith(QStringLiteral(".pdf"))) << "not named as a finished PDF while it is written";
        EXPECT_TRUE(files[0].startsWith(QLatin1Char('.'))) << "and hidden";
        QFile partial(dir.filePath(files[0]));
        ASSERT_TRUE(partial.open(QIODevice::ReadOnly));
        const qsizetype onDisk = partial.readAll().count("/Type /Page /Parent");
        EXPECT_GE(onDisk, page - 1 - printer::PdfFile::kPagesInFlight) << "the finished pages are in the file";
    }
    const printer::JobResult result = p.EndDoc();
    p.resetToDefaults();

    ASSERT_TRUE(result.sent) << result.error.toStdString();
    EXPECT_EQ(FilesIn(dir.path()), QStringList{QStringLiteral("job.pdf")}) << "the finished file takes its name";
    // A plain file made here gets the mode the umask gives a new file, and the finished PDF must
    // have the same mode.
    QFile plain(dir.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    EXPECT_EQ(QFileInfo(pdf).permissions(), QFileInfo(plain.fileName()).permissions())
        << "readable as any file the user saves";
    // The page count is read back only where ReadPdf's tool is installed.
    if (HavePdfToText()) {
        EXPECT_EQ(ReadPdf(pdf).pages.size(), static_cast<size_t>(pages));
    }
}

// A job abandoned after its pages have started reaching the disk must remove its partial file, and
// in FixedFile mode it must leave an earlier file of the same name byte for byte.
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
        // Folder mode is given the folder; FixedFile is given the file's full path.
        const testsupport::PdfPrinter pdfPrinter(c.mode == printer::PdfBackend::Folder ? dir.path() : pdf, c.mode);
        auto &p = Printer();
        p.resetToDefaults();
        p.setScaleMode(printer::vbInches);
        for (int page = 1; page <= 3; ++page) {
            if (page > 1) p.NewPage();
            PrintFullPage(page);
        }
        // The one extra file is the hidden one the job is writing.
        EXPECT_EQ(FilesIn(dir.path()).size(), before.size() + 1) << "the pages are being written";
        p.KillDoc();
        p.Print(QStringLiteral("ignored"));
        const printer::JobResult result = p.EndDoc();
        p.resetToDefaults();

        EXPECT_FALSE(result.sent);
        EXPECT_EQ(FilesIn(dir.path()), before);
        if (c.earlierFile) {
            QFile f(pdf);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), earlier) << "the earlier job is untouched";
        }
    }
}

// A print whose program is killed on the way: run by
// AKilledPrintsFileGoesAtTheNextPrintAndNothingElse with the folder in
// DORVANE_PRINT_FOLDER, it kills itself with pages of its job on the disk.
TEST(PrinterLeftoverChild, KilledWhilePrinting) {
    // This test runs only as the child started by the parent test, which passes the folder in the
    // environment. Its job has twice kPagesInFlight pages, so some of them are already on disk
    // when SIGKILL ends the process before any cleanup can run.
    const QString folder = qEnvironmentVariable("DORVANE_PRINT_FOLDER");
    if (folder.isEmpty()) GTEST_SKIP() << "run by AKilledPrintsFileGoesAtTheNextPrintAndNothingElse";
    const testsupport::PdfPrinter pdfPrinter(folder, printer::PdfBackend::Folder);
    auto &p = Printer();
    p.resetToDefaults();
    p.setScaleMode(printer::vbInches);
    for (int page = 1; page <= 2 * printer::PdfFile::kPagesInFlight; ++page) {
        if (page > 1) p.NewPage();
        PrintFullPage(page);
    }
    ::kill(::getpid(), SIGKILL);
}

// Another copy of the program printing into the same folder: its job's file
// stays open, its first page on the disk, until the copy's input ends.
TEST(PrinterLeftoverChild, PrintsUntilItsInputEnds) {
    // This child prints two pages, says "printing" on stdout once its file exists, then blocks
    // reading stdin until the parent closes it; its KillDoc then removes its own file.
    const QString folder = qEnvironmentVariable("DORVANE_PRINT_FOLDER");
    if (folder.isEmpty()) GTEST_SKIP() << "run by AKilledPrintsFileGoesAtTheNextPrintAndNothingElse";
    const testsupport::PdfPrinter pdfPrinter(folder, printer::PdfBackend::Folder);
    auto &p = Printer();
    p.resetToDefaults();
    p.setScaleMode(printer::vbInches);
    PrintFullPage(1);
    p.NewPage();
    PrintFullPage(2);
    std::fputs("printing\n", stdout);
    std::fflush(stdout);
    QFile in;
    ASSERT_TRUE(in.open(stdin, QIODevice::ReadOnly));
    in.readAll();
    p.KillDoc();
    p.resetToDefaults();
}

// The hidden file of a print killed on the way goes at the next print into its
// folder. Nothing else there does: the user's files, another program's
// temporary file, a link, a folder or a file of another user named as such a
// leftover, and the file another running copy is printing to.
TEST(PrinterLeftover, AKilledPrintsFileGoesAtTheNextPrintAndNothingElse) {
    // The first child must die by signal (CrashExit) and leave exactly one file, hidden and named
    // with its process id and six random characters, which the pattern below captures.
    QTemporaryDir documents;
    const QString folder = documents.path();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DORVANE_PRINT_FOLDER"), folder);
    QProcess killed;
    killed.setProcessEnvironment(env);
    killed.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=PrinterLeftoverChild.KilledWhilePrinting")});
    ASSERT_TRUE(killed.waitForFinished(testsupport::kHangMs));
    ASSERT_EQ(killed.exitStatus(), QProcess::CrashExit) << killed.readAll().toStdString();

    const QRegularExpression leftoverName(
        QStringLiteral("^\\.Dorvane print .*\\.pdf\\.dorvane-([0-9]+)-[A-Za-z0-9]{6}$"));
    const QStringList made = FilesIn(folder);
    ASSERT_EQ(made.size(), 1) << made.join(QLatin1Char(' ')).toStdString();
    const QRegularExpressionMatch leftover = leftoverName.match(made[0]);
    ASSERT_TRUE(leftover.hasMatch()) << made[0].toStdString();
    EXPECT_GT(QFileInfo(QDir(folder).filePath(made[0])).size(), 0) << "pages of the killed job";
    // gone is the marker of the killed process; the decoys below carry it, so they look like that
    // leftover by name alone.
    const QString gone = QStringLiteral("dorvane-%1-").arg(leftover.captured(1));

    // What the next print leaves as it is, with its bytes.
    std::map<QString, QByteArray> kept = {
        {QStringLiteral("notes.pdf"), "%PDF-1.4 the user's own"},
        {QStringLiteral(".notes.pdf.Ab3dE9"), "another program's temporary file"},
        {QStringLiteral(".dorvane-settings"), "the user's hidden file"},
        {QStringLiteral("Dorvane print 2026-12-15 09.05.00.pdf"), "%PDF-1.4 an earlier print"},
    };
    for (const auto &[name, bytes] : kept) testsupport::WriteFileBytes(QDir(folder).filePath(name), bytes);
    // A symbolic link named like the leftover must not be removed, nor the file it leads to.
    const QString link = QStringLiteral(".notes.pdf.") + gone + QStringLiteral("Link01");
    ASSERT_TRUE(QFile::link(QStringLiteral("notes.pdf"), QDir(folder).filePath(link)));
    const QString sub = QStringLiteral(".old.pdf.") + gone + QStringLiteral("Fold01");
    // A folder named like the leftover must stay.
    ASSERT_TRUE(QDir(folder).mkdir(sub));
    // A second hard link to a user's file, named like the leftover, must stay, and so must the
    // file it shares.
    const QString twice = QStringLiteral(".twice.pdf.") + gone + QStringLiteral("Twice1");
    testsupport::WriteFileBytes(QDir(folder).filePath(QStringLiteral("twice.pdf")), "%PDF-1.4 kept under two names");
    ASSERT_EQ(::link(QFile::encodeName(QDir(folder).filePath(QStringLiteral("twice.pdf"))).constData(),
                     QFile::encodeName(QDir(folder).filePath(twice)).constData()),
              0);
    kept[QStringLiteral("twice.pdf")] = kept[twice] = "%PDF-1.4 kept under two names";
    // Only root can hand a file to another owner, so that decoy is planted only when running as
    // root.
    if (::geteuid() == 0) {
        const QString theirs = QStringLiteral(".theirs.pdf.") + gone + QStringLiteral("Their1");
        kept[theirs] = "another user's";
        testsupport::WriteFileBytes(QDir(folder).filePath(theirs), kept[theirs]);
        ASSERT_EQ(::chown(QFile::encodeName(QDir(folder).filePath(theirs)).constData(), 65534, 65534), 0);
    }

    QProcess other;
    other.setProcessEnvironment(env);
    other.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=PrinterLeftoverChild.PrintsUntilItsInputEnds")});
    QByteArray told;
    // Read the second child's output until it says "printing" or the wait times out.
    while (!told.contains("printing\n") && other.waitForReadyRead(testsupport::kHangMs))
        told += other.readAllStandardOutput();
    ASSERT_TRUE(told.contains("printing\n")) << told.toStdString();
    QStringList printing;
    // The running copy's file is found by its own process id in the name.
    for (const QString &name : FilesIn(folder))
        if (name.contains(QStringLiteral(".pdf.dorvane-%1-").arg(other.processId()))) printing << name;
    ASSERT_EQ(printing.size(), 1) << FilesIn(folder).join(QLatin1Char(' ')).toStdString();

    // The next print in the folder is the one that clears leftovers, and it must clear only the
    // killed job's file.
    const testsupport::PdfPrinter next(folder, printer::PdfBackend::Folder);
    const printer::JobResult result =
        next.print([](printer::PrinterObject &p) { p.Print(QStringLiteral("Lee, Ann")); });
    ASSERT_TRUE(result.sent) << result.error.toStdString();

    const QStringList after = FilesIn(folder);
    EXPECT_FALSE(after.contains(made[0])) << "the killed print's file is gone";
    EXPECT_TRUE(after.contains(printing[0])) << "the running copy's file stays";
    EXPECT_TRUE(after.contains(QFileInfo(result.outputFile).fileName()));
    for (const auto &[name, bytes] : kept) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(testsupport::ReadFileBytes(QDir(folder).filePath(name)), bytes);
    }
    // The link still leads where it did, so it was neither replaced nor removed.
    EXPECT_EQ(QFileInfo(QDir(folder).filePath(link)).symLinkTarget(),
              QDir(folder).filePath(QStringLiteral("notes.pdf")));
    EXPECT_TRUE(QFileInfo(QDir(folder).filePath(sub)).isDir());

    // Closing stdin lets the child go on to its KillDoc, which removes its file before it exits.
    other.closeWriteChannel();
    ASSERT_TRUE(other.waitForFinished(testsupport::kHangMs));
    EXPECT_EQ(other.exitCode(), 0) << other.readAll().toStdString();
    EXPECT_FALSE(FilesIn(folder).contains(printing[0])) << "the running copy removed its file as it stopped";
}

// A job's file is built and written at EndDoc with the window's events
// answered: an event posted before EndDoc runs while the file is not yet under
// its name, and again as its fonts are written; abandoned there, the job
// leaves no file.
TEST(PrinterPdf, EndDocAnswersEventsWhileTheFileIsWrittenAndCanBeAbandonedThere) {
    // Both runs follow the same path; in the second the job is abandoned from inside an event that
    // runs during EndDoc.
    for (const bool abandon : {false, true}) {
        SCOPED_TRACE(abandon ? "abandoned as its file is written" : "written to its end");
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("job.pdf"));
        const testsupport::PdfPrinter pdfPrinter(pdf);
        auto &p = Printer();
        p.resetToDefaults();
        p.setScaleMode(printer::vbInches);
        for (int page = 1; page <= 3; ++page) {
            if (page > 1) p.NewPage();
            PrintFullPage(page);
        }
        // Each time the events run while the job is handed over: its first
        // time sees the files then, its second abandons the job.
        QObject context;
        int runs = 0;
        QStringList filesThen;
        bool ended = false;
        // watch posts itself again each time it runs, so it runs on every pass of the event loop
        // inside EndDoc. Its first run during the handover records the folder, and its second,
        // when abandoning, calls KillDoc. ended stops the chain once EndDoc returns, before the
        // captured locals go away.
        std::function<void()> watch = [&] {
            if (ended) return;
            if (Printer().HandingOver() && ++runs == 1) filesThen = FilesIn(dir.path());
            if (abandon && runs == 2) Printer().KillDoc();
            QMetaObject::invokeMethod(&context, watch, Qt::QueuedConnection);
        };
        QMetaObject::invokeMethod(&context, watch, Qt::QueuedConnection);
        const printer::JobResult result = p.EndDoc();
        ended = true;
        p.resetToDefaults();

        // At least two runs show that EndDoc handled events while the job was handed over, and the
        // hidden name the first run saw shows the file was not yet under job.pdf.
        ASSERT_GE(runs, 2) << "the events ran as the file was finished";
        ASSERT_EQ(filesThen.size(), 1);
        EXPECT_TRUE(filesThen[0].startsWith(QLatin1Char('.'))) << "the file was being written";
        EXPECT_EQ(result.sent, !abandon);
        EXPECT_TRUE(result.error.isEmpty()) << result.error.toStdString();
        // An abandoned job leaves the folder empty; a finished one leaves job.pdf alone.
        EXPECT_EQ(FilesIn(dir.path()), abandon ? QStringList() : QStringList{QStringLiteral("job.pdf")});
    }
}

// A job printed to a fixed name in a folder others can write to, where another
// user put a link under that name, is refused naming the link in the words a
// save uses; the link, and the file it leads to, stay as they were.
TEST(PrinterPdf, AFixedNameThatIsAnotherUsersLinkIsRefusedNamingIt) {
    // Giving the link to another owner needs root.
    if (::geteuid() != 0) GTEST_SKIP() << "giving a link to another user needs root";
    QTemporaryDir dir;
    const QString precious = dir.filePath(QStringLiteral("precious.pdf"));
    const QByteArray kept("%PDF-1.4 the user's own");
    // The folder is tried writable by all without and with the sticky bit, and both must refuse.
    for (const int folderMode : {0777, 01777}) {
        SCOPED_TRACE(testing::Message() << "folder 0" << std::oct << folderMode);
        const QString folder = testsupport::MakeSharedFolder(dir.path(), QString::number(folderMode, 8), folderMode);
        const QString pdf = folder + QStringLiteral("/job.pdf");
        testsupport::WriteFileBytes(precious, kept);
        testsupport::PlantLink(precious, pdf, testsupport::OtherUser);
        const testsupport::PdfPrinter pdfPrinter(pdf);
        const printer::JobResult result =
            pdfPrinter.print([](printer::PrinterObject &p) { p.Print(QStringLiteral("Lee, Ann")); });
        // Refused, the job leaves the link in place, the file it leads to byte for byte, and no
        // file of its own in the folder.
        EXPECT_FALSE(result.sent);
        EXPECT_TRUE(result.error.startsWith(QStringLiteral("Could not print to the file %1: it is a link that belongs "
                                                           "to another user (\"nobody\"), in a folder others can "
                                                           "write to.")
                                                .arg(pdf)))
            << result.error.toStdString();
        EXPECT_TRUE(QFileInfo(pdf).isSymLink());
        EXPECT_EQ(testsupport::ReadFileBytes(precious), kept);
        EXPECT_EQ(FilesIn(folder), QStringList{QStringLiteral("job.pdf")});
    }
}

// The file is put in place under its name, and its folder goes to the disk,
// while the window answers its events: a disk slow to take the folder does not
// hold the window. The folder's sync here waits for an event posted as it
// starts; on the window's thread it would wait for good.
TEST(PrinterPdf, TheWindowAnswersWhileAJobsFolderGoesToTheDisk) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("job.pdf"));
    QObject context;
    std::atomic<bool> answered{false};
    std::atomic<bool> placedBefore{false};
    files::DiskCalls calls = files::SystemDiskCalls();
    const auto syncFolder = calls.syncFolder;
    // The replacement sync records whether the file is already under its name, posts an event, and
    // waits up to kHangMs for it to run before syncing. If the sync ran on the thread that handles
    // events, the event could not run, the wait would time out, and answered would stay false.
    calls.syncFolder = [&](int folderFd) {
        placedBefore = QFile::exists(pdf);
        QMetaObject::invokeMethod(
            &context, [&] { answered = true; }, Qt::QueuedConnection);
        QDeadlineTimer limit(testsupport::kHangMs);
        while (!answered && !limit.hasExpired()) QThread::msleep(1);
        return syncFolder(folderFd);
    };
    auto previous =
        printer::SetBackend(std::make_unique<printer::PdfBackend>(pdf, printer::PdfBackend::FixedFile, calls));
    auto &p = Printer();
    p.resetToDefaults();
    p.Print(QStringLiteral("One line"));
    const printer::JobResult result = p.EndDoc();
    p.resetToDefaults();
    printer::SetBackend(std::move(previous));

    EXPECT_TRUE(answered) << "the window's event ran while the folder went to the disk";
    EXPECT_TRUE(placedBefore) << "the file was under its name as its folder went to the disk";
    ASSERT_TRUE(result.sent) << result.error.toStdString();
    EXPECT_EQ(result.outputFile, pdf);
    const testsupport::PdfText text = testsupport::ReadPdf(pdf);
    EXPECT_EQ(text.pages.size(), 1u);
    EXPECT_NE(text.find(QStringLiteral("One")), nullptr);
}

// With no printers installed, the system backend writes the job as a file under HOME's Documents
// folder. HOME is pointed at a temporary home for the job and put back afterwards.
TEST(PrinterSystem, WithNoPrinterInstalledJobsGoToTheDocumentsFolder) {
    printer::SystemBackend probe;
    if (!probe.printerNames().isEmpty()) {
        GTEST_SKIP() << "this machine has printers installed";
    }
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

// The program loads the system's print support aside at its start; a printer
// list or a job asked for meanwhile waits for the load and gets what it would
// have got without it.
TEST(PrinterSystem, PrintersAskedWhileTheSupportLoadsAsideWaitForIt) {
    printer::LoadSystemPrintingAside();
    printer::LoadSystemPrintingAside();  // the one load goes on
    printer::SystemBackend probe;
    const QStringList names = probe.printerNames();
    const QString chosen = probe.defaultPrinterName();
    // The names and default read during the load must equal what QPrinterInfo gives afterwards.
    printer::SystemPrintingLoaded();
    EXPECT_EQ(names, QPrinterInfo::availablePrinterNames());
    EXPECT_EQ(chosen, QPrinterInfo::defaultPrinterName());
}

// ---------------------------------------------------------------------------
// Tab stops: every eight widths of the font's "x" from the left edge of the
// printable area.

namespace {

// Liberation Sans advances "x" 1024 of 2048 units: a stop every 40 points at 10 points.
constexpr double kArialTab10 = 8 * 1024.0 / 2048.0 * 10.0 / 72.0;

}  // namespace

// Stops lie at multiples of eight x-widths, 40 points or 0.556 inch at 10 points, counted from X
// 0. Nine A's measure 0.834 inch, past the first stop, so their tab goes to the second, at 1.111.
// From X 1.0 the next stop is also 1.111. A tab standing exactly on a stop moves on to the next
// one.
TEST(PrinterTabs, ATabMovesOnToTheNextStopFromTheLeftEdge) {
    RecordingPrinter recorder;
    auto &p = Printer();
    p.setScaleMode(printer::vbInches);
    p.setFontName(QStringLiteral("Arial"));
    p.setFontSize(10);
    const double a = kArialA10, tab = kArialTab10;
    struct Case {
        const char *name;
        double startX;  // where the text is printed
        QString text;
        double endX;  // where a print that keeps the position leaves it
    };
    const Case cases[] = {
        {"a tab alone goes to the first stop", 0, QStringLiteral("\t"), tab},
        {"a short text and a tab", 0, QStringLiteral("A\tA"), tab + a},
        {"a tab standing on a stop goes to the next", 0, QStringLiteral("\t\tA"), 2 * tab + a},
        {"a text longer than a stop", 0, QStringLiteral("AAAAAAAAA\tA"), 2 * tab + a},
        {"the stops count from the left edge, not from the text", 1.0, QStringLiteral("\tA"), 2 * tab + a},
        {"no tab", 1.0, QStringLiteral("AA"), 1.0 + 2 * a},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        p.setCurrentX(c.startX);
        p.setCurrentY(0);
        p.Print(c.text, false);
        EXPECT_NEAR(p.CurrentX(), c.endX, 1e-3);
        // TextWidth counts stops from the left edge too, so it equals the end X only for texts
        // that start at 0.
        if (c.startX == 0) {
            EXPECT_NEAR(p.TextWidth(c.text), c.endX, 1e-3);
        }
    }
    EXPECT_NEAR(p.TextWidth(QStringLiteral("AAAAAAAAA\tA\r\n\t")), 2 * tab + a, 1e-3) << "the widest line";
    p.setFontSize(20);
    // At 20 points the x is twice as wide, so one stop measures 2 × 0.556.
    EXPECT_NEAR(p.TextWidth(QStringLiteral("\t")), 2 * tab, 1e-3) << "the stops grow with the font";
    // The job these cases opened is abandoned, so EndDoc sends nothing.
    p.KillDoc();
    p.EndDoc();
}

TEST_F(PrinterPdfReadBack, TabbedColumnsStandAtTheirStopsOnThePage) {
    const printer::JobResult result = print([](printer::PrinterObject &p) {
        p.setFontName(QStringLiteral("Arial"));
        p.setFontSize(10);
        // Lines of columns, a letter's salutation after a tab, a search result.
        p.Print(QStringLiteral("15-Dec-26\t09:05 AM\t555-0100\tOutgoing"));
        p.Print(QStringLiteral("01-Jan-27\t11:59 PM\t555-0199\tIncoming"));
        p.Print(QStringLiteral("\tDear Ann,"));
        p.setFontSize(11.5);
        p.Print(QStringLiteral("Y: Lee, Ann\tMatch: Last Name=lee"));
    });
    ASSERT_TRUE(result.sent) << result.error.toStdString();

    const PdfText text = ReadPdf(pdf);
    ASSERT_EQ(text.pages.size(), 1u);
    // In points: the margin is 18 and a stop at 10 points is 40; at 11.5 points a stop is 46.
    const double margin = 0.25 * 72, tab = kArialTab10 * 72, tab115 = tab * 1.15;
    struct Expected {
        const char *word;
        double x;  // points from the sheet's left edge
    };
    // The dates are 45 to 47 points wide, the times and numbers 42 to 43.
    const Expected expected[] = {
        {"15-Dec-26", margin},           {"09:05", margin + 2 * tab},    {"555-0100", margin + 4 * tab},
        {"Outgoing", margin + 6 * tab},  {"01-Jan-27", margin},          {"11:59", margin + 2 * tab},
        {"555-0199", margin + 4 * tab},  {"Incoming", margin + 6 * tab}, {"Dear", margin + tab},
        {"Match:", margin + 2 * tab115},
    };
    for (const Expected &e : expected) {
        SCOPED_TRACE(e.word);
        const PdfWord *w = text.find(QLatin1String(e.word));
        ASSERT_NE(w, nullptr);
        EXPECT_NEAR(w->xMin, e.x, 1.0);
    }
    // Every word must end inside the right margin, at under 594 points.
    for (const PdfWord &w : text.words) EXPECT_LT(w.xMax, 612 - margin) << w.text.toStdString() << " is on the page";
}

// ---------------------------------------------------------------------------
// Runs: the jobs of one command of the user's, gathered in one file.

namespace {

void PrintJob(const QString &text) {
    // One whole job: it starts half an inch down, prints one text and ends, so it can be sent at
    // once or gathered into a run.
    auto &p = Printer();
    p.setScaleMode(printer::vbInches);
    p.setCurrentY(0.5);
    p.Print(text);
    p.EndDoc();
}

// One entry per page, the page's first text, skipping pages that have none.
QStringList FirstTexts(const printer::Document &doc) {
    QStringList out;
    for (const printer::Page &page : doc.pages)
        for (const auto &item : page.items)
            if (const auto *t = std::get_if<printer::TextItem>(&item)) {
                out << t->text;
                break;
            }
    return out;
}

}  // namespace

// With an output file set, jobs ended inside a PrintRun are gathered and sent as one document when
// the run ends. Each job starts on a new page at its own top, and Page() restarts at 1 for each
// job.
TEST(PrinterRuns, TheJobsOfARunToAFileAreOneFileEachFromANewPage) {
    RecordingPrinter recorder;
    auto &p = Printer();
    p.setOutputFileName(QStringLiteral("/tmp/letters.pdf"));
    {
        const printer::PrintRun run;
        PrintJob(QStringLiteral("Dear Ann"));
        EXPECT_TRUE(recorder.sent().empty()) << "nothing is written before the run ends";
        p.setCurrentY(0.5);
        p.Print(QStringLiteral("Dear Bo"));
        EXPECT_EQ(p.Page(), 1) << "each job counts its own pages";
        p.NewPage();
        p.Print(QStringLiteral("Bo's second page"));
        p.EndDoc();
        PrintJob(QStringLiteral("Dear Cy"));
    }
    ASSERT_EQ(recorder.sent().size(), 1u);
    EXPECT_EQ(FirstTexts(recorder.sent()[0]), (QStringList{"Dear Ann", "Dear Bo", "Bo's second page", "Dear Cy"}));
    EXPECT_EQ(recorder.sent()[0].outputFile, QStringLiteral("/tmp/letters.pdf"));
    for (const auto &e : recorder.events()) {
        if (e.kind == testsupport::PrintEvent::Text && e.text.text.startsWith(QLatin1String("Dear"))) {
            EXPECT_NEAR(e.text.y, 0.5, 1e-9) << "each job starts at the top of its page";
        }
    }

    // Outside a run each job is a file of its own again.
    PrintJob(QStringLiteral("alone"));
    EXPECT_EQ(recorder.sent().size(), 2u);
}

// With no output file, each EndDoc sends its job at once, run or no run.
TEST(PrinterRuns, ToAPrinterEachJobOfARunStaysAJob) {
    RecordingPrinter recorder;
    {
        const printer::PrintRun run;
        PrintJob(QStringLiteral("one"));
        PrintJob(QStringLiteral("two"));
        EXPECT_EQ(recorder.sent().size(), 2u) << "each job goes to the printer at its end";
    }
    EXPECT_EQ(recorder.sent().size(), 2u);
}

// Only the end of the outermost run sends. A KillDoc inside the first inner run drops that run's
// earlier job "Yellow 1" as well as its own, so only the second inner run's two jobs reach the
// file.
TEST(PrinterRuns, RunsNestAndAnAbandonedJobDropsWhatWasGathered) {
    RecordingPrinter recorder;
    auto &p = Printer();
    p.setOutputFileName(QStringLiteral("/tmp/both.pdf"));
    {
        const printer::PrintRun outer;
        {
            const printer::PrintRun inner;
            PrintJob(QStringLiteral("Yellow 1"));
            p.Print(QStringLiteral("Yellow 2"));
            p.KillDoc();  // the printer icon
            p.Print(QStringLiteral("ignored"));
            p.EndDoc();
        }
        EXPECT_TRUE(recorder.sent().empty());
        {
            const printer::PrintRun inner;
            PrintJob(QStringLiteral("White 1"));
            PrintJob(QStringLiteral("White 2"));
        }
        EXPECT_TRUE(recorder.sent().empty()) << "the outer run is still open";
    }
    ASSERT_EQ(recorder.sent().size(), 1u);
    EXPECT_EQ(FirstTexts(recorder.sent()[0]), (QStringList{"White 1", "White 2"}));

    // A run that printed nothing sends nothing.
    { const printer::PrintRun empty; }
    EXPECT_EQ(recorder.sent().size(), 1u);
}

// ---------------------------------------------------------------------------
// Printing to a file: nothing printed is replaced unasked.

TEST(PrinterFiles, TheChosenFileIsReplacedOnceAndLaterJobsTakeFreeNames) {
    // The first job replaces the file the user chose. While the name is unchanged, later jobs take
    // the next free name "letters (n).pdf" from 2; setting the same name again allows one more
    // replacement. A folder that cannot be made ends a job with a Failed notice naming the path.
    QTemporaryDir dir;
    const QString chosen = dir.filePath(QStringLiteral("letters.pdf"));
    {
        QFile old(chosen);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the user agreed to replace this");
    }
    auto previous = printer::SetBackend(nullptr);  // the system backend
    std::vector<printer::PrintNotice> notices;
    printer::SetNoticeSink([&](const printer::PrintNotice &n) { notices.push_back(n); });
    auto &p = Printer();
    p.resetToDefaults();
    p.setOutputFileName(chosen);
    QStringList written;
    auto job = [&](const QString &text) {
        p.Print(text);
        written << p.EndDoc().outputFile;
    };
    job(QStringLiteral("first"));
    job(QStringLiteral("second"));
    job(QStringLiteral("third"));
    // The chosen file is read before the fourth job replaces it again.
    const QByteArray firstBytes = [&] {
        QFile f(chosen);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    p.setOutputFileName(chosen);  // chosen again in Printer Setup
    job(QStringLiteral("fourth"));
    p.setOutputFileName(QStringLiteral("/proc/no such folder/x.pdf"));
    p.Print(QStringLiteral("to a folder that cannot be made"));
    p.EndDoc();
    printer::SetNoticeSink(nullptr);
    p.resetToDefaults();
    printer::SetBackend(std::move(previous));

    EXPECT_EQ(written, (QStringList{chosen, dir.filePath(QStringLiteral("letters (2).pdf")),
                                    dir.filePath(QStringLiteral("letters (3).pdf")), chosen}));
    EXPECT_TRUE(firstBytes.startsWith("%PDF")) << "the first job replaced the file the user chose";
    for (const QString &f : written) EXPECT_TRUE(QFile::exists(f)) << f.toStdString();

    // Every job began with a notice that ended the last one's, and ended with one
    // naming its file or saying why it failed.
    std::vector<printer::PrintNotice::Kind> kinds;
    for (const auto &n : notices) kinds.push_back(n.kind);
    using K = printer::PrintNotice::Kind;
    EXPECT_EQ(kinds, (std::vector<K>{K::Started, K::Written, K::Started, K::Written, K::Started, K::Written, K::Started,
                                     K::Written, K::Started, K::Failed}));
    // Notice 3 is the second job's Written notice, naming the file it took.
    EXPECT_EQ(notices[3].files, QStringList{written[1]});
    EXPECT_TRUE(notices.back().message.contains(QStringLiteral("/proc/no such folder")))
        << notices.back().message.toStdString();
}

// Run on a small file system of its own by the test below: a job of one line
// and one of more pages than the disk holds, printed to a file that holds an
// earlier job, on a disk that is full.
TEST(PrinterPdfFullDiskChild, AJobTheDiskRefusesLeavesTheEarlierFile) {
    // This test runs only as the child of the test below, on a small disk. Filled up, the disk
    // refuses both a one-line job and one of a hundred more pages: each fails with the disk's
    // message, leaves the earlier file byte for byte, and leaves no partial file beside it.
    const QString mount = testsupport::SmallDiskMount();
    if (mount.isEmpty()) GTEST_SKIP() << "run on its own file system by AJobOnAFullDiskKeepsTheEarlierFile";
    const QString pdf = mount + QStringLiteral("/job.pdf");
    const QByteArray earlier("%PDF-1.4 an earlier job");
    testsupport::WriteFileBytes(pdf, earlier);
    testsupport::FillDisk(mount);
    for (const int pages : {0, 100}) {
        SCOPED_TRACE(pages);
        const testsupport::PdfPrinter pdfPrinter(pdf);
        auto &p = Printer();
        p.resetToDefaults();
        p.setScaleMode(printer::vbInches);
        p.Print(QStringLiteral("Lee, Ann"));
        for (int page = 1; page <= pages; ++page) {
            p.NewPage();
            PrintFullPage(page);
        }
        const printer::JobResult result = p.EndDoc();
        p.resetToDefaults();
        EXPECT_FALSE(result.sent);
        EXPECT_EQ(result.error,
                  QStringLiteral("Could not print to the file %1: No space left on device. The file on the "
                                 "disk is unchanged.")
                      .arg(pdf));
        EXPECT_EQ(testsupport::ReadFileBytes(pdf), earlier);
        EXPECT_EQ(FilesIn(mount), (QStringList{QStringLiteral("filler"), QStringLiteral("job.pdf")}));
    }
}

// Runs the child test on a small file system of its own.
TEST(PrinterPdfFullDisk, AJobOnAFullDiskKeepsTheEarlierFile) {
    testsupport::ExpectPassesOnSmallDisk(
        QStringLiteral("PrinterPdfFullDiskChild.AJobTheDiskRefusesLeavesTheEarlierFile"), 256);
}
