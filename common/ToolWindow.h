#pragma once
// The kit of the tool windows: each kind of window exists at most once and comes
// to the front when asked for again; dialogs use the classic dialog font and
// centre themselves on the screen. Placement in twips is in common/Twips.h.
#include <QFont>
#include <QPointer>
#include <QWidget>

class QAbstractButton;

namespace Vesk {

// The font the tool windows are laid out for: MS Sans Serif, 8 points.
QFont DialogFont();

// Shows a window modeless, brings it to the front and gives it the focus.
void ShowInFront(QWidget *window);

// Places a window in the middle of the screen's available area.
void CentreOnScreen(QWidget *window);

// Esc anywhere in the window presses `button` (when it is enabled), whichever
// control has the focus and whether or not the window is the active one.
void SetCancelButton(QWidget *window, QAbstractButton *button);

// Runs a window's load handler and hands the window on.
template <class W>
W *Loaded(W *window) {
    window->Form_Load();
    return window;
}

// The one window kept in `window`: made by `make` when there is none, then
// shown in front. Asked for again, the same window comes to the front.
template <class W, class Make>
W *OpenOnce(QPointer<W> &window, Make &&make) {
    if (!window) window = make();
    ShowInFront(window);
    return window;
}

}  // namespace Vesk
