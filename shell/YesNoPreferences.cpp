/*
 * Keeps the Preferences window's yes/no preferences as one static table and hands it out as a
 * read-only span. Each row names only the fields it needs with designated initializers. Every
 * other field keeps its default from YesNoPreference, so a row with no `.click` has no handler and
 * a row with no `.note` gets no label. The rows stay in the order Apply stores them.
 */
#include "shell/YesNoPreferences.h"

#include "shell/Setup.h"

using namespace Vesk;

namespace shell {
namespace {

// Designated initializers must follow the member order of YesNoPreference or the row does not
// compile. Check5 is the only row here with an `applied` step, so Apply only stores the other nine
// options.
const YesNoPreference kYesNoPreferences[] = {
    {.box = "Check6",
     .option = &IEEnhancedOption,
     .in = "Picture5",
     .at = {180, 150, 7950, 300},
     .caption = "&Use Internet Settings from Control Panel (Optimize for Internet Explorer)",
     .wraps = true,
     .note = {"Label22",
              {465, 510, 7650, 240},
              "By selecting this option you don't need to specify any of the other options listed below."},
     .control = &Setup::Check6,
     .click = &Setup::Check6_Click},
    {.box = "Check1",
     .option = &LetterTelOption,
     .in = "Picture4",
     .at = {180, 2820, 4020, Setup::CheckHeight},
     .caption = "Include &Phone Numbers and E-Mail",
     .note = {"Label14", {465, 3105}, "With Reports."},
     .control = &Setup::Check1},
    {.box = "Check3",
     .option = &LogPhoneOption,
     .in = "Picture1",
     .at = {2250, 2550, 3000, Setup::CheckHeight},
     .caption = "&Log Phone Calls",
     .note = {"Label1", {2535, 2835}, "in PHONELOG.TXT."},
     .control = &Setup::Check3,
     .click = &Setup::Check3_Click},
    {.box = "Check4",
     .option = &LetterTabOption,
     .in = "Picture4",
     .at = {180, 2340, 4020, Setup::CheckHeight},
     .caption = "&Tab Before Salutation",
     .control = &Setup::Check4},
    {.box = "Check2",
     .option = &EventStartOption,
     .in = "Frame5",
     .at = {150, 330, 3780, 300},
     .caption = "&Show Events of The Day at Startup",
     .wraps = true,
     .control = &Setup::Check2},
    {.box = "Check7",
     .option = &WordwrapOption,
     .in = "Frame4",
     .at = {150, 690, 3780, 870},
     .caption = "&Auto WordWrap VirOda Print Jobs. (Adds carriage returns at set intervals to prevent printer run "
                "off).",
     .wraps = true,
     .control = &Setup::Check7},
    {.box = "Check10",
     .option = &HeaderOption,
     .in = "Frame4",
     .at = {150, 330, 3780, Setup::CheckHeight},
     .caption = "Print &Header",
     .control = &Setup::Check10},
    {.box = "Check8",
     .option = &KeepDocOption,
     .in = "Frame6",
     .at = {150, 330, 3780, Setup::CheckHeight},
     .caption = "&Keep Current VirOda Document Active",
     .control = &Setup::Check8},
    {.box = "Check9",
     .option = &EnvTopOption,
     .in = "Frame2",
     .at = {150, 1080, 1200, Setup::CheckHeight},
     .caption = "Top",
     .control = &Setup::Check9},
    // The caller-ID line is switched every Apply, whatever the device's state
    // was; a device that refuses must not stop the rest.
    {.box = "Check5",
     .option = &CallerIDOption,
     .in = "Picture1",
     .at = {2250, 3240, 3000, Setup::CheckHeight},
     .caption = "&Use Caller ID",
     .control = &Setup::Check5,
     .applied =
         [](bool on, const PreferenceTargets &targets) {
             // The lambda captures nothing, so it converts to the plain function pointer the field
             // holds. When no device setter is supplied, nothing happens beyond storing the
             // option, and the remaining rows still apply.
             if (targets.setDeviceActive) targets.setDeviceActive(on);
         }},
};

}  // namespace

// The span refers to the static array itself, so it stays valid for the whole run and its size is
// the row count, ten here.
std::span<const YesNoPreference> YesNoPreferences() {
    return kYesNoPreferences;
}

}  // namespace shell
