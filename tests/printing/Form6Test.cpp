// The print dialog: its choices, the dispatch of its print button over job, book
// and style, the pause of "Both", Cancel and the frame's close box; and the main
// window's print commands that open it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <functional>

#include "common/PrintJob.h"
#include "common/ProgramTitles.h"
#include "common/Twips.h"
#include "platform/clock/Clock.h"
#include "tests/printing/PrintFixture.h"
#include "tests/shell/CalendarHarness.h"
#include "tests/testsupport/BookFixtures.h"
#include "tests/testsupport/HumanKeys.h"
#include "tests/testsupport/TestSupport.h"
#include "viroda/ViroDaPane.h"

using shell::Calendar;
using namespace printing;

using printing::PageStyle;
using testsupport::Person;

namespace {

// The headings of the jobs a printer was sent, in order.
QStringList Headings(const testsupport::RecordingPrinter &printer) {
    QStringList out;
    for (const auto &doc : printer.sent())
        for (const auto &item : doc.pages.front().items)
            if (const auto *t = std::get_if<printer::TextItem>(&item)) {
                out << t->text;
                break;
            }
    return out;
}

struct DialogFixture : printtest::Fixture {
    std::vector<int> pauses;
    DialogFixture() {
        printing::SetPauseBetweenBooks([this](int seconds) { pauses.push_back(seconds); });
        writeBook(1, {Person(QStringLiteral("Yellow"), QStringLiteral("Yuri"))});
        writeBook(2, {Person(QStringLiteral("White"), QStringLiteral("Wendy"))});
    }
    ~DialogFixture() {
        printing::SetPauseBetweenBooks(nullptr);
        delete Form6::Existing();
    }
    QStringList headings() const { return Headings(printer); }
};

// A home for the main window with one entry in each book, started without the
// "Events for Today:" window.
void OneEntryABook(harness::CalendarHarness &h) {
    testsupport::WriteBook(h.yellowPath(), {Person(QStringLiteral("Yellow"), QStringLiteral("Yuri"))});
    testsupport::WriteBook(h.whitePath(), {Person(QStringLiteral("White"), QStringLiteral("Wendy"))});
    h.set(QStringLiteral("EventStart"), QStringLiteral("0"));
}

}  // namespace

TEST(PrintDialog, EnterOnAFreshDialogPrintsTheYellowPagesListingInTheNormalStyle) {
    DialogFixture f;
    Form6 *dialog = Form6::Open(f.host, PrintJob::Listing);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Print"));
    EXPECT_TRUE(dialog->Option1->isChecked());
    EXPECT_TRUE(dialog->Option4->isChecked());
    QTest::keyClick(dialog, Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Form6::Existing(), nullptr) << "a listing job closes the dialog";
    ASSERT_EQ(f.headings().size(), 1);
    EXPECT_TRUE(
        f.headings()[0].startsWith(QStringLiteral("Telecommunications Listing: 1 Total Entries    Yellow Pages")));
}

TEST(PrintDialog, BothPrintsEachBookWithThePauseBetween) {
    const struct {
        PrintJob job;
        QRadioButton *Form6::*style;
        int pause;
        const char *first, *second;
    } cases[] = {
        {PrintJob::Listing, &Form6::Option6, 10, "1 Total Entries    Yellow Pages", "1 Total Entries    White Pages"},
        {PrintJob::Report, &Form6::Option4, 10, "Complete Report: 1 Total Entries    Yellow Pages",
         "Complete Report: 1 Total Entries    White Pages"},
    };
    for (const auto &c : cases) {
        DialogFixture f;
        Form6 *dialog = Form6::Open(f.host, c.job);
        dialog->Option3->setChecked(true);
        (dialog->*c.style)->setChecked(true);
        dialog->Command1->click();
        EXPECT_EQ(f.pauses, std::vector<int>{c.pause});
        ASSERT_EQ(f.headings().size(), 2);
        EXPECT_TRUE(f.headings()[0].startsWith(QLatin1String(c.first))) << f.headings()[0].toStdString();
        EXPECT_TRUE(f.headings()[1].startsWith(QLatin1String(c.second))) << f.headings()[1].toStdString();
    }
}

