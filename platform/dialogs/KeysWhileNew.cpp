#include "platform/dialogs/KeysWhileNew.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <memory>

#include "platform/clock/Clock.h"
#include "platform/dialogs/DialogsLog.h"

namespace dialogs {

namespace {

const char *const kHoldName = "dorvaneKeysWhileNew";

bool Inside(const QWidget *window, const QObject *object) {
    if (!object || !object->isWidgetType()) return false;
    const auto *widget = static_cast<const QWidget *>(object);
    return widget == window || window->isAncestorOf(widget);
}

// Watches the keys of the whole program from the moment its window appears until
// a key comes after the second: a key reaches the control with the focus in the
// window before the window itself sees it, and the window's controls may change.
// It goes with the window.
class KeyHold : public QObject {
public:
    explicit KeyHold(QWidget *window) : QObject(window), window_(window) {
        setObjectName(QLatin1String(kHoldName));
    }

    void start() {
        if (!watching_) qApp->installEventFilter(this);
        watching_ = true;
        shownAt_ = clk::NowMSecsSinceEpoch();
        QWidget *focus = QApplication::focusWidget();
        typist_ = Inside(window_, focus) ? nullptr : focus;
        told_ = false;
    }

    bool takesKeys() const {
        const qint64 since = clk::NowMSecsSinceEpoch() - shownAt_;
        // A clock set back since is no reason to refuse keys for longer.
        return since < 0 || since >= KeysRefusedMs;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::InputMethod:
            case QEvent::ShortcutOverride:
            case QEvent::Shortcut:
                break;
            default:
                return false;
        }
        if (!Inside(window_, watched)) return false;
        if (takesKeys()) {
            qApp->removeEventFilter(this);
            watching_ = false;
            return false;
        }
        // Claimed for the window, a key triggers no shortcut and comes as a key
        // press next, which is dealt with below; a shortcut that reaches the
        // window does nothing.
        if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::Shortcut) {
            event->accept();
            return true;
        }
        event->accept();
        if (isCommand(event)) return true;
        if (typist_ && typist_->isVisible() && typist_->isEnabled() && !Inside(window_, typist_)) {
            if (!told_)
                qCInfo(lcDialogs).noquote() << "keys typed as" << window_->windowTitle()
                                            << "appeared go on to" << typist_->metaObject()->className()
                                            << typist_->objectName();
            told_ = true;
            const std::unique_ptr<QEvent> copy(event->clone());
            QApplication::sendEvent(typist_, copy.get());
        } else if (!told_) {
            qCInfo(lcDialogs).noquote() << "keys typed as" << window_->windowTitle()
                                        << "appeared are dropped: no other control had the keyboard";
            told_ = true;
        }
        return true;
    }

private:
    // A key pressed with Ctrl, Alt or Meta is a command, not typing: it is not
    // carried to another window, where it would act behind the new one.
    static bool isCommand(const QEvent *event) {
        if (event->type() != QEvent::KeyPress) return false;
        const auto *key = static_cast<const QKeyEvent *>(event);
        return key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    }

    QWidget *window_;
    QPointer<QWidget> typist_;  // what had the keyboard when the window appeared
    qint64 shownAt_ = 0;        // by clk::NowMSecsSinceEpoch
    bool told_ = false;
    bool watching_ = false;
};

KeyHold *HoldOf(const QWidget *window) {
    return window ? dynamic_cast<KeyHold *>(
                        window->findChild<QObject *>(QLatin1String(kHoldName), Qt::FindDirectChildrenOnly))
                  : nullptr;
}

}  // namespace

void HoldKeysWhileNew(QWidget *window) {
    if (!window) return;
    KeyHold *hold = HoldOf(window);
    if (!hold) hold = new KeyHold(window);
    hold->start();
}

bool TakesKeys(const QWidget *window) {
    const KeyHold *hold = HoldOf(window);
    return !hold || hold->takesKeys();
}

}  // namespace dialogs
