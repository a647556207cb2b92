#pragma once
// Lists of many one-line texts (the contact list) laid out without measuring
// every line: every line is as tall as one line of the list's font and as wide
// as the widest line. The widest is found from a bound on each line's width
// (common/LineWidths.h, tabs at the text layout's default stops): only the lines
// whose bound reaches the widest measured so far are measured as the list's
// style measures them. A list of tens of thousands of lines is then laid out in
// a few milliseconds, where measuring every line takes a tenth of a second and
// more, each time lines come in. Lines with tabs shown as columns are laid out
// alike by common/TabColumns.h.
class QListView;

namespace Vesk {

// Lays `list`'s lines out so from now on; `list` has its model.
void LayOutLinesByWidest(QListView *list);

}  // namespace Vesk