TEST(PrintDialog, MergeRunsOncePerBookAndOnlyHidesTheDialog) {
    DialogFixture f;
    Form6 *dialog = Form6::Open(f.host, PrintJob::Merge);
    EXPECT_TRUE(dialog->raised(PrintJob::Merge));
    dialog->Option3->setChecked(true);
    dialog->Command1->click();
    EXPECT_EQ(f.host.mergeBooks, (std::vector<int>{1, 2}));
    EXPECT_EQ(f.pauses, std::vector<int>{3});
    EXPECT_TRUE(f.printer.sent().empty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(Form6::Existing(), dialog) << "hidden, not closed";
    EXPECT_TRUE(dialog->isHidden());
    EXPECT_FALSE(dialog->raised(PrintJob::Merge));

    // Opened again for a listing, it keeps the last choice.
    EXPECT_EQ(Form6::Open(f.host, PrintJob::Listing), dialog);
    EXPECT_TRUE(dialog->Option3->isChecked());
}

TEST(PrintDialog, CancelEscapeAndTheCloseBoxLeaveNoJobRaised) {
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        DialogFixture f;
        Form6 *dialog = Form6::Open(f.host, PrintJob::Listing);
        if (way == 0) dialog->Command2->click();
        if (way == 1) QTest::keyClick(dialog, Qt::Key_Escape);
        if (way == 2) dialog->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(Form6::Existing(), nullptr);

        // The report opened next prints the report alone.
        Form6::Open(f.host, PrintJob::Report)->Command1->click();
        ASSERT_EQ(f.headings().size(), 1);
        EXPECT_TRUE(f.headings()[0].startsWith(QStringLiteral("Complete Report: ")));
    }
}

TEST(PrintDialog, RefusedWhileAJobPrints) {
    DialogFixture f;
    Vesk::PrintJobGuard running;
    EXPECT_EQ(Form6::Open(f.host, PrintJob::Listing), nullptr);
    ASSERT_EQ(f.boxes.shown().size(), 1u);
    EXPECT_EQ(f.boxes.shown()[0].icon(), dialogs::vbExclamation);
    EXPECT_FALSE(f.boxes.shown()[0].waits) << "the job that prints goes on";
}

