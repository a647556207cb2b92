// What a user printing to a file gets: every job of a command kept in the file
// (merge letters, both books), the file named in the main window's notice with a
// button that opens it, and tabbed columns where a reader expects them.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "books/Form4.h"
#include "common/Options.h"
#include "common/PrintJob.h"
#include "printing/rules/EntryPage.h"
#include "printing/rules/EnvelopeRules.h"
#include "reminders/Form8.h"
#include "reminders/rules/ReminderPrints.h"
#include "telephony/rules/PhoneLog.h"
#include "tests/printing/PrintFixture.h"
#include "tests/shell/CalendarHarness.h"
#include "tests/testsupport/PdfText.h"
#include "tests/testsupport/SmallDisk.h"
#include "tests/testsupport/TestSupport.h"
#include "viroda/rules/MergePrint.h"
#include "viroda/rules/TextPrint.h"

using shell::Calendar;
using namespace printing;

using testsupport::Person;
using testsupport::ReadPdf;

namespace {

// Liberation Sans advances "x" half an em: a tab stop every 4 points of font size.
double TabStop(double fontSize) {
    // Each stop is eight "x" advances of half the font size, so four times the size: at 10 points
    // a stop is 40 points wide, and at 12 points it is 48.
    return 8 * 0.5 * fontSize;
}
constexpr double kMargin = 18;  // points, the printable area's left edge on the sheet

// Printer Setup with "Print to File" chosen: every job goes through the system
// printer path to a PDF named by the user.
struct PrintToFile {
    // The temporary folder and everything written into it are removed when the struct is
    // destroyed, so each test starts with no PDF files.
    QTemporaryDir dir;
    QString chosen;
    std::unique_ptr<printer::Backend> previous;
    // The default name is the "print.pdf" that most tests expect to be the only file once their
    // jobs are done.
    explicit PrintToFile(const QString &name = QStringLiteral("print.pdf")) {
        chosen = dir.filePath(name);
        // SetBackend hands back the backend it replaces; that backend is kept here so the
        // destructor can put it back after the test.
        previous = printer::SetBackend(nullptr);
        printer::Printer().resetToDefaults();
        // The file is chosen only after the reset, so the printer starts from its default settings
        // with just this output file set.
        printer::Printer().setOutputFileName(chosen);
    }
    ~PrintToFile() {
        // The printer is reset before the old backend returns, so no later test inherits this
        // test's output file.
        printer::Printer().resetToDefaults();
        printer::SetBackend(std::move(previous));
    }
    // Only .pdf files are listed, sorted by name. The tests compare this list before and after a
    // job to see which file that job added.
    QStringList files() const { return QDir(dir.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name); }
};

std::vector<books::ContactRecord> ThreePeople() {
    // The people are listed out of order by last name, so the expected page order Adams, Baker,
    // Cole shows that the letters are sorted rather than printed in the order the book holds them.
    return {Person(QStringLiteral("Cole"), QStringLiteral("Cy")),
            Person(QStringLiteral("Adams"), QStringLiteral("Ann")),
            Person(QStringLiteral("Baker"), QStringLiteral("Bo"))};
}

// The size is a parameter because the tab test computes its expected indent from the same size it
// prints with.
viroda::MergeLetterStyle LetterStyle(double size = 12) {
    viroda::MergeLetterStyle style;
    style.text = QStringLiteral("Our shop opens on Monday.");
    style.fontName = QStringLiteral("Arial");
    style.fontSize = size;
    style.date = QStringLiteral("15-Dec-26");
    // The signature carries a CRLF line break inside the string.
    style.signature = QStringLiteral("Yours,\r\nRuq");
    return style;
}

// The words of each page of a PDF, joined by blanks.
QStringList PageTexts(const testsupport::PdfText &pdf) {
    // The list is sized from the PDF's page count, so a page with no words still has an entry, as
    // an empty string. Word page numbers start at 1, hence the minus one below.
    QStringList pages(static_cast<qsizetype>(pdf.pages.size()));
    for (const testsupport::PdfWord &w : pdf.words) {
        QString &page = pages[w.page - 1];
        // A blank goes only between words, so no page text starts with a blank.
        page += (page.isEmpty() ? QString() : QStringLiteral(" ")) + w.text;
    }
    return pages;
}

// Each word's right edge must stay inside the sheet's right margin, with half a point of slack. On
// a sheet 612 points wide, for example, xMax may reach 594.5.
void ExpectEveryWordOnThePage(const testsupport::PdfText &pdf) {
    for (const testsupport::PdfWord &w : pdf.words) {
        const QSizeF sheet = pdf.pages.at(static_cast<size_t>(w.page - 1));
        EXPECT_LE(w.xMax, sheet.width() - kMargin + 0.5) << w.text.toStdString() << " runs off the page";
    }
}

}  // namespace

