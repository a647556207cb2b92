#include <gtest/gtest.h>

#include "common/Options.h"
#include "common/Vesk.h"
#include "tests/testsupport/TestSupport.h"

using namespace Vesk;

TEST(Options, OneZeroValuesReadWithBlanksAndCaseIgnoredAndDefaultWhenBlank) {
    struct Case {
        const char *stored;
        bool onByDefaultOption, offByDefaultOption;
    } cases[] = {
        {"", true, false},   {"   ", true, false}, {"1", true, true},     {" 1 ", true, true},
        {"0", false, false}, {"2", false, false},  {"yes", false, false}, {"10", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(OptionIsOn(EventStartOption, QString::fromLatin1(c.stored)), c.onByDefaultOption);
        EXPECT_EQ(OptionIsOn(KeepDocOption, QString::fromLatin1(c.stored)), c.offByDefaultOption);
    }
}

TEST(Options, WordOptionsReadTheirOwnWordsAndStoreThem) {
    EXPECT_TRUE(OptionIsOn(CallerIDOption, QStringLiteral(" on ")));
    EXPECT_FALSE(OptionIsOn(CallerIDOption, QStringLiteral("1")));
    EXPECT_FALSE(OptionIsOn(CallerIDOption, QString()));
    EXPECT_TRUE(OptionIsOn(IEEnhancedOption, QString()));
    EXPECT_FALSE(OptionIsOn(IEEnhancedOption, QStringLiteral("NO")));
    EXPECT_EQ(OptionStoredForm(CallerIDOption, true), QStringLiteral("ON"));
    EXPECT_EQ(OptionStoredForm(EnvTopOption, false), QStringLiteral("OFF"));
    EXPECT_EQ(OptionStoredForm(TwentyFourHourOption, true), QStringLiteral("YES"));
    EXPECT_EQ(OptionStoredForm(EventStartOption, false), QStringLiteral("0"));
}

TEST(Options, StoredValuesReadBackAndCustomCaptionsAreTrimmed) {
    testsupport::TempHome home;
    EXPECT_TRUE(OptionIsOn(HeaderOption));
    StoreOption(HeaderOption, false);
    EXPECT_EQ(QuerySettingValue(HKEY_LOCAL_MACHINE, QStringLiteral("Header"), QString()), QStringLiteral("0"));
    EXPECT_FALSE(OptionIsOn(HeaderOption));
    StoreOption(HeaderOption, true);
    EXPECT_TRUE(OptionIsOn(HeaderOption));

    EXPECT_EQ(CustomFieldCaption(1), QString());
    SetSettingValue(QStringLiteral("Custom1"), QString(), QStringLiteral("  Birthday "), REG_SZ);
    SetSettingValue(QStringLiteral("Custom2"), QString(), QStringLiteral("Spouse"), REG_SZ);
    EXPECT_EQ(CustomFieldCaption(1), QStringLiteral("Birthday"));
    EXPECT_EQ(CustomFieldCaption(2), QStringLiteral("Spouse"));
}
