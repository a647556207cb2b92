#pragma once
// The keyboard stays with the user.
//
// When a window the user opened closes while it has the keyboard, the program
// hands the keyboard back to the window the user was in before it: its owner,
// else the last window of the user's still shown. It does not leave the choice
// to the window system, which may pick a window the program opened meanwhile,
// or none.
//
// A window the program opens by itself (a reminder come due, a device's
// message, a caller's report) appears while the user may be typing in another
// window. It comes up on top of the others without taking the keyboard, and
// stays there until the user answers it. Until the user goes to it, it answers
// no key: a key that reaches it goes on to the control the user types in
// (commands too), so a word being typed lands where it was meant, and neither
// Enter, a blank, Esc nor a button's letter answers a window nobody has gone
// to. Nor does the window system's close.
//
// The user goes to it by a click in it, or by making it active (Alt+Tab, a
// click on its title): its keys then work at once. The window system also
// makes it active on its own: as it appears, before the user pressed a key or
// a button since, or as the window that had the keyboard closes. Neither is the
// user going to it, and the program hands the keyboard back to the user's
// window.
//
// Once the user has gone to it, a window that shows something new holds its
// keys a moment, so that a key pressed just then cannot answer what nobody has
// read yet.
#include <QtGlobal>

class QWidget;

namespace dialogs {

// How long a window the user is at holds its keys after it shows something new.
constexpr qint64 KeysRefusedMs = 1000;

// Keeps the keyboard with the user as above, from now on, for the whole
// program. Called once the program's first window is made; calling it again
// does nothing.
void KeepKeyboardWithUser();

// Shows `window`, which the program opens by itself, as above: on top of the
// others, without the keyboard, answering no key until the user goes to it.
// Called again for a window that is shown, because it shows something new, it
// is raised, and holds its keys anew unless the user is at it.
void ShowUnasked(QWidget *window);

}  // namespace dialogs
