#pragma once
// A window the program opens by itself (a reminder come due, a timer's message)
// appears while the user may be typing in another window. For its first second
// by the program's clock it takes no key: every key typed into it goes on to
// the control that had the keyboard when it appeared, so a word being typed
// lands where it was meant, and neither Enter, Space, Esc nor a button's letter
// answers a window nobody has read yet. A key with Ctrl, Alt or Meta, a command,
// does nothing meanwhile, nor does a shortcut; a click works at once. After the
// second the window takes keys as any other.
#include <QtGlobal>

class QWidget;

namespace dialogs {

// How long a window opened by the program itself takes no key.
constexpr qint64 KeysRefusedMs = 1000;

// `window` appears (or shows something new) without the user asking: it takes
// no key for a second from now. Called again, the second starts again, and the
// keys go on to the control that has the keyboard then (outside `window`).
// Call it before the window is shown.
void HoldKeysWhileNew(QWidget *window);

// False while `window` is held by HoldKeysWhileNew; true for any other window.
bool TakesKeys(const QWidget *window);

}  // namespace dialogs
