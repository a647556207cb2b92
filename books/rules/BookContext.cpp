#include "books/rules/BookContext.h"

namespace Vesk {

int CurrentBook = 1;
QString CurrentBookFile = QStringLiteral("\\DATAY.RUQ");
QString CurrentTab = QStringLiteral("AName");
int SavedBook = 1;
QString SavedBookFile = QStringLiteral("\\DATAY.RUQ");
QString SearchTabSave;
int BookRequest = -1;
int LetterRequest = -1;

}  // namespace Vesk
