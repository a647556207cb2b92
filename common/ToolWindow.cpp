#include "common/ToolWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QScreen>
#include <QWindow>
#include <algorithm>

namespace Vesk {

QFont DialogFont() {
    return QFont(QStringLiteral("MS Sans Serif"), 8);
}

namespace {

// The program's main window while it is shown and not minimised.
QWidget *ShownMainWindow() {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow *>(w) && w->isVisible() && !w->isMinimized()) return w;
    return nullptr;
}

// The frame a window has, or will have once the window manager has framed it:
// before its first show a window knows no frame of its own, so it is given the
// main window's.
QRect ExpectedFrame(const QWidget *window) {
    const QRect frame = window->frameGeometry();
    if (frame != window->geometry()) return frame;
    const QWidget *main = ShownMainWindow();
    if (!main || main == window) return frame;
    const QRect mainFrame = main->frameGeometry(), mainInner = main->geometry();
    const QMargins margins(mainInner.left() - mainFrame.left(), mainInner.top() - mainFrame.top(),
                           mainFrame.right() - mainInner.right(), mainFrame.bottom() - mainInner.bottom());
    return frame.marginsAdded(margins);
}

// `frame` moved the least distance that puts it inside `area`; one larger than
// the area keeps its top-left corner on it.
QPoint InsideArea(const QRect &frame, const QRect &area) {
    const int x = std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width()));
    const int y = std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height()));
    return {x, y};
}

QRect AvailableArea(const QWidget *window) {
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

const char *const kShownOnce = "veskShownOnce";

// The frame a window manager puts around a new window is known only once it has
// framed it, after the window is mapped, and may differ from the main window's
// frame it was placed by. Until the window first shows with its real frame, each
// event that may bring it is watched; the first that does keeps the window whole
// on the screen, and the watch ends. A window that never gets a frame of its
// own is placed exactly already.
class WholeOnceFramed : public QObject {
public:
    explicit WholeOnceFramed(QWidget *window) : QObject(window), window_(window) {
        window->installEventFilter(this);
    }

    // Checks at once; true when the frame was known and the watch has ended.
    bool check() {
        if (!window_->isVisible() || window_->frameGeometry() == window_->geometry()) return false;
        window_->removeEventFilter(this);
        deleteLater();
        KeepOnScreen(window_);
        return true;
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        switch (event->type()) {
            case QEvent::Show:
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Paint:
            case QEvent::WindowActivate:
                check();
                break;
            default:
                break;
        }
        return false;
    }

private:
    QWidget *window_;
};

const char *const kWholeOnceFramed = "veskWholeOnceFramed";

// Keeps `window` whole on the screen once its real frame is known: now, when it
// is shown and framed already, else at its first event that brings the frame.
void KeepWholeOnceFramed(QWidget *window) {
    if (window->property(kWholeOnceFramed).toBool()) return;
    window->setProperty(kWholeOnceFramed, true);
    (new WholeOnceFramed(window))->check();
}

}  // namespace

void ShowInFront(QWidget *window) {
    if (!window->isVisible() && !window->property(kShownOnce).toBool()) {
        window->setProperty(kShownOnce, true);
        if (window->testAttribute(Qt::WA_Moved)) {
            KeepOnScreen(window);
            KeepWholeOnceFramed(window);
        } else {
            PlaceOverMainWindow(window);
        }
    }
    window->show();
    window->raise();
    window->activateWindow();
}

void CentreOnScreen(QWidget *window) {
    const QRect s = AvailableArea(window);
    if (s.isNull()) return;
    window->move(s.left() + (s.width() - window->width()) / 2, s.top() + (s.height() - window->height()) / 2);
}

void PlaceOverMainWindow(QWidget *window) {
    const QWidget *main = ShownMainWindow();
    if (main == window) main = nullptr;
    if (main && main->screen() && window->screen() != main->screen() && window->windowHandle())
        window->windowHandle()->setScreen(main->screen());
    const QRect area = main && main->screen() ? main->screen()->availableGeometry() : AvailableArea(window);
    QRect frame = ExpectedFrame(window);
    if (main)
        frame.moveCenter(main->frameGeometry().center());
    else if (!area.isNull())
        frame.moveCenter(area.center());
    // A window's position is that of its frame, also of the frame to come.
    window->move(area.isNull() ? frame.topLeft() : InsideArea(frame, area));
    KeepWholeOnceFramed(window);
}

void KeepOnScreen(QWidget *window) {
    const QRect area = AvailableArea(window);
    if (area.isNull()) return;
    const QRect frame = ExpectedFrame(window);
    const QPoint to = InsideArea(frame, area);
    if (to != frame.topLeft()) window->move(to);
}

namespace {
// Catches Esc on its way up from whichever control has the focus; no control of
// these windows takes Esc for itself.
class CancelKey : public QObject {
public:
    CancelKey(QWidget *window, QAbstractButton *button) : QObject(window), button_(button) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier) return false;
        if (button_ && button_->isEnabled()) button_->click();
        return true;
    }

private:
    QPointer<QAbstractButton> button_;
};
}  // namespace

void SetCancelButton(QWidget *window, QAbstractButton *button) {
    window->installEventFilter(new CancelKey(window, button));
}

}  // namespace Vesk