TEST(PrintToFile, AMergeKeepsEveryLetterInTheChosenFileEachOnItsOwnPage) {
    // The PDF is read back with the pdftotext tool, so without that tool there is nothing to check
    // and the test is skipped.
    if (!testsupport::HavePdfToText()) {
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    }
    printtest::Fixture f;  // its home and books; the printer is the file's
    f.writeBook(1, ThreePeople());
    PrintToFile out(QStringLiteral("letters.pdf"));
    viroda::MergeList entries;
    // The second argument is false here. The tab test passes true to get a tab before the
    // salutation.
    ASSERT_TRUE(viroda::CollectMergeEntries(f.bookPath(1), false, QStringLiteral("Dear Friend,"), entries));
    // The return value is the count of letters printed: one for each of the three people.
    EXPECT_EQ(viroda::PrintMergeLetters(entries, LetterStyle(), {}), 3);

    EXPECT_EQ(out.files(), QStringList{QStringLiteral("letters.pdf")});
    const QStringList pages = PageTexts(ReadPdf(out.chosen));
    // Three pages for three letters, which is one page per letter.
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Ann Adams"))) << pages[0].toStdString();
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Bo Baker"))) << pages[1].toStdString();
    EXPECT_TRUE(pages[2].contains(QStringLiteral("Cy Cole"))) << pages[2].toStdString();

    // A second merge keeps the first one's file and takes a free name beside it.
    EXPECT_EQ(viroda::PrintMergeLetters(entries, LetterStyle(), {}), 3);
    // The sort is by name, and a blank (0x20) sorts before a dot (0x2E), so "letters (2).pdf"
    // comes before "letters.pdf".
    EXPECT_EQ(out.files(), (QStringList{QStringLiteral("letters (2).pdf"), QStringLiteral("letters.pdf")}));
    // The first file still holds just its three pages; the second merge did not append to it.
    EXPECT_EQ(ReadPdf(out.chosen).pages.size(), 3u);
}

TEST(PrintToFile, BothBooksOfOnePressGoIntoOneFile) {
    if (!testsupport::HavePdfToText()) {
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    }
    printtest::Fixture f;
    // A no-op pause takes the place of the real seconds between the books, so the run goes
    // straight from one book to the next. Passing nullptr below puts the normal pause back.
    printing::SetPauseBetweenBooks([](int) {});
    f.writeBook(1, {Person(QStringLiteral("Yellow"), QStringLiteral("Yuri"))});
    f.writeBook(2, {Person(QStringLiteral("White"), QStringLiteral("Wendy"))});
    PrintToFile out;
    // Pending deferred deletes run first, so a dialog that an earlier step closed is really gone
    // before Existing is asked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // When no dialog is open, Existing gives null, and deleting a null pointer does nothing.
    delete Form6::Existing();
    Form6 *dialog = Form6::Open(f.host, printing::PrintJob::Listing);
    ASSERT_NE(dialog, nullptr);
    // The click lands 8 pixels from the left edge, halfway down the radio button. Option3 is the
    // choice whose run gives the two books checked below.
    QTest::mouseClick(dialog->Option3, Qt::LeftButton, {}, QPoint(8, dialog->Option3->height() / 2));
    dialog->Command1->click();
    // This flush deletes the dialog that closed itself after printing, before the file is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    printing::SetPauseBetweenBooks(nullptr);

    EXPECT_EQ(out.files(), QStringList{QStringLiteral("print.pdf")});
    const QStringList pages = PageTexts(ReadPdf(out.chosen));
    // The run gives exactly two pages, Yellow first and then White, so the second book was added
    // to the same file.
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Yellow Pages"))) << pages[0].toStdString();
    EXPECT_TRUE(pages[1].contains(QStringLiteral("White Pages"))) << pages[1].toStdString();
}

