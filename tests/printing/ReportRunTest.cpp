// The report run and the telecommunications listing in its three styles, on the
// recording printer.
#include <gtest/gtest.h>

#include <QPdfWriter>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QToolButton>
#include <QWidget>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <functional>

#include "books/rules/BookFile.h"
#include "common/PrintJob.h"
#include "common/ProgramTitles.h"
#include "common/StatusHint.h"
#include "platform/printer/PrintedAdvances.h"
#include "platform/printer/QtPrintBackend.h"
#include "tests/printing/PrintFixture.h"
#include "tests/testsupport/BookFixtures.h"
#include "tests/testsupport/PdfPrinter.h"
#include "tests/testsupport/PdfText.h"
#include "tests/testsupport/TestSupport.h"

using namespace printing;

using books::Field;
using printing::PageStyle;
using printing::ReportKind;
using printtest::LineHeight;
using testsupport::Company;
using testsupport::Person;
using testsupport::With;

namespace {

// One expected text item, in the same units as printer::TextItem's x and y. The PDF test below
// turns those units into points as (0.25 + value) * 72.
struct Placed {
    double x, y;
    QString text;
    double size;
};

// Checks only the first expected.size() recorded items, in order, so extra trailing items pass.
// Positions must match within 1e-9 and font sizes exactly. SCOPED_TRACE labels each failure with
// the expected text, and a failed ASSERT_GE returns from this helper only, not from the calling
// test.
void ExpectPlaced(const std::vector<printer::TextItem> &texts, const std::vector<Placed> &expected) {
    ASSERT_GE(texts.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].text.toStdString());
        EXPECT_EQ(texts[i].text, expected[i].text);
        EXPECT_NEAR(texts[i].x, expected[i].x, 1e-9);
        EXPECT_NEAR(texts[i].y, expected[i].y, 1e-9);
        EXPECT_DOUBLE_EQ(texts[i].fontSize, expected[i].size);
    }
}

}  // namespace

// The company key sorts before "Lee, Ann", so it prints first. Each entry takes two rows: the key
// at x 0.01 beside three phone labels at 2.01, 3.8 and 5.6, then three more labels on the row
// below. A field with no value still prints its label.
TEST(TelecomListing, NormalStylePrintsHeadingAndTwoRowsPerEntryAtTheirColumns) {
    printtest::Fixture f;
    f.writeBook(
        1,
        {With(With(Person(QStringLiteral("Lee"), QStringLiteral("Ann")), Field::HomePhone, QStringLiteral("555-0100")),
              Field::EMailAddress, QStringLiteral("ann@example.org")),
         With(Company(QStringLiteral("Acme")), Field::FaxNumber, QStringLiteral("555-0199"))});
    const printing::ReportFigures figures = f.run(ReportKind::Listing, PageStyle::Normal);

    const double lh = LineHeight(QStringLiteral("Arial"), 10);
    // The second entry starts below the first one's two lines plus a 0.15 gap. With a line height
    // of 0.2, for example, that gives 1.0 + 0.4 + 0.15 = 1.55.
    const double second = 1.0 + 2 * lh + 0.15;
    ExpectPlaced(
        f.texts(),
        {
            {1.0, 0.5,
             QStringLiteral(
                 "Telecommunications Listing: 2 Total Entries    Yellow Pages    12-14-2026     Page # 1 of 1"),
             10},
            {0.01, 1.0, QStringLiteral("Acme"), 10},
            {2.01, 1.0, QStringLiteral("Home: "), 10},
            {3.8, 1.0, QStringLiteral("Work: "), 10},
            {5.6, 1.0, QStringLiteral("Fax: 555-0199"), 10},
            {2.01, 1.0 + lh, QStringLiteral("Pager: "), 10},
            {3.8, 1.0 + lh, QStringLiteral("Other: "), 10},
            {5.6, 1.0 + lh, QStringLiteral("E-Mail: "), 10},
            {0.01, second, QStringLiteral("Lee, Ann"), 10},
            {2.01, second, QStringLiteral("Home: 555-0100"), 10},
            {3.8, second, QStringLiteral("Work: "), 10},
            {5.6, second, QStringLiteral("Fax: "), 10},
            {2.01, second + lh, QStringLiteral("Pager: "), 10},
            {3.8, second + lh, QStringLiteral("Other: "), 10},
            {5.6, second + lh, QStringLiteral("E-Mail: ann@example.org"), 10},
        });
    // 15 = one heading + 2 entries × (one key + six labels), so nothing else was drawn.
    EXPECT_EQ(f.texts().size(), 15u);
    EXPECT_EQ(f.printer.sent().size(), 1u);
    // The status sequence opens with the wait message, names the page while it prints, and ends
    // back on the program title. The printer icon is hidden again once the run is over.
    EXPECT_FALSE(f.host.iconShown);
    EXPECT_EQ(f.host.statuses.first(), QStringLiteral("Please Wait While Printing..."));
    EXPECT_TRUE(f.host.statuses.contains(QStringLiteral("Printing: Telecommunications Listing   Page 1 of 1")));
    EXPECT_EQ(f.host.statuses.last(), Vesk::ProgramStatusTitle);
    EXPECT_EQ(figures.TotalEntries, 2);
}

