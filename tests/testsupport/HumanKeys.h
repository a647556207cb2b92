#pragma once
// Keys as a person's keyboard sends them on X11, for typing tests: a capital is
// a press of Shift, the letter with Shift held, then the releases; AltGr and
// dead keys arrive as their own presses before the character they make.
#include <QString>
#include <Qt>

class QWidget;

namespace testsupport {

// One press and release of a modifier key alone (Shift, Control, Alt, AltGr,
// Meta), with the modifier state a keyboard reports for it.
void TapModifier(QWidget *w, Qt::Key key);

// Types `text` into `w` as a person would: capitals and shifted symbols with
// Shift held, "€", "@", "{", "}", "[", "]", "|", "\\" and "~" with AltGr (as on a
// German keyboard), accented letters "áéíóúÁÉ" through the dead acute key and
// "àè" through the dead grave key. Every other character is one press.
void TypeAsPerson(QWidget *w, const QString &text);

// Ctrl with a letter, e.g. CtrlKey(w, Qt::Key_A) for Ctrl+A: Ctrl pressed alone
// first, as a keyboard sends it.
void CtrlKey(QWidget *w, Qt::Key key, Qt::KeyboardModifiers extra = Qt::NoModifier);

}  // namespace testsupport
