// Failures show QStrings as text: the printers the test support gives GoogleTest.
#include "tests/testsupport/TestSupport.h"

#include <gtest/gtest.h>

TEST(TestPrinters, QStringsPrintAsQuotedText) {
    EXPECT_EQ(::testing::PrintToString(QStringLiteral("Lee, Ann")), "\"Lee, Ann\"");
    EXPECT_EQ(::testing::PrintToString(QString()), "\"\"");
    EXPECT_EQ(::testing::PrintToString(QStringList({QStringLiteral("Kim, Bo"), QStringLiteral("3M")})),
              "{ \"Kim, Bo\", \"3M\" }");
    EXPECT_EQ(::testing::PrintToString(QStringList()), "{}");
    // Inside other containers too.
    EXPECT_EQ(::testing::PrintToString(std::vector<QString>{QStringLiteral("a")}), "{ \"a\" }");
}
