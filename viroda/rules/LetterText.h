#pragma once
// The contact texts the VirOda commands append or print: the business-letter
// heading, the full entry data block and the merge letter's address block, and
// the look-up of a contact list entry in its book. All texts use
// CR LF line breaks.
#include <QString>
#include <optional>

#include "books/rules/BookQuery.h"
#include "books/rules/ContactRecord.h"

namespace viroda {

inline const QString CrLf = QStringLiteral("\r\n");

// The record of the book at `bookPath` that holds a contact list entry, found by
// its names: a company listing by its company (compared trimmed, without regard
// to case, and its last name blank), a person by last and first name (both
// compared trimmed and without regard to case). The first match wins. Nothing
// when the book holds no such entry, the entry names no one (no last name, no
// company), or the book cannot be read.
std::optional<books::ContactRecord> FindEntryRecord(const QString &bookPath, const books::ContactEntry &entry);

// True when a postal code joins the last address line: the trimmed code reads as
// a number of the user's locale, or holds "-".
bool IsZipCode(const QString &postalCode);

// The business-letter heading: name line (persons), job title, company, the
// address lines with a ZIP code at the end of the last one (any other postal code
// on a line of its own), country, an empty line, then an optional tab and the
// salutation (the entry's own, else `defaultSalutation` as stored).
QString LetterHeading(books::RecordView r, bool tabBeforeSalutation, const QString &defaultSalutation);

// Every field of the entry, one labelled line each, empty fields left out; the
// telephone, e-mail and web lines only with `withPhones`; the custom fields under
// the captions given.
QString FullEntryData(books::RecordView r, bool withPhones, const QString &custom1Caption,
                      const QString &custom2Caption);

// The name line's text: title, first and last name, trimmed as a whole.
QString NameLine(books::RecordView r);

}  // namespace viroda
