// The envelope window: filling it from the selected entry, the line fonts and
// their settings, the printed positions, and the ZIP bar code.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <utility>

#include "common/ProgramTitles.h"
#include "printing/Envelope.h"
#include "printing/rules/EnvelopeRules.h"
#include "tests/printing/PrintFixture.h"
#include "tests/testsupport/BookFixtures.h"
#include "tests/testsupport/HumanKeys.h"
#include "tests/testsupport/PdfPrinter.h"
#include "tests/testsupport/PdfText.h"
#include "tests/testsupport/ScriptedCommonDialog.h"

using namespace printing;

using books::Field;
using testsupport::Company;
using testsupport::Person;
using testsupport::With;

namespace {

// A test EnvelopeHost: the selected entry is looked up by the key in line, each status shown is
// recorded and passed to onStatus if set, and each request for preferences is counted.
struct Host : printing::EnvelopeHost {
    QString line;
    QStringList statuses;
    int preferences = 0;
    std::function<void(const QString &)> onStatus;  // runs as each status is shown
    books::ContactEntry selectedEntry() const override { return books::ContactEntryOfKey(line); }
    QString bookFileName() const override { return books::YellowBookFile; }
    void setStatus(const QString &text) override {
        statuses << text;
        if (onStatus) onStatus(text);
    }
    void showPreferences() override { ++preferences; }
};

struct EnvelopeFixture : printtest::Fixture {
    Host envelopeHost;
    testsupport::ScriptedCommonDialog fontDialogs;
    // Deletes the one envelope window Existing returns, so no window carries over into the next
    // test.
    ~EnvelopeFixture() { delete Envelope::Existing(); }
    // Stores a setting value by key; get reads it back, empty when nothing was stored.
    static void set(const char *key, const QString &value) {
        Vesk::SetSettingValue(QString::fromLatin1(key), QString(), value, Vesk::REG_SZ);
    }
    static QString get(const char *key) {
        return Vesk::QuerySettingValue(Vesk::HKEY_LOCAL_MACHINE, QString::fromLatin1(key), QString());
    }
    // The texts of the seven delivery lines in order, as lineText reads them.
    QStringList delivery(Envelope *w) const {
        QStringList out;
        for (QWidget *line : w->deliveryLines()) out << Envelope::lineText(line);
        return out;
    }
};

// Applies each field value in turn to the record and returns the result.
books::ContactRecord Fill(books::ContactRecord r, std::initializer_list<std::pair<Field, const char *>> fields) {
    for (const auto &[f, v] : fields) r = With(r, f, QString::fromLatin1(v));
    return r;
}

}  // namespace

