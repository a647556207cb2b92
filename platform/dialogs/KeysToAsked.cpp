#include "platform/dialogs/KeysToAsked.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QList>
#include <QPointer>
#include <QScopedValueRollback>
#include <QWidget>
#include <QWindow>
#include <memory>
#include <optional>
#include <utility>

#include "platform/clock/Clock.h"
#include "platform/dialogs/DialogsLog.h"
#include "platform/dialogs/KeyRouting.h"

namespace dialogs {

namespace {

// Shown, and not on its way out: a window hidden or closed is marked hidden
// before the window system is told, and before it is marked invisible.
bool Up(const QWidget *window) {
    return window && window->isVisible() && !window->isHidden();
}

// On the screen: the window system has exposed the window since it was shown.
bool OnScreen(const QWidget *window) {
    const QWindow *handle = window->windowHandle();
    return handle && handle->isExposed();
}

// A modifier pressed alone loses the user nothing.
bool ModifierAlone(const QKeyEvent *key) {
    switch (key->key()) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Meta:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R:
        case Qt::Key_Hyper_L:
        case Qt::Key_Hyper_R:
        case Qt::Key_CapsLock:
        case Qt::Key_NumLock:
        case Qt::Key_ScrollLock:
            return true;
        default:
            return false;
    }
}

// The windows that claim the keyboard, oldest first, and the one watch over
// the events of the whole program that hands each key typed elsewhere to the
// newest of them still up. A key reaches the control with the focus in the
// window the window system sends it to before any window it is meant for
// sees it, so one watcher decides for all of them: a key goes to one window,
// and a key handed to a window stays there.
class Claims : public QObject {
public:
    static Claims &Get() {
        static QPointer<Claims> one;
        if (!one) one = new Claims(qApp);
        return *one;
    }

    // `seen`: the window was on the screen before, and stays there.
    void claim(QWidget *window, bool seen) {
        std::optional<qint64> shownAt;
        if (seen) shownAt = clk::NowMSecsSinceEpoch() - KeysUnseenMs;
        for (const Claim &c : std::as_const(claimed_))
            if (c.window == window) shownAt = c.shownAt;
        // A window system that puts the window on the screen as it shows.
        if (!shownAt && OnScreen(window)) shownAt = clk::NowMSecsSinceEpoch();
        claimed_.removeIf([window](const Claim &c) { return c.window == window || !Up(c.window); });
        claimed_.append({window, shownAt});
        told_ = nullptr;
        const Claim *held = claimOf(QGuiApplication::focusWindow());
        heldBy_ = held ? held->window : nullptr;
        heldByClaimant_ = held != nullptr;
        if (watching_) return;
        qApp->installEventFilter(this);
        watching_ = true;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        switch (event->type()) {
            case QEvent::Expose:
                onScreen(watched);
                return false;
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
                // A click in another window is the user going there: it works,
                // and so do the keys typed after it.
                if (watched->isWidgetType() && !claimOf(watched)) end("the user clicked in another window");
                return false;
            case QEvent::ShortcutOverride:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::InputMethod:
                break;
            default:
                return false;
        }
        // A key handed to a claiming window is not handed on again, whatever
        // another watch over the program's keys does with it there; a key
        // that reaches a window the program opened by itself is for that
        // window's own rule (KeysWhileNew.h).
        if (delivering_ || !watched->isWidgetType() || OpenedUnasked(static_cast<QWidget *>(watched))) return false;
        claimed_.removeIf([](const Claim &c) { return !Up(c.window); });
        if (claimed_.isEmpty()) {
            end("no window that claims them is up");
            return false;
        }
        const Claim *to = claimOf(watched);
        // Keys that reach a claiming window the user has seen are meant for it.
        if (to && seen(*to)) return false;
        if (!to) to = &claimed_.back();
        QWidget *window = to->window;
        // Claimed as a key, it triggers no shortcut and comes as a key press
        // next.
        event->accept();
        if (event->type() == QEvent::ShortcutOverride) return true;
        if (!seen(*to)) {
            // Typed before the window was there to be read: it does not answer
            // it, and the user hears that the key went nowhere.
            if (event->type() == QEvent::KeyPress && !ModifierAlone(static_cast<QKeyEvent *>(event))) {
                qCInfo(lcDialogs).noquote()
                    << "a key typed before" << window->windowTitle() << "was on the screen to be seen answers nothing";
                QApplication::beep();
            }
            return true;
        }
        QWidget *target = window->focusWidget();
        if (!target) target = window;
        if (told_ != window)
            qCInfo(lcDialogs).noquote() << "keys typed as" << window->windowTitle() << "comes up go to it, not to"
                                        << watched->metaObject()->className() << watched->objectName();
        told_ = window;
        const QScopedValueRollback<bool> delivering(delivering_, true);
        const std::unique_ptr<QEvent> copy(event->clone());
        QApplication::sendEvent(target, copy.get());
        return true;
    }

private:
    struct Claim {
        QPointer<QWidget> window;
        std::optional<qint64> shownAt;  // by clk::NowMSecsSinceEpoch, once the window system exposed it
    };

