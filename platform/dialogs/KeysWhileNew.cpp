#include "platform/dialogs/KeysWhileNew.h"

#include <QApplication>
#include <QEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <memory>
#include <optional>

#include "platform/clock/Clock.h"
#include "platform/dialogs/DialogsLog.h"
#include "platform/dialogs/KeyRouting.h"

namespace dialogs {

namespace {

bool IsKey(const QEvent *event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::InputMethod:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
            return true;
        default:
            return false;
    }
}

// Whether a press of the user's shows the user going to another window: a
// mouse button (a click on a window's title reaches the window system alone),
// or Alt, Meta or Super alone, which the keys that switch windows start with.
// Letters typed do not, nor a command, a letter with Alt: a window the window
// system activates as it appears, or hands the keyboard as another closes,
// often comes while the user types on. Nothing for other events, Shift and
// Ctrl alone.
std::optional<bool> GoesToWindows(const QEvent *event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return true;
        case QEvent::KeyPress:
            switch (static_cast<const QKeyEvent *>(event)->key()) {
                case Qt::Key_Alt:
                case Qt::Key_Meta:
                case Qt::Key_Super_L:
                case Qt::Key_Super_R:
                    return true;
                case Qt::Key_Shift:
                case Qt::Key_Control:
                    return std::nullopt;
                default:
                    return false;
            }
        default:
            return std::nullopt;
    }
}

// What the program knows of a window it opened by itself; it goes with the
// window.
struct Unasked : QObject {
    explicit Unasked(QWidget *window) : QObject(window), window(window) {}

    QWidget *const window;

    bool goneTo = false;  // the user went to the window, and has gone to no other window of the program's since
    bool fresh = true;    // it came up, and has not been active since
    std::optional<qint64> newWhileAt;  // by clk::NowMSecsSinceEpoch: it showed something new, the user at it
    bool told = false;
};

// The windows the program opened by itself, shown or not.
QList<QPointer<Unasked>> &AllUnasked() {
    static QList<QPointer<Unasked>> all;
    all.removeAll(nullptr);
    return all;
}

Unasked *UnaskedOf(const QWidget *window) {
    if (!window) return nullptr;
    for (Unasked *unasked : AllUnasked())
        if (unasked->window == window) return unasked;
    return nullptr;
}

// A window the program opened by itself that the user has not gone to.
Unasked *Waiting(const QWidget *window) {
    Unasked *unasked = UnaskedOf(window);
    return unasked && !unasked->goneTo ? unasked : nullptr;
}

QWidget *WindowOf(const QObject *object) {
    return object && object->isWidgetType() ? static_cast<const QWidget *>(object)->window() : nullptr;
}

// A window of the program's that takes the keyboard: not a menu, a tip or a
// splash, nor a window the program opened by itself that the user has not gone to.
bool IsUsersWindow(const QWidget *window) {
    if (!window || !window->isWindow()) return false;
    switch (window->windowType()) {
        case Qt::Popup:
        case Qt::ToolTip:
        case Qt::SplashScreen:
        case Qt::Desktop:
            return false;
        default:
            return !Waiting(window);
    }
}

// Asks the window system to give `window` the keyboard, also where a dialog of
// its that had it has just closed: QWidget::activateWindow takes the window for
// active still and asks nothing.
void Activate(QWidget *window) {
    if (QWindow *handle = window->windowHandle())
        handle->requestActivate();
    else
        window->activateWindow();
}

bool CanTakeKeyboard(const QWidget *window) {
    return IsUsersWindow(window) && window->isVisible() && !window->isMinimized();
}

// Watches the events of the whole program: which windows of the user's have
// had the keyboard, in what order; which window closes with it; which activation
// of a window the program opened by itself is the user's; and the keys that
// reach such a window before the user went to it.
class Keyboard : public QObject {
public:
    static Keyboard &Instance() {
        static QPointer<Keyboard> instance;
        if (!instance) instance = new Keyboard;
        return *instance;
    }

