// The printer icon: its click stops a running print job, its hover hint depends
// on the reported platform version.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "CalendarHarness.h"
#include "common/PrinterIcon.h"
#include "common/StatusHint.h"
#include "platform/printer/Printer.h"
#include "platform/printer/QtPrintBackend.h"
#include "platform/system/System.h"
#include "printing/Form6.h"
#include "printing/rules/PrintState.h"
#include "tests/testsupport/BookFixtures.h"
#include "tests/testsupport/PdfPrinter.h"
#include "tests/testsupport/RecordingLauncher.h"
#include "tests/testsupport/RecordingPrinter.h"
#include "tests/testsupport/TestSupport.h"

using shell::Calendar;
using testsupport::RecordingPrinter;

namespace {

// The icon as the main window will have it: a picture whose click runs the
// forwarding handler.
class IconWindow : public QWidget {
public:
    // The label starts hidden, as the main window's icon is until a job runs; a hidden label gets
    // no mouse clicks, which the test of a click while idle relies on. The filter sends the
    // label's events through eventFilter.
    IconWindow() {
        icon = new QLabel(QStringLiteral("printer"), this);
        icon->setFixedSize(18, 16);
        icon->installEventFilter(this);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(icon);
        icon->hide();
    }
    bool eventFilter(QObject *watched, QEvent *event) override {
        // Only the release of a click runs the handler, with the shared cancel flag; the event is
        // then passed on, not swallowed.
        if (watched == icon && event->type() == QEvent::MouseButtonRelease) Vesk::PrinterIconClick(icon, cancel);
        return QWidget::eventFilter(watched, event);
    }
    QLabel *icon;
    // Set by the click handler and read and cleared by RunPrintLoop.
    Vesk::PrintCancel cancel;
};

// A print routine in the shape of the report runs: shows the icon, prints a
// line per step, lets events run and checks `cancel` at every step; returns
// the number of lines printed.
int RunPrintLoop(QWidget *icon, Vesk::PrintCancel &cancel, int lines) {
    // The icon shows for the whole run and is hidden at its end, whether the run finished or was
    // stopped.
    icon->show();
    auto &p = printer::Printer();
    p.setScaleMode(printer::vbInches);
    int printed = 0;
    for (int i = 1; i <= lines; ++i) {
        // Letting events run here is what allows a test's timer to fire and its click to reach the
        // icon between two lines; without it the click would come only after the loop.
        QCoreApplication::processEvents();
        if (cancel.requested()) break;
        p.Print(QStringLiteral("Line %1").arg(i));
        ++printed;
        if (i % 40 == 0) p.NewPage();
    }
    // The job is ended the same way when it was stopped; after a cancel the tests find a Cancel as
    // the recorder's last event and nothing sent.
    p.EndDoc();
    icon->hide();
    // Clearing the flag lets the next job start uncancelled; the tests check that requested() is
    // false afterwards.
    cancel.clear();
    return printed;
}

}  // namespace

TEST(PrinterIcon, ClickDuringAJobStopsItAndSendsNothing) {
    RecordingPrinter recorder;
    IconWindow window;
    window.show();

    // The user clicks once some lines are out.
    int clicksRun = 0;
    QTimer clicker;
    // A zero-interval timer fires on each pass of events the loop allows; it waits for ten
    // recorded texts, then stops itself before clicking, so exactly one click is made.
    QObject::connect(&clicker, &QTimer::timeout, [&] {
        if (recorder.texts().size() < 10) return;
        clicker.stop();
        ++clicksRun;
        EXPECT_TRUE(window.icon->isVisible()) << "the icon shows while the job runs";
        QTest::mouseClick(window.icon, Qt::LeftButton);
    });
    clicker.start(0);
    const int printed = RunPrintLoop(window.icon, window.cancel, 200);

    EXPECT_EQ(clicksRun, 1);
    EXPECT_EQ(printed, 10) << "the loop stopped at its next check";
    EXPECT_TRUE(recorder.sent().empty()) << "the abandoned job never reached the printer";
    ASSERT_FALSE(recorder.events().empty());
    EXPECT_EQ(recorder.events().back().kind, testsupport::PrintEvent::Cancel);
    EXPECT_TRUE(window.icon->isHidden());
    EXPECT_FALSE(window.cancel.requested());
}

