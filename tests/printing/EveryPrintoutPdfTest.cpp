// Every printout a user can make besides the reports (whose styles are read
// back in ReportRunTest), printed to a PDF with fields and lines too long for
// the page: every word of every page, read back from the file, ends within
// the page's printable width.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <functional>

#include "books/Form4.h"
#include "books/rules/BookContext.h"
#include "books/rules/BookQuery.h"
#include "platform/dialogs/MessageBox.h"
#include "printing/rules/EntryPage.h"
#include "printing/rules/EnvelopeRules.h"
#include "reminders/rules/ReminderPrints.h"
#include "telephony/Faxer.h"
#include "tests/printing/PrintFixture.h"
#include "tests/testsupport/BookFixtures.h"
#include "tests/testsupport/PdfText.h"
#include "viroda/rules/MergePrint.h"
#include "viroda/rules/TextPrint.h"

using books::Field;
using testsupport::Company;
using testsupport::Person;
using testsupport::With;

namespace {

// The only device name FaxingPdf reports, so the fax window lists exactly one printer and the fax
// case can pick it as device 0.
const QString kFax = QStringLiteral("Fax Modem");

// The program's printer writing each job to one PDF file; it offers one
// device, a fax driver, for the fax window to list.
class FaxingPdf : public printer::PdfBackend {
public:
    using PdfBackend::PdfBackend;
    QStringList printerNames() override { return {kFax}; }
};

// Fields as long as a book holds them (a value is cut to its field's width):
// a company, an address, an e-mail address, a web page wider than a line
// alone, a memo line.
books::ContactRecord LongFields(books::ContactRecord r) {
    // Each pair is applied in order by the loop below; the texts are plain Latin-1, so fromLatin1
    // reads them as they are.
    const std::pair<Field, const char *> fields[] = {
        {Field::JobTitle, "Regional Director of Waterways Maintenance and Restoration"},
        {Field::Company, "Northern Waterways Heritage and Canal Restoration"},
        {Field::Address1, "Waterways House, 1415 Avenue of the Canal Basins, Tower View Industrial"},
        {Field::Address2, "Lower Lock Road, off the Old Towpath behind the Waterways Museum and Centre"},
        {Field::Address4, "Greater Northamptonshire and the Northern Waterways Counties"},
        {Field::PostalCode, "WATERWAYS NN17 4WW MAILSORT"},
        {Field::Country, "United Kingdom of Great Britain and Northern Irela"},
        {Field::EMailAddress, "membership.secretary@northern-counties-waterways-heritage-trust.example.org"},
        {Field::WebPage,
         "https://www.northern-counties-waterways-heritage-trust.example.org/membership/renewals/"
         "waterways-open-day-bookings/index.html"},
        {Field::WorkPhone, "+44 1604 555 0199 x7"},
        {Field::DateReference, "Waterways renewal"},
        {Field::CustomField1, "Waterways Heritage Gold"},
        {Field::Memo,
         "Met at the waterways open day in June; wants the full restoration catalogue, the winter price list and a "
         "visit from our sales office before the end of the month"},
    };
    // With returns the changed record, so r is reassigned each time and every field builds on the
    // record the previous field left.
    for (const auto &[field, value] : fields) r = With(r, field, QString::fromLatin1(value));
    return r;
}

// The first person written to book 1, in the surname-comma-first-name form, for the entry case's
// host line.
const QString kLongKey = QStringLiteral("Castlereagh-Montague, Bartholomew");

}  // namespace