// A print command given while a job runs is refused at once, in a box that
// comes up active and takes the keys typed after the command. The window
// system hands the new box the keyboard only once it has mapped it: what the
// user types before then still comes to the main window, and goes on to the
// box. A key typed before a person can have seen the box answers nothing
// there: an Enter typed ahead leaves it up; the Enter typed once it has been
// on the screen a while closes it.
// The letter the user was typing in VirOda is left as it was, and the job
// prints on to its end.
TEST(PrintCommands, ACommandDuringAJobIsRefusedAtOnceByABoxThatTakesTheKeysTypedAfter) {
    enum When { InThePause, InTheFirstBooksJob };
    const struct {
        const char *name;
        When when;
    } moments[] = {{"in the pause between the books", InThePause}, {"in the first book's job", InTheFirstBooksJob}};
    for (const auto &m : moments) {
        SCOPED_TRACE(m.name);
        testsupport::FixedClock clock(QDateTime(QDate(2026, 12, 14), QTime(10, 15)));
        harness::CalendarHarness h;
        testsupport::RecordingPrinter printer;
        // The boxes are the real ones, shown on the screen.
        std::unique_ptr<dialogs::Backend> scripted = dialogs::SetBackend(nullptr);
        OneEntryABook(h);
        Calendar &w = h.start();
        ASSERT_TRUE(testsupport::FinishStart(w));
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w, testsupport::kHangMs));
        QPlainTextEdit *letter = w.viroDa().Text4;
        letter->setFocus();
        testsupport::TypeIntoWindow(&w, QStringLiteral("Dear Ann,"));
        ASSERT_EQ(letter->toPlainText(), QStringLiteral("Dear Ann,"));

        // Ctrl+L while the job runs, then "xyz" and Enter as fast as a person
        // types them: nothing in between lets the window system show the box
        // or hand it the keyboard. Then the events run, and once the user has
        // seen the box, Enter comes where the window system sends it.
        bool given = false, shownAtOnce = false, upAfterEarlyEnter = false, activeThen = false, closedByEnter = false;
        QString letterAfter;
        const auto command = [&] {
            given = true;
            // The print dialog went away: the window system hands the main
            // window the keyboard again.
            w.activateWindow();
            if (!QTest::qWaitForWindowActive(&w, testsupport::kHangMs)) return;
            testsupport::KeyIntoWindow(&w, Qt::Key_L, Qt::ControlModifier);
            QPointer<QMessageBox> box;
            for (QWidget *top : QApplication::topLevelWidgets())
                if (auto *b = qobject_cast<QMessageBox *>(top); b && b->isVisible()) box = b;
            shownAtOnce = box && box->text().startsWith(QStringLiteral("A print job is still printing."));
            testsupport::TypeIntoWindow(&w, QStringLiteral("xyz"));
            testsupport::KeyIntoWindow(&w, Qt::Key_Return);
            upAfterEarlyEnter = box && box->isVisible();
            if (!box) return;
            activeThen =
                QTest::qWaitFor([&] { return !box || !box->isVisible() || QApplication::activeWindow() == box; },
                                testsupport::kHangMs) &&
                box && box->isVisible() && box->isAncestorOf(QApplication::focusWidget());
            clk::Advance(1);
            if (QWidget *keyboard = QApplication::activeWindow()) testsupport::KeyIntoWindow(keyboard, Qt::Key_Return);
            closedByEnter = box && !box->isVisible();
            letterAfter = letter->toPlainText();
            if (box && box->isVisible()) box->close();
        };
        std::vector<int> pauses;
        const printtest::PauseHook pause([&](int seconds) {
            pauses.push_back(seconds);
            if (m.when == InThePause) command();
        });
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (given || m.when != InTheFirstBooksJob || !Vesk::PrintJobRunning()) return;
            poll.stop();
            command();
        });
        poll.start(0);

        // Ctrl+L, Alt+B, Enter: the listing of both books.
        testsupport::KeyIntoWindow(&w, Qt::Key_L, Qt::ControlModifier);
        Form6 *dialog = Form6::Existing();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog, testsupport::kHangMs));
        // The access key presses its option the way a click does, a moment later.
        testsupport::KeyIntoWindow(dialog, Qt::Key_B, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->Option3->isChecked() && !dialog->Option3->isDown(); },
                                    testsupport::kHangMs));
        testsupport::KeyIntoWindow(dialog, Qt::Key_Return);
        poll.stop();

        ASSERT_TRUE(given);
        EXPECT_TRUE(shownAtOnce) << "the refusal is on the screen as the command returns";
        EXPECT_TRUE(upAfterEarlyEnter) << "an Enter typed before the box is seen does not answer it";
        EXPECT_TRUE(activeThen) << "it is the active window once the events run, the keyboard in it";
        EXPECT_TRUE(closedByEnter) << "Enter typed after the command closes it";
        EXPECT_EQ(letterAfter, QStringLiteral("Dear Ann,")) << "no key typed after the command reached the letter";
        EXPECT_EQ(pauses, std::vector<int>{10});
        EXPECT_EQ(printer.sent().size(), 2u) << "the job printed both books";
        dialogs::SetBackend(std::move(scripted));
    }
}

// The pause between the books of "Both" holds the job, so the job's printer
// icon and its words stay up through it: the user told to cancel the job with
// the icon finds it. A click on it there ends the job: the second book is not
// printed, the first stays as it was printed, and the icon goes.
TEST(PrintCommands, TheIconStaysUpInThePauseAndItsClickThereLeavesTheSecondBookUnprinted) {
    const struct {
        const char *name;
        void (Calendar::*command)();
        const char *firstHeading;
    } jobs[] = {
        {"the listing", &Calendar::ShowListingPrint, "Telecommunications Listing: 1 Total Entries    Yellow Pages"},
        {"the complete report", &Calendar::ShowReportPrint, "Complete Report: 1 Total Entries    Yellow Pages"},
    };
    for (const auto &job : jobs) {
        SCOPED_TRACE(job.name);
        harness::CalendarHarness h;
        testsupport::RecordingPrinter printer;
        OneEntryABook(h);
        Calendar &w = h.start();
        ASSERT_TRUE(testsupport::FinishStart(w));

        std::vector<int> pauses;
        bool iconShown = false;
        QString words;
        size_t sentBefore = 0;
        const printtest::PauseHook pause([&](int seconds) {
            pauses.push_back(seconds);
            iconShown = w.Image8->isVisible();
            words = Vesk::CurrentHint();
            sentBefore = printer.sent().size();
            QTest::mouseClick(w.Image8, Qt::LeftButton);
        });

        (w.*job.command)();
        Form6 *dialog = Form6::Existing();
        ASSERT_NE(dialog, nullptr);
        QTest::mouseClick(dialog->Option3, Qt::LeftButton, {}, QPoint(8, dialog->Option3->height() / 2));
        ASSERT_TRUE(dialog->Option3->isChecked());
        QTest::mouseClick(dialog->Command1, Qt::LeftButton);

        EXPECT_EQ(pauses, std::vector<int>{10});
        EXPECT_TRUE(iconShown) << "the icon was up in the pause";
        EXPECT_EQ(words, QStringLiteral("Please Wait While Printing..."));
        EXPECT_EQ(sentBefore, 1u) << "the first book was printed before the pause";
        const QStringList headings = Headings(printer);
        ASSERT_EQ(headings.size(), 1) << "the second book was not printed";
        EXPECT_TRUE(headings[0].startsWith(QLatin1String(job.firstHeading))) << headings[0].toStdString();
        EXPECT_TRUE(w.Image8->isHidden());
        EXPECT_FALSE(w.printCancel().requested());
        EXPECT_EQ(Vesk::CurrentHint(), Vesk::ProgramStatusTitle);
        EXPECT_FALSE(Vesk::PrintJobRunning());
    }
}