TEST(EnvelopeFill, DeliveryLinesFromTheEntryPackedUpward) {
    // Empty lines are packed upward and the rest of the seven left empty. Job title and company
    // share a line joined by four spaces; state and postal code share one joined by five. A
    // missing first name still leaves its space after the title.
    const struct {
        const char *name;
        books::ContactRecord entry;
        QStringList lines;
    } cases[] = {
        {"every field",
         Fill(Person(QStringLiteral("Lee"), QStringLiteral("Ann")), {{Field::Title, "Dr."},
                                                                     {Field::JobTitle, "Buyer"},
                                                                     {Field::Company, "Acme"},
                                                                     {Field::Address1, "1 Main St"},
                                                                     {Field::Address2, "Suite 5"},
                                                                     {Field::Address3, "Springfield"},
                                                                     {Field::Address4, "NY"},
                                                                     {Field::PostalCode, "11741"},
                                                                     {Field::Country, "USA"}}),
         {"Dr. Ann Lee", "Buyer    Acme", "1 Main St", "Suite 5", "Springfield", "NY     11741", "USA"}},
        {"no job or company, a gap in the address",
         Fill(Person(QStringLiteral("Lee"), QStringLiteral("Ann")),
              {{Field::Address1, "1 Main St"}, {Field::Address3, "Springfield"}, {Field::PostalCode, "11741"}}),
         {"Ann Lee", "1 Main St", "Springfield", "11741", "", "", ""}},
        {"a company listing",
         Fill(Company(QStringLiteral("Acme")), {{Field::Address1, "1 Main St"}, {Field::Address4, "NY"}}),
         {"Acme", "1 Main St", "NY", "", "", "", ""}},
        {"a title without a first name",
         Fill(Person(QStringLiteral("Lee"), QString()), {{Field::Title, "Dr."}, {Field::Country, "USA"}}),
         {"Dr.  Lee", "USA", "", "", "", "", ""}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto lines = printing::DeliveryLines(c.entry);
        EXPECT_EQ(QStringList(lines.begin(), lines.end()), c.lines);
    }
}

TEST(EnvelopeWindow, TheCommandFillsTheDeliveryLinesOfTheSelectedEntryAndEmptiesTheBarcode) {
    EnvelopeFixture f;
    // The stored return address uses CRLF; the box shows it with plain line ends.
    EnvelopeFixture::set("Return1", QStringLiteral("Me\r\nHere"));
    f.writeBook(1, {Fill(Person(QStringLiteral("lee"), QStringLiteral("ann")), {{Field::Address1, "first"}}),
                    Fill(Person(QStringLiteral("Lee"), QStringLiteral("Ann")), {{Field::Address1, "second"}}),
                    Fill(Company(QStringLiteral("Acme")), {{Field::JobTitle, "Sales"}, {Field::Address3, "Dock 4"}})});
    f.envelopeHost.line = QStringLiteral("Lee, Ann");
    Envelope *w = Envelope::CreateEnvelope(f.envelopeHost);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Create Envelope"));
    EXPECT_TRUE(w->isVisible());
    // The lookup ignores case: "Lee, Ann" matches the lower-case record first, and the later exact
    // match is not used.
    EXPECT_EQ(f.delivery(w), QStringList({"ann lee", "first", "", "", "", "", ""})) << "the first record that matches";
    EXPECT_EQ(Envelope::lineText(w->Text1), QStringLiteral("Me\nHere"));
    EXPECT_TRUE(Envelope::lineText(w->Text7).isEmpty());

    // Running the command on the open window must return the same window, refill the delivery
    // lines for the new entry, clear the barcode in both Label1 and ZipBarcode, and leave return
    // lines such as Text7 as typed.
    w->Label1->setText(QStringLiteral("s117416s"));
    w->ZipBarcode = QStringLiteral("s117416s");
    w->Text4->setText(QStringLiteral("edited"));
    w->Text7->setText(QStringLiteral("kept"));
    f.envelopeHost.line = QStringLiteral("Acme");
    EXPECT_EQ(Envelope::CreateEnvelope(f.envelopeHost), w);
    EXPECT_EQ(f.delivery(w), QStringList({"Sales    Acme", "Dock 4", "", "", "", "", ""}));
    EXPECT_TRUE(w->Label1->text().isEmpty());
    EXPECT_TRUE(w->ZipBarcode.isEmpty());
    EXPECT_EQ(w->Text7->text(), QStringLiteral("kept"));

    // An entry that cannot be found, an empty key and a key with no last name each leave every
    // delivery line empty.
    for (const char *missing : {"Nobody, Here", "", ", Ann"}) {
        f.envelopeHost.line = QString::fromLatin1(missing);
        Envelope::CreateEnvelope(f.envelopeHost);
        EXPECT_EQ(f.delivery(w), QStringList(7, QString())) << missing;
    }
}

TEST(EnvelopeWindow, LineFontsComeFromTheSettingsAndTheFontButtonsStoreDeliveryFonts) {
    EnvelopeFixture f;
    EnvelopeFixture::set("RFont4", QStringLiteral("Courier New"));
    EnvelopeFixture::set("RFontS4", QStringLiteral("12"));
    EnvelopeFixture::set("RFontC4", QStringLiteral("255"));
    EnvelopeFixture::set("AFontS10", QStringLiteral("not a size"));
    Envelope *w = Envelope::Get(f.envelopeHost);
    EXPECT_EQ(w->Text9->font().family(), QStringLiteral("Courier New"));
    EXPECT_EQ(w->Text9->font().pointSizeF(), 12);
    EXPECT_EQ(Envelope::lineColor(w->Text9), 255);
    EXPECT_EQ(w->Text8->font().family(), QStringLiteral("Arial")) << "line 3 keeps the design font";
    EXPECT_EQ(w->Text8->font().pointSizeF(), 8.25);
    EXPECT_TRUE(w->Text8->font().bold());
    EXPECT_EQ(w->Text10->font().pointSizeF(), 8.25);
    EXPECT_EQ(Envelope::lineText(w->Text2), QStringLiteral("Address:"));

    // Delivery line 6 (Text10): stored at once under its box's number.
    f.fontDialogs.answerFont({QStringLiteral("Times New Roman"), 12, false, false, false, false, 16711680});
    QTest::mouseClick(w->Toolbar[9], Qt::LeftButton);
    EXPECT_EQ(w->Text10->font().family(), QStringLiteral("Times New Roman"));
    EXPECT_EQ(EnvelopeFixture::get("AFont10"), QStringLiteral("Times New Roman"));
    EXPECT_EQ(EnvelopeFixture::get("AFontS10"), QStringLiteral("12"));
    EXPECT_EQ(EnvelopeFixture::get("AFontC10"), QStringLiteral("16711680"));
    // One dialog was shown; its flags and maximum size are the options this button passes.
    ASSERT_EQ(f.fontDialogs.shown().size(), 1u);
    EXPECT_EQ(f.fontDialogs.shown()[0].font.flags, 74499);
    EXPECT_EQ(f.fontDialogs.shown()[0].font.max, 14);

    // Cancel changes and stores nothing.
    f.fontDialogs.cancelNext();
    QTest::mouseClick(w->Toolbar[8], Qt::LeftButton);
    EXPECT_EQ(w->Text6->font().family(), QStringLiteral("Arial"));
    EXPECT_TRUE(EnvelopeFixture::get("AFont6").isEmpty());

    // A return line's font is stored only by the save button.
    f.fontDialogs.answerFont({QStringLiteral("Courier New"), 9.5, false, false, false, false, 32768});
    QTest::mouseClick(w->Toolbar[1], Qt::LeftButton);
    EXPECT_TRUE(EnvelopeFixture::get("RFont2").isEmpty());
    w->Text1->setPlainText(QStringLiteral(" Ann Lee "));
    w->Text7->setText(QStringLiteral("1 Main St"));
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    EXPECT_EQ(EnvelopeFixture::get("Return1"), QStringLiteral(" Ann Lee "));
    EXPECT_EQ(EnvelopeFixture::get("Return2"), QStringLiteral("1 Main St"));
    EXPECT_EQ(EnvelopeFixture::get("RFont2"), QStringLiteral("Courier New"));
    EXPECT_EQ(EnvelopeFixture::get("RFontS2"), QStringLiteral("9.5"));
    EXPECT_EQ(EnvelopeFixture::get("RFontC2"), QStringLiteral("32768"));
    EXPECT_EQ(EnvelopeFixture::get("RFontS1"), QStringLiteral("8.25"));

    // Cancel destroys the window; the next one loads the stored fonts again.
    QTest::keyClick(w->Text7, Qt::Key_Escape);
    // Escape only schedules the window's deletion; sending the deferred deletes carries it out,
    // after which no window exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(Envelope::Existing(), nullptr);
    // A new window reads the settings again: the delivery font stored at once, and the return
    // line's font and text saved by Command3.
    w = Envelope::Get(f.envelopeHost);
    EXPECT_EQ(w->Text10->font().family(), QStringLiteral("Times New Roman"));
    EXPECT_EQ(w->Text7->font().family(), QStringLiteral("Courier New"));
    EXPECT_EQ(w->Text7->text(), QStringLiteral("1 Main St"));

    // Command4 asks the host to show the preferences.
    QTest::mouseClick(w->Command4, Qt::LeftButton);
    EXPECT_EQ(f.envelopeHost.preferences, 1);
}

TEST(EnvelopePrint, PlacesTheBlocksAsTheOptionsSay) {
    // where is the EnvelopePrinting option and top is EnvTop; both match ignoring case and
    // surrounding spaces. An empty where places the blocks as center does, and EnvTop on moves the
    // return block to x 1.45. An unknown value such as Middle leaves them unplaced: the return
    // block at the top, the delivery block right under its four lines.
    const struct {
        const char *where, *top;
        bool placed;
        double returnY, deliveryY, returnX;
    } cases[] = {
        {"Left", "", true, 0.1, 2.1, 0},  {" center ", "OFF", true, 2.1, 4.1, 0},
        {"", "on", true, 2.1, 4.1, 1.45}, {"RIGHT", " On ", true, 4.3, 6.6, 1.45},
        {"Middle", "", false, 0, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.where);
        EnvelopeFixture f;
        EnvelopeFixture::set("EnvelopePrinting", QString::fromLatin1(c.where));
        EnvelopeFixture::set("EnvTop", QString::fromLatin1(c.top));
        f.writeBook(1, {Fill(Person(QStringLiteral("Lee"), QStringLiteral("Ann")), {{Field::Address1, "1 Main St"}})});
        f.envelopeHost.line = QStringLiteral("Lee, Ann");
        Envelope *w = Envelope::CreateEnvelope(f.envelopeHost);
        w->Text1->setPlainText(QStringLiteral("Bo Baker"));
        QFont big = w->Text3->font();
        big.setPointSizeF(14);
        w->Text3->setFont(big);
        // The message asking for an envelope is answered OK so the job goes on.
        f.boxes.answer(dialogs::vbOK);
        QTest::mouseClick(w->Command5, Qt::LeftButton);

        ASSERT_EQ(f.boxes.shown().size(), 1u);
        EXPECT_EQ(
            f.boxes.shown()[0].text,
            QStringLiteral("Please insert an envelope in your manual feed tray, or select your envelope feeder."));
        EXPECT_EQ(f.boxes.shown()[0].title, QStringLiteral("Envelope"));
        EXPECT_EQ(f.boxes.shown()[0].icon(), dialogs::vbInformation);
        const auto texts = f.texts();
        // Four return lines and seven delivery lines are printed, empty ones included.
        ASSERT_EQ(texts.size(), 11u);
        ASSERT_EQ(f.printer.sent().size(), 1u);
        // The page prints in landscape, and the printer's own orientation is portrait again
        // afterwards.
        EXPECT_EQ(f.printer.sent()[0].pages[0].orientation, printer::vbPRORLandscape);
        EXPECT_EQ(printer::Printer().Orientation(), printer::vbPRORPortrait);

        // Each line steps down by the height of its own font: 8.25-point Arial for all but the
        // 14-point line.
        const double small = printtest::LineHeight(QStringLiteral("Arial"), 8.25);
        const double returnTop = c.placed ? c.returnY : 0;
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(texts[i].x, c.returnX, 1e-9) << i;
            EXPECT_NEAR(texts[i].y, returnTop + i * small, 1e-9) << i;
        }
        EXPECT_EQ(texts[0].text, QStringLiteral("Bo Baker"));
        const double deliveryTop = c.placed ? c.deliveryY : returnTop + 4 * small;
        EXPECT_EQ(texts[4].text, QStringLiteral("Ann Lee"));
        EXPECT_NEAR(texts[4].y, deliveryTop, 1e-9);
        EXPECT_NEAR(texts[5].y, deliveryTop + small, 1e-9);
        EXPECT_EQ(texts[5].fontSize, 14);
        EXPECT_NEAR(texts[6].y, deliveryTop + small + printtest::LineHeight(QStringLiteral("Arial"), 14), 1e-9);
        for (int i = 4; i < 11; ++i) {
            EXPECT_NEAR(texts[i].x, 5, 1e-9);
            EXPECT_FALSE(texts[i].italic);
        }
        EXPECT_TRUE(w->isHidden());
        EXPECT_EQ(Envelope::Existing(), w);
        EXPECT_TRUE(f.envelopeHost.statuses.contains(QStringLiteral("Printing envelope.")));
        EXPECT_EQ(f.envelopeHost.statuses.last(), Vesk::ProgramStatusTitle) << "the work has ended";
    }
}