// The list font's size (24 here) does not reach the Pocket and Mini blocks, which print at 7
// points. Its name and colour still do.
TEST(TelecomListing, SmallStylesPrintTheirBlocksAtSevenPointsWhateverTheListFont) {
    printtest::Fixture f;
    f.host.fontSize = 24;
    f.host.fontName = QStringLiteral("Times New Roman");
    f.host.color = 16711680;  // blue
    f.writeBook(
        1, {With(Person(QStringLiteral("Lee"), QStringLiteral("Ann")), Field::OtherPhone, QStringLiteral("555-0177"))});
    const double lh = LineHeight(QStringLiteral("Times New Roman"), 7);
    // The small styles' heading carries no report title before the count.
    const QString heading = QStringLiteral("1 Total Entries    Yellow Pages    12-14-2026     Page # 1 of 1");

    // Pocket lays each entry out on three rows. The key shares the first row with two labels, at
    // 1.3 and 2.7.
    f.run(ReportKind::Listing, PageStyle::Pocket);
    ExpectPlaced(f.texts(), {
                                {0.5, 0.01, heading, 7},
                                {0.01, 0.2, QStringLiteral("Lee, Ann"), 7},
                                {1.3, 0.2, QStringLiteral("Home: "), 7},
                                {2.7, 0.2, QStringLiteral("Work: "), 7},
                                {1.3, 0.2 + lh, QStringLiteral("Fax: "), 7},
                                {2.7, 0.2 + lh, QStringLiteral("Pager: "), 7},
                                {1.3, 0.2 + 2 * lh, QStringLiteral("Other: 555-0177"), 7},
                                {2.7, 0.2 + 2 * lh, QStringLiteral("E-Mail: "), 7},
                            });
    // Every item, the heading included, takes the host's font name and colour.
    for (const auto &t : f.texts()) {
        EXPECT_EQ(t.fontName, QStringLiteral("Times New Roman"));
        EXPECT_EQ(t.color, 16711680);
    }

    // Clears what the first run recorded, so f.texts() holds only the Mini run.
    f.printer.clear();
    // Mini puts the key alone on the first row. The six labels follow one per row at x 0.8, so an
    // entry spans seven lines.
    f.run(ReportKind::Listing, PageStyle::Mini);
    ExpectPlaced(f.texts(), {
                                {0.01, 0.01, heading, 7},
                                {0.01, 0.2, QStringLiteral("Lee, Ann"), 7},
                                {0.8, 0.2 + lh, QStringLiteral("Home: "), 7},
                                {0.8, 0.2 + 2 * lh, QStringLiteral("Work: "), 7},
                                {0.8, 0.2 + 3 * lh, QStringLiteral("Fax: "), 7},
                                {0.8, 0.2 + 4 * lh, QStringLiteral("Pager: "), 7},
                                {0.8, 0.2 + 5 * lh, QStringLiteral("Other: 555-0177"), 7},
                                {0.8, 0.2 + 6 * lh, QStringLiteral("E-Mail: "), 7},
                            });
}

TEST(TelecomListing, NormalEntryFontFollowsTheContactListBelowElevenPoints) {
    // List sizes below 11 print as they are; 11 and above print at 10. The heading stays at 10 in
    // every case.
    const struct { double listSize, printed; } cases[] = {{8.25, 8.25}, {10.5, 10.5}, {11, 10}, {12, 10}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.listSize);
        printtest::Fixture f;
        f.host.fontSize = c.listSize;
        f.writeBook(1, {Person(QStringLiteral("Lee"), QStringLiteral("Ann"))});
        f.run(ReportKind::Listing, PageStyle::Normal);
        const auto texts = f.texts();
        // 8 = heading + key + six labels for the single entry.
        ASSERT_EQ(texts.size(), 8u);
        EXPECT_EQ(texts[0].fontSize, 10) << "the heading";
        EXPECT_EQ(texts[1].fontSize, c.printed);
        // texts[5] is the first label on the entry's second row, so its y shows the line height of
        // the printed size. For example, at 10.5 it sits at 1.0 + LineHeight(Arial, 10.5).
        EXPECT_NEAR(texts[5].y, 1.0 + LineHeight(QStringLiteral("Arial"), c.printed), 1e-9);
    }
}

// Every style: a page ends after the first entry that reaches the style's page
// end, the following page repeats the later heading, and the count in every
// heading is the number of sheets printed.
TEST(ReportPages, BreakAtTheStyleThresholdAndCountTheSheetsTheyPrint) {
    // One style's layout figures. size is the entry font size, top is the first entry's y, and
    // pageEnd is the threshold an entry's start may not pass. gaps is the extra space after each
    // entry and lines is how many lines one entry takes. The later* fields describe the heading on
    // pages after the first.
    struct Case {
        ReportKind kind;
        PageStyle style;
        double size, top, pageEnd, gaps;
        int lines;
        double laterX, laterY, laterSize;
        const char *laterHeading;
    };
    // The later Listing heading reads "Entries" rather than page 1's "Total Entries". The Complete
    // headings put five spaces after the book title where the Listing ones put four.
    const Case cases[] = {
        {ReportKind::Listing, PageStyle::Normal, 10, 1.0, 9.71, 0.15, 2, 0.5, 0.5, 10,
         "Telecommunications Listing: 70 Entries   Yellow Pages    12-14-2026     Page # "},
        {ReportKind::Listing, PageStyle::Pocket, 7, 0.2, 7.51, 0.15, 3, 0.01, 0.01, 7,
         "70 Total Entries    Yellow Pages    12-14-2026     Page # "},
        {ReportKind::Listing, PageStyle::Mini, 7, 0.2, 4.51, 0.15, 7, 0.01, 0.01, 7,
         "70 Total Entries    Yellow Pages    12-14-2026     Page # "},
        {ReportKind::Complete, PageStyle::Normal, 10, 1.0, 9.21, 0.3, 13, 1, 0.5, 10,
         "Complete Report: 70 Total Entries    Yellow Pages     12-14-2026     Page # "},
        {ReportKind::Complete, PageStyle::Pocket, 7.75, 0.25, 7.1, 0.3, 14, 0, 0.05, 8.5,
         "70 Total Entries    Yellow Pages     12-14-2026     Page # "},
        {ReportKind::Complete, PageStyle::Mini, 6.5, 0.25, 3.11, 0.3, 15, 0, 0.05, 6.5,
         "70 Total Entries    Yellow Pages     12-14-2026     Page # "},
    };
    // 70 entries are enough to need more than one sheet in every style.
    const int n = 70;
    for (const Case &c : cases) {
        // Folds kind and style into one traced number, kind × 10 + style.
        SCOPED_TRACE(static_cast<int>(c.kind) * 10 + static_cast<int>(c.style));
        printtest::Fixture f;
        f.writeBook(1, testsupport::NumberedPeople(n));
        const printing::ReportFigures figures = f.run(c.kind, c.style);

        // block is the height one entry takes. For the Normal listing that is two line heights
        // plus 0.15.
        const double block = c.lines * LineHeight(QStringLiteral("Arial"), c.size) + c.gaps;
        // The loop counts entries until the next one would start at or past pageEnd, so the last
        // entry on a page is the first one to reach the end. With top 1.0, block 0.5 and pageEnd
        // 9.71 it stops at 18, whose entry starts at 9.5.
        int perPage = 1;
        while (c.top + perPage * block < c.pageEnd) ++perPage;
        // Rounds up: with 18 per page, 70 entries need (70 + 17) / 18 = 4 sheets.
        const int sheets = (n + perPage - 1) / perPage;
        // The fixture's page count, the one job sent, that job's pages and the run's figures must
        // all agree.
        ASSERT_EQ(f.pages(), sheets);
        ASSERT_EQ(f.printer.sent().size(), 1u);
        EXPECT_EQ(static_cast<int>(f.printer.sent()[0].pages.size()), sheets);
        EXPECT_EQ(figures.PageCount, sheets);

        // Matches only the key items of the numbered people, so labels and headings are not
        // counted as entries.
        static const QRegularExpression keyText(QStringLiteral("^Person\\d{3}, Pat$"));
        for (int page = 1; page <= sheets; ++page) {
            SCOPED_TRACE(page);
            const auto texts = f.texts(page);
            ASSERT_FALSE(texts.empty());
            // Every heading, page 1 included, already carries the final total. The sheet count
            // must therefore be known before the first page prints.
            EXPECT_TRUE(texts[0].text.endsWith(QStringLiteral("Page # %1 of %2").arg(page).arg(sheets)))
                << texts[0].text.toStdString();
            if (page > 1) {
                // From page 2 on, the heading's text, position and size are those of the style's
                // later heading.
                EXPECT_EQ(texts[0].text,
                          QLatin1String(c.laterHeading) + QStringLiteral("%1 of %2").arg(page).arg(sheets));
                EXPECT_NEAR(texts[0].x, c.laterX, 1e-9);
                EXPECT_NEAR(texts[0].y, c.laterY, 1e-9);
                EXPECT_EQ(texts[0].fontSize, c.laterSize);
            }
            int keys = 0;
            for (const auto &t : texts) {
                EXPECT_LT(t.y, 10.5) << "on the sheet";
                if (keyText.match(t.text).hasMatch()) {
                    // The k-th key on a page sits at top + k × block. The wider 1e-6 tolerance
                    // allows for the sums of line heights.
                    EXPECT_NEAR(t.y, c.top + keys * block, 1e-6);
                    ++keys;
                }
            }
            // Full pages hold perPage keys and the last holds the remainder, for example 70 − 3 ×
            // 18 = 16.
            EXPECT_EQ(keys, page < sheets ? perPage : n - (sheets - 1) * perPage);
        }
    }
}

