#pragma once
// Cut, Copy and Paste of the Edit menu, on the control that has the focus. A
// control without selectable text makes them do nothing; they never report a
// failure.
class QWidget;

namespace shell {

// The clipboard's text becomes the selected text, "" when nothing is selected.
void EditCopy(QWidget *focused);
// As Copy; then the selected text is removed.
void EditCut(QWidget *focused);
// The selection is replaced by the clipboard's text; without text on the
// clipboard the selection is removed.
void EditPaste(QWidget *focused);

}  // namespace shell
