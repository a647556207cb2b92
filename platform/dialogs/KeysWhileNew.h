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
// The user goes to the window by a click in it (which works at once), or by
// making it the active window once it has been up for a second by the
// program's clock: the window system's own activation as the window appears is
// not the user's.
#include <QtGlobal>

class QWidget;

namespace dialogs {

// How long after it appears a window's activation is the window system's, not
// the user's; and how long a window the user is at takes no key when it shows
// something new.
constexpr qint64 KeysRefusedMs = 1000;

// Shows `window`, which the program opens by itself, as above: on top of the
// others, without the keyboard, taking no key until the user goes to it.
// Called again for a window that is shown, because it shows something new, it
// is raised and holds its keys anew: until the user goes to it again, and, when
// the user is at it then, for a second, so that typing cannot answer what
// nobody has read yet.
void ShowUnasked(QWidget *window);

// False while `window` holds its keys; true for any window not shown by
// ShowUnasked.
bool TakesKeys(const QWidget *window);

}  // namespace dialogs