// Tabs where a reader expects them: the phone log printed from VirOda, a merge
// letter with a tab before the salutation, the search window's result listing.
TEST(PrintToFile, TabbedColumnsStayOnThePageAndLineUp) {
    if (!testsupport::HavePdfToText()) {
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    }
    printtest::Fixture f;

    {
        SCOPED_TRACE("the phone log");
        PrintToFile out;
        // The 23:59 call is expected to show as "11:59", so the log prints times on a 12-hour
        // clock. Dates print as "15-Dec-26".
        const QDateTime morning(QDate(2026, 12, 15), QTime(9, 5)), night(QDate(2027, 1, 1), QTime(23, 59));
        viroda::TextPrintJob job;
        job.text = telephony::PhoneLogLine(morning, morning, QStringLiteral("Outgoing"), QStringLiteral("555-0100")) +
                   telephony::PhoneLogLine(night, night, QStringLiteral("Incoming"), QStringLiteral("555-0199"));
        job.fontName = QStringLiteral("Arial");
        job.fontSize = 10;
        ASSERT_EQ(viroda::PrintVirOdaText(job), 1);
        const testsupport::PdfText pdf = ReadPdf(out.chosen);
        ExpectEveryWordOnThePage(pdf);
        // Each field at a stop, the same one on both lines.
        const struct {
            const char *first, *second;
            int stop;
        } columns[] = {{"15-Dec-26", "01-Jan-27", 0}, {"09:05", "11:59", 2}, {"Outgoing", "Incoming", 4}};
        for (const auto &c : columns) {
            SCOPED_TRACE(c.first);
            // find gives null for a word that is not in the PDF, which the assertion just below
            // catches before the pointers are used.
            const testsupport::PdfWord *a = pdf.find(QLatin1String(c.first)), *b = pdf.find(QLatin1String(c.second));
            ASSERT_TRUE(a && b);
            EXPECT_NEAR(a->xMin, kMargin + c.stop * TabStop(10), 1.0);
            // The same field on both lines lines up within half a point, however wide the text in
            // the column before it.
            EXPECT_NEAR(b->xMin, a->xMin, 0.5);
        }
        ASSERT_TRUE(pdf.find(QStringLiteral("555-0100")) && pdf.find(QStringLiteral("555-0199")));
        EXPECT_NEAR(pdf.find(QStringLiteral("555-0100"))->xMin, pdf.find(QStringLiteral("555-0199"))->xMin, 0.5);
        // The number starts after "Outgoing" ends, so the last column does not overlap the one
        // before it.
        EXPECT_GT(pdf.find(QStringLiteral("555-0100"))->xMin, pdf.find(QStringLiteral("Outgoing"))->xMax);
    }
    {
        SCOPED_TRACE("a letter with a tab before the salutation");
        f.writeBook(1, {Person(QStringLiteral("Adams"), QStringLiteral("Ann"))});
        PrintToFile out;
        viroda::MergeList entries;
        // Passing true gives a tab before the salutation, so "Dear" should start one stop in.
        ASSERT_TRUE(viroda::CollectMergeEntries(f.bookPath(1), true, QStringLiteral("Dear Friend,"), entries));
        viroda::PrintMergeLetters(entries, LetterStyle(12), {});
        const testsupport::PdfText pdf = ReadPdf(out.chosen);
        ExpectEveryWordOnThePage(pdf);
        const testsupport::PdfWord *dear = pdf.find(QStringLiteral("Dear"));
        ASSERT_NE(dear, nullptr);
        // At 12 points a stop is 48 points, so "Dear" is expected at 18 + 48 = 66.
        EXPECT_NEAR(dear->xMin, kMargin + TabStop(12), 1.0) << "one stop in, as a paragraph's indent";
    }
    {
        SCOPED_TRACE("the search results");
        PrintToFile out;
        books::BookContext book;
        books::Form4 *search = books::Form4::Open(book);
        ASSERT_NE(search, nullptr);
        search->List1->setFont(QFont(QStringLiteral("Arial"), 10));
        search->List1->addItems(
            {QStringLiteral("Y: Lee, Ann\tMatch: Last Name=Lee"),
             QStringLiteral("W: Montgomery-Fairweather, Bartholomew\tMatch: First Name=Bartholomew")});
        QTest::mouseClick(search->Command4, Qt::LeftButton);
        delete search;
        const testsupport::PdfText pdf = ReadPdf(out.chosen);
        ExpectEveryWordOnThePage(pdf);
        const testsupport::PdfWord *lee = pdf.find(QStringLiteral("Lee,")), *match = pdf.find(QStringLiteral("Match:"));
        ASSERT_TRUE(lee && match);
        // Two stops of 11.5 points are 2 × 46 = 92 points, so "Match:" is expected at 18 + 92 =
        // 110.
        EXPECT_NEAR(match->xMin, kMargin + 2 * TabStop(11.5), 1.0) << "the first stop after the name";
    }
}

// ---------------------------------------------------------------------------
// The notice of the main window: which file a job wrote, open with one click.

namespace {

struct NoticeFixture {
    // Members are built in the order they are declared: the harness first, then the window it
    // starts, then the file printer. On the way out, the file printer is torn down before the
    // window and harness.
    harness::CalendarHarness h;
    Calendar &w = h.start();
    PrintToFile out;
    NoticeFixture() {
        // The window is shown so it can be activated for key presses and laid out at a real width.
        // The name-shortening checks depend on that width.
        w.show();
        // The yellow book holds one person. The merge and listing jobs print from it.
        testsupport::WriteBook(h.yellowPath(), {Person(QStringLiteral("Adams"), QStringLiteral("Ann"))});
    }
    // The notice is looked up by its object name under the status bar. A null result fails the
    // tests' assertions rather than crashing them.
    QWidget *notice() const { return w.StatusBar1->findChild<QWidget *>(QStringLiteral("PrintNotice")); }
    QList<QToolButton *> fileButtons() const {
        return notice()->findChildren<QToolButton *>(QStringLiteral("PrintNoticeFile"));
    }
    // The notice's other buttons are found by name: "PrintNoticeFolder" and "PrintNoticeClose".
    QToolButton *button(const char *name) const { return notice()->findChild<QToolButton *>(QLatin1String(name)); }
    // The contact list holding "Adams, Ann" chosen, with the keys. The start
    // ends with the "Events for Today:" window, which takes the keys: it is
    // waited for and closed, as a person would, before any press.
    QListWidget *listReadyForKeys() {
        auto *list = w.phonebook().List1;
        // The entry goes straight into the list and is made current, so Ctrl+Y has an entry to
        // print.
        list->appendSorted({books::ContactEntryOfKey(QStringLiteral("Adams, Ann"))});
        list->setCurrentRow(0);
        // The wait is bounded by kHangMs, so a window that never appears fails the check instead
        // of hanging the test.
        const bool alerted =
            QTest::qWaitFor([] { return reminders::Form8::Existing() && reminders::Form8::Existing()->isVisible(); },
                            testsupport::kHangMs);
        EXPECT_TRUE(alerted) << "Events for Today: came up";
        // The window is closed only if it came up. Otherwise Existing could be null here.
        if (alerted) reminders::Form8::Existing()->close();
        // Activation and focus go back to the main window and list, so the key clicks that follow
        // reach the list.
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        list->setFocus();
        return list;
    }
};

}  // namespace

