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

// Text from outside the program: each character the code page lacks becomes the
// closest one it holds, and its place is told; what the code page holds stays.
TEST(Windows1252, ClosestLettersForTextFromOutside) {
    struct Case {
        const char *name;
        QString text;
        QByteArray bytes;  // Windows-1252
        std::vector<qsizetype> replacedAt;
    } cases[] = {
        {"Polish letters: accents dropped, the stroke by the table", QStringLiteral("Żółć"), "Z\xF3lc", {0, 2, 3}},
        {"no letter near: one '?' a character", QStringLiteral("田中 Ann"), "?? Ann", {0, 1}},
        {"letters with a stroke or without a dot",
         QStringLiteral("ŁłĐđĦħŦŧı"),
         "LlDdHhTti",
         {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"ø, ß, € and Œ are the code page's own", QStringLiteral("øßØ€Œ"), "\xF8\xDF\xD8\x80\x8C", {}},
        {"a letter written with a combining mark is one letter",
         QStringLiteral("Zoe\u0308 Ren\u00E9e"),
         "Zo\xEB Ren\xE9"
         "e",
         {}},
        {"as few marks dropped as it takes", QStringLiteral("ǘ ệ Ș ț"), "\xFC \xEA S t", {0, 2, 4, 6}},
        {"a mark no letter takes is dropped", QStringLiteral("q\u0301x"), "qx", {0}},
        {"a character beyond 16 bits is one", QStringLiteral("a\U0001F600b"), "a?b", {1}},
        {"Cyrillic has no near letter", QStringLiteral("Дж"), "??", {0, 1}},
        {"plain text", QStringLiteral("Lee, Ann"), "Lee, Ann", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<qsizetype> at;
        EXPECT_EQ(cp1252::encodeClosest(c.text, &at), c.bytes);
        EXPECT_EQ(at, c.replacedAt);
    }
    // The plain codec keeps its '?' for files the program writes itself.
    EXPECT_EQ(cp1252::encode(QStringLiteral("Ż")), QByteArray("?"));
}
