/*
 * Defines the Vesk globals for the current book, tab and pending requests, with starting values.
 */
#include "books/rules/BookContext.h"

namespace Vesk {

int CurrentBook = 1;
QString CurrentBookFile = QStringLiteral("\\DATAY.RUQ");
QString CurrentTab = QStringLiteral("AName");
int BookRequest = -1;
int LetterRequest = -1;

}  // namespace Vesk
