#pragma once
// What the two rules of the keys around a new box (KeysWhileNew, KeysToAsked)
// both ask of an event's receiver and of the window that has the keyboard.
#include <QApplication>
#include <QObject>
#include <QWidget>
#include <QWindow>

namespace dialogs {

// True for `object` the window `window` or one of its controls.
inline bool Inside(const QWidget *window, const QObject *object) {
    if (!object || !object->isWidgetType()) return false;
    const auto *widget = static_cast<const QWidget *>(object);
    return widget == window || window->isAncestorOf(widget);
}

// The window of the program's that is the window system's window `handle`.
inline QWidget *WidgetOf(const QWindow *handle) {
    if (!handle) return nullptr;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->windowHandle() == handle) return top;
    return nullptr;
}

// True for `widget` a window the program opened by itself (ShowUnasked,
// KeysWhileNew.h) or one of its controls.
bool OpenedUnasked(const QWidget *widget);

}  // namespace dialogs