    explicit Claims(QObject *parent) : QObject(parent) {
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &Claims::keyboardMoved);
    }

    // The window system put `object`, the window system's window of a
    // claiming window, on the screen.
    void onScreen(const QObject *object) {
        for (Claim &c : claimed_)
            if (!c.shownAt && Up(c.window) && c.window->windowHandle() == object && OnScreen(c.window))
                c.shownAt = clk::NowMSecsSinceEpoch();
    }

    // Whether a person can have seen the window: it has been on the screen
    // for as long as a person takes to see a window come up and press a key
    // in answer to it.
    static bool seen(const Claim &c) {
        if (!c.shownAt) return false;
        const qint64 since = clk::NowMSecsSinceEpoch() - *c.shownAt;
        // A clock set back since is no reason to take keys from the user for
        // longer.
        return since < 0 || since >= KeysUnseenMs;
    }

    // The window system handing the keyboard to a window ends the claims,
    // but for the window that claims it, which the keys now reach themselves,
    // for the window it hands the keyboard on to as a claiming window closes
    // (the user answers the claiming windows still up in turn), and for a
    // window the program opened by itself, which it may hand the keyboard to
    // as that comes up.
    void keyboardMoved(QWindow *now) {
        if (!now || !watching_ || OpenedUnasked(WidgetOf(now))) return;
        const Claim *to = claimOf(now);
        const bool handedOn = heldByClaimant_ && !Up(heldBy_);
        heldBy_ = to ? to->window : nullptr;
        heldByClaimant_ = to != nullptr;
        if (!to && !handedOn) end("the window system handed the keyboard to another window");
    }

    void end(const char *why) {
        claimed_.clear();
        heldBy_ = nullptr;
        heldByClaimant_ = false;
        if (!watching_) return;
        qApp->removeEventFilter(this);
        watching_ = false;
        qCInfo(lcDialogs).noquote() << "keys go where they are typed again:" << why;
    }

    // The claim of the window that is or holds `object` (a control, or the
    // window system's window of one), if any.
    const Claim *claimOf(const QObject *object) const {
        if (!object) return nullptr;
        for (const Claim &c : claimed_) {
            if (!Up(c.window)) continue;
            if (Inside(c.window, object) || c.window->windowHandle() == object) return &c;
        }
        return nullptr;
    }

    QList<Claim> claimed_;         // oldest first
    QPointer<QWidget> heldBy_;     // the claiming window that last held the keyboard
    bool heldByClaimant_ = false;  // whether one did, also once it is gone
    const QWidget *told_ = nullptr;
    bool delivering_ = false;
    bool watching_ = false;
};

}  // namespace

void ShowAsked(QWidget *window) {
    if (!window) return;
    const bool seen = Up(window) && OnScreen(window);
    window->show();
    window->raise();
    window->activateWindow();
    // The claim begins once the window shows: a window system that hands it
    // the keyboard as it shows does not end it, and the keys typed before that
    // still on their way to the other window come to this one.
    Claims::Get().claim(window, seen);
}

}  // namespace dialogs
