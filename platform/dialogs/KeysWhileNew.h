#pragma once
// A window the program opens by itself (a reminder come due, a device's
// message, a caller's report) appears while the user may be typing in another
// window. It comes up on top of the others without taking the keyboard, and
// stays there until the user answers it. It takes no key until the user goes
// to it: what is typed keeps reaching the control the user types in, also
// where the window system hands the new window the keyboard, so a word being
// typed lands where it was meant, and neither Enter, Space, Esc nor a button's
// letter answers a window nobody has gone to. A key with Ctrl, Alt or Meta that
// reaches the window meanwhile, a command, does nothing, nor does a shortcut.
//
// The user goes to the window by a click in it, which works at once, or by
// keys once the window has held the keyboard a moment: a second by the
// program's clock, counted from its activation, a deactivation starting it
// anew. No activation is taken for the user going to it: the window system
// activates a window as it appears, or when the window above it closes, and
// the user's next key was meant for the window that closed. So after every
// activation the window holds keys as it does when new. Words written through
// it meanwhile (a letter, a figure or a sign, not Enter, Esc or a blank) show
// the user writing elsewhere: its keys then go on there until the window is
// activated anew.
#include <QtGlobal>

class QWidget;

namespace dialogs {

// How long a window must hold the keyboard, after an activation or after
// showing something new, before its keys are the user's.
constexpr qint64 KeysRefusedMs = 1000;

// Shows `window`, which the program opens by itself, as above: on top of the
// others, without the keyboard, taking no key until the user goes to it.
// Called again for a window that is shown, because it shows something new, it
// is raised and holds its keys anew: until the user goes to it again, and, when
// it has the keyboard then, for a second more, so that typing cannot answer
// what nobody has read yet.
void ShowUnasked(QWidget *window);

}  // namespace dialogs
