#pragma once
// Lists of many one-line texts (the contact list, the search window's matches)
// laid out without measuring every line: every line is as tall as one line of
// the list's font and as wide as the widest line. The widest is found from a
// bound on each line's width (its characters' advances, each character measured
// once per font, with room for what two characters side by side may add, and
// tabs at the text layout's default stops): only the lines whose bound reaches
// the widest measured so far are measured as the list's style measures them. A
// list of tens of thousands of lines is then laid out in a few milliseconds,
// where measuring every line takes a tenth of a second and more, each time
// lines come in.
class QListView;

namespace Vesk {

// Lays `list`'s lines out so from now on; `list` has its model.
void LayOutLinesByWidest(QListView *list);

}  // namespace Vesk