TEST(EnvelopePrint, ABarcodeGivenToThePrintingStandsAtTheDeliveryBlockInSixteenPoints) {
    printtest::Fixture f;
    f.boxes.answer(dialogs::vbOK);
    // Calls the printing function directly with a barcode. It prints after the four return lines
    // and before the delivery lines, at the delivery block's top (4.1 with no options stored) and
    // x 5. It is set in 16 points, in the family and colour of returns[3], and pushes the delivery
    // lines down by its own line height.
    std::array<printing::EnvelopeLine, 4> returns;
    returns.fill({QString(), QStringLiteral("Arial"), 8.25, 0});
    returns[3] = {QStringLiteral("NY"), QStringLiteral("Courier New"), 10, 255};
    std::array<printing::EnvelopeLine, 7> deliveries;
    deliveries.fill({QString(), QStringLiteral("Arial"), 8.25, 0});
    deliveries[0].text = QStringLiteral("Ann Lee");
    // The status texts are ignored here.
    printing::PrintEnvelope(returns, QStringLiteral("s117416s"), deliveries, [](const QString &) {});
    const auto texts = f.texts();
    ASSERT_EQ(texts.size(), 12u);
    EXPECT_EQ(texts[4].text, QStringLiteral("s117416s"));
    EXPECT_NEAR(texts[4].y, 4.1, 1e-9);
    EXPECT_NEAR(texts[4].x, 5, 1e-9);
    EXPECT_EQ(texts[4].fontSize, 16);
    EXPECT_EQ(texts[4].fontName, QStringLiteral("Courier New"));
    EXPECT_EQ(texts[4].color, 255);
    EXPECT_NEAR(texts[5].y, 4.1 + printtest::LineHeight(QStringLiteral("Courier New"), 16), 1e-9);
}