TEST(PrinterIcon, ClickWhileNothingPrintsChangesNothing) {
    RecordingPrinter recorder;
    IconWindow window;
    window.show();

    // No job runs, so the icon is hidden and the mouse click never reaches the filter.
    QTest::mouseClick(window.icon, Qt::LeftButton);      // hidden: no click reaches it
    // The direct call stands for the panel forwarding a click; with no job it must neither set the
    // flag nor touch the printer.
    Vesk::PrinterIconClick(window.icon, window.cancel);  // the panel's click forwards the same way
    EXPECT_FALSE(window.cancel.requested());
    EXPECT_TRUE(recorder.events().empty());

    // A later five-line job prints every line and is sent exactly once.
    EXPECT_EQ(RunPrintLoop(window.icon, window.cancel, 5), 5) << "the next job runs to its end";
    EXPECT_EQ(recorder.sent().size(), 1u);
}

TEST(PrinterIcon, HoverHintDependsOnTheReportedVersion) {
    struct Case {
        const char *name;
        int major, minor;
        bool hint;
    };
    // The case names read the version with major and minor swapped; the hint shows when that
    // swapped value is at most 3.2: 5.1 gives 1.5 and 3.2 gives 2.3 (hint), 4.10 gives 10.4 and
    // 2.4 gives 4.2 (none), 2.3 gives 3.2 (hint, the limit).
    const Case cases[] = {
        {"5.1 reads as 1.5", 5, 1, true},
        {"4.10 reads as 10.4", 4, 10, false},
        {"3.2 reads as 2.3", 3, 2, true},
        {"2.4 reads as 4.2", 2, 4, false},
        {"2.3 reads as 3.2, the limit", 2, 3, true},
    };
    QLabel icon;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        sys::SetReportedVersion(sys::VersionWord(c.major, c.minor));
        // A known hint is shown first, so a move that writes no hint leaves "before" standing.
        Vesk::ShowHint(QStringLiteral("before"));
        Vesk::PrinterIconMouseMove(&icon);
        EXPECT_EQ(Vesk::CurrentHint(),
                  c.hint ? QStringLiteral("Click This Printer Icon to Cancel Print Job.") : QStringLiteral("before"));
    }
    // Version 0 clears the reported version for later tests, and the hint is emptied so a written
    // one is seen.
    sys::SetReportedVersion(0);
    Vesk::ShowHint(QString());
    Vesk::PrinterIconMouseMove(&icon);
    EXPECT_FALSE(Vesk::CurrentHint().isEmpty()) << "the program's fixed version shows the hint";
    Vesk::ShowHint(QString());
}

TEST(PrinterIcon, FileOutputIsNamedInTheStatusBar) {
    QTemporaryDir dir;
    // With the folder backend EndDoc writes a file in the temporary folder, and result.outputFile
    // names it.
    const testsupport::PdfPrinter toPdf(dir.path(), printer::PdfBackend::Folder);
    QStatusBar bar;
    bar.resize(640, 24);
    bar.show();
    Vesk::InstallPrinterNotices(&bar);
    printer::Printer().resetToDefaults();
    printer::Printer().Print(QStringLiteral("to a file"));
    const printer::JobResult result = printer::Printer().EndDoc();
    Vesk::ShowHint(QStringLiteral("a later hint"));
    // The notice sink is unhooked before the status bar goes out of scope.
    printer::SetNoticeSink(nullptr);

    ASSERT_TRUE(result.sent);
    const auto *file = bar.findChild<QToolButton *>(QStringLiteral("PrintNoticeFile"));
    ASSERT_NE(file, nullptr);
    const QString name = QFileInfo(result.outputFile).fileName();
    // The name may arrive only after events run, so it is waited for up to the hang limit.
    EXPECT_TRUE(QTest::qWaitFor([&] { return file->text() == name; }, testsupport::kHangMs))
        << file->text().toStdString();
    EXPECT_TRUE(file->toolTip().contains(result.outputFile));
    EXPECT_TRUE(bar.findChild<QWidget *>(QStringLiteral("PrintNotice"))->isVisibleTo(&bar))
        << "a later hint leaves the notice";
    Vesk::ShowHint(QString());
}

