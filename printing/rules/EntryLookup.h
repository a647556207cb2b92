#pragma once
// A contact-list entry found again in its book file: the first live record from
// record 1 whose names match the entry's (without regard to case; a company
// listing matches a company listing only).
#include <QString>
#include <optional>

#include "books/rules/BookQuery.h"
#include "books/rules/ContactRecord.h"

namespace printing {

// `bookFileName` is "\DATAY.RUQ" or "\DATAW.RUQ" (CurrentBookFile); empty when
// the entry is empty, names nothing in the book, or the book cannot be read.
std::optional<books::ContactRecord> FindListedEntry(const QString &bookFileName, const books::ContactEntry &entry);

}  // namespace printing
