#pragma once
// The planner and contact-list font commands, the printer set-up, over the main
// window's one common dialog, whose font name, size and colour carry over from
// one font command to the next.
#include <QString>

#include "common/Options.h"

class QListWidget;
class QWidget;

namespace sscal {
class SSDay;
}

namespace commondialog {
class CommonDialog;
}

namespace shell {

// The panes the font command looks at: the planner's date caption tells that
// the planner is shown, the contact list that the phonebook is.
struct FontPanes {
    QWidget *Label1 = nullptr;
    sscal::SSDay *SSDay1 = nullptr;
    QListWidget *List1 = nullptr;
};

enum class FontApplied { Nothing, DayView, ContactList };

// Shows the font dialog and gives the chosen font and colour to the pane shown,
// then stores what the pane took ("PlanFont"/"ListFont" and their size and
// colour keys). A cancelled dialog or one without a font name changes and
// stores nothing; so does a choice made while the dialer is shown.
FontApplied ChoosePlannerOrListFont(commondialog::CommonDialog &dialog, const FontPanes &panes);

// Shows the system's printer set-up; whatever happens there, nothing is read
// back. While a job prints it is refused, as a print command is.
void PrinterSetup(commondialog::CommonDialog &dialog);

// The dialog's flag word for these fonts: screen and printer fonts, effects
// with colour, an Apply button, sizes limited, only existing fonts, and 8.
inline constexpr int PlannerListFontFlags = 74507;
inline constexpr double PlannerListFontMin = 4;
inline constexpr double PlannerListFontMax = 14;

}  // namespace shell