TEST(PrintoutPdf, EveryWordOfEveryPrintoutEndsWithinItsPage) {
    // The words are read back from the PDF with pdftotext, so without it the test skips rather
    // than failing.
    if (!testsupport::HavePdfToText()) {
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    }
    printtest::Fixture f;
    Vesk::SetSettingValue(QStringLiteral("LetterTel"), QString(), QStringLiteral("1"), Vesk::REG_SZ);
    // Book 1 holds three records, two people and a company, which is why the merge case expects
    // three letters.
    f.writeBook(1, {LongFields(Person(QStringLiteral("Castlereagh-Montague"), QStringLiteral("Bartholomew"))),
                    LongFields(Person(QStringLiteral("Abernethy-Strachan"), QStringLiteral("Philippa"))),
                    LongFields(Company(QStringLiteral("Waterways Heritage Trust Trading Company Limited")))});
    f.writeBook(2, {LongFields(Person(QStringLiteral("Lee"), QStringLiteral("Ann")))});

    const QString paragraph = printtest::LongParagraph();
    // 24 characters of base plus 8 times the 19 of "waterways-heritage/" is 176 characters with no
    // space, one word no line can break at a gap.
    const QString url = QStringLiteral("https://www.example.org/") + QStringLiteral("waterways-heritage/").repeated(8);
    const QStringList lines = {paragraph, url, QStringLiteral("Call Ann about the waterways open day")};
    // Joined with CRLF, the text has three lines: the long paragraph, the unbroken URL, and a
    // short line.
    const QString text = lines.join(QStringLiteral("\r\n"));
    // A fixed date, so the event and task printouts do not depend on the day the test runs.
    const QDate today(2026, 12, 14);

    // Each case only prints; the loop below installs the PDF backend before it and checks the file
    // after it.
    const struct Case {
        const char *name;
        std::function<void()> print;
    } cases[] = {
        {"search list",
         [&] {
             books::BookContext book;
             books::Form4 *search = books::Form4::Open(book);
             ASSERT_NE(search, nullptr);
             // Typing "waterways" and Return runs the search over the fields LongFields filled,
             // and the click on Command4 is this case's print step.
             QTest::keyClicks(search->Text1, QStringLiteral("waterways"));
             QTest::keyClick(search->Text1, Qt::Key_Return);
             ASSERT_GT(search->List1->count(), 0) << "the search found the long fields";
             QTest::mouseClick(search->Command4, Qt::LeftButton);
             delete search;
         }},
        {"entry",
         [&] {
             printtest::EntryHost host;
             host.line = kLongKey;
             printing::PrintCurrentEntry(host);
         }},
        {"envelope",
         [&] {
             // An OK is scripted for the message box the envelope print may raise, so the case
             // does not wait on it.
             f.boxes.answer(dialogs::vbOK);
             const books::ContactRecord entry = LongFields(Person(QStringLiteral("Lee"), QStringLiteral("Ann")));
             // DeliveryLines is indexed 0 to 6 here, one delivery line for each of the seven
             // envelope lines, all Arial at 14 points.
             const auto delivery = printing::DeliveryLines(entry);
             std::array<printing::EnvelopeLine, 7> deliveries;
             for (size_t i = 0; i < deliveries.size(); ++i)
                 deliveries[i] = {delivery[i], QStringLiteral("Arial"), 14, 0};
             std::array<printing::EnvelopeLine, 4> returns;
             // fill copies one line into all four return lines: the trimmed first address line,
             // wider than a line on its own.
             returns.fill({entry.trimmed(Field::Address1), QStringLiteral("Arial"), 12, 0});
             printing::PrintEnvelope(returns, QStringLiteral("s117416s"), deliveries, [](const QString &) {});
         }},
        {"VirOda text with its header",
         [&] {
             viroda::TextPrintJob job;
             job.text = text;
             job.fontName = QStringLiteral("Arial");
             job.fontSize = 12;
             job.title = QStringLiteral("letter to the northern counties waterways heritage trust members.txt");
             // With the header on, the title, longer than a line, is printed too.
             job.header = true;
             viroda::PrintVirOdaText(job);
         }},
        {"VirOda text cut into lines",
         [&] {
             viroda::TextPrintJob job;
             job.text = text;
             job.fontName = QStringLiteral("Arial");
             job.fontSize = 16;
             // A larger font and word wrapping make the paragraph break into many lines.
             job.wordwrap = true;
             viroda::PrintVirOdaText(job);
         }},
        {"merge letters",
         [&] {
             viroda::MergeList entries;
             // The merge entries come from book 1; the call must succeed for the letters to print.
             ASSERT_TRUE(viroda::CollectMergeEntries(f.bookPath(1), true, QStringLiteral("Dear Friend,"), entries));
             viroda::MergeLetterStyle style;
             style.text = text;
             style.fontName = QStringLiteral("Arial");
             style.fontSize = 12;
             style.date = QStringLiteral("14-Dec-26");
             // The CRLF splits the signature into two printed lines.
             style.signature = QStringLiteral("Yours,\r\nRuq");
             EXPECT_EQ(viroda::PrintMergeLetters(entries, style, {}), 3);
         }},
        {"events for today", [&] { reminders::PrintEventsDigest(lines, today); }},
        {"events of the day", [&] { printtest::PrintDayOfTwo(paragraph, url); }},
        {"task list", [&] { reminders::PrintTodoList(QStringLiteral("Arial"), lines, today); }},
        {"fax",
         [&] {
             // The lambda hands the fax window the three-line text each time it asks for it.
             telephony::Faxer *fax = telephony::Faxer::Open([&] { return text; });
             ASSERT_NE(fax, nullptr);
             // Device 0 is kFax, the one name FaxingPdf lists.
             printtest::SendFaxOn(*fax, 0);
             // Flushes deferred deletions posted during the send, before the loop restores the
             // printer backend.
             QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case writes to its own temporary directory, so every PDF holds one case's printout
        // alone.
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("printout.pdf"));
        std::unique_ptr<printer::Backend> previous = printer::SetBackend(std::make_unique<FaxingPdf>(pdf));
        // Printer settings are reset before and after each case, so a font or page choice one
        // printout makes does not carry into the next.
        printer::Printer().resetToDefaults();
        c.print();
        printer::Printer().resetToDefaults();
        printer::SetBackend(std::move(previous));

        const testsupport::PdfText read = testsupport::ReadPdf(pdf);
        ASSERT_FALSE(read.pages.empty()) << "the printout was written";
        // Fails for each word past PrintableRight of its page, and returns the word that reaches
        // furthest right.
        const testsupport::PdfWord *widest = printtest::ExpectEveryWordWithinItsPage(read, printtest::PrintableRight);
        ASSERT_NE(widest, nullptr);
        // Page numbers are 1-based, so page minus 1 indexes read.pages when the cut for that page
        // is printed.
        std::printf("[ widest   ] %s: \"%s\" on page %d of %d ends at %.3f pt, the cut at %.1f\n", c.name,
                    qPrintable(widest->text), widest->page, static_cast<int>(read.pages.size()), widest->xMax,
                    printtest::PrintableRight(read.pages.at(static_cast<size_t>(widest->page - 1))));
    }
}
