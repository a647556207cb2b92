/*
 * Attaches small event filters to Qt widgets and windows, so callers can react through plain
 * callbacks to mouse moves, left clicks, drags in and out, typed keys anywhere in a window,
 * command keys in an editor, and a first show or exposure. Each public function creates one
 * watcher whose QObject parent is the control or window it concerns, so the watcher is deleted
 * with it. KeyPreview alone filters the whole application rather than the one control. A watcher
 * returns true only for an event it consumes; every other event goes on to the control.
 */
#include "common/ControlEvents.h"

#include <QApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace Vesk {

namespace {

// Calls the handler on Enter and on each MouseMove and never consumes either. OnMouseMove turns on
// mouse tracking so that moves arrive with no button held.
class MouseMoveWatch : public QObject {
public:
    MouseMoveWatch(QObject *control, std::function<void()> handler) : QObject(control), handler_(std::move(handler)) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) handler_();
        return false;
    }

private:
    std::function<void()> handler_;
};

class LeftClickWatch : public QObject {
public:
    LeftClickWatch(QObject *control, std::function<void()> handler) : QObject(control), handler_(std::move(handler)) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        // Only a left-button release counts; returning true keeps the control from handling that
        // release itself.
        if (event->type() != QEvent::MouseButtonRelease ||
            static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
            return false;
        handler_();
        return true;
    }

private:
    std::function<void()> handler_;
};

class DropWatch : public QObject {
public:
    DropWatch(QObject *control, std::function<bool(const QMimeData &)> takes,
              std::function<void(const QMimeData &)> drop)
        : QObject(control), takes_(std::move(takes)), drop_(std::move(drop)) {}

protected:
    // DragEnter and DragMove must be accepted for a Drop to arrive, so `takes_` is asked for each
    // of the three; `drop_` runs only on the Drop. Events with no mime data, or data `takes_`
    // refuses, pass on untouched.
    bool eventFilter(QObject *, QEvent *event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
        auto *de = static_cast<QDropEvent *>(event);
        if (!de->mimeData() || !takes_(*de->mimeData())) return false;
        de->acceptProposedAction();
        if (type == QEvent::Drop) drop_(*de->mimeData());
        return true;
    }

private:
    std::function<bool(const QMimeData &)> takes_;
    std::function<void(const QMimeData &)> drop_;
};

class DragOutWatch : public QObject {
public:
    DragOutWatch(QObject *control, std::function<void()> drag) : QObject(control), drag_(std::move(drag)) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        // The left press is recorded and consumed, so the control never sees it. A later move with
        // the left button held past startDragDistance, measured as a Manhattan length, calls
        // `drag_`. With a distance of 10 and a press at (0,0), a move to (4,5) gives 9 and no
        // drag, while (6,5) gives 11. Since `pressedAt_` stays set, each further qualifying move
        // calls `drag_` again.
        if (event->type() == QEvent::MouseButtonPress) {
            const auto *me = static_cast<QMouseEvent *>(event);
            if (me->button() != Qt::LeftButton) return false;
            pressedAt_ = me->position().toPoint();
            return true;
        }
        if (event->type() != QEvent::MouseMove) return false;
        const auto *me = static_cast<QMouseEvent *>(event);
        if (!(me->buttons() & Qt::LeftButton) ||
            (me->position().toPoint() - pressedAt_).manhattanLength() < QApplication::startDragDistance())
            return false;
        drag_();
        return true;
    }

private:
    std::function<void()> drag_;
    QPoint pressedAt_;
};

// Watches every key press of the program and passes on those of its window.
class KeyPreview : public QObject {
public:
    KeyPreview(QWidget *window, std::function<void(QChar)> keyPress)
        : QObject(window), window_(window), keyPress_(std::move(keyPress)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        // A release forgets the last press, so a later press given the same address is not taken
        // for the earlier one passing up.
        if (event->type() == QEvent::KeyRelease) lastPress_ = nullptr;
        // Only widgets inside `window_` count; the QPointer turns null once the window is gone,
        // and then nothing is passed on.
        if (event->type() != QEvent::KeyPress || !window_ || !watched->isWidgetType()) return false;
        auto *widget = static_cast<QWidget *>(watched);
        if (widget->window() != window_) return false;
        // A key the focused control leaves alone travels up to its parents and
        // passes here again; it is one key press.
        const bool passingUp = event == lastPress_ && lastReceiver_ && lastReceiver_ != watched &&
                               widget->isAncestorOf(static_cast<QWidget *>(lastReceiver_.data()));
        lastPress_ = event;
        lastReceiver_ = watched;
        if (passingUp) return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        // Ctrl and Alt make a key a command (Alt+1 is the key's own access key), not
        // a typed character; AltGr typing stays a character.
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
        // Keys with no single-character text, such as the arrows, are skipped. Returning false
        // always makes this a preview that never takes a key from its control.
        if (key->text().size() == 1) keyPress_(key->text().front());
        return false;
    }

private:
    QPointer<QWidget> window_;
    std::function<void(QChar)> keyPress_;
    // Compared by address only and never dereferenced.
    const QEvent *lastPress_ = nullptr;
    QPointer<QObject> lastReceiver_;
};

