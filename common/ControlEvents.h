#pragma once
// Events of controls that come with no signal of their own: the pointer over a
// control, a click on a picture or a caption, drops, the window's key preview,
// the menu keys inside an editor, a control's first showing and the window's
// first drawing. Each call gives the control a small watcher that it owns, so a
// window wires each handler `<Control>_<Event>` in one line where it builds the
// control, and no window sorts out events by which control was hit.
#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QMimeData;
class QWidget;
class QWindow;

namespace Vesk {

// The pointer entering `control`, or moving over it with or without a button
// held, runs `handler`; the control still gets the event. Turns mouse tracking on.
void OnMouseMove(QWidget *control, std::function<void()> handler);
// A release of the left button over `control` (the press was on it) runs
// `handler`; the control does not see that release.
void OnLeftClick(QWidget *control, std::function<void()> handler);
// While a drag whose data `takes` accepts is over `control`, the control takes
// it, and its drop runs `drop` with the drag's data. Other drags reach the
// control as if nothing watched it. Turns accepting drops on.
void OnDragDrop(QWidget *control, std::function<bool(const QMimeData &)> takes,
                std::function<void(const QMimeData &)> drop);
// A press of the left button on `control`, then a move with it held of the
// platform's drag distance from there, runs `drag`, which starts the drag; the
// control sees neither that press nor that move.
void OnDragOut(QWidget *control, std::function<void()> drag);

// The window's key preview: every key typed in `window` or any of its controls
// that types one character runs `keyPress` with it, once, before the focused
// control gets the key, which it then still does. Keys with Ctrl, Alt or Meta
// are commands, not characters; AltGr typing is a character; a modifier key
// alone types nothing.
void InstallKeyPreview(QWidget *window, std::function<void(QChar)> keyPress);

// While `editor` has the focus, a key that `isCommandKey` names goes to the
// window's shortcuts instead of the editor, which would take keys such as
// Ctrl+Z and Ctrl+A for its own.
void LeaveCommandKeysToShortcuts(QWidget *editor, std::function<bool(const QKeySequence &)> isCommandKey);

// Runs `handler` once `window` is first exposed (drawn on the screen): at once
// when it already is, else while that first exposure is handled.
void OnFirstExposed(QWindow *window, std::function<void()> handler);

// Runs `handler` once `control` is first shown: at once when it is visible, else
// when it first becomes visible, before it is first drawn.
void OnFirstShown(QWidget *control, std::function<void()> handler);

// The same, each running a handler of `window`, never once the window is gone.
template <class W>
void OnMouseMove(QWidget *control, W *window, void (W::*handler)()) {
    OnMouseMove(control, [w = QPointer<W>(window), handler] {
        if (w) (w->*handler)();
    });
}
template <class W>
void OnLeftClick(QWidget *control, W *window, void (W::*handler)()) {
    OnLeftClick(control, [w = QPointer<W>(window), handler] {
        if (w) (w->*handler)();
    });
}

}  // namespace Vesk