// Every style: the heading is one line, whole, however many digits its
// numbers have (a thousand entries on up to hundreds of pages): it ends
// within the page, at its size or smaller, and above the page's first entry.
TEST(ReportPages, TheHeadingIsOneLineWithinThePageAboveTheFirstEntry) {
    // pageWidth is the style's page width measured from the sheet's left edge.
    struct Case {
        ReportKind kind;
        PageStyle style;
        double size, top, pageWidth;
        const char *prefix, *middle;
    };
    const Case cases[] = {
        {ReportKind::Listing, PageStyle::Normal, 10, 1.0, 8.5, "Telecommunications Listing: ", " Entries   "},
        {ReportKind::Listing, PageStyle::Pocket, 7, 0.2, 5.5, "", " Total Entries    "},
        {ReportKind::Listing, PageStyle::Mini, 7, 0.2, 3.2, "", " Total Entries    "},
        {ReportKind::Complete, PageStyle::Normal, 10, 1.0, 8.5, "Complete Report: ", " Total Entries    "},
        {ReportKind::Complete, PageStyle::Pocket, 8.5, 0.25, 5.5, "", " Total Entries    "},
        {ReportKind::Complete, PageStyle::Mini, 6.5, 0.25, 3.2, "", " Total Entries    "},
    };
    // A thousand entries give a four-digit count and page numbers with several digits, the widest
    // headings these styles meet.
    const int n = 1000;
    for (const Case &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind) * 10 + static_cast<int>(c.style));
        printtest::Fixture f;
        f.writeBook(1, testsupport::NumberedPeople(n));
        const printing::ReportFigures figures = f.run(c.kind, c.style);
        ASSERT_EQ(f.pages(), figures.PageCount);
        // The page's right edge, within the printable area of the default page.
        const double right = std::min(c.pageWidth, 8.5 - printer::kDefaultMargin) - printer::kDefaultMargin;
        // Starts at page 2, where the later heading and its own position apply.
        for (int page = 2; page <= figures.PageCount; ++page) {
            SCOPED_TRACE(page);
            const auto texts = f.texts(page);
            ASSERT_GE(texts.size(), 2u);
            const printer::TextItem &heading = texts[0];
            EXPECT_EQ(heading.text,
                      QLatin1String(c.prefix) + QString::number(n) + QLatin1String(c.middle) +
                          QStringLiteral("Yellow Pages") + QString(c.kind == ReportKind::Complete ? 5 : 4, u' ') +
                          QStringLiteral("12-14-2026     Page # %1 of %2").arg(page).arg(figures.PageCount));
            // The heading may be set smaller than the style's size so that it fits on one line.
            EXPECT_LE(heading.fontSize, c.size);
            // As wide as it prints.
            printer::PrintedAdvances printed;
            // Measures the heading in the font it was printed with. The width in font dots is
            // divided by kFontDotsPerInch to get inches, and the heading must end at or before
            // right.
            printed.use(printer::MakePrintFont(heading.fontName, heading.fontSize, heading.bold, heading.italic));
            EXPECT_LE(heading.x + printed.width(heading.text) / printer::kFontDotsPerInch, right + 1e-9);
            // The heading's bottom must not reach below the first entry's top.
            EXPECT_LE(heading.y + LineHeight(heading.fontName, heading.fontSize), c.top);
            EXPECT_NEAR(texts[1].y, c.top, 1e-9) << "the first entry";
        }
    }
}