TEST(PrintNotice, EveryKindOfJobToAFileNamesItsFileWithAButtonThatOpensIt) {
    NoticeFixture f;
    printtest::FakeHost reportHost;
    printtest::EntryHost entryHost;
    entryHost.line = QStringLiteral("Adams, Ann");
    const QDate today(2026, 12, 15);
    const struct {
        const char *kind;
        std::function<void()> print;
    } jobs[] = {
        {"listing",
         [&] { printing::RunReport(printing::ReportKind::Listing, printing::PageStyle::Normal, 1, reportHost); }},
        {"report",
         [&] { printing::RunReport(printing::ReportKind::Complete, printing::PageStyle::Pocket, 1, reportHost); }},
        {"entry", [&] { printing::PrintCurrentEntry(entryHost); }},
        {"envelope",
         [&] {
             // A scripted OK answers the box that the envelope job may show, so printing carries
             // on without a person.
             f.h.boxes.answer(dialogs::vbOK);
             std::array<printing::EnvelopeLine, 4> returns;
             // All four return lines and all seven delivery lines get the same text, font and
             // size.
             returns.fill({QStringLiteral("Ruq"), QStringLiteral("Arial"), 10, 0});
             std::array<printing::EnvelopeLine, 7> deliveries;
             deliveries.fill({QStringLiteral("Ann Adams"), QStringLiteral("Arial"), 10, 0});
             // The last argument is a callback that ignores the string it is handed.
             printing::PrintEnvelope(returns, QString(), deliveries, [](const QString &) {});
         }},
        {"VirOda text and phone log",
         [&] {
             viroda::TextPrintJob job;
             job.text = QStringLiteral("Notes\r\n");
             job.fontName = QStringLiteral("Arial");
             viroda::PrintVirOdaText(job);
         }},
        {"events", [&] { reminders::PrintEventsDigest({QStringLiteral("Ann's birthday")}, today); }},
        {"to-do", [&] { reminders::PrintTodoList(QStringLiteral("Arial"), {QStringLiteral("Call Ann")}, today); }},
        {"day",
         [&] {
             reminders::DayEventsPage page;
             page.fontName = QStringLiteral("Arial");
             page.dateCaption = QStringLiteral("Tuesday, December 15, 2026");
             page.appointments = {{QStringLiteral("09:00"), QStringLiteral("10:00"), QStringLiteral("Dentist")}};
             reminders::PrintDayEvents(page);
         }},
        {"merge",
         [&] {
             viroda::MergeList entries;
             // An empty salutation is passed here, unlike the "Dear Friend," of the other merges.
             viroda::CollectMergeEntries(f.h.yellowPath(), false, QString(), entries);
             viroda::PrintMergeLetters(entries, LetterStyle(), {});
         }},
    };
    // This keeps the last job's file, which is the merge's, for the click checks after the loop.
    QString file;
    for (const auto &job : jobs) {
        SCOPED_TRACE(job.kind);
        ASSERT_NE(f.notice(), nullptr);
        const QStringList before = f.out.files();
        job.print();
        QStringList added = f.out.files();
        // removeOne drops each earlier name once, so what is left is the new files. After the
        // first job "print.pdf" already exists, so every later job must take a free name beside
        // it; a job that overwrote the file would leave the list empty.
        for (const QString &old : before) added.removeOne(old);
        ASSERT_EQ(added.size(), 1) << "one new file, none replaced";
        file = f.out.dir.filePath(added[0]);
        EXPECT_TRUE(f.notice()->isVisibleTo(&f.w));
        ASSERT_EQ(f.fileButtons().size(), 1);
        const QString name = QFileInfo(file).fileName();
        QToolButton *b = f.fileButtons()[0];
        // The button's text is waited for, because it may be set only after the notice is laid
        // out.
        EXPECT_TRUE(QTest::qWaitFor([&] { return b->text() == name; }, testsupport::kHangMs))
            << "the name in full while there is room";
        EXPECT_TRUE(f.fileButtons()[0]->toolTip().contains(file)) << "the whole path is shown on the button";
    }

    // One click opens the file; the notice stays for another look.
    f.h.launches.clear();
    QTest::mouseClick(f.fileButtons()[0], Qt::LeftButton);
    ASSERT_EQ(f.h.launches.calls().size(), 1u);
    // The file button opens the file itself as a local-file URL.
    EXPECT_EQ(f.h.launches.calls()[0].url, QUrl::fromLocalFile(file));
    QTest::mouseClick(f.button("PrintNoticeFolder"), Qt::LeftButton);
    ASSERT_EQ(f.h.launches.calls().size(), 2u);
    // The folder button opens the folder the file was written to.
    EXPECT_EQ(f.h.launches.calls()[1].url, QUrl::fromLocalFile(f.out.dir.path()));
    EXPECT_TRUE(f.notice()->isVisibleTo(&f.w));

    // Other steps write the status panel; the notice stays until the next job begins.
    Vesk::ShowHint(QStringLiteral("Printing envelope."));
    EXPECT_TRUE(f.notice()->isVisibleTo(&f.w));
    // Print starts a new job, which hides the notice. EndDoc ends that job, and its new file
    // brings the notice back.
    printer::Printer().Print(QStringLiteral("the next job"));
    EXPECT_FALSE(f.notice()->isVisibleTo(&f.w)) << "the next job has begun";
    printer::Printer().EndDoc();
    EXPECT_TRUE(f.notice()->isVisibleTo(&f.w));

    // Or until the user closes it.
    QTest::mouseClick(f.button("PrintNoticeClose"), Qt::LeftButton);
    EXPECT_FALSE(f.notice()->isVisibleTo(&f.w));
}

