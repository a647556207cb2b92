#include "platform/clock/Clock.h"
#include "tests/testsupport/TestSupport.h"

#include <gtest/gtest.h>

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
        EXPECT_EQ(clk::Format(c.at, QString::fromLatin1(c.format)), QString::fromLatin1(c.text));
    }
}