    void showing(QWidget *window) {
        Unasked *unasked = UnaskedOf(window);
        if (!unasked) {
            unasked = new Unasked(window);
            AllUnasked().append(unasked);
        }
        // The user at the window reads what it shows anew; anyone else goes
        // on where they were.
        const bool atIt = unasked->goneTo && window->isActiveWindow();
        unasked->goneTo = atIt;
        unasked->fresh = !atIt;
        switching_ = false;
        unasked->newWhileAt = atIt ? std::optional<qint64>(clk::NowMSecsSinceEpoch()) : std::nullopt;
        unasked->told = false;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (const std::optional<bool> goes = GoesToWindows(event)) switching_ = *goes;
        switch (event->type()) {
            case QEvent::Hide:
                // A window the program hides; the window system hides a
                // window it minimizes.
                if (!event->spontaneous() && watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow())
                    hidden(static_cast<QWidget *>(watched));
                return false;
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
                // A click in the window is the user's, and works at once.
                if (Unasked *unasked = Waiting(WindowOf(watched))) clickedIn(unasked);
                return false;
            case QEvent::Close:
                // The window system's close, the user's Alt+F4 meant for the
                // window they were in, is no answer from the user.
                if (Waiting(WindowOf(watched)) && event->spontaneous() && watched == WindowOf(watched)) {
                    qCInfo(lcDialogs).noquote() << "the window system's close of" << WindowOf(watched)->windowTitle()
                                                << "is refused: the user has not gone to it";
                    event->ignore();
                    return true;
                }
                return false;
            default:
                break;
        }
        if (!IsKey(event)) return false;
        QWidget *window = WindowOf(watched);
        Unasked *unasked = UnaskedOf(window);
        if (!unasked) return false;
        if (unasked->goneTo) return heldAsNew(unasked, event);
        // Claimed for the window, a key triggers none of its shortcuts and
        // comes as a key press next, which goes on.
        event->accept();
        if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::Shortcut) return true;
        QWidget *users = usersWindow();
        if (!users) {
            if (!unasked->told)
                qCInfo(lcDialogs).noquote() << "keys typed while" << window->windowTitle()
                                            << "is new are dropped: no window of the user's is shown";
            unasked->told = true;
            return true;
        }
        QWidget *typist = users->focusWidget() ? users->focusWidget() : users;
        if (!unasked->told)
            qCInfo(lcDialogs).noquote() << "keys typed while" << window->windowTitle() << "is up go on to"
                                        << typist->metaObject()->className() << typist->objectName();
        unasked->told = true;
        passOn(typist, event);
        return true;
    }