// Each live record prints once, in key order, whatever its key looks like.
TEST(ReportRun, PrintsEveryLiveRecordOnceInKeyOrder) {
    printtest::Fixture f;
    // Gives each record its own home number, so every printed entry can be traced back to one
    // record of the file.
    auto phone = [](books::ContactRecord r, const char *number) {
        return With(std::move(r), Field::HomePhone, QString::fromLatin1(number));
    };
    // Eight records, of which the deleted marker and the default-built record are expected not to
    // print. "Lee, Ann" appears twice and once more in lower case.
    f.writeBook(
        1, {phone(Person(QStringLiteral("Lee"), QStringLiteral("Ann")), "1"), books::ContactRecord::DeletedMarker(),
            phone(Person(QStringLiteral("lee"), QStringLiteral("ann")), "2"),
            phone(Company(QStringLiteral("Smith, Jones & Co")), "3"), books::ContactRecord(),
            phone(Person(QStringLiteral("Lee"), QStringLiteral("Ann")), "4"),
            phone(Person(QStringLiteral("Baker"), QString()), "5"), phone(Company(QStringLiteral("Acme")), "6")});
    f.run(ReportKind::Listing, PageStyle::Normal);

    QStringList keys, homes;
    // Keys are picked out by their exact x of 0.01. "Home: " is 6 characters, so mid(6) keeps only
    // the number.
    for (const auto &t : f.texts()) {
        if (t.x == 0.01) keys << t.text;
        if (t.text.startsWith(QStringLiteral("Home: "))) homes << t.text.mid(6);
    }
    ASSERT_EQ(keys.size(), 6);
    EXPECT_EQ(keys[0], QStringLiteral("Acme"));
    // A person with no first name still prints the comma and space after the last name.
    EXPECT_EQ(keys[1], QStringLiteral("Baker, "));
    // The three Lee keys upper-case alike, so only which keys they are is checked here. Their
    // order is checked by the next test.
    QStringList lees = keys.mid(2, 3);
    lees.sort();
    EXPECT_EQ(lees, QStringList({QStringLiteral("Lee, Ann"), QStringLiteral("Lee, Ann"), QStringLiteral("lee, ann")}));
    EXPECT_EQ(keys[5], QStringLiteral("Smith, Jones & Co"));
    homes.sort();
    // Each number appears exactly once, so every live record printed and none printed twice.
    EXPECT_EQ(homes, QStringList({"1", "2", "3", "4", "5", "6"}));
    // The heading counts only the six live records.
    EXPECT_TRUE(f.texts()[0].text.startsWith(QStringLiteral("Telecommunications Listing: 6 Total Entries")));
}

TEST(ReportRun, KeysOrderUpperCasedByCharacterCodeAndTiesKeepTheFileOrder) {
    printtest::Fixture f;
    // Each person is tagged with a home number, so the printed order can be read off as a sequence
    // of numbers.
    auto person = [](const char *last, const char *first, const char *home) {
        return With(Person(QString::fromUtf8(last), QString::fromUtf8(first)), Field::HomePhone,
                    QString::fromLatin1(home));
    };
    // "ß" upper-cases to "SS"; "É" comes after every ASCII letter.
    f.writeBook(1, {person("Zeta", "A", "1"), person("Straße", "X", "2"), person("éclair", "B", "3"),
                    person("STRASSE", "X", "4"), person("Stras", "Y", "5"), person("strasse", "W", "6")});
    f.run(ReportKind::Listing, PageStyle::Normal);
    QStringList homes;
    for (const auto &t : f.texts())
        if (t.text.startsWith(QStringLiteral("Home: "))) homes << t.text.mid(6);
    // Upper-cased, "STRAS, Y" (5) comes first because ',' precedes 'S'. "STRASSE, W" (6) comes
    // before "STRASSE, X". The two "STRASSE, X" keys (2 from "Straße" and 4) keep their file
    // order. "ZETA" (1) follows, and "ÉCLAIR" (3) comes last.
    EXPECT_EQ(homes, QStringList({"5", "6", "2", "4", "1", "3"}));
}

// Book 2 has no file in these cases. The Normal listing then prints nothing at all, while every
// other style prints one page holding only a zero-count heading.
TEST(ReportRun, EmptyAndMissingBooks) {
    const QString date = QStringLiteral("    12-14-2026     Page # 1 of 1");
    {
        printtest::Fixture f;  // the Normal listing of a book without a file prints nothing
        f.run(ReportKind::Listing, PageStyle::Normal, 2);
        EXPECT_TRUE(f.printer.events().empty());
        EXPECT_FALSE(f.host.iconShown);
        EXPECT_EQ(f.host.statuses.last(), Vesk::ProgramStatusTitle);
    }
    const struct {
        ReportKind kind;
        PageStyle style;
        QString heading;
    } cases[] = {
        {ReportKind::Listing, PageStyle::Pocket, QStringLiteral("0 Total Entries    White Pages") + date},
        {ReportKind::Listing, PageStyle::Mini, QStringLiteral("0 Total Entries    White Pages") + date},
        {ReportKind::Complete, PageStyle::Normal,
         QStringLiteral("Complete Report: 0 Total Entries    White Pages") + date},
        {ReportKind::Complete, PageStyle::Pocket, QStringLiteral("0 Total Entries    White Pages") + date},
        {ReportKind::Complete, PageStyle::Mini, QStringLiteral("0 Total Entries    White Pages") + date},
    };
    // The page holds only the heading.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.heading.toStdString());
        printtest::Fixture f;
        f.run(c.kind, c.style, 2);
        ASSERT_EQ(f.texts().size(), 1u);
        EXPECT_EQ(f.texts()[0].text, c.heading);
        EXPECT_EQ(f.pages(), 1);
    }
}

// The "White" setting points book 2 at a temporary folder. Book 1 gets a different person, so the
// printed key shows which file the run read.
TEST(ReportRun, ReadsTheBookFromItsOwnFolder) {
    printtest::Fixture f;
    QTemporaryDir white;
    Vesk::SetSettingValue(QStringLiteral("White"), QString(), white.path(), Vesk::REG_SZ);
    f.writeBook(2, {Person(QStringLiteral("White"), QStringLiteral("Wendy"))});
    f.writeBook(1, {Person(QStringLiteral("Yellow"), QStringLiteral("Yuri"))});
    // Confirms before the run that the fixture's own path for book 2 already follows the setting.
    ASSERT_TRUE(printtest::Fixture::bookPath(2).startsWith(white.path()));
    f.run(ReportKind::Listing, PageStyle::Normal, 2);
    ASSERT_GE(f.texts().size(), 2u);
    // texts()[1] is the first entry's key, right after the heading.
    EXPECT_EQ(f.texts()[1].text, QStringLiteral("White, Wendy"));
}

