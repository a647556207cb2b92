/*
 * Checks how each option's stored text is read as on or off, a number or text, how a value is
 * written back and under which key, and which default stands in when nothing or only blanks are
 * stored. OptionIsOn and OptionIsOnStrictly are given the stored text directly, so most cases need
 * no store at all. The tests that store something each hold a testsupport::TempHome for their
 * whole run and read back either through the option calls or through QuerySettingValue with the
 * key name.
 */
#include <gtest/gtest.h>

#include "common/Options.h"
#include "common/Vesk.h"
#include "tests/testsupport/TestSupport.h"

using namespace Vesk;

// The 0/1 options: empty or all-blank text gives the default, which is on for EventStartOption and
// off for KeepDocOption. Only "1", blanks around it allowed, reads as on. "2", "10" and "yes" read
// as off for both, so any other number or a word counts as off.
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

// Word options read their own word, here "on" in any case with blanks ignored, and treat "1" as
// off. Each option also writes back its own word ("ON", "OFF", "YES") or "0".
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
    // With nothing stored, HeaderOption reads as on. Storing false writes "0" under the key
    // "Header", which reads back as off.
    EXPECT_TRUE(OptionIsOn(HeaderOption));
    StoreOption(HeaderOption, false);
    EXPECT_EQ(QuerySettingValue(HKEY_LOCAL_MACHINE, QStringLiteral("Header"), QString()), QStringLiteral("0"));
    EXPECT_FALSE(OptionIsOn(HeaderOption));
    StoreOption(HeaderOption, true);
    EXPECT_TRUE(OptionIsOn(HeaderOption));

    // Caption 1 reads empty until something is stored. "  Birthday " then reads as "Birthday",
    // trimmed at both ends.
    EXPECT_EQ(CustomFieldCaption(1), QString());
    SetSettingValue(QStringLiteral("Custom1"), QString(), QStringLiteral("  Birthday "), REG_SZ);
    SetSettingValue(QStringLiteral("Custom2"), QString(), QStringLiteral("Spouse"), REG_SZ);
    EXPECT_EQ(CustomFieldCaption(1), QStringLiteral("Birthday"));
    EXPECT_EQ(CustomFieldCaption(2), QStringLiteral("Spouse"));
}

// Where the program acts on an option by a rule of its own, that rule: the
// Preferences' reading stays the Word rule with the default.
TEST(Options, StrictRulesOfTheReadersThatActOnAnOption) {
    // Each case gives the strict reading the program acts on and the reading the Preferences show.
    // For example, CallerIDOption with "on " is on as shown but off strictly, because start-up
    // wants "ON" exactly.
    struct Case {
        const YesNoOption &option;
        const char *stored;
        bool strictly, asPreferencesShow;
    } cases[] = {
        // Start-up switches caller identification on only for "ON" as stored.
        {CallerIDOption, "ON", true, true},
        {CallerIDOption, "on ", false, true},
        {CallerIDOption, "", false, false},
        // Start-up's 24-hour clock: "YES" in any case, blanks counting.
        {TwentyFourHourOption, "yes", true, true},
        {TwentyFourHourOption, " YES", false, true},
        // The page heading counts only a stored yes.
        {HeaderOption, "", false, true},
        {HeaderOption, " 1 ", true, true},
        {WordwrapOption, "", false, false},
        // The letter options and the phone log: the number the text starts with.
        {LetterTabOption, "  1x", true, false},
        {LetterTelOption, "1.0", true, false},
        {LetterTelOption, "", false, true},
        {LogPhoneOption, " 1 please", true, false},
        {LogPhoneOption, "1", true, true},
        {LogPhoneOption, "0", false, false},
        {LogPhoneOption, "yes", false, false},
        // No rule of its own: as the Preferences read it. The hand-offs' choice
        // of the desktop's opener is ticked on a new installation, before any
        // Apply wrote it.
        {IEEnhancedOption, "", true, true},
        {IEEnhancedOption, " yes ", true, true},
        {IEEnhancedOption, "NO", false, false},
        {IEEnhancedOption, "Y", false, false},
        {EnvTopOption, " on ", true, true},
        {EventStartOption, "", true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.option.key) + " '" + c.stored + "'");
        // The two readings are checked side by side, so a case where they differ shows which
        // reader is wrong.
        EXPECT_EQ(OptionIsOnStrictly(c.option, QString::fromLatin1(c.stored)), c.strictly);
        EXPECT_EQ(OptionIsOn(c.option, QString::fromLatin1(c.stored)), c.asPreferencesShow);
    }
}

TEST(Options, TextOptionsGiveTheirDefaultForNothingButBlanks) {
    testsupport::TempHome home;
    // ComPortOption gives "COM1" when nothing is stored or only blanks. StoredText still returns
    // the blanks as written, and a value with text keeps its trailing blank.
    EXPECT_EQ(OptionText(ComPortOption), QStringLiteral("COM1"));
    StoreOption(ComPortOption, QStringLiteral("  "));
    EXPECT_EQ(OptionText(ComPortOption), QStringLiteral("COM1"));
    EXPECT_EQ(StoredText(ComPortOption), QStringLiteral("  "));
    StoreOption(ComPortOption, QStringLiteral("COM3 "));
    EXPECT_EQ(OptionText(ComPortOption), QStringLiteral("COM3 "));

    // PlannerEndOption falls back to 23 for empty, zero or non-numeric text. "7.6" gives 8, so the
    // leading number is rounded, and " 12 h" gives 12 because leading blanks and trailing text are
    // skipped.
    const std::pair<const char *, int> numbers[] = {{"", 23}, {"0", 23}, {"x", 23}, {"7.6", 8}, {" 12 h", 12}};
    for (const auto &[stored, n] : numbers)
        EXPECT_EQ(OptionNumber(PlannerEndOption, QString::fromLatin1(stored)), n) << stored;
}

TEST(Options, NumberedKeysAndFontsStoreUnderTheirOwnNames) {
    testsupport::TempHome home;
    StoreOption(ReturnLineOption, 2, QStringLiteral("12 High St"));
    EXPECT_EQ(QuerySettingValue(HKEY_LOCAL_MACHINE, QStringLiteral("Return2"), QString()),
              QStringLiteral("12 High St"));
    EXPECT_EQ(StoredText(ReturnLineOption, 2), QStringLiteral("12 High St"));
    EXPECT_EQ(ComDeviceOption.key(3), QStringLiteral("ComDevice3"));

    // A numbered font stores three keys: AFont10 holds the name trimmed, AFontS10 the size as
    // text, and AFontC10 the colour in decimal (0x0000FF reads back as "255"). DocFontOption has
    // no number, so its size goes under "DocFontS".
    StoreFont(DeliveryFontOption, 10, QStringLiteral(" Arial "), 9.75, 0x0000FF);
    EXPECT_EQ(QuerySettingValue(HKEY_LOCAL_MACHINE, QStringLiteral("AFont10"), QString()), QStringLiteral("Arial"));
    EXPECT_EQ(QuerySettingValue(HKEY_LOCAL_MACHINE, QStringLiteral("AFontS10"), QString()), QStringLiteral("9.75"));
    EXPECT_EQ(QuerySettingValue(HKEY_LOCAL_MACHINE, QStringLiteral("AFontC10"), QString()), QStringLiteral("255"));
    StoreFont(DocFontOption, QStringLiteral("Courier"), 10, 0);
    EXPECT_EQ(QuerySettingValue(HKEY_LOCAL_MACHINE, QStringLiteral("DocFontS"), QString()), QStringLiteral("10"));
}
