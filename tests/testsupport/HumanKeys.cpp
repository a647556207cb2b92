/*
 * Imitates a person's keyboard and mouse for widget tests with synthetic events. Key helpers build
 * a Keyboard that sends either straight to a widget with QApplication::sendEvent, or to its
 * top-level QWindow through qt_handleKeyEvent, as the window system would. Every key goes through
 * send, mostly as a press and release pair from press. typeAsPerson turns each character into the
 * keys a layout needs, with Shift, AltGr or a dead key around it. Mouse helpers send left-button
 * QMouseEvents, and DoubleClickRow uses QTest's clicks.
 */
#include "tests/testsupport/HumanKeys.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace testsupport {

namespace {

// Where a person's keys go: to a control, or to a window as the window system
// sends them.
struct Keyboard {
    // Becomes null when the widget is destroyed, which is how send and typeAsPerson notice that a
    // key closed its window.
    QPointer<QWidget> w;
    bool throughWindow = false;
};

// Sends one key event to the focus widget of `w`'s window when it is inside `w`
// (a control may hand its keys to an editor it opened), else to `w`, and lets
// it propagate as the platform's events do; or, through the window, to `w`'s
// window as the window system does. Nothing once `w` is gone: a key may close
// the window it was typed into.
void send(const Keyboard &k, QEvent::Type type, int key, Qt::KeyboardModifiers mods, const QString &text = {}) {
    const QPointer<QWidget> &w = k.w;
    if (!w) return;
    if (k.throughWindow) {
        // Nothing is sent while the window has no native handle, e.g. before it has been shown.
        if (QWindow *window = w->window()->windowHandle()) qt_handleKeyEvent(window, type, key, mods, text);
        return;
    }
    QWidget *target = w;
    // The focus widget is used only when it is `w` or lies inside it, so focus elsewhere in the
    // window cannot take keys meant for `w`.
    if (QWidget *f = w->window()->focusWidget(); f && (f == w || w->isAncestorOf(f))) target = f;
    QKeyEvent e(type, key, mods, text);
    QApplication::sendEvent(target, &e);
}

void press(const Keyboard &w, int key, Qt::KeyboardModifiers mods, const QString &text = {}) {
    send(w, QEvent::KeyPress, key, mods, text);
    send(w, QEvent::KeyRelease, key, mods, text);
}

// Any key that is not a modifier gives NoModifier, so TapModifier then sends its press with no
// flag.
Qt::KeyboardModifier modifierOf(Qt::Key key) {
    switch (key) {
        case Qt::Key_Shift:
            return Qt::ShiftModifier;
        case Qt::Key_Control:
            return Qt::ControlModifier;
        case Qt::Key_Alt:
            return Qt::AltModifier;
        case Qt::Key_Meta:
            return Qt::MetaModifier;
        case Qt::Key_AltGr:
            return Qt::GroupSwitchModifier;
        default:
            return Qt::NoModifier;
    }
}

// The key a US keyboard sends for a character typed with Shift.
int shiftedKey(QChar c) {
    // An ASCII capital gives Key_A plus its offset: 'C' gives Key_A + 2, i.e. Key_C. A listed
    // symbol uses its own code, which Qt's key codes share for ASCII. Anything else gives 0,
    // meaning no Shift.
    static const QString shifted = QStringLiteral("!\"#$%&()*+:<>?^_");
    if (c.isUpper() && c.unicode() < 0x80) return Qt::Key_A + (c.unicode() - 'A');
    if (shifted.contains(c)) return c.unicode();
    return 0;
}

}  // namespace

void TapModifier(QWidget *widget, Qt::Key key) {
    const Keyboard w{widget};
    const Qt::KeyboardModifier m = modifierOf(key);
    send(w, QEvent::KeyPress, key, m);
    // The release carries no modifier, since the modifier is no longer held once its own key is
    // up.
    send(w, QEvent::KeyRelease, key, Qt::NoModifier);
}