// Both books printed to a file, stopped with the printer icon in the pause
// between them: the run's file is written with what the first book printed,
// and holds nothing of the second.
TEST(PrintToFile, AStopInThePauseBetweenTheBooksKeepsTheFirstBookInTheFile) {
    if (!testsupport::HavePdfToText()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    NoticeFixture f;
    // A second, white book is written, so the run has a second book for the stop to leave out.
    testsupport::WriteBook(f.h.whitePath(), {Person(QStringLiteral("White"), QStringLiteral("Wendy"))});
    bool iconShown = false;
    // The hook runs in place of the pause. It records whether the printer icon was up, then clicks
    // the icon as the user would to stop.
    const printtest::PauseHook pause([&](int) {
        iconShown = f.w.Image8->isVisible();
        QTest::mouseClick(f.w.Image8, Qt::LeftButton);
    });
    f.w.ShowListingPrint();
    Form6 *dialog = Form6::Existing();
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(dialog->Option3, Qt::LeftButton, {}, QPoint(8, dialog->Option3->height() / 2));
    // Pressing Command1 starts the two-book run, and the hook fires in the pause between the
    // books.
    QTest::mouseClick(dialog->Command1, Qt::LeftButton);

    EXPECT_TRUE(iconShown) << "the icon was up in the pause";
    ASSERT_EQ(f.out.files(), QStringList{QStringLiteral("print.pdf")});
    const QStringList pages = PageTexts(ReadPdf(f.out.chosen));
    // A single page, the yellow book's, shows the stop kept the first book and dropped the second.
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Yellow Pages"))) << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Adams"))) << pages[0].toStdString();
    EXPECT_FALSE(pages[0].contains(QStringLiteral("White"))) << pages[0].toStdString();
    ASSERT_EQ(f.fileButtons().size(), 1) << "the notice names the file";
    // Once the run ends, the icon is hidden and the stop request is cleared, so the next job does
    // not start out already stopped.
    EXPECT_TRUE(f.w.Image8->isHidden());
    EXPECT_FALSE(f.w.printCancel().requested());
}

// The notice of a run of both books says, after its file, when a stop in the
// pause left the second book out of it; shortened to the room it has, it is
// whole in its tip.
TEST(PrintNotice, ARunStoppedInThePauseSaysWhichBookItLeftOut) {
    const struct {
        const char *name;
        bool stop;
        const char *leftOut;
    } runs[] = {
        {"the whole run", false, ""},
        {"stopped in the pause", true, "The White Pages were left out."},
    };
    for (const auto &run : runs) {
        SCOPED_TRACE(run.name);
        // Each run gets a fresh window and file, so the first run's notice cannot answer for the
        // second.
        NoticeFixture f;
        testsupport::WriteBook(f.h.whitePath(), {Person(QStringLiteral("White"), QStringLiteral("Wendy"))});
        const printtest::PauseHook pause([&](int) {
            // The click is made only in the stopped run; the whole run lets the pause pass
            // untouched.
            if (run.stop) QTest::mouseClick(f.w.Image8, Qt::LeftButton);
        });
        f.w.ShowListingPrint();
        Form6 *dialog = Form6::Existing();
        ASSERT_NE(dialog, nullptr);
        QTest::mouseClick(dialog->Option3, Qt::LeftButton, {}, QPoint(8, dialog->Option3->height() / 2));
        QTest::mouseClick(dialog->Command1, Qt::LeftButton);

        ASSERT_EQ(f.fileButtons().size(), 1);
        const QLabel *text = f.notice()->findChild<QLabel *>(QStringLiteral("PrintNoticeText"));
        const QLabel *leftOut = f.notice()->findChild<QLabel *>(QStringLiteral("PrintNoticeLeftOut"));
        ASSERT_TRUE(text && leftOut);
        EXPECT_EQ(text->text(), QStringLiteral("Printed to"));
        const QString words = QLatin1String(run.leftOut);
        // The left-out line shows only when there is something to say. For the whole run its text
        // and tip are empty.
        EXPECT_EQ(leftOut->isVisibleTo(&f.w), !words.isEmpty());
        EXPECT_EQ(leftOut->toolTip(), words);
        QString shown = leftOut->text();
        // The ellipsis (U+2026) is removed, and what remains must begin the full sentence. "The
        // White Pages…", for example, leaves "The White Pages". An empty label passes too, since
        // every string starts with the empty string.
        shown.remove(QChar(0x2026));
        EXPECT_TRUE(words.startsWith(shown)) << shown.toStdString();
    }
}