class CommandKeyWatch : public QObject {
public:
    CommandKeyWatch(QObject *editor, std::function<bool(const QKeySequence &)> isCommandKey)
        : QObject(editor), isCommandKey_(std::move(isCommandKey)) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        // Only the shortcut-override query is handled; the key press that follows still reaches
        // the editor when the key is not a command. Returning true keeps the editor from claiming
        // the key.
        if (event->type() != QEvent::ShortcutOverride) return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!isCommandKey_(QKeySequence(key->keyCombination()))) return false;
        // Left unaccepted, the key goes on to the shortcuts.
        event->ignore();
        return true;
    }

private:
    std::function<bool(const QKeySequence &)> isCommandKey_;
};

// Runs a handler once, at the first event of the watched object that `isIt`
// accepts, before the object handles that event itself; then goes.
class FirstEventWatch : public QObject {
public:
    FirstEventWatch(QObject *watched, std::function<bool(const QEvent &)> isIt, std::function<void()> handler)
        : QObject(watched), watched_(watched), isIt_(std::move(isIt)), handler_(std::move(handler)) {}

protected:
    // Removed before the handler runs, so events the handler causes cannot run it again.
    // deleteLater is used because the filter is still inside its own call, and returning false
    // lets the watched object handle this event.
    bool eventFilter(QObject *, QEvent *event) override {
        if (!isIt_(*event)) return false;
        watched_->removeEventFilter(this);
        deleteLater();
        handler_();
        return false;
    }

private:
    // A plain pointer is kept because the watcher is the watched object's child and dies with it.
    QObject *watched_;
    std::function<bool(const QEvent &)> isIt_;
    std::function<void()> handler_;
};

}  // namespace

void OnMouseMove(QWidget *control, std::function<void()> handler) {
    control->setMouseTracking(true);
    control->installEventFilter(new MouseMoveWatch(control, std::move(handler)));
}

void OnLeftClick(QWidget *control, std::function<void()> handler) {
    control->installEventFilter(new LeftClickWatch(control, std::move(handler)));
}

void OnDragDrop(QWidget *control, std::function<bool(const QMimeData &)> takes,
                std::function<void(const QMimeData &)> drop) {
    control->setAcceptDrops(true);
    control->installEventFilter(new DropWatch(control, std::move(takes), std::move(drop)));
}

void OnDragOut(QWidget *control, std::function<void()> drag) {
    control->installEventFilter(new DragOutWatch(control, std::move(drag)));
}

void InstallKeyPreview(QWidget *window, std::function<void(QChar)> keyPress) {
    // Filtering the application sees every object's events. The parent is the window, so the
    // filter goes when the window is deleted.
    qApp->installEventFilter(new KeyPreview(window, std::move(keyPress)));
}

void LeaveCommandKeysToShortcuts(QWidget *editor, std::function<bool(const QKeySequence &)> isCommandKey) {
    editor->installEventFilter(new CommandKeyWatch(editor, std::move(isCommandKey)));
}

void OnFirstExposed(QWindow *window, std::function<void()> handler) {
    // An already exposed window runs the handler at once, in this call. Otherwise the wait is for
    // an Expose that leaves the window exposed; an Expose that hides it does not count.
    if (window->isExposed()) {
        handler();
        return;
    }
    // The handler runs before the window draws itself for this exposure.
    window->installEventFilter(new FirstEventWatch(
        window, [window](const QEvent &event) { return event.type() == QEvent::Expose && window->isExposed(); },
        std::move(handler)));
}

void OnFirstShown(QWidget *control, std::function<void()> handler) {
    // A visible control runs the handler now; otherwise it runs at the control's first Show event.
    if (control->isVisible()) {
        handler();
        return;
    }
    control->installEventFilter(new FirstEventWatch(
        control, [](const QEvent &event) { return event.type() == QEvent::Show; }, std::move(handler)));
}

}  // namespace Vesk
