#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>

#include "printing/rules/PrintState.h"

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
