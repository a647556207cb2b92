// The complete report's blocks in the three styles, and the page of the
// selected entry, on the recording printer.
#include <gtest/gtest.h>

#include "common/ProgramTitles.h"
#include "printing/rules/EntryPage.h"
#include "tests/printing/PrintFixture.h"
#include "tests/testsupport/BookFixtures.h"

using namespace printing;

using books::Field;
using printing::PageStyle;
using printing::ReportKind;
using printtest::EntryHost;
using printtest::LineHeight;
using testsupport::Company;
using testsupport::Person;
using testsupport::With;

// The test build compiles several files as one: this file's helpers and tests
// keep to a namespace of their own.
namespace reportruncompletetest {

namespace {

// A person entry with the fields the complete report and the entry page print filled in, so the
// tests can find each value behind its label, such as "Class: Client" or "Home: 555-0100".
books::ContactRecord Ann() {
    auto r = Person(QStringLiteral("Lee"), QStringLiteral("Ann"));
    const std::pair<Field, const char *> fields[] = {
        {Field::JobTitle, "Buyer"},      {Field::Company, "Acme"},       {Field::Class, "Client"},
        {Field::DateReference, "Jan 5"}, {Field::Address1, "1 Main St"}, {Field::PostalCode, "11741"},
        {Field::Country, "USA"},         {Field::HomePhone, "555-0100"}, {Field::EMailAddress, "ann@example.org"},
        {Field::CustomField1, "May 1"},  {Field::Memo, "met in Oslo"},   {Field::Title, "Dr."},
    };
    for (const auto &[f, v] : fields) r = With(r, f, QString::fromLatin1(v));
    return r;
}

// A company listing with an address and a job title; the tests expect the job title never to be
// printed for a company.
books::ContactRecord AcmeLtd() {
    return With(With(Company(QStringLiteral("Acme Ltd")), Field::Address1, QStringLiteral("2 Side St")),
                Field::JobTitle, QStringLiteral("never printed"));
}

// One expected text with its position on the page, in inches.
struct Placed {
    double x, y;
    QString text;
};

// Compares the texts printed from index `from` on with `expected`, in order, positions within 1e-9
// inch; the size check comes first so the indexing below stays in range.
void ExpectTexts(const std::vector<printer::TextItem> &texts, size_t from, const std::vector<Placed> &expected) {
    ASSERT_GE(texts.size(), from + expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(texts[from + i].text, expected[i].text);
        EXPECT_NEAR(texts[from + i].x, expected[i].x, 1e-9);
        EXPECT_NEAR(texts[from + i].y, expected[i].y, 1e-9);
    }
}

// The lines the printer drew, in the order drawn; the report draws them as rules between the
// blocks.
std::vector<printer::LineItem> Rules(const testsupport::RecordingPrinter &p) {
    std::vector<printer::LineItem> out;
    for (const auto &e : p.events())
        if (e.kind == testsupport::PrintEvent::Line) out.push_back(e.line);
    return out;
}

}  // namespace

TEST(CompleteReport, NormalBlocksOfAPersonAndACompany) {
    printtest::Fixture f;
    // The label of the first custom field is stored with blanks around it; the report prints it
    // trimmed, as "Birthday: ".
    Vesk::SetSettingValue(QStringLiteral("Custom1"), QString(), QStringLiteral(" Birthday "), Vesk::REG_SZ);
    f.writeBook(1, {Ann(), AcmeLtd()});
    f.run(ReportKind::Complete, PageStyle::Normal);
    const auto texts = f.texts();
    const double lh = LineHeight(QStringLiteral("Arial"), 10);
    ASSERT_FALSE(texts.empty());
    // The header holds the entry count, the book's title, the fixture's date and the page count.
    EXPECT_EQ(texts[0].text,
              QStringLiteral("Complete Report: 2 Total Entries    Yellow Pages    12-14-2026     Page # 1 of 1"));
    EXPECT_NEAR(texts[0].x, 1.0, 1e-9);

    // The company listing: no job title, no company line; 12 lines.
    double y = 1.0;
    // c2 is the block's second line, 0.05 below the key row; c7 comes four lines after it, below
    // the address lines; c8 opens the numbers after a further 0.1 gap.
    const double c2 = y + lh + 0.05, c7 = c2 + 4 * lh, c8 = c7 + lh + 0.1;
    // The company sorts before the person, so its block starts right after the header at index 1;
    // its 19 texts end at index 19.
    ExpectTexts(texts, 1,
                {
                    {0, y, QStringLiteral("Acme Ltd")},
                    {4.01, y, QStringLiteral("Class: ")},
                    {6, y, QStringLiteral("Date Reference: ")},
                    {0, c2, QStringLiteral("2 Side St")},
                    {0, c2 + lh, QString()},
                    {0, c2 + 2 * lh, QString()},
                    {0, c2 + 3 * lh, QString()},
                    {0, c7, QString()},
                    {4.01, c7, QStringLiteral("Country: ")},
                    {0, c8, QStringLiteral("Home: ")},
                    {2.01, c8, QStringLiteral("Work: ")},
                    {4.01, c8, QStringLiteral("Fax: ")},
                    {6.01, c8, QStringLiteral("Pager: ")},
                    {0, c8 + lh, QStringLiteral("Other: ")},
                    {2.01, c8 + lh, QStringLiteral("E-Mail: ")},
                    {0, c8 + 2 * lh, QStringLiteral("Web Page: ")},
                    {0, c8 + 3 * lh, QStringLiteral("Birthday: ")},
                    {0, c8 + 4 * lh, QStringLiteral(": ")},
                    {0, c8 + 5 * lh, QStringLiteral("Memo: ")},
                });
    // The person: 13 lines.
    y = c8 + 6 * lh + 0.15;
    // The person has five lines between c2 and p7, one more than the company, because its company
    // name "Acme" takes the first of them.
    const double p2 = y + lh + 0.05, p7 = p2 + 5 * lh, p8 = p7 + lh + 0.1;
    // The person's block starts at index 20, right after the company's 19 texts.
    ExpectTexts(texts, 20,
                {
                    {0, y, QStringLiteral("Lee, Ann")},
                    {2.01, y, QStringLiteral("Buyer")},
                    {4.01, y, QStringLiteral("Class: Client")},
                    {6, y, QStringLiteral("Date Reference: Jan 5")},
                    {0, p2, QStringLiteral("Acme")},
                    {0, p2 + lh, QStringLiteral("1 Main St")},
                    {0, p2 + 2 * lh, QString()},
                    {0, p2 + 3 * lh, QString()},
                    {0, p2 + 4 * lh, QString()},
                    {0, p7, QStringLiteral("11741")},
                    {4.01, p7, QStringLiteral("Country: USA")},
                    {0, p8, QStringLiteral("Home: 555-0100")},
                    {2.01, p8, QStringLiteral("Work: ")},
                    {4.01, p8, QStringLiteral("Fax: ")},
                    {6.01, p8, QStringLiteral("Pager: ")},
                    {0, p8 + lh, QStringLiteral("Other: ")},
                    {2.01, p8 + lh, QStringLiteral("E-Mail: ann@example.org")},
                    {0, p8 + 2 * lh, QStringLiteral("Web Page: ")},
                    {0, p8 + 3 * lh, QStringLiteral("Birthday: May 1")},
                    {0, p8 + 4 * lh, QStringLiteral(": ")},
                    {0, p8 + 5 * lh, QStringLiteral("Memo: met in Oslo")},
                });
    // One header, 19 company texts and 21 person texts: 41.
    EXPECT_EQ(texts.size(), 41u);
    const auto rules = Rules(f.printer);
    ASSERT_EQ(rules.size(), 2u);
    // Each rule lies 0.05 below the sixth line from c8, so it falls within the 0.15 gap before the
    // next block.
    EXPECT_NEAR(rules[0].y1, c8 + 6 * lh + 0.05, 1e-9);
    EXPECT_NEAR(rules[1].y1, p8 + 6 * lh + 0.05, 1e-9);
    // Every rule is level, black and runs the full width of the normal page, from 0 to 7.9 inches.
    for (const auto &r : rules) {
        EXPECT_EQ(r.x1, 0);
        EXPECT_EQ(r.x2, 7.9);
        EXPECT_EQ(r.y1, r.y2);
        EXPECT_EQ(r.color, 0);
    }
}

// The small styles: where the key row's items, the job title and the country
// stand, how far the rule runs and how tall a block is.
TEST(CompleteReport, PocketAndMiniBlocks) {
    // Per style: the font sizes, where the person's key row items stand, which line holds the job
    // title, the x of the two "Country" texts, where the rules end and how many lines each block
    // takes.
    const struct {
        PageStyle style;
        double size, headSize, headX;
        std::vector<std::pair<double, QString>> keyRow;  // of the person
        int jobTitleLine;                                // lines below the key row; 0: in it
        double personCountryX, companyCountryX, ruleEnd;
        int personLines, companyLines;
    } cases[] = {
        {PageStyle::Pocket,
         7.75,
         7.75,
         0,
         {{0, QStringLiteral("Lee, Ann")},
          {2, QStringLiteral("Class: Client")},
          {3.3, QStringLiteral("Date Reference: Jan 5")}},
         1,
         2,
         2.71,
         5.2,
         14,
         12},
        {PageStyle::Mini,
         6.5,
         6.5,
         0,
         {{0, QStringLiteral("Lee, Ann")}, {1.41, QStringLiteral("Buyer")}},
         0,
         1.41,
         1.41,
         2.9,
         15,
         14},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.style));
        printtest::Fixture f;
        f.writeBook(1, {Ann(), AcmeLtd()});
        f.run(ReportKind::Complete, c.style);
        const auto texts = f.texts();
        const double lh = LineHeight(QStringLiteral("Arial"), c.size);
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts[0].text, QStringLiteral("2 Total Entries    Yellow Pages    12-14-2026     Page # 1 of 1"));
        EXPECT_EQ(texts[0].fontSize, c.headSize);
        EXPECT_NEAR(texts[0].y, 0.05, 1e-9);

        // The company's block starts 0.25 below the page top and takes its lines plus 0.3; for
        // Pocket that is 12 lines plus 0.3, and the person's key row starts right below it.
        const double companyHeight = c.companyLines * lh + 0.3;
        const double personTop = 0.25 + companyHeight;
        auto at = [&](const QString &text) -> const printer::TextItem * {
            for (const auto &t : texts)
                if (t.text == text) return &t;
            return nullptr;
        };
        for (const auto &[x, text] : c.keyRow) {
            const auto *t = at(text);
            ASSERT_NE(t, nullptr) << text.toStdString();
            EXPECT_NEAR(t->x, x, 1e-9);
            EXPECT_NEAR(t->y, personTop, 1e-9);
            EXPECT_EQ(t->fontSize, c.size);
        }
        // In Pocket the job title has a line of its own, one below the key row; in Mini it stands
        // in the key row at 1.41, which the keyRow entries already check.
        if (c.jobTitleLine > 0) {
            ASSERT_NE(at(QStringLiteral("Buyer")), nullptr);
            EXPECT_NEAR(at(QStringLiteral("Buyer"))->y, personTop + lh, 1e-9);
        }
        // The company's job title is never printed in either small style.
        EXPECT_EQ(at(QStringLiteral("never printed")), nullptr);
        ASSERT_NE(at(QStringLiteral("Country: USA")), nullptr);
        EXPECT_NEAR(at(QStringLiteral("Country: USA"))->x, c.personCountryX, 1e-9);
        // The company's "Country: " is the first of the two.
        EXPECT_NEAR(at(QStringLiteral("Country: "))->x, c.companyCountryX, 1e-9);

        const auto rules = Rules(f.printer);
        ASSERT_EQ(rules.size(), 2u);
        // In the small styles the rule ends at the small page's width (5.2 or 2.9 inches), not at
        // 7.9.
        EXPECT_EQ(rules[0].x2, c.ruleEnd);
        // The first rule lies 0.1 above the person's key row; the second lies 0.2 below the
        // person's last line, for example 15 lines down in Mini.
        EXPECT_NEAR(rules[0].y1, 0.25 + companyHeight - 0.1, 1e-9);
        EXPECT_NEAR(rules[1].y1, personTop + c.personLines * lh + 0.2, 1e-9);
    }
}

