#include "common/WindowKit.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>

#include "common/ToolWindow.h"
#include "common/Twips.h"

namespace Vesk {

namespace {

void Place(QWidget *control, const TwipsBox &at) {
    if (at.width >= 0) PlaceTwips(control, at.left, at.top, at.width, at.height);
}

}  // namespace

void SetupToolWindow(QWidget *window, const QString &objectName, const QString &caption, int widthTwips,
                     int heightTwips) {
    window->setObjectName(objectName);
    window->setWindowTitle(caption);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Places and sizes are measured for the classic 8-point dialog font.
    window->setFont(Vesk::DialogFont());
    window->setFixedSize(TwipsToPixels(widthTwips), TwipsToPixels(heightTwips));
}

QScrollBar *MakeScrollBar(QWidget *parent, const char *name, TwipsBox at, int minimum, int maximum, int value) {
    auto *bar = new QScrollBar(Qt::Vertical, parent);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setRange(minimum, maximum);
    bar->setSingleStep(1);
    bar->setPageStep(1);
    bar->setValue(value);
    bar->setFocusPolicy(Qt::StrongFocus);
    Place(bar, at);
    return bar;
}

QLabel *MakeLabel(QWidget *parent, const char *name, TwipsBox at, const QString &text) {
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    Place(label, at);
    return label;
}

QLabel *MakeBigLabel(QWidget *parent, const char *name, TwipsBox at, const QString &text, const QString &family,
                     double points, const QColor &color) {
    QLabel *label = MakeLabel(parent, name, at, text);
    label->setWordWrap(false);
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(true);
    label->setFont(f);
    if (color.isValid()) {
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, color);
        label->setPalette(p);
    }
    return label;
}

QPushButton *MakeButton(QWidget *parent, const char *name, TwipsBox at, const QString &caption,
                        const QColor &background) {
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    if (background.isValid())
        button->setStyleSheet(
            QStringLiteral("QPushButton { background-color: %1; border: 1px solid #808080; }").arg(background.name()));
    Place(button, at);
    return button;
}

QListWidget *MakeList(QWidget *parent, const char *name, TwipsBox at) {
    auto *list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Place(list, at);
    return list;
}

QLineEdit *MakeTextBox(QWidget *parent, const char *name, TwipsBox at, const QString &text) {
    auto *box = new QLineEdit(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    Place(box, at);
    return box;
}

void SetTabChain(std::initializer_list<QWidget *> controls) {
    QWidget *previous = nullptr;
    for (QWidget *w : controls) {
        if (previous) QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

}  // namespace Vesk
