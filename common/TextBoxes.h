#pragma once
// Program-wide rules of the multi-line text boxes.

namespace Vesk {

// A paste into a text box from a clipboard that holds nothing (the program that
// copied has ended, or the X selection is empty) leaves the box as it is. Qt 6.4's
// text boxes read the first format of the clipboard's data without checking that
// there is one, and end the program; Ctrl+V, Shift+Insert and the middle button
// reach that read. Installed once for the whole program; asking again does
// nothing.
void GuardPasteIntoTextBoxes();

}  // namespace Vesk
