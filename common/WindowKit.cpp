/*
 * Builds the controls of the tool windows, placed in twips. Each maker creates a control owned by
 * its parent and sets its look, then names it and, when the box has a width, places it by
 * converting the box to pixels. SetupToolWindow gives a window its name, title, dialog font and
 * fixed size, and makes closing delete it. SetTabChain orders the keyboard focus through the
 * controls. Tool buttons are actions named after their tool bar and key, with an icon from the
 * theme.
 */
#include "common/WindowKit.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolBar>

#include "common/ToolWindow.h"
#include "common/Twips.h"

namespace Vesk {

// The "-symbolic" variant is tried first, then the plain name, so "document-save" looks for
// "document-save-symbolic" before "document-save". If the theme has neither, the icon comes back
// null.
QIcon ThemeIcon(const QString &name) {
    QIcon icon = QIcon::fromTheme(name + QStringLiteral("-symbolic"));
    if (icon.isNull()) icon = QIcon::fromTheme(name);
    return icon;
}

void NameAndPlace(QWidget *control, QAnyStringView name, TwipsBox at) {
    control->setObjectName(name);
    // A negative width leaves the control's place and size as they are.
    if (at.width >= 0) PlaceTwips(control, at.left, at.top, at.width, at.height);
}

void SetupToolWindow(QWidget *window, const QString &objectName, const QString &caption, int widthTwips,
                     int heightTwips) {
    window->setObjectName(objectName);
    window->setWindowTitle(caption);
    // Closing deletes the window, so a QPointer that holds it turns null and the next request
    // makes a new one.
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Places and sizes are measured for the classic 8-point dialog font.
    window->setFont(Vesk::DialogFont());
    // The twips give the client size, with no frame taken off. For example, 4800 twips becomes
    // (4800 + 7) / 15 = 320 pixels.
    window->setFixedSize(TwipsToPixels(widthTwips), TwipsToPixels(heightTwips));
}

namespace {

// A number bar shows when it has the focus, as every control the keyboard
// reaches does: the styles draw no focus mark on a scroll bar, so the bar draws
// a frame in the highlight colour just inside its edge.
class NumberBar : public QScrollBar {
public:
    explicit NumberBar(QWidget *parent) : QScrollBar(Qt::Vertical, parent) {}

protected:
    // The frame is drawn after the scroll bar has painted itself, so it lies on top. A 2-pixel pen
    // centred 1 pixel inside the edge keeps the whole stroke inside the bar.
    void paintEvent(QPaintEvent *event) override {
        QScrollBar::paintEvent(event);
        if (!hasFocus()) return;
        QPainter painter(this);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
};

}  // namespace

QScrollBar *MakeScrollBar(QWidget *parent, QAnyStringView name, TwipsBox at, int minimum, int maximum, int value) {
    auto *bar = new NumberBar(parent);
    // The range is set before the value, because a scroll bar clamps its value to its range. Set
    // the other way round, a value above the default maximum would be cut down.
    bar->setRange(minimum, maximum);
    bar->setSingleStep(1);
    // A click in the trough moves by one, the same as an arrow does.
    bar->setPageStep(1);
    bar->setValue(value);
    // Both Tab and a click give the bar the focus, which the bar then shows with its frame.
    bar->setFocusPolicy(Qt::StrongFocus);
    NameAndPlace(bar, name, at);
    return bar;
}

QLabel *MakeLabel(QWidget *parent, QAnyStringView name, TwipsBox at, const QString &text) {
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    NameAndPlace(label, name, at);
    return label;
}

QLabel *MakeLineLabel(QWidget *parent, QAnyStringView name, TwipsBox at, const QString &text, Qt::Alignment align) {
    auto *label = new QLabel(text, parent);
    label->setAlignment(align);
    NameAndPlace(label, name, at);
    return label;
}

QLabel *MakePicture(QWidget *parent, QAnyStringView name, TwipsBox at, const QPixmap &picture, Qt::Alignment align) {
    QLabel *label = MakeLineLabel(parent, name, at, QString(), align);
    label->setPixmap(picture);
    return label;
}

QLabel *MakeAutoSizeLabel(QWidget *parent, QAnyStringView name, int left, int top, const QString &text) {
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->move(TwipsToPixels(left), TwipsToPixels(top));
    // Only the place comes from twips; the size is fitted to the text.
    label->adjustSize();
    return label;
}

QLabel *MakeBigLabel(QWidget *parent, QAnyStringView name, TwipsBox at, const QString &text, const QString &family,
                     double points, const QColor &color) {
    QLabel *label = MakeLabel(parent, name, at, text);
    // A big label stays on one line, whatever the width of its box.
    label->setWordWrap(false);
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(true);
    label->setFont(f);
    // An invalid colour keeps the label's usual text colour.
    if (color.isValid()) {
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, color);
        label->setPalette(p);
    }
    return label;
}

QPushButton *MakeButton(QWidget *parent, QAnyStringView name, TwipsBox at, const QString &caption,
                        const QColor &background) {
    auto *button = new QPushButton(caption, parent);
    // Taking the focus in a dialog does not make this button the one that Enter presses.
    button->setAutoDefault(false);
    if (background.isValid())
        button->setStyleSheet(
            QStringLiteral("QPushButton { background-color: %1; border: 1px solid #808080; }").arg(background.name()));
    NameAndPlace(button, name, at);
    return button;
}

QPushButton *MakeDefaultButton(QWidget *parent, QAnyStringView name, TwipsBox at, const QString &caption) {
    auto *button = new QPushButton(caption, parent);
    // Enter in the dialog presses this button.
    button->setDefault(true);
    NameAndPlace(button, name, at);
    return button;
}

QCheckBox *MakeCheckBox(QWidget *parent, QAnyStringView name, TwipsBox at, const QString &caption) {
    return Make<QCheckBox>(parent, name, at, caption);
}

QRadioButton *MakeOptionButton(QWidget *parent, QAnyStringView name, TwipsBox at, const QString &caption) {
    return Make<QRadioButton>(parent, name, at, caption);
}

QGroupBox *MakeFrame(QWidget *parent, QAnyStringView name, TwipsBox at, const QString &caption) {
    return Make<QGroupBox>(parent, name, at, caption);
}

QComboBox *MakeComboBox(QWidget *parent, QAnyStringView name, TwipsBox at) {
    return Make<QComboBox>(parent, name, at);
}

QListWidget *MakeList(QWidget *parent, QAnyStringView name, TwipsBox at) {
    auto *list = new QListWidget(parent);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    NameAndPlace(list, name, at);
    return list;
}

QLineEdit *MakeTextBox(QWidget *parent, QAnyStringView name, TwipsBox at, const QString &text) {
    return Make<QLineEdit>(parent, name, at, text);
}

QPlainTextEdit *MakeTextArea(QWidget *parent, QAnyStringView name, TwipsBox at, const QString &text) {
    auto *box = Make<QPlainTextEdit>(parent, name, at, text);
    // Tab moves the focus on instead of typing a tab character.
    box->setTabChangesFocus(true);
    return box;
}

QFrame *MakeLine(QWidget *parent, QAnyStringView name, TwipsBox at, const QColor &color) {
    auto *line = Make<QFrame>(parent, name, at);
    // The frame is filled with the colour, so it shows as a solid line or block of the box's size.
    line->setStyleSheet(QStringLiteral("background: %1").arg(color.name()));
    return line;
}

QFrame *MakeSeparator(QWidget *parent, QAnyStringView name, TwipsBox at) {
    auto *line = Make<QFrame>(parent, name, at);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QFrame *MakePanel(QWidget *parent, QAnyStringView name, TwipsBox at, int frameStyle) {
    auto *panel = Make<QFrame>(parent, name, at);
    panel->setFrameStyle(frameStyle);
    return panel;
}

QToolBar *MakeToolBar(QWidget *parent, QAnyStringView name, TwipsBox at, int iconPixels) {
    auto *bar = Make<QToolBar>(parent, name, at);
    bar->setIconSize(QSize(iconPixels, iconPixels));
    return bar;
}

QAction *AddToolButton(QToolBar *bar, const QString &key, const QString &tip, const QString &icon) {
    QAction *a = bar->addAction(ThemeIcon(icon), QString());
    // The action is named after its tool bar and key, so the key "save" on a bar named "tools"
    // gives "tools_save". The "key" property also keeps the key on its own.
    a->setObjectName(bar->objectName() + QLatin1Char('_') + key);
    a->setProperty("key", key);
    a->setToolTip(tip);
    // The tip is also the action's text, so it has words wherever text is shown in place of the
    // icon.
    a->setText(tip);
    return a;
}

// Each control is chained after the one before it, so {a, b, c} sets a then b, and b then c. A
// list of fewer than two controls sets nothing.
void SetTabChain(std::initializer_list<QWidget *> controls) {
    QWidget *previous = nullptr;
    for (QWidget *w : controls) {
        if (previous) QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

}  // namespace Vesk