namespace {

void typeAsPerson(const Keyboard &w, const QString &text) {
    static const QString altGr = QStringLiteral("€@{}[]|\\~");
    for (QChar c : text) {
        // Stops partway through the text once an earlier key has destroyed the widget.
        if (!w.w) return;
        if (const int key = shiftedKey(c)) {
            send(w, QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
            press(w, key, Qt::ShiftModifier, QString(c));
            send(w, QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
        } else if (altGr.contains(c)) {
            send(w, QEvent::KeyPress, Qt::Key_AltGr, Qt::GroupSwitchModifier);
            // The euro sign is sent as Key_currency; the other AltGr characters use their code
            // point as the key.
            press(w, c == QChar(0x20ac) ? int(Qt::Key_currency) : int(c.unicode()), Qt::GroupSwitchModifier,
                  QString(c));
            send(w, QEvent::KeyRelease, Qt::Key_AltGr, Qt::NoModifier);
        } else if (QStringLiteral("áéíóúÁÉ").contains(c) || QStringLiteral("àè").contains(c)) {
            const bool grave = QStringLiteral("àè").contains(c);
            press(w, grave ? Qt::Key_Dead_Grave : Qt::Key_Dead_Acute, Qt::NoModifier);
            const Qt::KeyboardModifiers mods = c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
            if (c.isUpper()) send(w, QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
            press(w, c.toUpper().unicode(), mods, QString(c));
            if (c.isUpper()) send(w, QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
        } else {
            // ASCII letters map to Key_A onward by their upper-case form, ASCII digits to Key_0
            // onward, and a blank to Key_Space. Every other character uses its code point as the
            // key and itself as the text.
            const int key = c.isLetter() && c.unicode() < 0x80  ? int(Qt::Key_A) + (c.toUpper().unicode() - 'A')
                            : c.isDigit() && c.unicode() < 0x80 ? int(Qt::Key_0) + (c.unicode() - '0')
                            : c == u' '                         ? int(Qt::Key_Space)
                                                                : int(c.unicode());
            press(w, key, Qt::NoModifier, QString(c));
        }
    }
}

}  // namespace

void TypeAsPerson(QWidget *widget, const QString &text) {
    typeAsPerson(Keyboard{widget}, text);
}

void TypeIntoWindow(QWidget *window, const QString &text) {
    typeAsPerson(Keyboard{window, true}, text);
}

void KeyIntoWindow(QWidget *window, Qt::Key key, Qt::KeyboardModifiers mods) {
    QString text;
    // Without Ctrl, Alt or Meta, only Return, Enter, Escape and Space carry text. With Alt or Meta
    // but no Ctrl, a letter carries its lower-case letter, e.g. Alt+F carries "f". With Ctrl there
    // is no text.
    if (!(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        switch (key) {
            case Qt::Key_Return:
            case Qt::Key_Enter: text = QStringLiteral("\r"); break;
            case Qt::Key_Escape: text = QStringLiteral("\x1b"); break;
            case Qt::Key_Space: text = QStringLiteral(" "); break;
            default: break;
        }
    } else if (key >= Qt::Key_A && key <= Qt::Key_Z && !(mods & Qt::ControlModifier)) {
        text = QString(QChar(u'a' + (key - Qt::Key_A)));
    }
    press(Keyboard{window, true}, key, mods, text);
}

void CtrlKey(QWidget *widget, Qt::Key key, Qt::KeyboardModifiers extra) {
    const Keyboard w{widget};
    const Qt::KeyboardModifiers mods = Qt::ControlModifier | extra;
    send(w, QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    const int letter = key;
    const QString text =
        letter >= Qt::Key_A && letter <= Qt::Key_Z ? QString(QChar(letter - Qt::Key_A + 1)) : QString();
    press(w, key, mods, text);
    send(w, QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
}

std::vector<QWidget *> TabThrough(QWidget *first) {
    std::vector<QWidget *> order;
    first->setFocus(Qt::TabFocusReason);
    QWidget *at = first;
    // Stops after 100 presses, when the focus goes to no widget or to another window, or when it
    // returns to `first`, which is recorded only once.
    for (int i = 0; i < 100 && at && at->window() == first->window(); ++i) {
        order.push_back(at);
        // Tab goes to the widget that holds the focus now, and the application's focus widget
        // afterwards is the next stop.
        QTest::keyClick(at, Qt::Key_Tab);
        at = QApplication::focusWidget();
        if (at == first) break;
    }
    return order;
}

void SendMouse(QWidget *w, QEvent::Type type, const QPoint &pos) {
    // A press reports the left button changing and held; a move reports no change with it held; a
    // release reports it changing with none held.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(pos), w->mapToGlobal(QPointF(pos)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void ClickAt(QWidget *w, const QPoint &pos) {
    SendMouse(w, QEvent::MouseButtonPress, pos);
    SendMouse(w, QEvent::MouseButtonRelease, pos);
}

void HoverAt(QWidget *w, const QPoint &pos) {
    QMouseEvent e(QEvent::MouseMove, QPointF(pos), w->mapToGlobal(QPointF(pos)), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void DoubleClickRow(QListWidget *list, const QString &text) {
    const auto items = list->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << text.toStdString();
    // Scrolled first so the row's rectangle lies in the viewport and the clicks land on the row.
    list->scrollToItem(items[0]);
    const QPoint at = list->visualItemRect(items[0]).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

}  // namespace testsupport
