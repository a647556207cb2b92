#pragma once
// The program's yes/no options and the captions of the two custom fields: each
// settings key with its default and the form it is stored in, read and written
// only through here by start-up, Preferences, its Apply and the windows that show
// the options.
#include <QString>

namespace Vesk {

// A yes/no option stored as "1" or "0". Reading ignores blanks and case; a missing
// or blank value is the option's default, and any text but "1" and "0" counts
// as no.
struct OneZeroOption {
    const char *key;
    bool byDefault;
};

// Show the "Events for Today:" window at start-up.
inline constexpr OneZeroOption EventStartOption{"EventStart", true};
// Wrap VirOda's printed lines at set intervals.
inline constexpr OneZeroOption WordwrapOption{"Wordwrap", false};
// Print a heading on VirOda's pages.
inline constexpr OneZeroOption HeaderOption{"Header", true};
// Reopen the last VirOda document at start-up.
inline constexpr OneZeroOption KeepDocOption{"KeepDoc", false};
// Include the phone numbers and e-mail with the entry data and the reports.
inline constexpr OneZeroOption LetterTelOption{"LetterTel", true};
// Log the calls in the phone log.
inline constexpr OneZeroOption LogPhoneOption{"LogPhone", false};
// A tab before a letter's salutation.
inline constexpr OneZeroOption LetterTabOption{"LetterTab", false};

// The option's value for a stored text.
bool OptionIsOn(const OneZeroOption &option, const QString &stored);
// The option's value in the settings store.
bool OptionIsOn(const OneZeroOption &option);
// The stored form of a value: "1" or "0".
QString OptionStoredForm(bool on);
void StoreOption(const OneZeroOption &option, bool on);

// The settings keys of the captions the user gives the two custom fields.
inline constexpr const char *Custom1Key = "Custom1";
inline constexpr const char *Custom2Key = "Custom2";
// The caption of custom field 1 or 2 as every window and report shows it: the
// stored text without leading and trailing blanks ("" when none is stored).
QString CustomFieldCaption(int number);

}  // namespace Vesk
