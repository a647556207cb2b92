#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include "common/PrintJob.h"
#include "common/PrinterIcon.h"
#include "printing/rules/PrintState.h"
#include "tests/testsupport/TestSupport.h"

// What the user did before work aside began (a click on the printer icon
// queued meanwhile) is answered before the work's caller goes on, however soon
// the work ends: the caller then reads the click's request to stop.
TEST(WorkAside, EventsQueuedBeforeTheWorkAreAnsweredByItsEnd) {
    QObject receiver;
    for (int turn = 0; turn < 500; ++turn) {
        SCOPED_TRACE(turn);
        bool answered = false;
        QMetaObject::invokeMethod(
            &receiver, [&answered] { answered = true; }, Qt::QueuedConnection);
        printing::WorkAside([](const std::atomic<bool> &) {}, [] { return false; });
        ASSERT_TRUE(answered);
        QCoreApplication::sendPostedEvents();
    }
}

// The pause between the books of a job is the job's, and the window answers
// its events all through it: a print command given then is refused at once,
// not once the pause is over. The pause still lasts its seconds.
TEST(PauseBetweenBooks, IsTheJobsAndAnswersEventsThroughout) {
    testsupport::ScriptedDialogs boxes;
    bool answered = false, refused = false;
    QTimer::singleShot(0, [&] {
        answered = true;
        const Vesk::PrintJobGuard command;
        refused = !command.acquired();
    });
    QElapsedTimer took;
    took.start();
    printing::PauseBetweenBooks(1, Vesk::PrintCancel());
    EXPECT_GE(took.elapsed(), 999) << "the pause lasted its second";
    EXPECT_TRUE(answered) << "the command was answered during the pause";
    EXPECT_TRUE(refused);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith(QStringLiteral("A print job is still printing.")));
    EXPECT_FALSE(Vesk::PrintJobRunning()) << "the job's pause ended";
}

// The printer icon's click in the pause raises the request to stop printing:
// the pause ends then, not once its seconds are over.
TEST(PauseBetweenBooks, EndsWhenTheUserAsksToStopPrinting) {
    Vesk::PrintCancel cancel;
    QTimer::singleShot(0, [&] { cancel.request(); });
    QElapsedTimer took;
    took.start();
    printing::PauseBetweenBooks(60, cancel);
    EXPECT_LT(took.elapsed(), 60000) << "the pause ended before its seconds";
    EXPECT_FALSE(Vesk::PrintJobRunning()) << "the job's pause ended";
}
