#include "platform/dialogs/KeysToAsked.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>
#include <memory>

#include "platform/dialogs/DialogsLog.h"
#include "platform/dialogs/KeyRouting.h"

namespace dialogs {

namespace {

const char *const kClaimName = "dorvaneKeysToAsked";

// True for `object` a control of another window than `window`.
bool ElsewhereThan(const QWidget *window, const QObject *object) {
    return object && object->isWidgetType() && !Inside(window, object);
}

// Watches the events of the whole program while the window it goes with claims
// the keyboard: a key reaches the control with the focus in the window the
// window system sends it to, and goes from there to the claiming window.
class KeyClaim : public QObject {
public:
    explicit KeyClaim(QWidget *window) : QObject(window), window_(window) {
        setObjectName(QLatin1String(kClaimName));
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow *now) {
            if (now) release();
        });
    }

    void claim() {
        told_ = false;
        if (claiming_) return;
        qApp->installEventFilter(this);
        claiming_ = true;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (!window_->isVisible()) {
            release();
            return false;
        }
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
                // A click in another window is the user going there: it works,
                // and so do the keys typed after it.
                if (ElsewhereThan(window_, watched)) release();
                return false;
            case QEvent::ShortcutOverride:
                // Claimed as a key, it triggers no shortcut and comes as a key
                // press next.
                if (!ElsewhereThan(window_, watched)) return false;
                event->accept();
                return true;
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::InputMethod:
                break;
            default:
                return false;
        }
        if (!ElsewhereThan(window_, watched)) return false;
        QWidget *target = window_->focusWidget();
        if (!target) target = window_;
        if (!told_)
            qCInfo(lcDialogs).noquote() << "keys typed as" << window_->windowTitle() << "comes up go to it, not to"
                                        << watched->metaObject()->className() << watched->objectName();
        told_ = true;
        event->accept();
        const std::unique_ptr<QEvent> copy(event->clone());
        QApplication::sendEvent(target, copy.get());
        return true;
    }

private:
    void release() {
        if (!claiming_) return;
        qApp->removeEventFilter(this);
        claiming_ = false;
    }

    QWidget *window_;
    bool claiming_ = false;
    bool told_ = false;
};

}  // namespace

void ShowAsked(QWidget *window) {
    if (!window) return;
    auto *claim = window->findChild<KeyClaim *>(QLatin1String(kClaimName), Qt::FindDirectChildrenOnly);
    if (!claim) claim = new KeyClaim(window);
    window->show();
    window->raise();
    window->activateWindow();
    // The claim begins once the window shows: a window system that hands it
    // the keyboard as it shows does not end it, and the keys typed before that
    // still on their way to the other window come to this one.
    claim->claim();
}

}  // namespace dialogs
