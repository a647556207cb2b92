#include "platform/text/VbText.h"
#include "platform/text/Windows1252.h"
#include "tests/testsupport/TestSupport.h"

#include <gtest/gtest.h>

TEST(VbText, TrimRemovesBlanksOnly) {
    const QString nuls(3, QChar(0));
    EXPECT_EQ(vb::Trim(QStringLiteral("  Smith   ")), QStringLiteral("Smith"));
    EXPECT_EQ(vb::Trim(nuls), nuls);  // a never-written field is not empty after trimming
    EXPECT_EQ(vb::Trim(QStringLiteral("\tx\t")), QStringLiteral("\tx\t"));
    EXPECT_EQ(vb::Trim(QStringLiteral("   ")), QString());
    EXPECT_EQ(vb::LTrim(QStringLiteral("  a ")), QStringLiteral("a "));
    EXPECT_EQ(vb::RTrim(QStringLiteral("  a ")), QStringLiteral("  a"));
}

TEST(VbText, ValReadsTheLeadingNumber) {
    struct Case {
        const char *text;
        double value;
    } cases[] = {
        {"17", 17},      {"  8 ", 8},     {"12abc", 12}, {"abc", 0},     {"", 0},      {"-3.5x", -3.5},
        {"1 2 3", 123},  {"&H1F", 31},    {"&O17", 15},  {"2e3", 2000},  {".5", 0.5},  {"0", 0},
        {"7:00 PM", 7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(vb::Val(QString::fromLatin1(c.text)), c.value);
    }
}

TEST(VbText, MidAndInStrAreOneBased) {
    EXPECT_EQ(vb::Mid(QStringLiteral("Lee, Ann"), 6), QStringLiteral("Ann"));
    EXPECT_EQ(vb::Mid(QStringLiteral("abc"), 4), QString());
    EXPECT_EQ(vb::Mid(QStringLiteral("abcdef"), 2, 3), QStringLiteral("bcd"));
    EXPECT_EQ(vb::InStr(QStringLiteral("Lee, Ann"), QStringLiteral(",")), 4);
    EXPECT_EQ(vb::InStr(QStringLiteral("abc"), QStringLiteral("z")), 0);
}

TEST(Windows1252, EveryByteRoundTrips) {
    QByteArray all(256, '\0');
    for (int i = 0; i < 256; ++i) all[i] = static_cast<char>(i);
    EXPECT_EQ(cp1252::encode(cp1252::decode(all)), all);
}

TEST(Windows1252, CharactersMapBothWays) {
    EXPECT_EQ(cp1252::decode(QByteArray("\x80\x93\xE9")), QString::fromUtf8("€“é"));
    EXPECT_EQ(cp1252::encode(QString::fromUtf8("€–é")), QByteArray("\x80\x96\xE9"));
    // A character with no byte becomes '?', never 0x1A.
    EXPECT_EQ(cp1252::encode(QString::fromUtf8("a\u4e2db")), QByteArray("a?b"));
}

TEST(Windows1252, FixedFieldsAreCutAndPadded) {
    char buf[6];
    cp1252::encodeFixed(QStringLiteral("ab"), buf, 5);
    EXPECT_EQ(QByteArray(buf, 5), QByteArray("ab   "));
    cp1252::encodeFixed(QStringLiteral("abcdefgh"), buf, 5);
    EXPECT_EQ(QByteArray(buf, 5), QByteArray("abcde"));
}