// Open and Open Folder on the notice, where the desktop cannot open them: the
// user is told what could not be opened and why.
TEST(PrinterIcon, TheNoticesOpenButtonsTellWhatCouldNotBeOpened) {
    QTemporaryDir dir;
    testsupport::ScriptedDialogs boxes;
    testsupport::RecordingLauncher launched;
    const testsupport::PdfPrinter toPdf(dir.path(), printer::PdfBackend::Folder);
    QStatusBar bar;
    bar.resize(640, 24);
    bar.show();
    Vesk::InstallPrinterNotices(&bar);
    printer::Printer().resetToDefaults();
    printer::Printer().Print(QStringLiteral("to a file"));
    const printer::JobResult result = printer::Printer().EndDoc();
    printer::SetNoticeSink(nullptr);
    ASSERT_TRUE(result.sent);
    auto *file = bar.findChild<QToolButton *>(QStringLiteral("PrintNoticeFile"));
    auto *folder = bar.findChild<QToolButton *>(QStringLiteral("PrintNoticeFolder"));
    ASSERT_TRUE(file && folder);
    ASSERT_TRUE(QTest::qWaitFor([&] { return file->isVisibleTo(&bar) && folder->isVisibleTo(&bar); }));

    // Every open the launcher is asked for fails, so each button must tell it in a box; the
    // launcher still records both calls.
    launched.failAll(true);
    const QString why = QStringLiteral("\n\nThe desktop refused it.");
    const struct {
        QToolButton *button;
        QString told;
    } cases[] = {
        {file, QStringLiteral("Could not open the file \"%1\".").arg(result.outputFile) + why},
        {folder,
         QStringLiteral("Could not open the folder \"%1\".").arg(QFileInfo(result.outputFile).absolutePath()) + why},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button->objectName().toStdString());
        const size_t before = boxes.shown().size();
        // An OK answer is queued before each click so the box is answered and the click returns.
        boxes.answer(dialogs::vbOK);
        QTest::mouseClick(c.button, Qt::LeftButton);
        ASSERT_EQ(boxes.shown().size(), before + 1);
        EXPECT_EQ(boxes.shown().back().text, c.told);
        EXPECT_EQ(boxes.shown().back().icon(), dialogs::vbExclamation);
    }
    EXPECT_EQ(launched.calls().size(), 2u);
}