// The icon's hint is the icon's: with the pointer resting where the icon shows,
// the hint goes as the icon goes, whether the job ends by itself or a click on
// the icon stops it in the pause between the books.
TEST(PrintCommands, TheIconsHintGoesWithTheIconUnderARestingPointer) {
    const QString hint = QStringLiteral("Click This Printer Icon to Cancel Print Job.");
    const struct {
        const char *name;
        bool both;
    } runs[] = {{"a job that ends by itself", false}, {"a job stopped in the pause", true}};
    for (const auto &run : runs) {
        SCOPED_TRACE(run.name);
        harness::CalendarHarness h;
        testsupport::RecordingPrinter printer;
        OneEntryABook(h);
        Calendar &w = h.start();
        ASSERT_TRUE(testsupport::FinishStart(w));
        QTest::mouseMove(w.Image8);  // where the icon shows while a job prints

        QString hintInThePause;
        const printtest::PauseHook pause([&](int) {
            QTest::mouseMove(w.Image8, QPoint(2, 2));
            hintInThePause = Vesk::CurrentHint();
            QTest::mouseClick(w.Image8, Qt::LeftButton);
        });
        w.ShowListingPrint();
        Form6 *dialog = Form6::Existing();
        ASSERT_NE(dialog, nullptr);
        QRadioButton *books = run.both ? dialog->Option3 : dialog->Option1;
        QTest::mouseClick(books, Qt::LeftButton, {}, QPoint(8, books->height() / 2));
        QTest::mouseClick(dialog->Command1, Qt::LeftButton);

        if (run.both) {
            EXPECT_EQ(hintInThePause, hint) << "the pointer on the icon shows its hint";
        }
        EXPECT_TRUE(w.Image8->isHidden());
        EXPECT_EQ(Vesk::CurrentHint(), Vesk::ProgramStatusTitle);
        EXPECT_EQ(w.StatusPanel2->text(), Vesk::ProgramStatusTitle);
    }
}

// A long report run from the main window tells the page it is on at most once
// a quarter second, however fast its pages go: each page's number painted
// kept the program from answering while thousands of pages went by a second.
TEST(PrintCommands, AReportTellsItsPageAtMostFourTimesASecond) {
    harness::CalendarHarness h;
    testsupport::RecordingPrinter printer;
    testsupport::WriteBook(h.yellowPath(), testsupport::NumberedPeople(300));
    Calendar &w = h.start();
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // Each page takes a tenth of a second by the run's clock.
    printing::SetProgressClock([at = qint64(0)]() mutable { return at += 100; });

    // What the status panel shows at each point where the run lets events in.
    QStringList shown;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (shown.isEmpty() || shown.last() != w.StatusPanel2->text()) shown << w.StatusPanel2->text();
    });
    watch.start(0);
    QTest::keyClick(&w, Qt::Key_R, Qt::ControlModifier);
    Form6 *dialog = Form6::Existing();
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(dialog->Command1, Qt::LeftButton);
    watch.stop();
    printing::SetProgressClock(nullptr);

    ASSERT_EQ(printer.sent().size(), 1u);
    const int pages = static_cast<int>(printer.sent()[0].pages.size());
    ASSERT_GE(pages, 20);
    std::vector<int> told;
    const QRegularExpression page(QStringLiteral("^Printing: Complete Report   Page (\\d+) of %1$").arg(pages));
    for (const QString &text : shown)
        if (const QRegularExpressionMatch m = page.match(text); m.hasMatch()) told.push_back(m.captured(1).toInt());
    ASSERT_GE(told.size(), 5u) << shown.join(u'|').toStdString();
    EXPECT_EQ(told.front(), 1);
    // A quarter second is over two pages and a half: every third page is told.
    for (size_t i = 1; i < told.size(); ++i) EXPECT_EQ(told[i] - told[i - 1], 3) << shown.join(u'|').toStdString();
    EXPECT_EQ(w.StatusPanel2->text(), Vesk::ProgramStatusTitle) << "the run's end is told at once";
}

