#pragma once

class QPlainTextEdit;

namespace viroda {

// The merge print of the VirOda text to every live entry of book 1 ("Yellow
// Pages") or 2 ("White Pages"), started by the print dialog once per book.

// Asks for the signature (Form9) and waits for the answer while the program
// stays usable; on OK prints one letter per entry, in key order, with the box's
// text, font and colour. A second run while one is under way is refused (its
// signature window is brought forward).
void PrintMergeDocument(QPlainTextEdit *box, int book);

// True while a merge print waits for its signature or prints.
bool MergePrintRunning();

}  // namespace viroda
