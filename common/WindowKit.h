#pragma once
// The window kit: one way to build a window's controls (a tool window's, the
// main window's and its panes'), each made, named and placed in twips of its
// parent in one call, and the wiring of the handlers `<Control>_<Event>` the
// windows share. Window habits (opening once,
// centring, the dialog font, Esc) are in common/ToolWindow.h; the twips
// arithmetic is in common/Twips.h.
#include <QAbstractButton>
#include <QAnyStringView>
#include <QColor>
#include <QFrame>
#include <QIcon>
#include <QListWidget>
#include <QObject>
#include <QScrollBar>
#include <QString>
#include <QVariant>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPixmap;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QToolBar;
class QWidget;

namespace Vesk {

// A control's place in twips of its parent: left, top, width and height.
// `NotPlaced` leaves the geometry to the container that takes the control.
struct TwipsBox {
    int left = 0;
    int top = 0;
    int width = -1;
    int height = -1;
};
inline constexpr TwipsBox NotPlaced{};

// A window that deletes itself on close, of the given client area (twips), in
// the classic 8-point dialog font.
void SetupToolWindow(QWidget *window, const QString &objectName, const QString &caption, int widthTwips,
                     int heightTwips);

// A picture of the desktop's icon theme by its standard name, in its symbolic
// form when the theme has one (the Adwaita theme ships most only so).
QIcon ThemeIcon(const QString &name);

// Gives a control its name and its place; the kinds below and `Make` use it.
void NameAndPlace(QWidget *control, QAnyStringView name, TwipsBox at);

// A control of a kind the kinds below do not cover (a window's own subclass, a
// tab strip, a calendar view), made with `args` and the parent last, named and
// placed.
template <class C, class... Args>
C *Make(QWidget *parent, QAnyStringView name, TwipsBox at, Args &&...args) {
    auto *control = new C(std::forward<Args>(args)..., parent);
    NameAndPlace(control, name, at);
    return control;
}

// A vertical bar that picks a number, one step a click. Tab stops on it, its
// arrows move it, and it draws a frame in the highlight colour while it has the
// focus.
QScrollBar *MakeScrollBar(QWidget *parent, QAnyStringView name, TwipsBox at, int minimum, int maximum, int value);
// A caption, wrapped, at the top left of its box.
QLabel *MakeLabel(QWidget *parent, QAnyStringView name, TwipsBox at, const QString &text);
// A caption on one line, placed in its box as `align` says: at the left and
// centred on its height unless told.
QLabel *MakeLineLabel(QWidget *parent, QAnyStringView name, TwipsBox at, const QString &text,
                      Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
// A picture, placed in its box as `align` says.
QLabel *MakePicture(QWidget *parent, QAnyStringView name, TwipsBox at, const QPixmap &picture,
                    Qt::Alignment align = Qt::AlignCenter);
// A caption on one line that takes the size of its text, its top left at (left, top).
QLabel *MakeAutoSizeLabel(QWidget *parent, QAnyStringView name, int left, int top, const QString &text);
// A caption on one line in a bold font of the given size and, when valid, colour.
QLabel *MakeBigLabel(QWidget *parent, QAnyStringView name, TwipsBox at, const QString &text, const QString &family,
                     double points, const QColor &color = QColor());
// A button that Enter never presses unless asked; with a valid `background`, of that colour.
QPushButton *MakeButton(QWidget *parent, QAnyStringView name, TwipsBox at, const QString &caption,
                        const QColor &background = QColor());
// The button Enter presses in a dialog, unless the focus is on another button
// that Enter presses.
QPushButton *MakeDefaultButton(QWidget *parent, QAnyStringView name, TwipsBox at, const QString &caption);
// A box that is ticked or not, its caption at the right.
QCheckBox *MakeCheckBox(QWidget *parent, QAnyStringView name, TwipsBox at, const QString &caption);
// One choice of a set: picking it clears the others of the same parent.
QRadioButton *MakeOptionButton(QWidget *parent, QAnyStringView name, TwipsBox at, const QString &caption);
// A frame with a caption that groups the controls made inside it.
QGroupBox *MakeFrame(QWidget *parent, QAnyStringView name, TwipsBox at, const QString &caption);
// A drop-down list to pick one line from, not typed into.
QComboBox *MakeComboBox(QWidget *parent, QAnyStringView name, TwipsBox at);
// A list of lines, one selected at a time, not editable.
QListWidget *MakeList(QWidget *parent, QAnyStringView name, TwipsBox at);
// A one-line text box holding `text`.
QLineEdit *MakeTextBox(QWidget *parent, QAnyStringView name, TwipsBox at, const QString &text = QString());
// A text box of several lines holding `text`; Tab leaves it rather than typing a tab.
QPlainTextEdit *MakeTextArea(QWidget *parent, QAnyStringView name, TwipsBox at, const QString &text = QString());
// A line or block filled with one colour.
QFrame *MakeLine(QWidget *parent, QAnyStringView name, TwipsBox at, const QColor &color);
// A sunken horizontal rule between parts of a window.
QFrame *MakeSeparator(QWidget *parent, QAnyStringView name, TwipsBox at);
// A panel that holds other controls, with a frame of QFrame's `frameStyle`.
QFrame *MakePanel(QWidget *parent, QAnyStringView name, TwipsBox at, int frameStyle = QFrame::NoFrame);
// A bar of buttons that show pictures `iconPixels` square.
QToolBar *MakeToolBar(QWidget *parent, QAnyStringView name, TwipsBox at, int iconPixels);
// A button of `bar`, known by `key` (its name is the bar's and the key's), that
// shows the theme's picture `icon` and tells `tip`.
QAction *AddToolButton(QToolBar *bar, const QString &key, const QString &tip, const QString &icon);

// Tab moves through `controls` in the order given.
void SetTabChain(std::initializer_list<QWidget *> controls);

// Lines that keep their data. A list line is made from a row of data (a task, a
// match, an entry) and the row stays on the line's item: a handler reads what it
// needs from the row of the chosen line and never takes the line's text apart,
// so what a line shows can change without a handler misreading it.
inline constexpr int RowRole = Qt::UserRole;

// A line showing `line`, keeping `row`; not yet in a list.
template <class Row>
QListWidgetItem *MakeRowItem(const QString &line, const Row &row) {
    auto *item = new QListWidgetItem(line);
    item->setData(RowRole, QVariant::fromValue(row));
    return item;
}

// The row a line keeps; none for a line made without one.
template <class Row>
std::optional<Row> RowOf(const QListWidgetItem *item) {
    if (!item) return std::nullopt;
    const QVariant v = item->data(RowRole);
    if (v.metaType() != QMetaType::fromType<Row>()) return std::nullopt;
    return v.value<Row>();
}

// The row of the selected line; none when no line is selected.
template <class Row>
std::optional<Row> SelectedRow(const QListWidget *list) {
    const QList<QListWidgetItem *> items = list->selectedItems();
    return items.isEmpty() ? std::nullopt : RowOf<Row>(items.first());
}

// Adds one line per row, in order, each showing `lineOf(row)` and keeping its row.
template <class Rows, class LineOf>
void AppendRows(QListWidget *list, const Rows &rows, LineOf lineOf) {
    for (const auto &row : rows) list->addItem(MakeRowItem(lineOf(row), row));
}

// Empties the list and shows `rows` instead.
template <class Rows, class LineOf>
void FillRows(QListWidget *list, const Rows &rows, LineOf lineOf) {
    list->clear();
    AppendRows(list, rows, lineOf);
}

// The rows of every line, in the list's order.
template <class Row>
std::vector<Row> ListedRows(const QListWidget *list) {
    std::vector<Row> rows;
    for (int i = 0; i < list->count(); ++i)
        if (std::optional<Row> row = RowOf<Row>(list->item(i))) rows.push_back(std::move(*row));
    return rows;
}

// A click of `button` runs `handler` of `window`.
template <class W>
void OnClick(QAbstractButton *button, W *window, void (W::*handler)()) {
    QObject::connect(button, &QAbstractButton::clicked, window, [window, handler] { (window->*handler)(); });
}

// A change of the bar's value runs `handler` of `window`.
template <class W>
void OnChange(QScrollBar *bar, W *window, void (W::*handler)()) {
    QObject::connect(bar, &QScrollBar::valueChanged, window, [window, handler] { (window->*handler)(); });
}

// A change of the list's selection runs `handler` of `window`, except while the
// window refills the list, that is while `filling` is set.
template <class W>
void OnListClick(QListWidget *list, W *window, const bool &filling, void (W::*handler)()) {
    QObject::connect(list, &QListWidget::itemSelectionChanged, window, [window, &filling, handler] {
        if (!filling) (window->*handler)();
    });
}

}  // namespace Vesk