TEST(ReportRun, CancelFromThePrinterIconStopsAtTheNextPageAndSendsNothing) {
    printtest::Fixture f;
    f.writeBook(1, testsupport::NumberedPeople(70));
    // The orientation set here is expected back after the cancel, so the run must leave the
    // printer's orientation as it found it.
    printer::Printer().setOrientation(printer::vbPRORLandscape);
    // The first event point follows the reading of the book; the second comes
    // when page 1 is full.
    f.host.onEvents = [&f](int point) {
        // Requests the cancel and ends the printer's document at the moment page 1 is full.
        if (point == 2) {
            f.host.cancel.request();
            printer::Printer().KillDoc();
        }
    };
    f.run(ReportKind::Listing, PageStyle::Normal);
    // Nothing is sent, only the page already begun exists, the cancel flag is cleared, and the
    // icon is hidden again.
    EXPECT_TRUE(f.printer.sent().empty());
    EXPECT_EQ(f.pages(), 1) << "no page after the cancel";
    EXPECT_FALSE(f.host.cancel.requested());
    EXPECT_EQ(printer::Printer().Orientation(), printer::vbPRORLandscape);
    EXPECT_FALSE(f.host.iconShown);
}

TEST(ReportRun, ACancelLeftFromBeforeTheRunDoesNotStopIt) {
    printtest::Fixture f;
    f.writeBook(1, testsupport::NumberedPeople(3));
    // A cancel requested before the run starts is expected to be cleared by the run rather than
    // stop it.
    f.host.cancel.request();
    f.run(ReportKind::Listing, PageStyle::Pocket);
    ASSERT_EQ(f.printer.sent().size(), 1u);
    // One heading plus three Pocket entries of seven items each (a key and six labels).
    EXPECT_EQ(f.texts().size(), 1u + 3 * 7);
}

TEST(ReportRun, ASecondRunWhileOneIsPrintingIsRefused) {
    printtest::Fixture f;
    f.writeBook(1, testsupport::NumberedPeople(70));
    // Starts from values a refusal cannot produce. Zeros and an empty title therefore show that
    // the nested call really ran and was turned away.
    printing::ReportFigures refused{-1, -1, -1, QStringLiteral("not run"), {}};
    f.host.onEvents = [&f, &refused](int point) {
        if (point != 2) return;
        // Starts a second report from inside the first one's page-full event point.
        refused = printing::RunReport(ReportKind::Listing, PageStyle::Normal, 1, f.host);
    };
    const printing::ReportFigures figures = f.run(ReportKind::Listing, PageStyle::Normal);
    // Exactly one message box tells of the refusal, and it does not wait for an answer. The first
    // run still sends all its pages.
    ASSERT_EQ(f.boxes.shown().size(), 1u);
    EXPECT_FALSE(f.boxes.shown()[0].waits);
    EXPECT_EQ(f.printer.sent().size(), 1u);
    EXPECT_EQ(static_cast<int>(f.printer.sent()[0].pages.size()), figures.PageCount);
    EXPECT_EQ(refused.PageCount, 0);
    EXPECT_TRUE(refused.BookTitle.isEmpty());
}

// While the book is read and its pages are laid out, the window goes on
// answering: a click on the printer icon then stops the run before anything is
// printed, and a second print command is refused, as at any other moment of a
// job. The host's own event points let nothing through here, so what arrives
// reaches the run only through the window's events answered meanwhile.
TEST(ReportRun, TheWindowAnswersWhileTheBookIsReadAndLaidOut) {
    // BeforeTheRead queues the event before the run starts, so it is delivered while the book is
    // read. AfterTheRead queues it at event point 1, so it is delivered during layout.
    enum When { BeforeTheRead, AfterTheRead };
    const struct {
        const char *name;
        When when;
    } moments[] = {{"while the book is read", BeforeTheRead}, {"while the pages are laid out", AfterTheRead}};
    for (const auto &m : moments) {
        SCOPED_TRACE(m.name);
        {
            printtest::Fixture f;
            f.writeBook(1, testsupport::NumberedPeople(70));
            printer::Printer().setOrientation(printer::vbPRORLandscape);
            // A shown widget for PrinterIconClick to act on.
            QWidget icon;
            icon.show();
            // The click is queued, so it reaches the run only when the run itself answers window
            // events.
            const auto click = [&] {
                QMetaObject::invokeMethod(
                    &icon, [&] { Vesk::PrinterIconClick(&icon, f.host.cancel); }, Qt::QueuedConnection);
            };
            if (m.when == BeforeTheRead) click();
            f.host.onEvents = [&](int point) {
                if (point == 1 && m.when == AfterTheRead) click();
            };
            // After the click the run must leave nothing printed, a page count of 0, and the
            // orientation, status, flags and job state as they were before it.
            const printing::ReportFigures figures = f.run(ReportKind::Complete, PageStyle::Normal);
            EXPECT_TRUE(f.printer.events().empty()) << "nothing is printed";
            EXPECT_TRUE(f.printer.sent().empty());
            EXPECT_EQ(figures.PageCount, 0);
            EXPECT_FALSE(f.host.iconShown);
            EXPECT_FALSE(f.host.cancel.requested());
            EXPECT_EQ(f.host.statuses.last(), Vesk::ProgramStatusTitle);
            EXPECT_EQ(printer::Printer().Orientation(), printer::vbPRORLandscape);
            EXPECT_FALSE(Vesk::PrintJobRunning());
        }
        {
            printtest::Fixture f;
            f.writeBook(1, testsupport::NumberedPeople(70));
            // Starts from sentinel values, so a refused second run can be told from one that never
            // ran.
            printing::ReportFigures second{-1, -1, -1, QStringLiteral("not run"), {}};
            QObject context;
            // Queues a second report command, to be delivered only when the window answers events
            // during the first run.
            const auto ask = [&] {
                QMetaObject::invokeMethod(
                    &context, [&] { second = RunReport(ReportKind::Listing, PageStyle::Normal, 1, f.host); },
                    Qt::QueuedConnection);
            };
            if (m.when == BeforeTheRead) ask();
            f.host.onEvents = [&](int point) {
                if (point == 1 && m.when == AfterTheRead) ask();
            };
            const printing::ReportFigures first = f.run(ReportKind::Complete, PageStyle::Normal);
            // Delivers anything still queued. A command that had not reached the first run would
            // print here as a second job, and the check on sent() below would catch it.
            QCoreApplication::processEvents();
            ASSERT_EQ(f.boxes.shown().size(), 1u) << "the second command is told";
            EXPECT_FALSE(f.boxes.shown()[0].waits);
            EXPECT_EQ(second.PageCount, 0) << "and prints nothing";
            ASSERT_EQ(f.printer.sent().size(), 1u);
            EXPECT_EQ(static_cast<int>(f.printer.sent()[0].pages.size()), first.PageCount);
        }
    }
}

