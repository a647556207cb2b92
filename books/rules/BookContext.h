#pragma once
// Which address book and which letter tab the phonebook pane shows, and the
// pending requests other windows leave for the main window. Every window reads
// and writes these directly; a part that walks another book puts them back.
#include <QString>

namespace Vesk {

extern int CurrentBook;          // 1 "Yellow Pages", 2 "White Pages"
extern QString CurrentBookFile;  // "\DATAY.RUQ" or "\DATAW.RUQ"
extern QString CurrentTab;       // "AName".."ZName" or "#"; only the first character counts

// -1 while nothing is pending. BookRequest: 0 "White Pages", 1 "Yellow Pages".
// LetterRequest: 0..25 for A..Z, 26 for the symbols tab.
extern int BookRequest;
extern int LetterRequest;

}  // namespace Vesk
