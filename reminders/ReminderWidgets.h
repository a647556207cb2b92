#pragma once
// The controls the reminder windows share in kind: scroll bars that pick a
// number, big coloured figures, buttons, lists, and the window habits (a fixed
// client area in twips, the button that Esc presses). Centring and the dialog
// font are the tool-window kit's (common/ToolWindow.h).
#include <QColor>
#include <QString>

#include "common/ToolWindow.h"

class QAbstractButton;
class QLabel;
class QListWidget;
class QPushButton;
class QScrollBar;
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
QPushButton *MakeButton(QWidget *parent, const char *name, const QString &caption, const QColor &background = QColor());
QListWidget *MakeList(QWidget *parent, const char *name);
// Esc anywhere in the window presses `button`.
void SetCancelButton(QWidget *window, QAbstractButton *button);

// The selected line of a list, "" when none is selected.
QString SelectedLine(const QListWidget *list);

}  // namespace Vesk