// "Lee, Ann" and "LEE, ANN" differ only in case, yet each entry is printed once; the memos are
// sorted so the order of the two blocks does not matter.
TEST(CompleteReport, EqualNamesPrintEachEntryOnce) {
    printtest::Fixture f;
    f.writeBook(1, {With(Ann(), Field::Memo, QStringLiteral("first")),
                    With(Person(QStringLiteral("LEE"), QStringLiteral("ANN")), Field::Memo, QStringLiteral("second"))});
    f.run(ReportKind::Complete, PageStyle::Normal);
    QStringList memos;
    for (const auto &t : f.texts())
        if (t.text.startsWith(QStringLiteral("Memo: "))) memos << t.text;
    memos.sort();
    EXPECT_EQ(memos, QStringList({QStringLiteral("Memo: first"), QStringLiteral("Memo: second")}));
}

// ---- the selected entry -------------------------------------------------------

TEST(EntryPage, PrintsTheSelectedEntryWithItsNumbersWhenLetterTelIsOne) {
    // Only values that read as the number one ("1" or "01") add the numbers; empty, "0", "2" and
    // "x1" leave them out.
    const struct {
        const char *letterTel;
        bool numbers;
    } cases[] = {{"1", true}, {"01", true}, {"", false}, {"0", false}, {"2", false}, {"x1", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.letterTel);
        printtest::Fixture f;
        Vesk::SetSettingValue(QStringLiteral("LetterTel"), QString(), QString::fromLatin1(c.letterTel), Vesk::REG_SZ);
        f.writeBook(1, {Ann()});
        EntryHost host;
        host.line = QStringLiteral("Lee, Ann");
        host.size = 12;
        printing::PrintCurrentEntry(host);

        const auto texts = f.texts();
        const double lh = LineHeight(QStringLiteral("Arial"), 12);
        // With the numbers there are six texts more: Home, Work, Fax and Pager, then Other and
        // E-Mail on a second line.
        ASSERT_EQ(texts.size(), c.numbers ? 21u : 15u);
        EXPECT_EQ(texts[0].text, QStringLiteral("Lee, Ann"));
        EXPECT_NEAR(texts[0].y, 0, 1e-9);
        EXPECT_EQ(texts[0].fontSize, 12);
        // The postal code line comes after the name line, the 0.05 gap and the five lines of
        // company and address.
        const double p7 = lh + 0.05 + 5 * lh;
        EXPECT_EQ(texts[9].text, QStringLiteral("11741"));
        EXPECT_NEAR(texts[9].y, p7, 1e-9);
        // Web Page follows the postal code line after a 0.1 gap, pushed down two more lines when
        // the numbers are printed.
        const double after = p7 + lh + 0.1 + (c.numbers ? 2 * lh : 0);
        const size_t web = c.numbers ? 17 : 11;
        EXPECT_EQ(texts[web].text, QStringLiteral("Web Page: "));
        EXPECT_NEAR(texts[web].y, after, 1e-9);
        if (c.numbers) {
            EXPECT_EQ(texts[11].text, QStringLiteral("Home: 555-0100"));
            EXPECT_EQ(texts[14].text, QStringLiteral("Pager: "));
            EXPECT_NEAR(texts[14].x, 6.01, 1e-9);
        }
        const auto rules = Rules(f.printer);
        ASSERT_EQ(rules.size(), 1u);
        // The one rule lies 0.05 below the four lines from Web Page to Memo.
        EXPECT_NEAR(rules[0].y1, after + 4 * lh + 0.05, 1e-9);
        EXPECT_EQ(rules[0].x2, 7.9);
        // A single page is sent; the printer keeps the entry's font size, and the status returns
        // to the program title with the icon off.
        EXPECT_EQ(f.printer.sent().size(), 1u);
        EXPECT_EQ(printer::Printer().FontSize(), 12);
        EXPECT_EQ(host.statuses.last(), Vesk::ProgramStatusTitle);
        EXPECT_FALSE(host.icon);
    }
}

