// The profile-file rules the older planner and phonebook files are read with.
#include <gtest/gtest.h>

#include "exchange/rules/ProfileFile.h"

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

}  // namespace