TEST(PrintNotice, ALongFileNameIsShortenedAndNeverWidensTheWindow) {
    NoticeFixture f;
    const QSize before = f.w.size();
    const QString name = QStringLiteral(
        "Letters to every customer of the Yellow Pages about the new opening hours "
        "of the shop on Main Street, December 2026.pdf");
    // The output file is set directly to the long name, and a one-line job is printed to it.
    printer::Printer().setOutputFileName(f.out.dir.filePath(name));
    printer::Printer().Print(QStringLiteral("a letter"));
    printer::Printer().EndDoc();
    ASSERT_EQ(f.fileButtons().size(), 1);
    QToolButton *b = f.fileButtons()[0];
    // The wait is for an ellipsis in the button text, which shows the name was shortened once laid
    // out.
    EXPECT_TRUE(QTest::qWaitFor([&] { return b->text().contains(QChar(0x2026)); }, testsupport::kHangMs))
        << b->text().toStdString();
    EXPECT_EQ(f.w.size(), before);
    // The name keeps its ending ".pdf", so the text was cut in the middle.
    EXPECT_TRUE(b->text().endsWith(QStringLiteral(".pdf"))) << "the middle gives way, the ends stay";
    EXPECT_TRUE(b->toolTip().contains(name));
    // The button's right edge, mapped into window coordinates, must not pass the window's width.
    EXPECT_LE(b->mapTo(&f.w, QPoint(b->width(), 0)).x(), f.w.width()) << "the whole button is in the window";
}

TEST(PrintNotice, AJobThatFailedSaysWhyUntilTheNextJob) {
    NoticeFixture f;
    // The folder under /proc does not exist and cannot be made, so the job's file cannot be
    // written.
    printer::Printer().setOutputFileName(QStringLiteral("/proc/no such folder/out.pdf"));
    printer::Printer().Print(QStringLiteral("lost"));
    printer::Printer().EndDoc();
    ASSERT_TRUE(f.notice()->isVisibleTo(&f.w));
    const QLabel *text = f.notice()->findChild<QLabel *>(QStringLiteral("PrintNoticeText"));
    ASSERT_NE(text, nullptr);
    // The line may be shortened in its middle to fit the window once laid out;
    // the whole reason, with the path, is the line's tip.
    EXPECT_FALSE(text->text().isEmpty());
    EXPECT_TRUE(text->toolTip().contains(QStringLiteral("/proc/no such folder"))) << text->toolTip().toStdString();
    // A failed job leaves no file to open and no folder to show.
    EXPECT_TRUE(f.fileButtons().isEmpty());
    EXPECT_FALSE(f.button("PrintNoticeFolder")->isVisibleTo(&f.w));
}

