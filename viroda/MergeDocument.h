#pragma once

class QPlainTextEdit;

namespace Vesk {
class PrintCancel;
}  // namespace Vesk

namespace viroda {

// The merge print of the VirOda text to every live entry of book 1 ("Yellow
// Pages") or 2 ("White Pages"), started by the print dialog once per book.

// Asks for the signature (Form9) and waits for the answer while the program
// stays usable; on OK prints one letter per entry, in key order, with the box's
// text, font and colour, until `cancel` is raised, and lowers it at its end. A
// second run while one is under way is refused (its signature window is brought
// forward).
void PrintMergeDocument(QPlainTextEdit *box, int book, Vesk::PrintCancel &cancel);

// True while a merge print waits for its signature or prints.
bool MergePrintRunning();

}  // namespace viroda
