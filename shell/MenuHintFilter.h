#pragma once
// Tells which menu item the user highlights, in the terms of a menu-selection
// message: the item's identifier (its "menuId" property) in the low half and its
// menu flags in the high half. Installed on every menu of the main window; the
// flags say whether the mouse or the keyboard reached the item, whether it is
// checked, disabled or opens a submenu.
#include <QObject>
#include <cstdint>
#include <functional>

class QAction;
class QMenu;
class QMenuBar;

namespace shell {

class MenuHintFilter : public QObject {
    Q_OBJECT
public:
    explicit MenuHintFilter(std::function<void(uint32_t)> report, QObject *parent = nullptr);
    // F1 on a highlighted item asks for the help topic the item carries ("helpTopic").
    void setHelpRequest(std::function<void(int topic)> request) { helpRequest_ = std::move(request); }
    void watch(QMenu *menu);
    // The menu bar carries two commands of its own ("&Dialer", "&Calculator") whose
    // hints show while the pointer is on them; its titles open submenus and so match
    // no hint.
    void watchBar(QMenuBar *bar);
    // The parameter for highlighting `action`, reached with the mouse or not.
    static uint32_t ParamFor(const QAction *action, bool withMouse);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void(uint32_t)> report_;
    std::function<void(int)> helpRequest_;
    bool lastInputWasMouse_ = false;
};

}  // namespace shell
