#pragma once
// Keys as a person's keyboard sends them on X11, for typing tests: a capital is
// a press of Shift, the letter with Shift held, then the releases; AltGr and
// dead keys arrive as their own presses before the character they make. And
// the clicks of a person's mouse.
#include <QEvent>
#include <QPoint>
#include <QString>
#include <Qt>
#include <vector>

class QListWidget;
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

// Types `text` as TypeAsPerson does, each key sent to `window` as the window
// system sends the keys of the window that has the keyboard: to the control
// with the focus in it, shortcuts first, and nowhere while a modal window
// blocks it.
void TypeIntoWindow(QWidget *window, const QString &text);
// One key (Enter, Esc, a blank, Alt with a letter), pressed and released, sent so.
void KeyIntoWindow(QWidget *window, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier);

// Ctrl with a letter, e.g. CtrlKey(w, Qt::Key_A) for Ctrl+A: Ctrl pressed alone
// first, as a keyboard sends it.
void CtrlKey(QWidget *w, Qt::Key key, Qt::KeyboardModifiers extra = Qt::NoModifier);

// Tab pressed again and again from `first` (given the focus as Tab gives it)
// until the focus comes back to it or leaves the window: the controls it
// stopped on, `first` first. At most 100 presses.
std::vector<QWidget *> TabThrough(QWidget *first);

// One event of the left mouse button at `pos` sent straight to `w`: a press, a
// move with the button held, or a release. Unlike QTest's it adds no delay and
// no double-click detection of its own.
void SendMouse(QWidget *w, QEvent::Type type, const QPoint &pos);
// A press and a release of the left button at `pos`, sent straight to `w`.
void ClickAt(QWidget *w, const QPoint &pos);
// The pointer moved to `pos` over `w` with no button held.
void HoverAt(QWidget *w, const QPoint &pos);

// A double-click on the row of `list` whose text is `text`, as a person gives
// it: the row scrolled into view, a click, then the second press. Fails the
// test when no one row has that text.
void DoubleClickRow(QListWidget *list, const QString &text);

}  // namespace testsupport