// A job the disk refuses is told in a box, its file's path whole however long,
// not only on the status line, where a long path gives way in its middle.
TEST(PrintNoticeFullDiskChild, AJobTheDiskRefusesIsToldInABoxWithTheWholePath) {
    // The mount is empty unless this test runs on its small disk, which the parent test below
    // arranges.
    const QString mount = testsupport::SmallDiskMount();
    if (mount.isEmpty()) GTEST_SKIP() << "run on its own file system by AJobOnAFullDiskIsToldInABox";
    NoticeFixture f;
    // The long folder and file names make the path far longer than the status line can show whole.
    const QString folder = mount + QStringLiteral("/Letters to every customer of the Yellow Pages");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString pdf =
        folder + QStringLiteral("/About the new opening hours of the shop on Main Street, December 2026.pdf");
    // The disk is filled before printing, so writing the PDF fails with "No space left on device".
    testsupport::FillDisk(mount);
    // Boxes are counted before the job, so exactly one new box can be checked for.
    const size_t before = f.h.boxes.shown().size();
    printer::Printer().setOutputFileName(pdf);
    printer::Printer().Print(QStringLiteral("a letter"));
    printer::Printer().EndDoc();
    const QString told = QStringLiteral("Could not print to the file %1: No space left on device.").arg(pdf);
    ASSERT_EQ(f.h.boxes.shown().size(), before + 1);
    const dialogs::BoxRequest &box = f.h.boxes.shown().back();
    EXPECT_EQ(box.text, told);
    EXPECT_EQ(box.title, QStringLiteral("Print"));
    EXPECT_EQ(box.style, dialogs::vbOKOnly | dialogs::vbExclamation);
    // The box does not wait, so the routine that printed keeps going.
    EXPECT_FALSE(box.waits) << "the routine that printed goes on";
    EXPECT_EQ(f.notice()->findChild<QLabel *>(QStringLiteral("PrintNoticeText"))->toolTip(), told);
    // The folder is left empty, with no partial or hidden file remaining from the failed write.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

TEST(PrintNoticeFullDisk, AJobOnAFullDiskIsToldInABox) {
    // This runs the child test by name on a small disk of its own, given 256 as the size argument.
    testsupport::ExpectPassesOnSmallDisk(
        QStringLiteral("PrintNoticeFullDiskChild.AJobTheDiskRefusesIsToldInABoxWithTheWholePath"), 256);
}

// ---------------------------------------------------------------------------
// A print command pressed again while its job prints.

namespace {

// The system's printer path, told when each job starts printing.
class WatchedBackend : public printer::Backend {
public:
    // Every call is passed on to the real system backend. jobStarted also calls the hook, after
    // the real start.
    explicit WatchedBackend(std::function<void()> started) : started_(std::move(started)) {}
    QStringList printerNames() override { return inner_.printerNames(); }
    QString defaultPrinterName() override { return inner_.defaultPrinterName(); }
    QSizeF printableSize(const QString &device, const QPageSize &paper, printer::PageOrientation o) override {
        return inner_.printableSize(device, paper, o);
    }
    bool writesFile(const printer::Job &job) override { return inner_.writesFile(job); }
    void jobStarted(const printer::Job &job) override {
        inner_.jobStarted(job);
        // An empty function is allowed, in which case only the real start happens.
        if (started_) started_();
    }
    void pageStarted(int page, printer::PageOrientation o) override { inner_.pageStarted(page, o); }
    void textPrinted(int page, const printer::TextRef &t) override { inner_.textPrinted(page, t); }
    void linePrinted(int page, const printer::LineItem &l) override { inner_.linePrinted(page, l); }
    void pageFinished(int page, const printer::PrintedPage &p, const std::vector<printer::PrintFont> &f) override {
        inner_.pageFinished(page, p, f);
    }
    printer::JobResult jobEnded(const printer::Job &job) override { return inner_.jobEnded(job); }
    void jobDropped() override { inner_.jobDropped(); }
    void jobCancelled() override { inner_.jobCancelled(); }

private:
    printer::SystemBackend inner_;
    std::function<void()> started_;
};

}  // namespace

// Ctrl+Y pressed twice, the second press a moment after the first: it reaches
// the program while the first job prints, after that job last looked at its
// events. It is refused like any press during a job, and one file is printed.
TEST(PrintJobs, ASecondCtrlYThatArrivesWhileTheEntryPrintsIsRefused) {
    if (!testsupport::HavePdfToText()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    NoticeFixture f;
    QListWidget *list = nullptr;
    ASSERT_NO_FATAL_FAILURE(list = f.listReadyForKeys());
    bool pressed = false;
    bool secondDuringJob = false;
    bool secondToMainWindow = false;
    // The watched backend is installed after the fixture's file printer, so jobs still print to
    // its file, with the start hook added.
    printer::SetBackend(std::make_unique<WatchedBackend>([&] {
        // exchange returns the old value, so only the first job start goes on to post the second
        // press. The first start finds false and posts; any later start finds true and returns.
        if (std::exchange(pressed, true)) return;
        // The press is queued, not made here, so it arrives from the events the printing job lets
        // run, while that job is still going.
        QMetaObject::invokeMethod(
            list,
            [list, &secondDuringJob, &secondToMainWindow] {
                secondDuringJob = Vesk::PrintJobRunning();
                secondToMainWindow = QApplication::activeWindow() == list->window();
                QTest::keyClick(list, Qt::Key_Y, Qt::ControlModifier);
            },
            Qt::QueuedConnection);
    }));

    QTest::keyClick(list, Qt::Key_Y, Qt::ControlModifier);
    // Two passes let the queued press run, along with whatever it posts in turn, before anything
    // is checked.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();

    ASSERT_TRUE(pressed);
    EXPECT_TRUE(secondDuringJob) << "the second press met the job that was printing";
    EXPECT_TRUE(secondToMainWindow) << "the second press went to the main window";
    ASSERT_EQ(f.h.boxes.shown().size(), 1u) << "the second press is told";
    EXPECT_TRUE(f.h.boxes.shown()[0].text.startsWith(QStringLiteral("A print job is still printing.")))
        << f.h.boxes.shown()[0].text.toStdString();
    // The refusal box does not wait, so the first job goes on and writes its file.
    EXPECT_FALSE(f.h.boxes.shown()[0].waits) << "the job that prints goes on";
    EXPECT_EQ(f.out.files(), QStringList{QStringLiteral("print.pdf")}) << "two presses, one file";
    EXPECT_TRUE(PageTexts(ReadPdf(f.out.chosen)).join(u' ').contains(QStringLiteral("Adams, Ann")));
    EXPECT_FALSE(Vesk::PrintJobRunning());
}

// A print command of another kind, given while a job prints and reaching the
// program from the events that job lets run, is refused like a second press of
// the job's own key: the one printer never takes a second job into the first.
TEST(PrintJobs, AnotherPrintCommandWhileAJobPrintsIsRefused) {
    if (!testsupport::HavePdfToText()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    struct Case {
        const char *name;
        Qt::Key first;
        Qt::KeyboardModifiers firstModifiers;
        Qt::Key second;
        Qt::KeyboardModifiers secondModifiers;
        QString printed;     // what the first job prints
        QString notPrinted;  // what the second would have printed
    };
    const QString letter = QStringLiteral("Dear reader, the shop opens on Monday.");
    const Case cases[] = {
        {"VirOda's print while the entry prints", Qt::Key_Y, Qt::ControlModifier, Qt::Key_F4, Qt::NoModifier,
         QStringLiteral("Adams, Ann"), QStringLiteral("Monday")},
        {"the day's events while the entry prints", Qt::Key_Y, Qt::ControlModifier, Qt::Key_P, Qt::ControlModifier,
         QStringLiteral("Adams, Ann"), QStringLiteral("Events of the Day")},
        {"the entry while VirOda prints", Qt::Key_F4, Qt::NoModifier, Qt::Key_Y, Qt::ControlModifier,
         QStringLiteral("Monday"), QStringLiteral("Adams")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        NoticeFixture f;
        // The letter gives VirOda's print something to write. "Monday" in it marks that job's text
        // in the PDF.
        f.w.viroDa().Text4->setPlainText(letter);
        QListWidget *list = nullptr;
        ASSERT_NO_FATAL_FAILURE(list = f.listReadyForKeys());
        bool pressed = false;
        bool secondDuringJob = false;
        // As in the single-key test, only the first job start posts the second command.
        printer::SetBackend(std::make_unique<WatchedBackend>([&] {
            if (std::exchange(pressed, true)) return;
            QMetaObject::invokeMethod(
                list,
                [&] {
                    secondDuringJob = Vesk::PrintJobRunning();
                    QTest::keyClick(list, c.second, c.secondModifiers);
                },
                Qt::QueuedConnection);
        }));

        QTest::keyClick(list, c.first, c.firstModifiers);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();

        ASSERT_TRUE(pressed);
        EXPECT_TRUE(secondDuringJob) << "the second command met the job that was printing";
        ASSERT_EQ(f.h.boxes.shown().size(), 1u) << "the second command is told";
        EXPECT_TRUE(f.h.boxes.shown()[0].text.startsWith(QStringLiteral("A print job is still printing.")))
            << f.h.boxes.shown()[0].text.toStdString();
        EXPECT_EQ(f.out.files(), QStringList{QStringLiteral("print.pdf")});
        const QString text = PageTexts(ReadPdf(f.out.chosen)).join(u' ');
        EXPECT_TRUE(text.contains(c.printed)) << text.toStdString();
        // The second command's words must be absent, so it printed nothing, not even into the
        // first job's file.
        EXPECT_FALSE(text.contains(c.notPrinted)) << text.toStdString();
        EXPECT_FALSE(Vesk::PrintJobRunning());
    }
}

// Ctrl+Y twice in quick succession: the second press arrives while the first
// job processes its events. The user is told in a box that does not wait, and
// the first job's file is written while that box is still open.
TEST(PrintJobs, ASecondCtrlYWhileTheEntryPrintsIsToldWithoutHoldingTheJobUp) {
    if (!testsupport::HavePdfToText()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    NoticeFixture f;
    // The program's own boxes, as the user meets them.
    std::unique_ptr<dialogs::Backend> scripted = dialogs::SetBackend(nullptr);
    f.w.phonebook().List1->appendSorted({books::ContactEntryOfKey(QStringLiteral("Adams, Ann"))});
    f.w.phonebook().List1->setCurrentRow(0);
    f.w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.w));
    f.w.phonebook().List1->setFocus();

    // A box that waits holds everything behind it: one found waiting is noted
    // with what the first job had written by then, and closed.
    bool boxWaited = false;
    QStringList filesWhileBoxWaited;
    QTimer closer;
    // Every 10 ms, a message box found modal counts as a box that waited. The files written so far
    // are noted, and the box is closed so the test cannot hang.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            boxWaited = true;
            filesWhileBoxWaited = f.out.files();
            box->reject();
        }
    });
    closer.start(10);

    bool secondPressedWhilePrinting = false;
    // The zero-delay timer fires only once the first job lets events run, so this second press
    // lands during that job.
    QTimer::singleShot(0, &f.w, [&] {
        secondPressedWhilePrinting = Vesk::PrintJobRunning();
        QTest::keyClick(f.w.phonebook().List1, Qt::Key_Y, Qt::ControlModifier);
    });
    QTest::keyClick(f.w.phonebook().List1, Qt::Key_Y, Qt::ControlModifier);
    // The watch stops once the first press has returned, which is when its job has finished.
    closer.stop();

    ASSERT_TRUE(secondPressedWhilePrinting) << "the second press came while the first job printed";
    EXPECT_FALSE(boxWaited) << "the box held the job up; it had written "
                            << filesWhileBoxWaited.join(u',').toStdString();
    QPointer<QMessageBox> told;
    // The refusal box is found among the visible top-level windows, since it is not modal.
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(window); box && box->isVisible()) told = box;
    ASSERT_NE(told, nullptr) << "the second press is told";
    EXPECT_TRUE(told->text().startsWith(QStringLiteral("A print job is still printing.")));
    EXPECT_EQ(told->windowTitle(), QStringLiteral("Print"));
    // The first job's file already exists while the refusal box is still open.
    ASSERT_EQ(f.out.files(), QStringList{QStringLiteral("print.pdf")}) << "written while the box is open";
    EXPECT_TRUE(PageTexts(ReadPdf(f.out.chosen)).join(u' ').contains(QStringLiteral("Adams, Ann")));
    EXPECT_FALSE(Vesk::PrintJobRunning());

    QTest::mouseClick(told->button(QMessageBox::Ok), Qt::LeftButton);
    // The QPointer turns null if the box is deleted, so either a deleted or a hidden box ends the
    // wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !told || !told->isVisible(); }));
    // Closing the box does not start the refused job, so there is still only one file.
    EXPECT_EQ(f.out.files(), QStringList{QStringLiteral("print.pdf")}) << "the second press printed nothing";
    dialogs::SetBackend(std::move(scripted));
}
