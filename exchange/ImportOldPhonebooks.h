#pragma once
// Reads the older per-letter phonebook files from the program's folder into both
// address books (see rules/OldPhonebooks.h). No menu item or button starts it.
#include "exchange/rules/OldPhonebooks.h"

namespace exchange {

// Asks first; empty counts when the user answers No.
OldPhonebookCounts ImportOldPhonebooks();

}  // namespace exchange