// The book starts with a deleted record, which the search passes over; the two "Lee, Ann" entries
// differ in case and in memo, so the memo shows which one was found.
TEST(EntryPage, FindsTheFirstMatchingRecordOrPrintsNothing) {
    printtest::Fixture f;
    f.writeBook(
        1, {books::ContactRecord::DeletedMarker(),
            With(Person(QStringLiteral("lee"), QStringLiteral("ann")), Field::Memo, QStringLiteral("first")),
            With(Ann(), Field::Memo, QStringLiteral("second")),
            With(Person(QStringLiteral("Acme Ltd"), QStringLiteral("")), Field::Company, QStringLiteral("Acme Ltd")),
            With(Company(QStringLiteral("Smith, Jones")), Field::Memo, QStringLiteral("comma"))});
    const struct {
        const char *line;
        const char *memo;  // null: nothing printed
    } cases[] = {
        {"Lee, Ann", "Memo: first"}, {"Acme Ltd", nullptr},  // only a company listing answers a company line
        {"Smith, Jones", nullptr},                           // read as a person's name
        {"Nobody, Here", nullptr},   {", Ann", nullptr},    {"", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        // Cleared for each case so only the events of that case's print are checked.
        f.printer.clear();
        EntryHost host;
        host.line = QString::fromLatin1(c.line);
        printing::PrintCurrentEntry(host);
        if (!c.memo) {
            EXPECT_TRUE(f.printer.events().empty());
            EXPECT_FALSE(host.icon);
            // An empty line leaves "Printing Entry" as the last status; a line that finds no entry
            // sets the program title again.
            EXPECT_EQ(host.statuses.last(), QString::fromLatin1(c.line).isEmpty() ? QStringLiteral("Printing Entry")
                                                                                  : Vesk::ProgramStatusTitle);
            continue;
        }
        bool seen = false;
        for (const auto &t : f.texts()) seen = seen || t.text == QLatin1String(c.memo);
        EXPECT_TRUE(seen);
    }
}

}  // namespace reportruncompletetest