// A book that cannot be read to its end: the user is told, as on any reading
// of it, and the entries read before the failure are printed.
TEST(ReportRun, ABookThatCannotBeReadToItsEndIsToldAndWhatWasReadPrints) {
    printtest::Fixture f;
    f.writeBook(1, testsupport::NumberedPeople(3));
    int reads = 0;
    // Keeps the real pread so the first read still goes through.
    const auto systemRead = books::BookFileCallsInUse().pread;
    // The first read passes; every later read fails with EIO, so the book cannot be read past what
    // that first read returned.
    books::BookFileCallsInUse().pread = [&](int fd, void *buf, size_t count, off_t at) -> ssize_t {
        if (++reads > 1) {
            errno = EIO;
            return -1;
        }
        return systemRead(fd, buf, count, at);
    };
    // Answers the warning box in advance, so the run does not stop to wait for it.
    f.boxes.answer(dialogs::vbOK);
    const printing::ReportFigures figures = f.run(ReportKind::Listing, PageStyle::Pocket);
    // Restores the file calls before any assertion can return early, so later tests read books
    // normally.
    books::ResetBookFileCalls();
    ASSERT_EQ(f.boxes.shown().size(), 1u);
    EXPECT_TRUE(f.boxes.shown()[0].text.contains(QStringLiteral("cannot be read beyond entry 3")))
        << f.boxes.shown()[0].text.toStdString();
    // The three entries read before the failure are counted and sent in one job.
    EXPECT_EQ(figures.TotalEntries, 3);
    EXPECT_EQ(f.printer.sent().size(), 1u);
}

TEST(ReportPdf, NormalListingLandsWhereTheLayoutSays) {
    if (!testsupport::HavePdfToText()) {
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    }
    printtest::Fixture f;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("listing.pdf"));
    // Kept for the test's whole scope, so the run's output goes to the PDF at pdf.
    const testsupport::PdfPrinter pdfPrinter(pdf);
    f.writeBook(
        1, {With(Person(QStringLiteral("Lee"), QStringLiteral("Ann")), Field::WorkPhone, QStringLiteral("555-0101"))});
    f.run(ReportKind::Listing, PageStyle::Normal);

    const testsupport::PdfText text = testsupport::ReadPdf(pdf);
    ASSERT_EQ(text.pages.size(), 1u);
    const double lh = LineHeight(QStringLiteral("Arial"), 10);
    const struct {
        QString word;
        double x, y;
    } expected[] = {
        {QStringLiteral("Telecommunications"), 1.0, 0.5},
        {QStringLiteral("Lee,"), 0.01, 1.0},
        {QStringLiteral("555-0101"), 3.8 + 0.4, 1.0},
        {QStringLiteral("E-Mail:"), 5.6, 1.0 + lh},
    };
    for (const auto &e : expected) {
        SCOPED_TRACE(e.word.toStdString());
        // Finds the word in the text that pdftotext extracted from the file.
        const testsupport::PdfWord *w = text.find(e.word);
        ASSERT_NE(w, nullptr);
        // "555-0101" is part of the same item as "Work: ", and 3.8 + 0.4 is only a rough guess at
        // where it starts. Its x is therefore not checked.
        if (e.word != QStringLiteral("555-0101")) {
            // Layout inches become points as (0.25 + inches) × 72. For example, the heading's y of
            // 0.5 maps to 54 pt, within 2.5 pt.
            EXPECT_NEAR(w->xMin, (0.25 + e.x) * 72, 2.0);
        }
        EXPECT_NEAR(w->yMin, (0.25 + e.y) * 72, 2.5);
    }
}

// A report printed to a file while its pages are written: the printer icon stops
// it at any page, leaving no file, and a run to its end leaves one file holding
// every page with the status naming it.
TEST(ReportPdf, TheIconStopsTheRunWhileItsPagesAreWrittenAndLeavesNoFile) {
    printtest::Fixture f;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    const testsupport::PdfPrinter pdfPrinter(pdf);
    // 300 entries give the Complete report more than four pages, so the click falls in the middle
    // of the run.
    f.writeBook(1, testsupport::NumberedPeople(300));
    QWidget icon;
    icon.show();
    QStringList duringTheRun;
    QString statusAtClick;
    f.host.onEvents = [&](int point) {
        // Event points: after the book is read, then before each page after the first.
        if (point != 4) return;
        // Takes a snapshot of the folder at the click. One file that does not end in .pdf shows
        // the finished pages being written under another name.
        duringTheRun = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        statusAtClick = f.host.statuses.last();
        Vesk::PrinterIconClick(&icon, f.host.cancel);
    };
    const printing::ReportFigures figures = f.run(ReportKind::Complete, PageStyle::Normal);

    ASSERT_GT(figures.PageCount, 4);
    EXPECT_EQ(statusAtClick, QStringLiteral("Printing: Complete Report   Page 3 of %1").arg(figures.PageCount));
    EXPECT_EQ(figures.PageNumber, 3) << "the run stopped at the page it was on";
    ASSERT_EQ(duringTheRun.size(), 1) << "the finished pages were being written";
    EXPECT_FALSE(duringTheRun[0].endsWith(QStringLiteral(".pdf")));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty()) << "nothing is left behind";
    EXPECT_EQ(f.host.statuses.last(), Vesk::ProgramStatusTitle);
    EXPECT_FALSE(f.host.iconShown);
    EXPECT_FALSE(f.host.cancel.requested());
}

