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

// A window the program opened by itself comes up without the keyboard, and
// takes no key until the user goes to it (KeysWhileNew.h): the keys that reach
// it are for that rule, and the window system handing it the keyboard is not
// the user going there.
bool OpenedUnasked(const QWidget *widget) {
    return widget && widget->window()->testAttribute(Qt::WA_ShowWithoutActivating);
}

// The window of the window system's window `handle`.
QWidget *WidgetOf(const QWindow *handle) {
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->windowHandle() == handle) return top;
    return nullptr;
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

    void claim(QWidget *window) {
        claimed_.removeAll(window);
        claimed_.removeIf([](const QPointer<QWidget> &w) { return !Up(w); });
        claimed_.append(window);
        told_ = nullptr;
        heldBy_ = claimantOf(QGuiApplication::focusWindow());
        heldByClaimant_ = heldBy_ != nullptr;
        if (watching_) return;
        qApp->installEventFilter(this);
        watching_ = true;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
                // A click in another window is the user going there: it works,
                // and so do the keys typed after it.
                if (watched->isWidgetType() && !claimantOf(watched)) end("the user clicked in another window");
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
        // another watch over the program's keys does with it there.
        if (delivering_ || !watched->isWidgetType() || OpenedUnasked(static_cast<QWidget *>(watched))) return false;
        claimed_.removeIf([](const QPointer<QWidget> &w) { return !Up(w); });
        if (claimed_.isEmpty()) {
            end("no window that claims them is up");
            return false;
        }
        QWidget *to = claimantOf(watched);
        // Keys that reach a claiming window on the screen are meant for it.
        if (to && OnScreen(to)) return false;
        if (!to) to = claimed_.back();
        // Claimed as a key, it triggers no shortcut and comes as a key press
        // next.
        event->accept();
        if (event->type() == QEvent::ShortcutOverride) return true;
        if (!OnScreen(to)) {
            // Typed before the window was there to be read: it does not answer
            // it, and the user hears that the key went nowhere.
            if (event->type() == QEvent::KeyPress && !ModifierAlone(static_cast<QKeyEvent *>(event))) {
                qCInfo(lcDialogs).noquote()
                    << "a key typed before" << to->windowTitle() << "was on the screen answers nothing";
                QApplication::beep();
            }
            return true;
        }
        QWidget *target = to->focusWidget();
        if (!target) target = to;
        if (told_ != to)
            qCInfo(lcDialogs).noquote() << "keys typed as" << to->windowTitle() << "comes up go to it, not to"
                                        << watched->metaObject()->className() << watched->objectName();
        told_ = to;
        const QScopedValueRollback<bool> delivering(delivering_, true);
        const std::unique_ptr<QEvent> copy(event->clone());
        QApplication::sendEvent(target, copy.get());
        return true;
    }

private:
    explicit Claims(QObject *parent) : QObject(parent) {
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &Claims::keyboardMoved);
    }

    // The window system handing the keyboard to a window ends the claims,
    // but for the window that claims it, which the keys now reach themselves,
    // and for the window it hands the keyboard on to as a claiming window
    // closes: the user answers the claiming windows still up in turn.
    void keyboardMoved(QWindow *now) {
        if (!now || !watching_) return;
        QWidget *to = claimantOf(now);
        const bool handedOn = heldByClaimant_ && !Up(heldBy_);
        heldBy_ = to;
        heldByClaimant_ = to != nullptr;
        if (!to && !handedOn && !OpenedUnasked(WidgetOf(now)))
            end("the window system handed the keyboard to another window");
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

    // The claiming window that is or holds `object` (a control, or the
    // window system's window of one), if any.
    QWidget *claimantOf(const QObject *object) const {
        if (!object) return nullptr;
        for (const QPointer<QWidget> &window : claimed_) {
            if (!Up(window)) continue;
            if (Inside(window, object) || window->windowHandle() == object) return window;
        }
        return nullptr;
    }

    QList<QPointer<QWidget>> claimed_;  // oldest first
    QPointer<QWidget> heldBy_;          // the claiming window that last held the keyboard
    bool heldByClaimant_ = false;       // whether one did, also once it is gone
    const QWidget *told_ = nullptr;
    bool delivering_ = false;
    bool watching_ = false;
};

}  // namespace

void ShowAsked(QWidget *window) {
    if (!window) return;
    window->show();
    window->raise();
    window->activateWindow();
    // The claim begins once the window shows: a window system that hands it
    // the keyboard as it shows does not end it, and the keys typed before that
    // still on their way to the other window come to this one.
    Claims::Get().claim(window);
}

}  // namespace dialogs
