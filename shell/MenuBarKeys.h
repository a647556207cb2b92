#pragma once
// Keyboard navigation of a menu bar that holds commands beside its menus. The
// arrow keys walk from a menu onto a command and on to the next menu, as they
// walk from menu to menu: on a command the bar keeps the keys (Enter runs it,
// Escape leaves the bar), and from there an arrow opens the next menu.
#include <QObject>
#include <QPointer>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace shell {

class MenuBarKeys : public QObject {
    Q_OBJECT
public:
    // Watches `bar` and every menu it holds now.
    explicit MenuBarKeys(QMenuBar *bar);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The visible, enabled action of the bar after (or before) `from`, round the end.
    QAction *neighbour(QAction *from, bool forward) const;
    // Highlights the command `a` with the bar holding the keys.
    void holdOn(QAction *a);
    // Gives the keys back to the widget that had them before the bar took them.
    void release();

    QMenuBar *bar_;
    QPointer<QWidget> previousFocus_;
};

}  // namespace shell
