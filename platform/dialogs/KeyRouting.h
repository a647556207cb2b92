#pragma once
// What the two rules of the keys around a new box (KeysWhileNew, KeysToAsked)
// both ask of an event's receiver.
#include <QObject>
#include <QWidget>

namespace dialogs {

// True for `object` the window `window` or one of its controls.
inline bool Inside(const QWidget *window, const QObject *object) {
    if (!object || !object->isWidgetType()) return false;
    const auto *widget = static_cast<const QWidget *>(object);
    return widget == window || window->isAncestorOf(widget);
}

}  // namespace dialogs