// The same through the main window's own icon and the panel it sits on.
TEST(PrinterIcon, MainWindowIconAndPanelStopARunningJob) {
    struct Case {
        const char *name;
        bool onPanel;
    };
    // The panel case clicks the bottom-right pixel of Picture5, outside the icon, so the panel's
    // own click is what forwards the cancel.
    const Case cases[] = {{"the icon", false}, {"the panel around it", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh harness for each case, so the second starts with no job or flag left by the
        // first.
        harness::CalendarHarness h;
        RecordingPrinter recorder;
        Calendar &w = h.start();
        EXPECT_TRUE(w.Image8->isHidden()) << "hidden until a job runs";

        QTimer clicker;
        QObject::connect(&clicker, &QTimer::timeout, [&] {
            if (recorder.texts().size() < 3) return;
            clicker.stop();
            if (c.onPanel) {
                // A point of the panel that the icon does not cover.
                QTest::mouseClick(w.Picture5, Qt::LeftButton, {},
                                  QPoint(w.Picture5->width() - 1, w.Picture5->height() - 1));
            } else {
                QTest::mouseClick(w.Image8, Qt::LeftButton);
            }
        });
        clicker.start(0);
        EXPECT_EQ(RunPrintLoop(w.Image8, w.printCancel(), 100), 3);
        EXPECT_TRUE(recorder.sent().empty());
        EXPECT_TRUE(w.Image8->isHidden());
        EXPECT_FALSE(w.printCancel().requested());
    }
}

TEST(PrinterIcon, MainWindowPanelClickWhileNothingPrintsChangesNothing) {
    harness::CalendarHarness h;
    RecordingPrinter recorder;
    Calendar &w = h.start();
    // The panel is clicked at (1, 1) while no job runs and the icon is hidden.
    QTest::mouseClick(w.Picture5, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_FALSE(w.printCancel().requested());
    EXPECT_TRUE(w.Image8->isHidden());
    EXPECT_TRUE(recorder.events().empty());
    EXPECT_EQ(RunPrintLoop(w.Image8, w.printCancel(), 4), 4) << "the next job runs to its end";
    EXPECT_EQ(recorder.sent().size(), 1u);
}

TEST(PrinterIcon, MainWindowIconHoverWritesTheHint) {
    harness::CalendarHarness h;
    Calendar &w = h.start();
    sys::SetReportedVersion(0);
    w.Image8->show();
    Vesk::ShowHint(QString());
    // A real mouse-move event is sent to the label, so the main window's own hover wiring writes
    // the hint rather than a direct call; version 0 was set just above.
    QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), w.Image8->mapToGlobal(QPointF(3, 3)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w.Image8, &move);
    EXPECT_EQ(Vesk::CurrentHint(), QStringLiteral("Click This Printer Icon to Cancel Print Job."));
    w.Image8->hide();
    Vesk::ShowHint(QString());
}

// Closing the main window while a report prints ends the job with the program:
// nothing of it is sent, the run stops at its next page, and the second book of
// "Both" never starts.
TEST(PrinterIcon, ClosingTheMainWindowDuringAReportEndsTheJob) {
    harness::CalendarHarness h;
    RecordingPrinter recorder;
    Calendar &w = h.start();
    // 300 people in each book make a report of many pages, so the close at the third page comes
    // long before its end.
    const std::vector<books::ContactRecord> people = testsupport::NumberedPeople(300);
    testsupport::WriteBook(h.yellowPath(), people);
    testsupport::WriteBook(h.whitePath(), people);
    int pauses = 0;
    // The pause hook runs between the two books of "Both"; counting its calls shows whether the
    // second book started.
    printing::SetPauseBetweenBooks([&](int) { ++pauses; });

    long pagesAtClose = 0;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        // The timer waits until three pages have started, then closes the window from inside the
        // running report.
        if (recorder.pagesStarted() < 3) return;
        closer.stop();
        pagesAtClose = recorder.pagesStarted();
        w.close();
    });

    w.ShowReportPrint();
    printing::Form6 *dialog = printing::Form6::Existing();
    ASSERT_NE(dialog, nullptr);
    dialog->Option3->setChecked(true);  // Both
    closer.start(0);
    QTest::mouseClick(dialog->Command1, Qt::LeftButton);
    // The hook is removed so later runs do not count into this test's variable once it is gone.
    printing::SetPauseBetweenBooks(nullptr);

    EXPECT_GE(pagesAtClose, 3);
    // At most one more page may start after the close before the run stops.
    EXPECT_LE(recorder.pagesStarted(), pagesAtClose + 1) << "the run stopped at its next page";
    EXPECT_TRUE(recorder.sent().empty()) << "nothing of the job was sent";
    ASSERT_FALSE(recorder.events().empty());
    EXPECT_EQ(recorder.events().back().kind, testsupport::PrintEvent::Cancel);
    EXPECT_EQ(pauses, 0) << "the second book never started";
    EXPECT_EQ(h.programEnds, 1);
    // The dialog is deleted so no later test finds this one through Existing().
    delete printing::Form6::Existing();
}