// A delivery line wider than the envelope continues below from the block's x,
// and the lines under it move down: in the PDF no word runs past the printable
// width and every word is printed, at the default 8.25 points and in a large
// font the user chose.
TEST(EnvelopePrint, ALineTooWideForTheEnvelopeContinuesBelowAndNoWordIsLost) {
    if (!testsupport::HavePdfToText()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const QString job = QStringLiteral("Senior Vice President of International Sales and Marketing U");  // 60
    const QString company = QStringLiteral("Consolidated Northern Shipping and Trading Ltd.");  // 47
    const QString street =
        QStringLiteral("Flat 12 Riverside Court Warehouse Conversion 1450 Old Harbor Industrial Way");  // 75
    // Joined by the four spaces the delivery lines put between job and company, the line is 111
    // characters.
    ASSERT_EQ((job + QStringLiteral("    ") + company).size(), 111);
    ASSERT_EQ(street.size(), 75);
    const struct {
        const char *name;
        int line;  // the delivery line given a font
        QString fontName;
        double size;
        QString wide;  // the line too wide
    } cases[] = {
        {"the company line at 8.25 points", 1, QStringLiteral("Arial"), 8.25, job + QStringLiteral("    ") + company},
        {"the street in Courier New 14", 2, QStringLiteral("Courier New"), 14, street},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EnvelopeFixture f;
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("envelope.pdf"));
        const testsupport::PdfPrinter pdfPrinter(pdf);
        f.writeBook(1, {With(With(With(With(Person(QStringLiteral("Lee"), QStringLiteral("Ann")), Field::JobTitle, job),
                                        Field::Company, company),
                                   Field::Address1, street),
                              Field::Address2, QStringLiteral("Portsmouth"))});
        f.envelopeHost.line = QStringLiteral("Lee, Ann");
        Envelope *w = Envelope::CreateEnvelope(f.envelopeHost);
        // deliveryLines()[1] holds job and company and [2] the street, so each case widens a
        // different line.
        QWidget *line = w->deliveryLines()[static_cast<size_t>(c.line)];
        ASSERT_EQ(Envelope::lineText(line), c.wide);
        QFont font = line->font();
        font.setFamily(c.fontName);
        font.setPointSizeF(c.size);
        line->setFont(font);
        f.boxes.answer(dialogs::vbOK);
        QTest::mouseClick(w->Command5, Qt::LeftButton);

        const testsupport::PdfText text = testsupport::ReadPdf(pdf);
        ASSERT_EQ(text.pages.size(), 1u);
        // Landscape Letter with its quarter-inch margin.
        const double right = text.pages[0].width() - 18;
        int past = 0;
        for (const testsupport::PdfWord &word : text.words) {
            // A hundredth of a point allows for rounding in the word positions pdftotext reports.
            if (word.xMax > right + 0.01) {
                ++past;
                ADD_FAILURE() << word.text.toStdString() << " ends at " << word.xMax << " pt";
            }
        }
        EXPECT_EQ(past, 0);
        // The wide line's words in order, on more than one line, each line
        // starting at the block's x; the next line below its last.
        const QStringList wanted = c.wide.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Words are matched in order, each at the first place after the previous match, so a
        // repeated word elsewhere is not mistaken for a later one.
        std::vector<const testsupport::PdfWord *> found;
        for (const testsupport::PdfWord &word : text.words)
            if (found.size() < size_t(wanted.size()) && word.text == wanted[qsizetype(found.size())])
                found.push_back(&word);
        ASSERT_EQ(found.size(), size_t(wanted.size())) << "every word of the line is printed";
        EXPECT_GT(found.back()->yMin, found.front()->yMin + 1) << "the line continues below";
        for (size_t i = 1; i < found.size(); ++i) {
            // A word more than a point below the one before starts a continued line and must begin
            // within half a point of the block's x.
            if (found[i]->yMin > found[i - 1]->yMin + 1) {
                EXPECT_NEAR(found[i]->xMin, found.front()->xMin, 0.5);
            }
        }
        // The line printed under the wide one: the street follows the company line, and Portsmouth
        // follows the street.
        const testsupport::PdfWord *next = text.find(c.line == 1 ? QStringLiteral("Flat") : QStringLiteral("Portsmouth"));
        ASSERT_TRUE(next);
        EXPECT_GT(next->yMin, found.back()->yMin + 1) << "the line below moved down";
        for (const char *word : {"Ann", "Lee", "Portsmouth"}) EXPECT_TRUE(text.find(QString::fromLatin1(word))) << word;
    }
}

