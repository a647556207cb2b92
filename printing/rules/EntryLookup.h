#pragma once
// The entry a contact-list line names, found again in its book file: the first
// live record from record 1 whose names match the line (without regard to
// case; a company line matches a company listing only).
#include <QString>
#include <optional>

#include "books/rules/ContactRecord.h"

namespace printing {

// `bookFileName` is "\DATAY.RUQ" or "\DATAW.RUQ" (CurrentBookFile); empty when
// the line is empty, names nothing in the book, or the book cannot be read.
std::optional<books::ContactRecord> FindListedEntry(const QString &bookFileName, const QString &listLine);

}  // namespace printing
