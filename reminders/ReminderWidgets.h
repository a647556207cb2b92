#pragma once
// What the reminder windows share beyond the window kit (common/WindowKit.h):
// the colour of the buttons that open the weekly and monthly tasks, and the
// wiring of the list windows.
#include <QColor>

#include "common/ToolWindow.h"
#include "common/WindowKit.h"

namespace reminders {

// The light yellow of the buttons that open the weekly and monthly tasks.
inline const QColor LightYellow{255, 255, 192};

// The wiring the list windows share: a click on a line of List1 (none while the
// window refills the list, that is while `filling` is set), the changes of the
// two scroll bars, the buttons Command1 to Command3, and Esc for Command3.
template <class W>
void ConnectListWindow(W *w, const bool &filling) {
    Vesk::SetCancelButton(w, w->Command3);
    Vesk::OnListClick(w->List1, w, filling, &W::List1_Click);
    Vesk::OnChange(w->VScroll1, w, &W::VScroll1_Change);
    Vesk::OnChange(w->VScroll2, w, &W::VScroll2_Change);
    Vesk::OnClick(w->Command1, w, &W::Command1_Click);
    Vesk::OnClick(w->Command2, w, &W::Command2_Click);
    Vesk::OnClick(w->Command3, w, &W::Command3_Click);
}

}  // namespace reminders
