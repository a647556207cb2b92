#pragma once
// The program's options: every settings key the program reads or writes, with
// what it holds, its default and the form it is stored in, read and written only
// through here by start-up, Preferences, its Apply and every window and rule that
// acts on an option.
//
// The reminder lists (to-do, yearly, monthly, weekly tasks and dated alarms) are
// data kept in the same store; their keys are made in reminders/rules.
#include <QString>
#include <initializer_list>

namespace Vesk {

// What a key holds.
enum class OptionKind {
    YesNo,     // one of two words
    Text,      // text as the user typed it
    Number,    // a whole number in text
    Choice,    // one of a few words
    Folder,    // a folder; blank for the program's data folder
    File,      // a file's path
    Program,   // a program to start
    FontName,  // a font's family
    FontSize,  // a font's size in points, decimal with a point
    Colour,    // a colour as a number, blue in the high byte
};

// How a reader tells yes from the stored text.
enum class YesRule {
    Word,          // the yes word, blanks and case ignored; nothing or blanks: the default
    WordOrNo,      // the same, but nothing or blanks is no
    WordAnyCase,   // the yes word in any case, blanks counting; nothing is no
    WordAsStored,  // exactly the yes word, in its case and with no blanks; nothing is no
    LeadingOne,    // the number the text starts with is 1; nothing is no
};

// A yes/no option stored as one of two words ("1"/"0", "ON"/"OFF" or
// "YES"/"NO"). The Preferences show it by the Word rule with the default; where
// the program acts on it by a stricter rule of its own, `strict` names that rule.
struct YesNoOption {
    const char *key;
    const char *yesWord;
    const char *noWord;
    bool byDefault;
    YesRule strict = YesRule::Word;
};

// Show the "Events for Today:" window at start-up.
inline constexpr YesNoOption EventStartOption{"EventStart", "1", "0", true};
// Wrap VirOda's printed lines at set intervals.
inline constexpr YesNoOption WordwrapOption{"Wordwrap", "1", "0", false, YesRule::WordOrNo};
// Print a heading on VirOda's pages; the print counts only a stored yes.
inline constexpr YesNoOption HeaderOption{"Header", "1", "0", true, YesRule::WordOrNo};
// Reopen the last VirOda document at start-up.
inline constexpr YesNoOption KeepDocOption{"KeepDoc", "1", "0", false};
// Include the phone numbers and e-mail with the entry data and the reports; those
// count a stored text that starts with the number 1.
inline constexpr YesNoOption LetterTelOption{"LetterTel", "1", "0", true, YesRule::LeadingOne};
// Log the calls in the phone log; a stored text that starts with the number 1.
inline constexpr YesNoOption LogPhoneOption{"LogPhone", "1", "0", false, YesRule::LeadingOne};
// A tab before a letter's salutation; a stored text that starts with the number 1.
inline constexpr YesNoOption LetterTabOption{"LetterTab", "1", "0", false, YesRule::LeadingOne};

// Use the modem for caller identification. Start-up switches the device on only
// for "ON" exactly as stored; the dialer reads it by the Word rule.
inline constexpr YesNoOption CallerIDOption{"CallerID", "ON", "OFF", false, YesRule::WordAsStored};
// Print the envelope at the top.
inline constexpr YesNoOption EnvTopOption{"EnvTop", "ON", "OFF", false};
// The Preferences' tick for handing web pages and e-mail to the desktop's "start"
// command. The hand-offs read it as the Preferences show it: a key never written
// is the ticked box of a new installation, so its buttons work before the first
// Apply.
inline constexpr YesNoOption IEEnhancedOption{"IEEnhanced", "YES", "NO", true};
// Show the clock in 24-hour form; start-up counts "YES" in any case, blanks
// counting.
inline constexpr YesNoOption TwentyFourHourOption{"24hr", "YES", "NO", false, YesRule::WordAnyCase};

// The option's value for a stored text, as the Preferences show it.
bool OptionIsOn(const YesNoOption &option, const QString &stored);
// The option's value in the settings store, as the Preferences show it.
bool OptionIsOn(const YesNoOption &option);
// The option's value by its strict rule, for a stored text and in the store.
bool OptionIsOnStrictly(const YesNoOption &option, const QString &stored);
bool OptionIsOnStrictly(const YesNoOption &option);
// The stored form of a value: the option's yes or no word.
QString OptionStoredForm(const YesNoOption &option, bool on);
void StoreOption(const YesNoOption &option, bool on);

// A key of any other kind. `byDefault` is what a key that holds nothing but blanks
// stands for ("" where the reader supplies it: the program's folder, the system's
// own program).
struct TextOption {
    const char *key;
    const char *byDefault;
    OptionKind kind;
};

// Internet: the browser and e-mail programs and the e-mail program's options.
inline constexpr TextOption BrowserOption{"Browser", "", OptionKind::Program};
inline constexpr TextOption EMailOption{"EMail", "", OptionKind::Program};
inline constexpr TextOption EMailSettingsOption{"EMailSettings", "/n", OptionKind::Text};
// The commands the system keeps for web pages and e-mail addresses: the
// Preferences offer their programs when none is chosen.
inline constexpr TextOption WebHandlerOption{"http\\shell\\open\\command", "", OptionKind::Program};
inline constexpr TextOption MailHandlerOption{"mailto\\shell\\open\\command", "", OptionKind::Program};

// Modem and dialer: "COM1".."COM8", "Tone" or "Pulse", the dial prefix, the
// modem's set-up string, the local area code left off numbers, the dialer
// program, the last number dialled.
inline constexpr TextOption ComPortOption{"ComPort", "COM1", OptionKind::Choice};
inline constexpr TextOption ComTypeOption{"ComType", "Tone", OptionKind::Choice};
inline constexpr TextOption ComPrefixOption{"ComPrefix", "", OptionKind::Text};
inline constexpr TextOption ComInitOption{"ComInit", "", OptionKind::Text};
inline constexpr TextOption LocalAreaCodeOption{"LocalAreaCode", "", OptionKind::Text};
inline constexpr TextOption DialerOption{"Dialer", "", OptionKind::Program};
inline constexpr TextOption LastNumberOption{"LastNumber", "", OptionKind::Text};

// Letters: the salutation used when an entry has none.
inline constexpr TextOption DefaultSalOption{"DefaultSal", "", OptionKind::Text};
// The captions the user gives the two custom fields.
inline constexpr TextOption Custom1Option{"Custom1", "", OptionKind::Text};
inline constexpr TextOption Custom2Option{"Custom2", "", OptionKind::Text};

// Planner and reminders: the days ahead the events window lists, the first and
// last hour of the day view, the planner database's folder, the alarm's sound.
inline constexpr TextOption EventDaysOption{"EventDays", "3", OptionKind::Number};
inline constexpr TextOption PlannerStartOption{"PlannerStart", "0", OptionKind::Number};
inline constexpr TextOption PlannerEndOption{"PlannerEnd", "23", OptionKind::Number};
inline constexpr TextOption CalendarOption{"Calendar", "", OptionKind::Folder};
inline constexpr TextOption AlarmSoundOption{"AlarmSound", "", OptionKind::File};

// The folders of the two address books.
inline constexpr TextOption YellowOption{"Yellow", "", OptionKind::Folder};
inline constexpr TextOption WhiteOption{"White", "", OptionKind::Folder};

// Envelopes: where the delivery address goes ("Left", "Right" or "Center").
inline constexpr TextOption EnvelopePrintingOption{"EnvelopePrinting", "Center", OptionKind::Choice};

// VirOda: the document open when the program last ended.
inline constexpr TextOption DocOption{"Doc", "", OptionKind::File};

// The value stored under the key, as stored ("" when none).
QString StoredText(const TextOption &option);
// The stored value, or the default when it holds nothing but blanks.
QString OptionText(const TextOption &option);
// The option's whole number: the stored number, rounded, or the default where
// that is 0 or no number.
int OptionNumber(const TextOption &option, const QString &stored);
void StoreOption(const TextOption &option, const QString &value);

// Keys numbered from 1 after a stem ("ComDevice1", "Return2", "RFontS3").
struct NumberedOption {
    const char *stem;
    OptionKind kind;
    QString key(int number) const;
};

// The device a port number stands for ("COM1" is ComDevice1).
inline constexpr NumberedOption ComDeviceOption{"ComDevice", OptionKind::File};
// The envelope's return-address lines, 1 to 4.
inline constexpr NumberedOption ReturnLineOption{"Return", OptionKind::Text};

QString StoredText(const NumberedOption &option, int number);
void StoreOption(const NumberedOption &option, int number, const QString &value);

// A font kept under three keys: family, size and colour. Nothing stored in one of
// them leaves that part of the font as the window has it.
struct FontOption {
    TextOption name, size, colour;
};
inline constexpr FontOption DocFontOption{{"DocFont", "", OptionKind::FontName},
                                          {"DocFontS", "", OptionKind::FontSize},
                                          {"DocFontC", "", OptionKind::Colour}};
inline constexpr FontOption PlanFontOption{{"PlanFont", "", OptionKind::FontName},
                                           {"PlanFontS", "", OptionKind::FontSize},
                                           {"PlanFontC", "", OptionKind::Colour}};
inline constexpr FontOption ListFontOption{{"ListFont", "", OptionKind::FontName},
                                           {"ListFontS", "", OptionKind::FontSize},
                                           {"ListFontC", "", OptionKind::Colour}};

// The same for numbered lines: the envelope's return lines (1 to 4) and its
// delivery lines (numbered as their text boxes).
struct NumberedFontOption {
    NumberedOption name, size, colour;
};
inline constexpr NumberedFontOption ReturnFontOption{
    {"RFont", OptionKind::FontName}, {"RFontS", OptionKind::FontSize}, {"RFontC", OptionKind::Colour}};
inline constexpr NumberedFontOption DeliveryFontOption{
    {"AFont", OptionKind::FontName}, {"AFontS", OptionKind::FontSize}, {"AFontC", OptionKind::Colour}};

// A font size as stored: a decimal number with a point whatever the user's
// number format, no leading blank, no trailing zeros ("10", "9.75").
QString FontSizeText(double points);
// Stores a font under its three keys: the family without blanks around it, the
// size as FontSizeText, the colour as red + 256 x green + 65536 x blue, in decimal.
void StoreFont(const FontOption &font, const QString &family, double points, int colour);
void StoreFont(const NumberedFontOption &font, int number, const QString &family, double points, int colour);

// The caption of custom field 1 or 2 as every window and report shows it: the
// stored text without leading and trailing blanks ("" when none is stored).
QString CustomFieldCaption(int number);

}  // namespace Vesk