// A report printed to a file from the Print dialog: a click on the printer icon
// stops it at every stage of its job, while its pages are printed and while its
// file is finished (its last pages, then its fonts), and leaves no file under
// the job's name or beside it. The run's event points let the window's events
// through, as the main window's do, and the icon stands where the run shows it.
TEST(ReportPdf, TheIconStopsAJobToAFileFromThePrintDialogAtEveryStage) {
    // Pages clicks once page 3 is reached and before the printer starts handing over. LastPages
    // clicks on the first watch pass that sees it handing over, and Fonts on the second such pass.
    enum Stage { Pages, LastPages, Fonts };
    const struct {
        const char *name;
        Stage stage;
    } stages[] = {{"while its pages are printed", Pages},
                  {"as its file's last pages are written", LastPages},
                  {"while its file's fonts are written", Fonts}};
    for (const auto &s : stages) {
        SCOPED_TRACE(s.name);
        printtest::Fixture f;
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
        const testsupport::PdfPrinter pdfPrinter(pdf);
        f.writeBook(1, testsupport::NumberedPeople(300));
        // Lets the window's events through at every event point, so the queued watch and the icon
        // click can reach the run.
        f.host.onEvents = [](int) { QCoreApplication::processEvents(); };
        QWidget icon;
        QObject context;
        int handOverRuns = 0;
        bool clicked = false, ended = false;
        QStringList filesAtClick;
        // Runs on each pass of the event loop and queues itself again at the end, polling the
        // printer's state. Once ended is set it returns without queuing itself, and the chain
        // stops.
        std::function<void()> watch = [&] {
            if (ended) return;
            const printer::PrinterObject &p = printer::Printer();
            const bool now = s.stage == Pages ? p.Page() >= 3 && !p.HandingOver()
                                              : p.HandingOver() && ++handOverRuns == (s.stage == LastPages ? 1 : 2);
            if (now && !clicked) {
                clicked = true;
                filesAtClick = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
                // Shows the icon exactly when the run has it shown, and clicks it there.
                icon.setVisible(f.host.iconShown);
                Vesk::PrinterIconClick(&icon, f.host.cancel);
            }
            QMetaObject::invokeMethod(&context, watch, Qt::QueuedConnection);
        };
        // Flushes pending deletions and deletes any existing dialog, so Open builds a fresh one
        // for this stage.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete Form6::Existing();
        Form6 *dialog = Form6::Open(f.host, PrintJob::Report);
        ASSERT_NE(dialog, nullptr);
        QMetaObject::invokeMethod(&context, watch, Qt::QueuedConnection);
        // The checks that follow assume the job has ended by the time this click returns. Setting
        // ended stops the watch chain.
        QTest::mouseClick(dialog->Command1, Qt::LeftButton);
        ended = true;

        ASSERT_TRUE(clicked);
        // One file existed at the click, and it was not yet the .pdf named for the job.
        ASSERT_EQ(filesAtClick.size(), 1);
        EXPECT_FALSE(filesAtClick[0].endsWith(QStringLiteral(".pdf"))) << "the file was being written";
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty()) << "nothing is left behind";
        EXPECT_FALSE(f.host.iconShown);
        EXPECT_FALSE(f.host.cancel.requested());
        EXPECT_FALSE(Vesk::PrintJobRunning());
        // A cancel from the icon raises no message box.
        EXPECT_TRUE(f.boxes.shown().empty());
    }
}

TEST(ReportPdf, ARunToItsEndLeavesEveryPageInTheFileTheStatusNames) {
    if (!testsupport::HavePdfToText()) {
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    }
    printtest::Fixture f;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    const testsupport::PdfPrinter pdfPrinter(pdf);
    QStatusBar bar;
    // Routes printer notices to this bar. The sink is detached right after the run, before the bar
    // goes out of scope.
    Vesk::InstallPrinterNotices(&bar);
    f.writeBook(1, testsupport::NumberedPeople(300));
    const printing::ReportFigures figures = f.run(ReportKind::Complete, PageStyle::Normal);
    printer::SetNoticeSink(nullptr);

    // The status for the last page reads "Page N of N", for example "Page 12 of 12".
    const QString lastPage = QStringLiteral("Printing: Complete Report   Page %1 of %1").arg(figures.PageCount);
    EXPECT_TRUE(f.host.statuses.contains(lastPage)) << "the run went through its last page";
    EXPECT_FALSE(f.host.statuses.last().startsWith(u"Printing")) << "the page count ends with the run";
    // The notice for the finished file is a tool button found by object name. Its tooltip is
    // expected to name the PDF within kHangMs, because the notice may arrive after the run
    // returns.
    const auto *file = bar.findChild<QToolButton *>(QStringLiteral("PrintNoticeFile"));
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return file->toolTip().contains(pdf); }, testsupport::kHangMs))
        << file->toolTip().toStdString();
    // Only the final file remains in the folder, with no temporary file beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("report.pdf")});
    const testsupport::PdfText text = testsupport::ReadPdf(pdf);
    EXPECT_EQ(static_cast<int>(text.pages.size()), figures.PageCount);
    EXPECT_NE(text.find(QStringLiteral("Person299,")), nullptr) << "the last entry is on the last page";
    // Clears the hint the notice may have shown.
    Vesk::ShowHint(QString());
}

// A system printer as the program drives one, its device a PDF writer: each
// page is drawn as the printer finishes it, and the device's output is ended
// with the job.
class DrawnOnAWriter : public printer::Backend {
public:
    // Stands in as a system printer backend with one printer name, and routes every finished page
    // into a PDF at path.
    explicit DrawnOnAWriter(QString path) : path_(std::move(path)) {}
    QStringList printerNames() override { return {QStringLiteral("Office Laser")}; }
    QString defaultPrinterName() override { return QStringLiteral("Office Laser"); }
    // Uses the default printable size for any paper and orientation.
    QSizeF printableSize(const QString &, const QPageSize &paper, printer::PageOrientation orientation) override {
        return printer::DefaultPrintableSize(paper, orientation);
    }
    // Opens a new Letter-sized writer for each job. The margins are kDefaultMargin inches
    // converted to points, and a fresh drawer is created.
    void jobStarted(const printer::Job &) override {
        writer_ = std::make_unique<QPdfWriter>(path_);
        writer_->setPageSize(QPageSize(QPageSize::Letter));
        const double margin = printer::kDefaultMargin * 72;
        writer_->setPageMargins(QMarginsF(margin, margin, margin, margin), QPageLayout::Point);
        drawer_ = std::make_unique<printer::PageDrawer>();
        begun_ = false;
    }
    // Begins the drawer on the first page with that page's orientation, then draws each page in
    // the fonts passed with it. Pages finished off the application's thread are counted.
    void pageFinished(int, const printer::PrintedPage &page, const std::vector<printer::PrintFont> &fonts) override {
        if (!begun_) errors += drawer_->begin(*writer_, page.orientation);
        begun_ = true;
        errors += drawer_->draw(page, fonts);
        if (QThread::currentThread() != qApp->thread()) ++drawnBeside;
    }
    // Ends the drawing, then releases the drawer and writer so the file is complete before the
    // test reads it, and reports the job as sent.
    printer::JobResult jobEnded(const printer::Job &) override {
        errors += drawer_->end();
        drawer_.reset();
        writer_.reset();
        printer::JobResult result;
        result.sent = true;
        return result;
    }

