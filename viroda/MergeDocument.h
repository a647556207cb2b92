#pragma once

class QPlainTextEdit;

namespace viroda {

// The merge print of the VirOda text to every live entry of the book that
// CurrentBook names, started by the print dialog once per book.

// Asks for the signature (Form9) and waits for the answer while the program
// stays usable; on OK prints one letter per entry, in key order, with the box's
// text, font and colour. A second run while one is under way is refused (its
// signature window is brought forward). The book context is left as it was.
void PrintMergeDocument(QPlainTextEdit *box);

// True while a merge print waits for its signature or prints.
bool MergePrintRunning();

}  // namespace viroda
