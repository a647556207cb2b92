#include "shell/MenuBarKeys.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

namespace shell {

MenuBarKeys::MenuBarKeys(QMenuBar *bar) : QObject(bar), bar_(bar) {
    bar_->installEventFilter(this);
    for (QAction *a : bar_->actions())
        if (QMenu *m = a->menu()) m->installEventFilter(this);
}

QAction *MenuBarKeys::neighbour(QAction *from, bool forward) const {
    const QList<QAction *> actions = bar_->actions();
    const qsizetype n = actions.size();
    const qsizetype at = actions.indexOf(from);
    if (at < 0 || n == 0) return nullptr;
    for (qsizetype step = 1; step < n; ++step) {
        QAction *a = actions.at(((at + (forward ? step : -step)) % n + n) % n);
        if (a->isVisible() && a->isEnabled() && !a->isSeparator()) return a;
    }
    return nullptr;
}

void MenuBarKeys::holdOn(QAction *a) {
    if (!bar_->hasFocus()) {
        QWidget *focus = bar_->window()->focusWidget();
        if (focus != bar_) previousFocus_ = focus;
        bar_->setFocus(Qt::OtherFocusReason);
    }
    bar_->setActiveAction(a);
}

void MenuBarKeys::release() {
    bar_->setActiveAction(nullptr);
    if (bar_->hasFocus() || bar_->window()->focusWidget() == bar_) {
        if (previousFocus_)
            previousFocus_->setFocus(Qt::OtherFocusReason);
        else
            bar_->clearFocus();
    }
    previousFocus_ = nullptr;
}

bool MenuBarKeys::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::FocusOut && watched == bar_) {
        // A click elsewhere ends the bar's hold; a menu it opens does not.
        if (!QApplication::activePopupWidget() && bar_->activeAction() && !bar_->activeAction()->menu())
            bar_->setActiveAction(nullptr);
        return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    const auto *ke = static_cast<QKeyEvent *>(event);
    const int key = ke->key();
    const bool rtl = bar_->isRightToLeft();
    const bool forward = key == (rtl ? Qt::Key_Left : Qt::Key_Right);
    const bool arrow = key == Qt::Key_Left || key == Qt::Key_Right;

    if (auto *menu = qobject_cast<QMenu *>(watched)) {
        // An open menu of the bar: a sideways arrow that leaves the menu and lands
        // on a command is handled here, where the bar would let the keys go.
        if (!arrow) return false;
        QAction *current = menu->activeAction();
        if (forward && current && current->menu()) return false;  // opens the submenu
        QAction *next = neighbour(menu->menuAction(), forward);
        if (!next || next->menu()) return false;
        menu->hide();
        holdOn(next);
        return true;
    }

    if (watched != bar_) return false;
    QAction *current = bar_->activeAction();
    if (!current || current->menu()) return false;
    // A command of the bar holds the keys.
    if (arrow) {
        QAction *next = neighbour(current, forward);
        if (!next) return true;
        if (next->menu()) {
            // The next menu opens and takes the keys; closing it gives them back
            // where they were.
            QPointer<QWidget> back = previousFocus_;
            if (back) back->setFocus(Qt::OtherFocusReason);
            previousFocus_ = nullptr;
            bar_->setActiveAction(next);
        } else {
            holdOn(next);
        }
        return true;
    }
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
        case Qt::Key_Down:
        case Qt::Key_Up:
            if (key == Qt::Key_Down || key == Qt::Key_Up) return true;
            release();
            current->trigger();
            return true;
        case Qt::Key_Escape:
            release();
            return true;
        default:
            return false;
    }
}

}  // namespace shell