// A print command refused while a job prints raises nothing: the report asked
// for afterwards prints the report, not the listing refused before it.
TEST(PrintCommands, ARefusedCommandLeavesNoJobForTheNextOpening) {
    harness::CalendarHarness h;
    testsupport::RecordingPrinter printer;
    testsupport::WriteBook(h.yellowPath(), {Person(QStringLiteral("Yellow"), QStringLiteral("Yuri"))});
    Calendar &w = h.start();
    {
        Vesk::PrintJobGuard running;
        w.ShowListingPrint();
        EXPECT_EQ(Form6::Existing(), nullptr);
    }
    w.ShowReportPrint();
    ASSERT_NE(Form6::Existing(), nullptr);
    QTest::mouseClick(Form6::Existing()->Command1, Qt::LeftButton);
    ASSERT_EQ(printer.sent().size(), 1u);
    const auto &items = printer.sent()[0].pages.front().items;
    const auto *heading = std::get_if<printer::TextItem>(&items.front());
    ASSERT_NE(heading, nullptr);
    EXPECT_TRUE(heading->text.startsWith(QStringLiteral("Complete Report: "))) << heading->text.toStdString();
}

TEST(PrintCommands, TheMainToolbarsPrintButtonPrintsTheDayOrOpensTheListing) {
    harness::CalendarHarness h;
    testsupport::RecordingPrinter printer;
    Calendar &w = h.start();
    w.show();
    w.Picture1_Click(0);
    w.MainToolbar_ButtonClick(QStringLiteral("PrintP"));
    EXPECT_EQ(printer.sent().size(), 1u) << "the day's events are printed";
    EXPECT_EQ(Form6::Existing(), nullptr);

    w.Picture1_Click(1);
    w.MainToolbar_ButtonClick(QStringLiteral("PrintP"));
    ASSERT_NE(Form6::Existing(), nullptr);
    EXPECT_TRUE(Form6::Existing()->raised(PrintJob::Listing));
    EXPECT_FALSE(Form6::Existing()->raised(PrintJob::Report));
    Form6::Existing()->Command2->click();
}

// ---------------------------------------------------------------------------
// The sizes the merge command and the print button give are outer sizes: the
// frame counts, and the client area shows what each size is meant to show.

TEST(PrintDialog, EachSizeShowsWhatItIsMeantToShow) {
    DialogFixture f;
    Form6 *dialog = Form6::Open(f.host, PrintJob::Merge);
    ASSERT_NE(dialog, nullptr);
    const QRect client = dialog->rect();
    for (QWidget *shown : std::initializer_list<QWidget *>{dialog->Frame2, dialog->Option1, dialog->Option2,
                                                           dialog->Option3, dialog->Command1, dialog->Command2})
        EXPECT_TRUE(client.contains(shown->geometry())) << shown->objectName().toStdString();
    EXPECT_FALSE(client.intersects(dialog->Frame1->geometry())) << "no part of the style frame shows";
    EXPECT_LT(dialog->height(), Vesk::TwipsToPixels(1815)) << "the title bar and frame are part of the size";

    // After the print button: the style frame whole, the tip cut at the bottom.
    dialog->Command1->click();
    const QRect after = dialog->rect();
    EXPECT_TRUE(after.contains(dialog->Frame1->geometry()));
    EXPECT_TRUE(after.intersects(dialog->Frame3->geometry()));
    EXPECT_FALSE(after.contains(dialog->Frame3->geometry()));
}

// ---------------------------------------------------------------------------
// The book choice: one book is always chosen, whatever a person does with the
// chosen option, and the style choice is a choice of its own.

