#include "common/ToolWindow.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

namespace Vesk {

QFont DialogFont() {
    return QFont(QStringLiteral("MS Sans Serif"), 8);
}

void ShowInFront(QWidget *window) {
    window->show();
    window->raise();
    window->activateWindow();
}

void CentreOnScreen(QWidget *window) {
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect s = screen->availableGeometry();
    window->move(s.left() + (s.width() - window->width()) / 2, s.top() + (s.height() - window->height()) / 2);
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
