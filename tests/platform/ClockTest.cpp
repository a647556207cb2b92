/*
 * Checks the clock layer, which has four parts: a fixed clock that tests set and move, formatting
 * of moments by named formats and by patterns, parsing of numeric dates with or without a time
 * after them, and a minute timer aligned to the system clock's whole minutes. FixedClock from the
 * test support fixes Now at the moment it is given. SetFixed, Advance and UseSystem change the
 * clock, and each change wakes a started MinuteTimer in a later turn of the event loop.
 */
#include "platform/clock/Clock.h"
#include "tests/testsupport/TestSupport.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

// Advance counts seconds, so 60 takes 15:04:05 to 15:05:05, and Today reads its date from the same
// fixed moment.
TEST(Clock, FixedClockStandsStillUntilMoved) {
    const QDateTime at(QDate(2026, 12, 13), QTime(15, 4, 5));
    testsupport::FixedClock fixed(at);
    EXPECT_EQ(clk::Now(), at);
    clk::Advance(60);
    EXPECT_EQ(clk::Now(), at.addSecs(60));
    EXPECT_EQ(clk::Today(), QDate(2026, 12, 13));
}

TEST(Clock, EnglishFormats) {
    const QDateTime pm(QDate(2026, 12, 13), QTime(15, 4, 5));
    const QDateTime am(QDate(2026, 3, 1), QTime(0, 30, 0));
    // The table shows that mm means minutes after an hour and month elsewhere, and nn means
    // minutes. An AM/PM marker keeps the case it was written in and turns the hour to a 12-hour
    // clock, so 00:30 shows as 12:30 am.
    struct Case {
        QDateTime at;
        const char *format;
        const char *text;
    } cases[] = {
        {pm, "dddd, mmmm dd, yyyy", "Sunday, December 13, 2026"},
        {am, "dddd, mmmm dd, yyyy", "Sunday, March 01, 2026"},
        {pm, "Medium Time", "03:04 PM"},
        {am, "Medium Time", "12:30 AM"},
        {pm, "Short Time", "15:04"},
        {pm, "Long Time", "3:04:05 PM"},
        {pm, "mmddyyyy", "12132026"},
        {pm, "MM/dd/yy", "12/13/26"},
        {pm, "hh:mm AM/PM", "03:04 PM"},
        {am, "h:nn am/pm", "12:30 am"},
        {pm, "ddd mmm d", "Sun Dec 13"},
        {pm, "Long Date", "Sunday, December 13, 2026"},
        {pm, "Short Date", "12/13/2026"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.format);
        // One expectation serves every case, so SCOPED_TRACE tags a failure with the format that
        // caused it.
        EXPECT_EQ(clk::Format(c.at, QString::fromLatin1(c.format)), QString::fromLatin1(c.text));
    }
}

TEST(Clock, NumericDatesWithAndWithoutATimeAfter) {
    using clk::AfterDate;
    // Two-digit years pivot between 49 and 50: 12/31/49 reads as 2049 and 01/01/50 as 1950.
    struct Case {
        const char *text;
        QDate alone, withTime;  // AfterDate::Nothing, AfterDate::TimeMayFollow
    } cases[] = {
        {"2026-12-13", {2026, 12, 13}, {2026, 12, 13}},
        {" 2026-1-5 ", {2026, 1, 5}, {2026, 1, 5}},
        {"12/13/26", {2026, 12, 13}, {2026, 12, 13}},
        {"1/5/2027", {2027, 1, 5}, {2027, 1, 5}},
        {"12/31/49", {2049, 12, 31}, {2049, 12, 31}},
        {"01/01/50", {1950, 1, 1}, {1950, 1, 1}},
        {"2026-12-13T08:30:00", {}, {2026, 12, 13}},
        {"2026-12-13 08:30", {}, {2026, 12, 13}},
        {"2026-12-13\t08:30", {}, {}},
        {"12/13/2026 8:30 AM", {}, {2026, 12, 13}},
        {"12/13/2026\t8:30 AM", {}, {2026, 12, 13}},
        {"12/13/2026T08:30", {}, {}},
        {"13/12/26", {}, {}},
        {"2026-02-30", {}, {}},
        {"December 13, 2026", {}, {}},
        {"", {}, {}},
    };
    // A failed parse gives a null QDate. Without TimeMayFollow, anything after the date fails.
    // With it, an ISO date may be followed by T or a blank but not a tab, and a slash date by a
    // blank or a tab but not T.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(clk::ParseNumericDate(c.text), c.alone);
        EXPECT_EQ(clk::ParseNumericDate(c.text, AfterDate::TimeMayFollow), c.withTime);
    }
}

TEST(MinuteTimer, SleepsUntilTheNextTurnOfTheSystemClocksMinute) {
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    clk::MinuteTimer timer;
    EXPECT_FALSE(timer.isActive());
    timer.start();
    const qint64 after = QDateTime::currentMSecsSinceEpoch();
    ASSERT_TRUE(timer.isActive());
    // The turn after the moment it was started, wherever in the minute that fell.
    EXPECT_EQ(timer.nextTurn() % 60000, 0);
    // nextTurn is in epoch milliseconds. Bounding it by the time before start and a minute past
    // the time after start lets the check hold however long start takes.
    EXPECT_GT(timer.nextTurn(), before);
    EXPECT_LE(timer.nextTurn(), after + 60000);
    timer.stop();
    EXPECT_FALSE(timer.isActive());
}

TEST(MinuteTimer, SignalsWhenTheFixedClockIsSetMovedOrReleased) {
    clk::MinuteTimer started, stopped, neverStarted;
    started.start();
    stopped.start();
    stopped.stop();
    QSignalSpy woken(&started, &clk::MinuteTimer::timeout);
    QSignalSpy stoppedWoken(&stopped, &clk::MinuteTimer::timeout);
    QSignalSpy neverWoken(&neverStarted, &clk::MinuteTimer::timeout);

    // Each step changes the fixed clock in a different way, and each must wake the started timer
    // once more.
    struct Step {
        const char *what;
        void (*act)();
    } steps[] = {
        {"set", [] { clk::SetFixed(QDateTime(QDate(2026, 12, 13), QTime(23, 59, 30))); }},
        {"moved", [] { clk::Advance(45); }},
        {"released", [] { clk::UseSystem(); }},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        const qsizetype before = woken.count();
        step.act();
        // In a turn of the event loop, not inside the call that set the clock.
        EXPECT_EQ(woken.count(), before);
        // wait runs the event loop for up to ten seconds to catch the deferred timeout. The timer
        // is still active afterwards, so a clock change does not stop it.
        EXPECT_TRUE(woken.wait(10000));
        EXPECT_TRUE(started.isActive());
    }
    // A stopped timer and a timer never started both ignore all three changes.
    EXPECT_EQ(stoppedWoken.count(), 0);
    EXPECT_EQ(neverWoken.count(), 0);
}