TEST(PrintDialog, TheChosenBookStaysChosen) {
    struct Case {
        const char *name;
        std::function<void(Form6 *)> act;
        QRadioButton *Form6::*chosen;
        const char *heading;
    };
    auto click = [](QRadioButton *b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2)); };
    // An access key presses its option the way a click does, a moment later.
    auto alt = [](Form6 *d, Qt::Key key) {
        testsupport::TapModifier(d, Qt::Key_Alt);
        QTest::keyClick(d, key, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor(
            [d] {
                for (QRadioButton *b : {d->Option1, d->Option2, d->Option3})
                    if (b->isDown()) return false;
                return true;
            },
            testsupport::kHangMs));
    };
    const Case cases[] = {
        {"a click on the chosen option", [&](Form6 *d) { click(d->Option1); }, &Form6::Option1, "Yellow Pages"},
        {"a second click on an option", [&](Form6 *d) { click(d->Option2), click(d->Option2); }, &Form6::Option2,
         "White Pages"},
        {"Space on the chosen option", [](Form6 *d) { QTest::keyClick(d->Option1, Qt::Key_Space); }, &Form6::Option1,
         "Yellow Pages"},
        {"Alt+Y with the Yellow Pages chosen", [&](Form6 *d) { alt(d, Qt::Key_Y); }, &Form6::Option1, "Yellow Pages"},
        {"Alt+W twice", [&](Form6 *d) { alt(d, Qt::Key_W), alt(d, Qt::Key_W); }, &Form6::Option2, "White Pages"},
        {"a style chosen after the book", [&](Form6 *d) { click(d->Option2), click(d->Option6); }, &Form6::Option2,
         "White Pages"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DialogFixture f;
        Form6 *dialog = Form6::Open(f.host, PrintJob::Listing);
        ASSERT_NE(dialog, nullptr);
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog, testsupport::kHangMs));
        c.act(dialog);
        int chosen = 0;
        for (QRadioButton *b : {dialog->Option1, dialog->Option2, dialog->Option3}) chosen += b->isChecked();
        EXPECT_EQ(chosen, 1);
        EXPECT_TRUE((dialog->*c.chosen)->isChecked());
        EXPECT_TRUE(dialog->Option4->isChecked() || dialog->Option6->isChecked()) << "a style stays chosen";

        // Print prints that book and closes the dialog.
        dialog->Command1->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(Form6::Existing(), nullptr);
        ASSERT_EQ(f.headings().size(), 1);
        EXPECT_TRUE(f.headings()[0].contains(QLatin1String(c.heading))) << f.headings()[0].toStdString();
    }
}

// ---------------------------------------------------------------------------
// The book options on their dark panel: every caption and indicator stands out
// from what is behind it by at least 4.5 to 1.

namespace {

double Luminance(const QColor &c) {
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double Contrast(const QColor &a, const QColor &b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace

TEST(PrintDialog, TheBookOptionsReadOnTheirPanel) {
    DialogFixture f;
    Form6 *dialog = Form6::Open(f.host, PrintJob::Listing);
    ASSERT_NE(dialog, nullptr);
    // What is behind the options, as drawn: the panel right of the last caption.
    const QImage drawn = dialog->grab().toImage();
    const QRect both = dialog->Option3->geometry();
    const QColor behind = drawn.pixelColor(both.right() - 2, both.center().y());
    EXPECT_EQ(behind, dialog->Frame2->palette().color(QPalette::Window));

    const struct {
        QRadioButton *option;
        QColor caption;  // as specified; none for "Both"
    } options[] = {
        {dialog->Option1, QColor(255, 255, 0)}, {dialog->Option2, QColor(255, 255, 255)}, {dialog->Option3, QColor()}};
    for (const auto &o : options) {
        SCOPED_TRACE(o.option->text().toStdString());
        o.option->ensurePolished();
        const QPalette p = o.option->palette();
        if (o.caption.isValid()) {
            EXPECT_EQ(p.color(QPalette::WindowText), o.caption);
        }
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            EXPECT_GE(Contrast(p.color(group, QPalette::WindowText), behind), 4.5) << "the caption";
            EXPECT_GE(Contrast(p.color(group, QPalette::Base), behind), 4.5) << "the indicator's circle";
            EXPECT_GE(Contrast(p.color(group, QPalette::Text), p.color(group, QPalette::Base)), 4.5)
                << "the mark in the circle";
        }
    }
}
