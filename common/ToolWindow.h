#pragma once
// The kit of the tool windows: each kind of window exists at most once and comes
// to the front when asked for again; dialogs use the classic dialog font. A
// window whose place is not given opens over the main window; every window
// opens whole on the screen. Placement in twips is in common/Twips.h.
#include <QFont>
#include <QPointer>
#include <QWidget>

class QAbstractButton;

namespace Vesk {

// The font the tool windows are laid out for: MS Sans Serif, 8 points.
QFont DialogFont();

// Shows a window modeless, brings it to the front and gives it the focus. A
// window shown for the first time that has not been placed (moved) opens over
// the main window; any window shown for the first time is kept whole on the
// screen, frame included, also when the window manager makes its frame known
// only after it is shown. A window shown again stays where the user left it.
void ShowInFront(QWidget *window);

// Places a window in the middle of the screen's available area.
void CentreOnScreen(QWidget *window);

// Places a window, keeping its size, so that its frame is centred on the main
// window's frame, then keeps it whole on the screen: by the frame it is expected
// to get, and again by the frame it gets once the window manager makes that
// known. With no main window shown, it is centred on the screen.
void PlaceOverMainWindow(QWidget *window);

// Moves a window, keeping its size, by the least distance that puts its whole
// frame, title bar included, on its screen's available area. A window larger
// than that area keeps its top-left corner on it.
void KeepOnScreen(QWidget *window);

// Esc anywhere in the window presses `button` (when it is enabled), whichever
// control has the focus and whether or not the window is the active one.
void SetCancelButton(QWidget *window, QAbstractButton *button);

// Runs a window's load handler and hands the window on.
template <class W>
W *Loaded(W *window) {
    window->Form_Load();
    return window;
}

// Shows a window and raises it, leaving where it is and which window has the
// focus to the window manager.
inline void ShowRaised(QWidget *window) {
    window->show();
    window->raise();
}

// Shows a window, raises it and makes it the active one, leaving where it is to
// the window manager.
inline void ShowActive(QWidget *window) {
    ShowRaised(window);
    window->activateWindow();
}

// Leaves a window as it is: for a window that shows itself when it loads, or
// that is filled before it is shown.
inline void NotShown(QWidget *) {}

// What becomes of the one window of a kind when it is asked for again.
enum class Again {
    Show,     // it is shown again
    AsItIs,   // it is handed back where it is, not shown again
    Replace,  // it is deleted, and a new one is made and shown in its place
};

inline Again ShowAgain(QWidget *) {
    return Again::Show;
}

// The one window kept in `window`: made by `make` when there is none, then
// shown by `show`, in front unless told otherwise. Asked for again, the same
// window is shown again, unless `again`, handed the window (which it may bring
// up to date), answers otherwise. A `make` that gives no window (its set-up
// was given up) opens none: null comes back.
template <class W, class Make, class Show = void (*)(QWidget *), class Decide = Again (*)(QWidget *)>
W *OpenOnce(QPointer<W> &window, Make &&make, Show &&show = ShowInFront, Decide &&again = ShowAgain) {
    if (window) {
        switch (again(window.data())) {
            case Again::Show:
                break;
            case Again::AsItIs:
                return window;
            case Again::Replace:
                // Through its base: a window may keep its destructor to itself.
                delete static_cast<QObject *>(window.data());
                break;
        }
    }
    if (!window) window = make();
    if (!window) return nullptr;
    show(window.data());
    return window;
}

}  // namespace Vesk