    // Error text returned by begin, draw and end, collected in order; it stays empty when every
    // step succeeds.
    QString errors;
    // How many pages were drawn on a thread other than the application's.
    int drawnBeside = 0;

private:
    QString path_;
    std::unique_ptr<QPdfWriter> writer_;
    std::unique_ptr<printer::PageDrawer> drawer_;
    // Set after the first page, so begin runs once per job.
    bool begun_ = false;
};

// A report on a system printer: its later pages are drawn beside the window,
// in the fonts that thread holds, and the device's output, ended on the
// window's thread with those fonts, holds every page and entry.
TEST(ReportPdf, ASystemPrinterTakesEveryPageOfAReportDrawnBesideTheWindow) {
    if (!testsupport::HavePdfToText()) {
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    }
    printtest::Fixture f;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("drawn.pdf"));
    // The backend takes ownership, and device stays usable as a plain pointer until the backend is
    // replaced. The previous backend is kept so it can be restored.
    auto *device = new DrawnOnAWriter(pdf);
    std::unique_ptr<printer::Backend> previous = printer::SetBackend(std::unique_ptr<printer::Backend>(device));
    f.writeBook(1, testsupport::NumberedPeople(300));
    const printing::ReportFigures figures = f.run(ReportKind::Complete, PageStyle::Normal);
    EXPECT_EQ(device->errors, QString());
    // At least one page must have been drawn off the window's thread.
    EXPECT_GT(device->drawnBeside, 0);
    printer::SetBackend(std::move(previous));

    const testsupport::PdfText text = testsupport::ReadPdf(pdf);
    EXPECT_EQ(static_cast<int>(text.pages.size()), figures.PageCount);
    // The first, a middle and the last entry must all be found in the file.
    for (const char *entry : {"Person000,", "Person150,", "Person299,"})
        EXPECT_NE(text.find(QString::fromLatin1(entry)), nullptr) << entry;
}

// Every style of both reports printed to a PDF, with a book large enough that
// the headings are made smaller to stay one line ("Page # 10 of 200") and with
// memos that continue on further lines: every word of every page, read back
// from the file, ends within its page's cut (the page's width from the sheet's
// left edge, or the printable area's right edge), as the file draws it.
TEST(ReportPdf, EveryWordOfEveryStyleEndsWithinItsPage) {
    if (!testsupport::HavePdfToText()) {
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    }
    // Each memo starts at another word of the paragraph, so that its lines
    // break at many places.
    const QStringList words = printtest::LongParagraph().split(QLatin1Char(' '));
    // Every second record gets a memo, a long address and an e-mail, so that many lines wrap.
    std::vector<books::ContactRecord> book = testsupport::NumberedPeople(1000);
    for (size_t i = 0; i < book.size(); i += 2) {
        // Rotates the paragraph by one word per memo. For example, record 4 starts its memo at
        // word 2 and wraps around to word 0 at the end.
        const qsizetype from = qsizetype(i / 2) % words.size();
        book[i] = With(book[i], Field::Memo, (words.mid(from) + words.mid(0, from)).join(QLatin1Char(' ')));
        book[i] = With(book[i], Field::Address1, QStringLiteral("1415 Avenue of the Waterways, Tower View"));
        book[i] = With(book[i], Field::EMailAddress, QStringLiteral("pat.person@example.com"));
    }
    struct Case {
        const char *name;
        ReportKind kind;
        PageStyle style;
        double pageWidth;  // inches from the sheet's left edge; 0: the whole sheet
    };
    const Case cases[] = {
        {"listing, normal", ReportKind::Listing, PageStyle::Normal, 0},
        {"listing, pocket", ReportKind::Listing, PageStyle::Pocket, 5.5},
        {"listing, mini", ReportKind::Listing, PageStyle::Mini, 3.2},
        {"complete, normal", ReportKind::Complete, PageStyle::Normal, 0},
        {"complete, pocket", ReportKind::Complete, PageStyle::Pocket, 5.5},
        {"complete, mini", ReportKind::Complete, PageStyle::Mini, 3.2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        printtest::Fixture f;
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
        const testsupport::PdfPrinter pdfPrinter(pdf);
        f.writeBook(1, book);
        const printing::ReportFigures figures = f.run(c.kind, c.style);
        const testsupport::PdfText text = testsupport::ReadPdf(pdf);
        ASSERT_EQ(static_cast<int>(text.pages.size()), figures.PageCount);
        ASSERT_GE(figures.PageCount, 10);
        // The cut in points: the style's page width, or the sheet's printable right edge for
        // Normal. For Mini that is 72 × 3.2 = 230.4 pt.
        const double cut = 72 * (c.pageWidth > 0 ? c.pageWidth : 8.5 - printer::kDefaultMargin);
        // Uses the same cut whatever the page size is. The helper returns the word that reaches
        // furthest right.
        const testsupport::PdfWord *widest = printtest::ExpectEveryWordWithinItsPage(text, [&](QSizeF) { return cut; });
        ASSERT_NE(widest, nullptr);
        // Logs the widest word and its end point, to show how close each style comes to its cut.
        std::printf("[ widest   ] %s: \"%s\" on page %d of %d ends at %.3f pt, the cut at %.1f\n", c.name,
                    qPrintable(widest->text), widest->page, figures.PageCount, widest->xMax, cut);
    }
}
