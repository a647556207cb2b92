// The profile-file rules the older planner and phonebook files are read with.
#include <gtest/gtest.h>

#include "exchange/rules/ProfileFile.h"
#include "tests/testsupport/TestSupport.h"

using namespace exchange;

namespace {

TEST(ProfileFile, SectionsAndKeysWithoutRegardToCase) {
    const ProfileFile p = ProfileFile::FromText(
        "; comment\n[Text]\r\n text = \"quoted value\" \r[TEXT]\nText=second\n"
        "[Names]\nB=1\na=2\nb=3\n[Empty]\nKey=\n");
    EXPECT_EQ(p.value("text", "TEXT", "dflt", 255), "quoted value") << "the first of equal names";
    EXPECT_EQ(p.value("Text", "Other", "dflt", 255), "dflt");
    EXPECT_EQ(p.value("None", "Text", "dflt", 255), "dflt");
    EXPECT_EQ(p.value("Empty", "Key", "dflt", 255), "") << "an empty value is no missing key";
    EXPECT_EQ(p.value("Text", "Text", "", 7), "quoted") << "cut to the buffer less its terminator";
    EXPECT_EQ(p.keys("names"), (QStringList{"B", "a"}));
    EXPECT_FALSE(ProfileFile::Read("/no/such/file").readable());
}

// A file another program wrote again as UTF-16 (with its mark or without) reads
// as its text, and a NUL byte never reaches a value.
TEST(ProfileFile, Utf16AndNulBytes) {
    const QString text = QStringLiteral("[Lee]\r\nLast=Lee\r\nFirst=Zo\u00EB\r\n");
    using testsupport::ByteOrder;
    struct Case {
        const char *name;
        QByteArray bytes;
        QString first;
    } cases[] = {
        {"UTF-16 with its mark", testsupport::Utf16Bytes(text, ByteOrder::Little, true), "Zo\u00EB"},
        {"UTF-16 without a mark", testsupport::Utf16Bytes(text, ByteOrder::Big, false), "Zo\u00EB"},
        {"a NUL byte in a value", QByteArray("[Lee]\nLast=Lee\nFirst=Z\0o\n", 25), "Z o"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ProfileFile p = ProfileFile::FromText(c.bytes);
        EXPECT_EQ(p.value("Lee", "Last", "", 255), "Lee");
        EXPECT_EQ(p.value("Lee", "First", "", 255), c.first);
    }
}

}  // namespace
