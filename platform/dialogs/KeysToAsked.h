#pragma once
// A window that answers the user's own command (a box telling why the command
// did nothing) comes up at once, on top and active, and takes the keyboard:
// what the user types after the command is meant for it. The window system
// hands a new window the keyboard only once it has mapped and activated it,
// and the keys typed before then still reach the window the command was given
// in. Those keys go on to the new window instead (Enter answers it there), so
// none lands in the control the command left, and none triggers a shortcut of
// the window it reached.
//
// This lasts until the window system hands the keyboard to a window (the new
// one, from then on reached by the keys themselves, or another the user went
// to), the user clicks in another window, or the new window closes.
//
// Its mirror is the window the program opens by itself, which takes no key
// until the user goes to it (platform/dialogs/KeysWhileNew.h).

class QWidget;

namespace dialogs {

// Shows `window`, opened in answer to the user's command, as above. Called
// again for a window that is shown, it is brought to the front and takes the
// keyboard anew.
void ShowAsked(QWidget *window);

}  // namespace dialogs