TEST(ZipBarcode, CheckDigitAndAnswers) {
    // Accepted codes are framed by s and get a check digit; each expected digit brings the digit
    // sum to a multiple of ten, e.g. 1+1+7+4+1 = 14, and 6 makes 20. A code without a dash or with
    // a leading space is asked for again, a space where the dash goes gets its own answer, and an
    // empty answer is Empty.
    const struct {
        const char *answer;
        printing::ZipAnswer result;
        const char *barcode;
    } cases[] = {
        {"11741-0189", printing::ZipAnswer::Accepted, "s1174101898s"},
        {"11741", printing::ZipAnswer::Accepted, "s117416s"},
        {"12340", printing::ZipAnswer::Accepted, "s123400s"},
        {"12-45", printing::ZipAnswer::Accepted, "s12-458s"},
        {"ABCDE", printing::ZipAnswer::Accepted, "sABCDE0s"},
        {"117410189", printing::ZipAnswer::AskAgain, ""},
        {" 11741", printing::ZipAnswer::AskAgain, ""},
        {"11741 0189", printing::ZipAnswer::DashMissing, ""},
        {"", printing::ZipAnswer::Empty, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        QString code;
        EXPECT_EQ(printing::CheckZipAnswer(QString::fromLatin1(c.answer), &code), c.result);
        if (c.result == printing::ZipAnswer::Accepted) {
            EXPECT_EQ(printing::ZipBarcodeText(code), QString::fromLatin1(c.barcode));
        }
    }
}

TEST(ZipBarcode, TheButtonAsksUntilItHasACodeAndShowsTheBarcode) {
    EnvelopeFixture f;
    Envelope *w = Envelope::Get(f.envelopeHost);
    // Answers are queued in the order they are asked for: an input without a dash, one with a
    // space for the dash, OK on the message that follows it, and a valid code, four boxes in all.
    f.boxes.answerInput(QStringLiteral("117410189"));
    f.boxes.answerInput(QStringLiteral("11741 0189"));
    f.boxes.answer(dialogs::vbOK);
    f.boxes.answerInput(QStringLiteral("11741-0189"));
    w->Command1_Click();
    ASSERT_EQ(f.boxes.shown().size(), 4u);
    EXPECT_EQ(f.boxes.shown()[0].title, QStringLiteral("Barcode Formatter"));
    EXPECT_EQ(f.boxes.shown()[2].text, QStringLiteral("Invalid ZIP Code! Make sure that you include the dash"));
    EXPECT_EQ(f.boxes.shown()[2].title, QStringLiteral("I N V A L I D"));
    EXPECT_EQ(w->Label1->text(), QStringLiteral("s1174101898s"));
    EXPECT_EQ(w->ZipBarcode, QStringLiteral("s1174101898s"));

    // An empty input is taken as Cancel.
    f.boxes.answerInput(QString());
    w->Command1_Click();
    EXPECT_EQ(w->ZipBarcode, QStringLiteral("s1174101898s")) << "Cancel keeps the last bar code";
    EXPECT_EQ(w->Label1->text(), QStringLiteral("s1174101898s"));
}

// Undo, paste and typing past the return address's limit, as a person's keys
// send them: the box keeps working and never holds more than the limit.
TEST(EnvelopeWindow, UndoAndPastePastTheReturnAddressLimitKeepTheBoxWhole) {
    // Held for the whole test, since the pasting below goes through the system clipboard.
    testsupport::ClipboardLock clipboardLock;
    EnvelopeFixture f;
    Envelope *w = Envelope::CreateEnvelope(f.envelopeHost);
    QPlainTextEdit *box = w->Text1;
    // Runs posted events, so anything the box posts after a key has happened before its length is
    // read.
    const auto settle = [] { QCoreApplication::sendPostedEvents(); };
    // 300 characters, well over the 125 the box allows, so every paste must be cut.
    QApplication::clipboard()->setText(QString(300, QLatin1Char('c')));
    testsupport::TypeAsPerson(box, QStringLiteral("Ann Lee"));
    // Each round pastes over everything, undoes twice, pastes again and redoes; after every step
    // the box must stay within 125 characters.
    for (int round = 0; round < 3; ++round) {
        testsupport::CtrlKey(box, Qt::Key_A);
        testsupport::CtrlKey(box, Qt::Key_V);
        settle();
        EXPECT_EQ(box->toPlainText().size(), 125);
        testsupport::CtrlKey(box, Qt::Key_Z);
        settle();
        testsupport::CtrlKey(box, Qt::Key_Z);
        settle();
        testsupport::CtrlKey(box, Qt::Key_V);
        settle();
        testsupport::CtrlKey(box, Qt::Key_Y);
        settle();
        EXPECT_LE(box->toPlainText().size(), 125);
    }
    // Selecting all and typing must still replace the text, which shows the box still takes input
    // after the rounds.
    testsupport::CtrlKey(box, Qt::Key_A);
    testsupport::TypeAsPerson(box, QStringLiteral("Zoë"));
    settle();
    EXPECT_EQ(box->toPlainText(), QStringLiteral("Zoë"));
}

// The print job lets the events run while it prints: a person's input that they
// carry may close the envelope window, which then goes away, or format its
// barcode anew. The job prints the envelope as it stood when Print was pressed
// and the program goes on; a window still there is hidden as the print button
// does. The input reaches the window from the events the job lets run once it
// has shown its status, before the first line is printed.
TEST(EnvelopePrint, TheWindowClosedOrItsBarcodeFormattedWhileTheJobPrintsLeavesTheEnvelopeAsPrinted) {
    if (!testsupport::HavePdfToText()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const struct {
        const char *name;
        std::function<void(EnvelopeFixture &, Envelope *)> act;
        bool closes;
    } cases[] = {
        {"Esc closes the window", [](EnvelopeFixture &, Envelope *w) { QTest::keyClick(w->Text7, Qt::Key_Escape); },
         true},
        {"the barcode button formats a barcode",
         [](EnvelopeFixture &f, Envelope *w) {
             f.boxes.answerInput(QStringLiteral("11741"));
             w->Command1->click();
         },
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EnvelopeFixture f;
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("envelope.pdf"));
        const testsupport::PdfPrinter pdfPrinter(pdf);
        EnvelopeFixture::set("Return1", QStringLiteral("Bo Baker"));
        f.writeBook(1, {Fill(Person(QStringLiteral("Lee"), QStringLiteral("Ann")),
                             {{Field::Address1, "Main"}, {Field::Address2, "Portsmouth"}})});
        f.envelopeHost.line = QStringLiteral("Lee, Ann");
        Envelope *w = Envelope::CreateEnvelope(f.envelopeHost);
        // The QPointer turns null if the window is deleted during the job, as the Esc case
        // expects.
        const QPointer<Envelope> window(w);
        bool acted = false;
        // On the first "Printing Envelope" status only, the typing and the act are queued to the
        // window, to run when the job next lets events run. std::exchange sets acted, so later
        // statuses do nothing.
        f.envelopeHost.onStatus = [&](const QString &text) {
            if (text != QStringLiteral("Printing Envelope") || std::exchange(acted, true)) return;
            // The person types into a delivery line, then does the case's act.
            QMetaObject::invokeMethod(
                w,
                [&f, w, &c] {
                    testsupport::TypeAsPerson(w->Text3, QStringLiteral(" Quay"));
                    c.act(f, w);
                },
                Qt::QueuedConnection);
            printer::AnswerEvents(true);
        };
        f.boxes.answer(dialogs::vbOK);
        QTest::mouseClick(w->Command5, Qt::LeftButton);
        // Read as soon as the click returns, when the job has ended.
        const bool goneWhenTheJobEnded = window.isNull();

        ASSERT_TRUE(acted);
        // Every queued answer was used, including the barcode case's input.
        EXPECT_EQ(f.boxes.pending(), 0);
        const testsupport::PdfText text = testsupport::ReadPdf(pdf);
        ASSERT_EQ(text.pages.size(), 1u);
        QStringList words;
        for (const testsupport::PdfWord &word : text.words) words << word.text;
        EXPECT_EQ(words, QStringList({"Bo", "Baker", "Ann", "Lee", "Main", "Portsmouth"}))
            << "the lines as they stood when Print was pressed, without a barcode";
        EXPECT_EQ(f.envelopeHost.statuses.last(), Vesk::ProgramStatusTitle);
        if (c.closes) {
            EXPECT_TRUE(goneWhenTheJobEnded) << "the window went away while the job printed";
            EXPECT_EQ(Envelope::Existing(), nullptr);
        } else {
            ASSERT_FALSE(window.isNull());
            EXPECT_TRUE(w->isHidden());
            EXPECT_EQ(Envelope::Existing(), w);
            EXPECT_EQ(w->ZipBarcode, QStringLiteral("s117416s")) << "the new barcode is kept for the next print";
            EXPECT_EQ(w->Label1->text(), QStringLiteral("s117416s"));
            // The typing reached Text3 even though it was not printed.
            EXPECT_EQ(Envelope::lineText(w->Text3), QStringLiteral("Main Quay"));
        }
    }
}