namespace {

// A printer whose third page of a job waits, up to ten seconds, until the test
// lets it go on.
class HeldThirdPage : public printer::Backend {
public:
    QStringList printerNames() override { return {QStringLiteral("Office Laser")}; }
    QString defaultPrinterName() override { return QStringLiteral("Office Laser"); }
    QSizeF printableSize(const QString &, const QPageSize &paper, printer::PageOrientation orientation) override {
        return printer::DefaultPrintableSize(paper, orientation);
    }
    // Page 3 blocks here until release() sets goOn or ten seconds pass; wait_for unlocks the mutex
    // while waiting, so isHeld() and release() can take it, and letGoInTime records whether the
    // release came before the timeout.
    void pageStarted(int page, printer::PageOrientation) override {
        if (page != 3) return;
        std::unique_lock<std::mutex> lock(mutex);
        held = true;
        letGoInTime = letGo.wait_for(lock, std::chrono::seconds(10), [this] { return goOn; });
    }
    void jobCancelled() override { cancelled = true; }
    // Each job that reaches its end counts as sent.
    printer::JobResult jobEnded(const printer::Job &) override {
        ++sent;
        printer::JobResult result;
        result.sent = true;
        return result;
    }
    // Calling release() twice is harmless: goOn is already true and the notify finds no waiter.
    void release() {
        std::lock_guard<std::mutex> lock(mutex);
        goOn = true;
        letGo.notify_all();
    }
    bool isHeld() {
        std::lock_guard<std::mutex> lock(mutex);
        return held;
    }

    std::mutex mutex;
    std::condition_variable letGo;
    bool held = false;
    bool goOn = false;
    bool letGoInTime = false;
    // These two are read by the test without the mutex, so they are atomic.
    std::atomic<bool> cancelled{false};
    std::atomic<int> sent{0};
};

}  // namespace

// A report's pages are printed beside the window: while one of them is still
// being printed, the window answers the user, whose click on the printer icon
// abandons the report.
TEST(PrinterIcon, TheWindowAnswersWhileAReportsPageIsPrinted) {
    harness::CalendarHarness h;
    // SetBackend takes ownership of the backend; the raw pointer is kept to reach its fields while
    // it is installed, and the previous backend is put back at the end.
    auto *held = new HeldThirdPage;
    std::unique_ptr<printer::Backend> previous = printer::SetBackend(std::unique_ptr<printer::Backend>(held));
    printer::Printer().resetToDefaults();
    Calendar &w = h.start();
    testsupport::WriteBook(h.yellowPath(), testsupport::NumberedPeople(300));

    bool clicked = false;
    QTimer clicker;
    QObject::connect(&clicker, &QTimer::timeout, [&] {
        // The timer polls until page 3 is held, then clicks the icon, which can only happen if the
        // window's events run while that page waits; the release then lets page 3 go on.
        if (!held->isHeld()) return;
        clicker.stop();
        EXPECT_TRUE(w.Image8->isVisible()) << "the icon shows while the report prints";
        QTest::mouseClick(w.Image8, Qt::LeftButton);
        clicked = true;
        held->release();
    });
    clicker.start(0);
    w.ShowReportPrint();
    printing::Form6 *dialog = printing::Form6::Existing();
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(dialog->Command1, Qt::LeftButton);
    // Releasing again here keeps page 3 from waiting the full ten seconds if the timer never
    // clicked.
    held->release();

    // letGoInTime is true only if the release, made by the click handler, came within the ten
    // seconds.
    EXPECT_TRUE(held->letGoInTime) << "the window answered while the page was printed";
    EXPECT_TRUE(clicked);
    EXPECT_TRUE(held->cancelled);
    EXPECT_EQ(held->sent, 0) << "nothing of the abandoned report was sent";
    EXPECT_TRUE(w.Image8->isHidden());
    EXPECT_FALSE(w.printCancel().requested());
    delete printing::Form6::Existing();
    printer::Printer().resetToDefaults();
    printer::SetBackend(std::move(previous));
}
