#pragma once
// Which address book and which letter tab the phonebook pane shows, and the
// requests other windows leave for the main window. The main window keeps the
// one context and hands it to the windows and routines that read or steer it; a
// part that walks another book reads that book by its own path and leaves the
// context as it is.
#include <QString>

#include "books/rules/BookFile.h"

namespace books {

struct BookContext {
    int CurrentBook = 1;                       // 1 "Yellow Pages", 2 "White Pages"
    QString CurrentBookFile = YellowBookFile;  // "\DATAY.RUQ" or "\DATAW.RUQ"
    // "AName".."ZName" or "#"; only the first character counts.
    QString CurrentTab = QStringLiteral("AName");

    // -1 while nothing is pending. BookRequest: 0 "White Pages", 1 "Yellow Pages".
    // LetterRequest: 0..25 for A..Z, 26 for the symbols tab.
    int BookRequest = -1;
    int LetterRequest = -1;
};

}  // namespace books