private:
    Keyboard() : QObject(qApp) {
        qApp->installEventFilter(this);
        // A dialog shares the activation of the window it belongs to, and gets
        // no activation of its own when it takes the keyboard from it: the
        // window system's focus tells.
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow *now) {
            if (QWidget *window = WidgetOf(now)) activated(window);
        });
    }

    // A key press sent on is not the window system's: the program tries the
    // shortcuts of the window it reaches first, as for a key the user typed there.
    static void passOn(QWidget *typist, const QEvent *event) {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            const auto *key = static_cast<const QKeyEvent *>(event);
            QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
                           key->nativeModifiers(), key->text(), key->isAutoRepeat(), key->count());
            QApplication::sendEvent(typist, &copy);
            return;
        }
        const std::unique_ptr<QEvent> copy(event->clone());
        QApplication::sendEvent(typist, copy.get());
    }

    // In the moment after a window the user is at shows something new, its
    // keys are dropped.
    static bool heldAsNew(Unasked *unasked, QEvent *event) {
        if (!unasked->newWhileAt) return false;
        const qint64 since = clk::NowMSecsSinceEpoch() - *unasked->newWhileAt;
        // A clock set back since is no reason to hold keys for longer.
        if (since < 0 || since >= KeysRefusedMs) {
            unasked->newWhileAt.reset();
            return false;
        }
        event->accept();
        return true;
    }

    void activated(QWidget *window) {
        if (Unasked *unasked = Waiting(window)) {
            // As it comes up, and as the window with the keyboard closes, the
            // window system hands the keyboard to a window by itself, once for
            // each, unless the user just went to another window.
            const bool byItself = !switching_ && (unasked->fresh || handedOver_);
            if (unasked->fresh)
                unasked->fresh = false;
            else
                handedOver_ = false;
            if (byItself) {
                if (QWidget *users = usersWindow()) {
                    qCInfo(lcDialogs).noquote()
                        << "the window system made" << window->windowTitle()
                        << "active by itself: the keyboard goes back to" << users->windowTitle();
                    giveTo(users);
                }
                return;
            }
            wentTo(unasked);
        }
        if (!IsUsersWindow(window)) return;
        // The user is in another window of the program's: the windows the
        // program opened by itself hold their keys again until the user
        // comes back to them.
        for (Unasked *unasked : AllUnasked())
            if (unasked->window != window) unasked->goneTo = false;
        recent_.removeAll(window);
        recent_.prepend(window);
        givenTo_ = nullptr;
    }

    void hidden(QWidget *window) {
        recent_.removeAll(window);
        const bool hadKeyboard = window == givenTo_ || window == QApplication::activeWindow() ||
                                 (window->windowHandle() && window->windowHandle() == QGuiApplication::focusWindow());
        if (!hadKeyboard || !IsUsersWindow(window)) return;
        handedOver_ = true;
        switching_ = false;
        QWidget *owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
        QWidget *next = CanTakeKeyboard(owner) ? owner : usersWindow();
        if (!next) return;
        qCInfo(lcDialogs).noquote() << window->windowTitle() << "closed with the keyboard: it goes back to"
                                    << next->windowTitle();
        giveTo(next);
    }

    void clickedIn(Unasked *unasked) {
        wentTo(unasked);
        // The keyboard goes with the click, also where the program was handing
        // it back to another window.
        QWidget *window = unasked->window;
        QTimer::singleShot(0, window, [window] {
            if (window->isVisible()) Activate(window);
        });
        givenTo_ = nullptr;
    }

    void wentTo(Unasked *unasked) {
        if (!unasked->goneTo) qCInfo(lcDialogs).noquote() << "the user went to" << unasked->window->windowTitle();
        unasked->goneTo = true;
        unasked->newWhileAt.reset();
    }

    void giveTo(QWidget *window) {
        givenTo_ = window;
        Activate(window);
    }

    // The window of the user's the keyboard belongs with: the one the program
    // last handed it to, else the one that had it last, else any shown.
    QWidget *usersWindow() const {
        if (CanTakeKeyboard(givenTo_)) return givenTo_;
        for (const QPointer<QWidget> &window : recent_)
            if (CanTakeKeyboard(window)) return window;
        for (QWidget *window : QApplication::topLevelWidgets())
            if (CanTakeKeyboard(window)) return window;
        return nullptr;
    }

    QList<QPointer<QWidget>> recent_;  // the windows of the user's that had the keyboard, the last first
    QPointer<QWidget> givenTo_;        // the window the program handed the keyboard to, until a window has it
    // A window closed with the keyboard since the user last pressed a mouse
    // button or a key that switches windows: the next activation of a window
    // the program opened by itself is the window system's handing it over.
    bool handedOver_ = false;
    // The user's last press, since a window the program opened by itself came
    // up or a window closed with the keyboard, went to another window.
    bool switching_ = false;
};

}  // namespace

bool OpenedUnasked(const QWidget *widget) {
    return widget && UnaskedOf(widget->window());
}

void KeepKeyboardWithUser() {
    Keyboard::Instance();
}

void ShowUnasked(QWidget *window) {
    if (!window) return;
    Keyboard &keyboard = Keyboard::Instance();
    if (!window->isVisible()) {
        // A window's flags are changed while it is hidden: the change hides it.
        if (!window->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) window->setWindowFlag(Qt::WindowStaysOnTopHint);
        window->setAttribute(Qt::WA_ShowWithoutActivating);
    }
    keyboard.showing(window);
    window->show();
    window->raise();
}

}  // namespace dialogs
