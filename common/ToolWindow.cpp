#include "common/ToolWindow.h"

#include <QGuiApplication>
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

}  // namespace Vesk
