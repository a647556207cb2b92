/*
 * Turns each highlight in a watched menu or menu bar into one parameter for the report callback,
 * and answers F1 on a highlighted item with its help topic. The event filter records whether the
 * latest input came from the mouse or the keyboard, and the hovered handlers read that flag, so a
 * menu must be watched before its input arrives for the flag to be right.
 */
#include "shell/MenuHintFilter.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

#include "shell/rules/MenuHints.h"

namespace shell {

MenuHintFilter::MenuHintFilter(std::function<void(uint32_t)> report, QObject *parent)
    : QObject(parent), report_(std::move(report)) {}

void MenuHintFilter::watch(QMenu *menu) {
    menu->installEventFilter(this);
    connect(menu, &QMenu::hovered, this, [this](QAction *action) {
        // An empty report callback leaves highlights unreported rather than failing.
        if (report_) report_(ParamFor(action, lastInputWasMouse_));
    });
}

void MenuHintFilter::watchBar(QMenuBar *bar) {
    bar->installEventFilter(this);
    connect(bar, &QMenuBar::hovered, this, [this](QAction *action) {
        if (report_) report_(ParamFor(action, lastInputWasMouse_));
    });
}

uint32_t MenuHintFilter::ParamFor(const QAction *action, bool withMouse) {
    uint32_t flags = MenuFlags::Highlighted;
    if (withMouse) flags |= MenuFlags::Mouse;
    if (action->isCheckable() && action->isChecked()) flags |= MenuFlags::Checked;
    // A disabled item carries both the greyed and the disabled flag.
    if (!action->isEnabled()) flags |= MenuFlags::Greyed | MenuFlags::Disabled;
    if (action->menu()) flags |= MenuFlags::Submenu;
    // An action without a "menuId" property converts to 0.
    const uint32_t id = static_cast<uint32_t>(action->property("menuId").toInt());
    return MenuSelectParam(flags, id);
}

bool MenuHintFilter::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1) {
        const QAction *active = nullptr;
        if (auto *menu = qobject_cast<QMenu *>(watched))
            active = menu->activeAction();
        else if (auto *bar = qobject_cast<QMenuBar *>(watched))
            active = bar->activeAction();
        const int topic = active ? active->property("helpTopic").toInt() : 0;
        // Without a topic or a help handler, F1 falls through, counts as keyboard input and still
        // reaches the menu.
        if (topic && helpRequest_) {
            helpRequest_(topic);
            return true;
        }
    }
    // The menu highlights an item while it handles the input event, so the kind of
    // the last input decides whether the item was reached with the mouse.
    switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::Enter:
            lastInputWasMouse_ = true;
            break;
        case QEvent::KeyPress:
            lastInputWasMouse_ = false;
            break;
        default:
            break;
    }
    return false;
}

}  // namespace shell
