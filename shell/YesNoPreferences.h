#pragma once
// The yes/no preferences of the Preferences window, one row each. A row gives
// the tick box that shows the preference (its name, the page or frame it lies
// on, its place, its caption), the option that holds it (common/Options.h: its
// key and default) and what Apply does with it. The window makes, loads and
// reads its boxes, and Apply stores and applies the options, from these rows
// alone. A preference's help is the passage of help/preferences.html at the
// anchor named by its option's key.
#include <span>

#include "common/Options.h"
#include "common/WindowKit.h"
#include "shell/ApplyPreferences.h"

class QCheckBox;

namespace shell {

class Setup;

// A caption of its own beside a box that belongs with it: the rest of the box's
// words, or what ticking it means.
struct YesNoNote {
    const char *name = nullptr;  // the label's object name; none for a box without one
    Vesk::TwipsBox at;           // a width of -1: one line as wide as its text
    const char *text = nullptr;
};

struct YesNoPreference {
    const char *box;  // the tick box's object name
    const Vesk::YesNoOption *option;
    // Where the box lies: the object name of the page ("Picture1" to
    // "Picture5") or of the frame on it, and its place in twips of that. The
    // boxes of a page or frame are made, and so reached with Tab, top to bottom
    // and left to right, where the page or frame makes its yes/no boxes, or
    // else after all its other controls.
    const char *in;
    Vesk::TwipsBox at;
    const char *caption;  // "&" before the access key
    // The caption wraps onto further lines within the box's width.
    bool wraps = false;
    YesNoNote note = {};
    // The window's member that names the box, for the boxes its handlers and
    // callers use by name.
    QCheckBox *Setup::*control = nullptr;
    // The window's handler `Setup::<box>_Click`, run each time the tick
    // changes, by a click or by the window's Load.
    void (Setup::*click)() = nullptr;
    // What Apply does with it in the running program beyond storing it.
    void (*applied)(bool on, const PreferenceTargets &targets) = nullptr;
};

// Every yes/no preference of the Preferences window, in the order Apply stores
// them; a new one goes last.
std::span<const YesNoPreference> YesNoPreferences();

}  // namespace shell
