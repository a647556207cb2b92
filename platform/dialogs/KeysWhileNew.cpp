#include "platform/dialogs/KeysWhileNew.h"

#include <QApplication>
#include <QEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <optional>

#include "platform/clock/Clock.h"
#include "platform/dialogs/DialogsLog.h"
#include "platform/dialogs/KeyRouting.h"

namespace dialogs {

namespace {

const char *const kHoldName = "dorvaneKeysWhileNew";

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

// A key that writes a letter, a figure or a sign, or text from an input
// method: someone writing words, which no window of the program's own is
// answered by. Enter, Esc, a blank and the keys that move are how a window is
// answered, and a command is not typing.
bool IsWriting(const QEvent *event) {
    QString text;
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride: {
            const auto *key = static_cast<const QKeyEvent *>(event);
            if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
            text = key->text();
            break;
        }
        case QEvent::InputMethod:
            text = static_cast<const QInputMethodEvent *>(event)->commitString();
            break;
        default:
            return false;
    }
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isPrint() && !c.isSpace(); });
}

// Watches the events of the whole program from the moment its window appears
// until the user goes to the window: a key reaches the control with the focus
// in the window before the window itself sees it, and the window's controls may
// change. It goes with the window.
//
// The window system activates a window for reasons of its own: as it appears,
// or because the window above it closed, often just before the user presses
// the key meant for that one again. So no activation is the user's: the window
// holds keys for a moment after each, and only a key after that moment is.
// Writing through it meanwhile shows the user writing elsewhere, and spends
// the activation.
class KeyHold : public QObject {
public:
    explicit KeyHold(QWidget *window) : QObject(window), window_(window) { setObjectName(QLatin1String(kHoldName)); }

    void start() {
        watch(true);
        QWidget *focus = QApplication::focusWidget();
        // The user who went to the window and is at it reads what it shows
        // anew; anyone else goes on typing where they type.
        atIt_ = goneTo_ && Inside(window_, focus);
        goneTo_ = false;
        if (atIt_) {
            typist_ = nullptr;
            writing_ = false;
        } else if (!Inside(window_, focus)) {
            typist_ = focus;
        }
        // Whoever holds the window's keyboard as it shows something new holds
        // it a moment more before a key answers it.
        if (window_->isActiveWindow())
            activeSince_ = clk::NowMSecsSinceEpoch();
        else
            activeSince_.reset();
        told_ = false;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
                // A click in the window is the user's, and works at once.
                if (Inside(window_, watched)) wentTo();
                return false;
            case QEvent::WindowActivate:
                if (watched == window_) {
                    activeSince_ = clk::NowMSecsSinceEpoch();
                    writing_ = false;
                }
                return false;
            case QEvent::WindowDeactivate:
                if (watched == window_) {
                    activeSince_.reset();
                    atIt_ = false;
                }
                return false;
            default:
                break;
        }
        if (!IsKey(event) || !Inside(window_, watched)) return false;
        // Words written through a window the user is at, in the second it shows
        // something new, are no sign of the user being elsewhere.
        if (!atIt_ && IsWriting(event)) writing_ = true;
        if (heldAMoment()) {
            wentTo();
            return false;
        }
        // Claimed for the window, a key triggers no shortcut and comes as a key
        // press next, which is dealt with below; a shortcut that reaches the
        // window does nothing.
        event->accept();
        if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::Shortcut) return true;
        if (isCommand(event)) return true;
        if (typist_ && typist_->isVisible() && typist_->isEnabled() && !Inside(window_, typist_)) {
            if (!told_)
                qCInfo(lcDialogs).noquote() << "keys typed while" << window_->windowTitle() << "is up go on to"
                                            << typist_->metaObject()->className() << typist_->objectName();
            told_ = true;
            const std::unique_ptr<QEvent> copy(event->clone());
            QApplication::sendEvent(typist_, copy.get());
        } else if (!told_) {
            qCInfo(lcDialogs).noquote() << "keys typed while" << window_->windowTitle()
                                        << "is new are dropped: no other control had the keyboard";
            told_ = true;
        }
        return true;
    }

private:
    // Whether the window has held the keyboard a moment since it was last
    // activated or showed something new, and nobody wrote through it since the
    // activation.
    bool heldAMoment() const {
        if (!activeSince_ || writing_) return false;
        const qint64 since = clk::NowMSecsSinceEpoch() - *activeSince_;
        // A clock set back since is no reason to hold keys for longer.
        return since < 0 || since >= KeysRefusedMs;
    }

    void wentTo() {
        if (!goneTo_) qCInfo(lcDialogs).noquote() << "the user went to" << window_->windowTitle() << "- it takes keys";
        goneTo_ = true;
        watch(false);
    }

    void watch(bool on) {
        if (on == watching_) return;
        if (on)
            qApp->installEventFilter(this);
        else
            qApp->removeEventFilter(this);
        watching_ = on;
    }

    // A key pressed with Ctrl, Alt or Meta is a command, not typing: it is not
    // carried to another window, where it would act behind the new one.
    static bool isCommand(const QEvent *event) {
        if (event->type() != QEvent::KeyPress) return false;
        const auto *key = static_cast<const QKeyEvent *>(event);
        return key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    }

    QWidget *window_;
    QPointer<QWidget> typist_;           // the control the user types in, outside the window
    std::optional<qint64> activeSince_;  // by clk::NowMSecsSinceEpoch, while the window is active
    bool writing_ = false;               // words were written through the window since it was activated
    bool goneTo_ = false;                // the user went to the window since it last showed something new
    bool atIt_ = false;                  // the user was at the window when it showed something new
    bool told_ = false;
    bool watching_ = false;
};

KeyHold *HoldOf(const QWidget *window) {
    return window ? dynamic_cast<KeyHold *>(
                        window->findChild<QObject *>(QLatin1String(kHoldName), Qt::FindDirectChildrenOnly))
                  : nullptr;
}

}  // namespace

void ShowUnasked(QWidget *window) {
    if (!window) return;
    if (!window->isVisible()) {
        // A window's flags are changed while it is hidden: the change hides it.
        if (!window->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) window->setWindowFlag(Qt::WindowStaysOnTopHint);
        window->setAttribute(Qt::WA_ShowWithoutActivating);
    }
    KeyHold *hold = HoldOf(window);
    if (!hold) hold = new KeyHold(window);
    hold->start();
    window->show();
    window->raise();
}

}  // namespace dialogs
