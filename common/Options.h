#pragma once
// The program's yes/no options and the captions of the two custom fields: each
// settings key with its default and the form it is stored in, read and written
// only through here by start-up, Preferences, its Apply and the windows that show
// the options.
#include <QString>

namespace Vesk {

// A yes/no option stored as one of two words ("1"/"0", "ON"/"OFF" or
// "YES"/"NO"). Reading ignores blanks and case; a missing or blank value is the
// option's default, and any other text counts as no.
struct YesNoOption {
    const char *key;
    const char *yesWord;
    const char *noWord;
    bool byDefault;
};

// Show the "Events for Today:" window at start-up.
inline constexpr YesNoOption EventStartOption{"EventStart", "1", "0", true};
// Wrap VirOda's printed lines at set intervals.
inline constexpr YesNoOption WordwrapOption{"Wordwrap", "1", "0", false};
// Print a heading on VirOda's pages.
inline constexpr YesNoOption HeaderOption{"Header", "1", "0", true};
// Reopen the last VirOda document at start-up.
inline constexpr YesNoOption KeepDocOption{"KeepDoc", "1", "0", false};
// Include the phone numbers and e-mail with the entry data and the reports.
inline constexpr YesNoOption LetterTelOption{"LetterTel", "1", "0", true};
// Log the calls in the phone log.
inline constexpr YesNoOption LogPhoneOption{"LogPhone", "1", "0", false};
// A tab before a letter's salutation.
inline constexpr YesNoOption LetterTabOption{"LetterTab", "1", "0", false};

// Use the modem for caller identification.
inline constexpr YesNoOption CallerIDOption{"CallerID", "ON", "OFF", false};
// Print the envelope at the top.
inline constexpr YesNoOption EnvTopOption{"EnvTop", "ON", "OFF", false};
// The Preferences' tick for handing web pages and e-mail to the desktop's "start"
// command (the hand-offs themselves count only a stored "YES").
inline constexpr YesNoOption IEEnhancedOption{"IEEnhanced", "YES", "NO", true};
// Show the clock in 24-hour form.
inline constexpr YesNoOption TwentyFourHourOption{"24hr", "YES", "NO", false};

// The option's value for a stored text.
bool OptionIsOn(const YesNoOption &option, const QString &stored);
// The option's value in the settings store.
bool OptionIsOn(const YesNoOption &option);
// The stored form of a value: the option's yes or no word.
QString OptionStoredForm(const YesNoOption &option, bool on);
void StoreOption(const YesNoOption &option, bool on);

// The settings keys of the captions the user gives the two custom fields.
inline constexpr const char *Custom1Key = "Custom1";
inline constexpr const char *Custom2Key = "Custom2";
// The caption of custom field 1 or 2 as every window and report shows it: the
// stored text without leading and trailing blanks ("" when none is stored).
QString CustomFieldCaption(int number);

}  // namespace Vesk
