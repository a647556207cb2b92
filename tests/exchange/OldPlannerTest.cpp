// The older planner's day texts: line marks and empty-day marks.
#include <gtest/gtest.h>

#include "exchange/rules/OldPlanner.h"

using namespace exchange;

namespace {

// Each "Chr$(13)", with the one character after it if there is one, becomes four spaces, and the
// scan goes on after what it took. Only that exact case is replaced.
TEST(OldPlannerText, LineMarks) {
    const struct {
        QString in, out;
    } cases[] = {
        {"abChr$(13)cde", "ab    de"},
        {"abChr$(13)", "ab    "},
        {"Chr$(13)Chr$(13)x", "    hr$(13)x"},
        {"abchr$(13)x", "abchr$(13)x"},
    };
    for (const auto &c : cases) EXPECT_EQ(ReplaceLineMarks(c.in), c.out) << c.in.toStdString();
    // A lone backtick or a lone code-23 character marks an empty day.
    EXPECT_TRUE(IsEmptyDayMark("`"));
    EXPECT_TRUE(IsEmptyDayMark(QString(QChar(23))));
    EXPECT_FALSE(IsEmptyDayMark("``"));
}

}  // namespace
