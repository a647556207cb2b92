#pragma once
// The controls the reminder windows share in kind: scroll bars that pick a
// number, big coloured figures, buttons, lists, and the window habits (a fixed
// client area in twips, the button that Esc presses). Centring and the dialog
// font are the tool-window kit's (common/ToolWindow.h).
#include <QColor>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QString>
#include <initializer_list>

#include "common/ToolWindow.h"

class QAbstractButton;
class QLabel;
class QWidget;

namespace Vesk {

// A window of the given client area (twips) in the classic 8-point dialog font.
void SetupReminderWindow(QWidget *window, const QString &objectName, const QString &caption, int widthTwips,
                         int heightTwips);

QScrollBar *MakeScrollBar(QWidget *parent, const char *name, int minimum, int maximum, int value);
QLabel *MakeLabel(QWidget *parent, const char *name, const QString &text);
// A label in a bold font of the given size and, when valid, colour.
QLabel *MakeBigLabel(QWidget *parent, const char *name, const QString &text, const QString &family, double points,
                     const QColor &color = QColor());
// The light yellow of the buttons that open the weekly and monthly tasks.
inline const QColor LightYellow{255, 255, 192};

QPushButton *MakeButton(QWidget *parent, const char *name, const QString &caption, const QColor &background = QColor());
QListWidget *MakeList(QWidget *parent, const char *name);

// Tab moves through `controls` in the order given.
void SetTabChain(std::initializer_list<QWidget *> controls);

// The wiring the list windows share: a click on a line of List1 (none while the
// window refills the list, that is while `filling` is set), the changes of the
// two scroll bars, the buttons Command1 to Command3, and Esc for Command3.
template <class W>
void ConnectListWindow(W *w, const bool &filling) {
    SetCancelButton(w, w->Command3);
    QObject::connect(w->List1, &QListWidget::itemSelectionChanged, w, [w, &filling] {
        if (!filling) w->List1_Click();
    });
    QObject::connect(w->VScroll1, &QScrollBar::valueChanged, w, [w] { w->VScroll1_Change(); });
    QObject::connect(w->VScroll2, &QScrollBar::valueChanged, w, [w] { w->VScroll2_Change(); });
    QObject::connect(w->Command1, &QPushButton::clicked, w, [w] { w->Command1_Click(); });
    QObject::connect(w->Command2, &QPushButton::clicked, w, [w] { w->Command2_Click(); });
    QObject::connect(w->Command3, &QPushButton::clicked, w, [w] { w->Command3_Click(); });
}

// The selected line of a list, "" when none is selected.
QString SelectedLine(const QListWidget *list);

}  // namespace Vesk
