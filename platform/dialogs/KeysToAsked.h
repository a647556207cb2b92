#pragma once
// A window that answers the user's own command (a box telling why the command
// did nothing) comes up at once, on top and active, and takes the keyboard:
// what the user types after the command is meant for it. The window system
// hands a new window the keyboard only once it has mapped and activated it,
// and the keys typed before then still reach the window the command was given
// in. Those keys go on to the new window instead, so none lands in the control
// the command left, and none triggers a shortcut of the window it reached.
//
// A key pressed before a person can have seen the window answers nothing
// there: before the window system has put it on the screen (exposed it), or
// in the moment after, too short for anyone to see it and press a key in
// answer. Such a key was typed ahead, meant for what the command was expected
// to bring. It is taken from the window it was typed in all the same, and the
// user hears a beep. Once the window has been seen, Enter answers it.
//
// Several such windows may be up at once (two commands answered in the same
// moment): each key goes to one of them, the newest still up, and a key that
// reached one stays there. The keys that reach one of them once it has been
// seen, where the window system sends them, are its own. When one closes, the
// next still up takes the keys typed after, wherever the window system hands
// the keyboard then: the user answers them in turn.
//
// This lasts until the user goes to another window: a click in it, or the
// window system handing it the keyboard other than as one of these windows
// closes. A window the program opened by itself (platform/dialogs/
// KeysWhileNew.h), its mirror, keeps its own rule for the keys that reach it,
// and the window system handing it the keyboard is not the user going there.

#include <QtGlobal>

class QWidget;

namespace dialogs {

// How long a window must have been on the screen, by the program's clock,
// before a key answers it: the least time a person takes to see a window come
// up and press a key in answer.
constexpr qint64 KeysUnseenMs = 300;

// Shows `window`, opened in answer to the user's command, as above. Called
// again for a window that is shown, it is brought to the front and takes the
// keyboard anew, as the newest.
void ShowAsked(QWidget *window);

}  // namespace dialogs
