/*
 * Stops a paste into a multi-line text box when the clipboard or the X selection offers data with
 * no format. One filter on the whole application sees each event before its target. A paste key
 * press on a text box, or a middle-button release on a text box's viewport, is swallowed when the
 * matching clipboard offers nothing, and every other event goes on.
 */
#include "common/TextBoxes.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace Vesk {

namespace {

// The text box a key or mouse event is delivered to: the box itself for keys,
// its viewport for the mouse.
bool IsTextBox(QObject *target) {
    return qobject_cast<QPlainTextEdit *>(target) || qobject_cast<QTextEdit *>(target);
}

bool IsTextBoxViewport(QObject *target) {
    auto *widget = qobject_cast<QWidget *>(target);
    if (!widget || !widget->parentWidget()) return false;
    auto *area = qobject_cast<QAbstractScrollArea *>(widget->parentWidget());
    return area && area->viewport() == widget && IsTextBox(area);
}

// Data on the clipboard that offers no format at all.
bool HoldsNothing(QClipboard::Mode mode) {
    const QMimeData *data = QGuiApplication::clipboard()->mimeData(mode);
    // When there is no data object at all, this is false, so the paste goes ahead.
    return data && data->formats().isEmpty();
}

class EmptyPasteGuard : public QObject {
public:
    using QObject::QObject;

protected:
    // Returning true swallows the event before the text box sees it, and false lets it through.
    bool eventFilter(QObject *target, QEvent *event) override {
        if (event->type() == QEvent::KeyPress) {
            if (!static_cast<QKeyEvent *>(event)->matches(QKeySequence::Paste) || !IsTextBox(target)) return false;
            return HoldsNothing(QClipboard::Clipboard);
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            if (static_cast<QMouseEvent *>(event)->button() != Qt::MiddleButton || !IsTextBoxViewport(target))
                return false;
            const QClipboard *clipboard = QGuiApplication::clipboard();
            return clipboard->supportsSelection() && HoldsNothing(QClipboard::Selection);
        }
        return false;
    }
};

}  // namespace

void GuardPasteIntoTextBoxes() {
    // The guard is set only once the filter exists. With no application yet, nothing is installed
    // and a later call tries again. The filter is parented to the application, so it lives as long
    // as the application does.
    static QObject *guard = nullptr;
    if (guard || !qApp) return;
    guard = new EmptyPasteGuard(qApp);
    qApp->installEventFilter(guard);
}

}  // namespace Vesk
