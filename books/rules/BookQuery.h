#pragma once
// The one way to ask an address book for entries: the text of a field, the tests
// of blank and freed fields, the first record that matches (the walk stops
// there), and the entries of lists that mix both books ("Y: " and "W: ").
// Which record a key names is a MatchRule (BookFile.h).
#include <QString>
#include <functional>
#include <initializer_list>
#include <optional>

#include "books/rules/BookFile.h"
#include "books/rules/ContactRecord.h"

namespace books {

// A field as text: up to its first zero byte, so a never-written field gives "",
// with blanks removed at both ends.
QString FieldText(RecordView r, Field f);
// Whether any of `fields` has text (FieldText not empty).
bool AnyFieldText(RecordView r, std::initializer_list<Field> fields);

// Only blanks, or never written.
bool IsBlankOrNeverWritten(RecordView r, Field f);

// The last name that marks a freed slot: "DELETED" once trimmed, in any case.
bool IsDeletedMarkerName(const QString &lastName);

struct FoundRecord {
    int number = 0;  // from 1
    ContactRecord record;
};

// The first record from record 1 that `matches` accepts; none when no record does.
std::optional<FoundRecord> FindFirst(const BookFile &book, const std::function<bool(RecordView)> &matches);

inline constexpr int SymbolsTab = 26;

// The tab an initial byte (Windows-1252, as stored) belongs to: 0..25 for the
// letters in either case, SymbolsTab for any other character. A zero byte belongs
// nowhere (-1). A leading blank is no letter; such an entry is put on the symbols
// tab so that it can still be reached.
int TabOfInitial(unsigned char initial);
// The letter tab the contact list files `r` under: that of the first byte of its
// last name, or of its company when the last name is blanks or zero bytes.
int ListTab(RecordView r);

// The line the contact list shows for `r`: "Last, First", or the company of a
// listing whose last name is blank or zero bytes; "" for a record the list
// leaves out (freed, never written, nameless, or a name starting with a zero byte).
QString ListLine(RecordView r);

// The names of the entry `r` lists as (ListLine): a person's last and first name,
// or a company listing's company, each as listed.
SplitKey ListedNames(RecordView r);

// An entry of the contact list: the line it shows, the record it was made from
// and its names as that record holds them. A command on the selected line reads
// the entry; none takes the line's text apart, so a name holding a comma is
// still that name.
struct ContactEntry {
    QString line;    // ListLine of the record; "" for no entry
    int record = 0;  // from 1; 0 when not known
    SplitKey names = {};

    bool isEmpty() const { return line.isEmpty(); }
};
// The entry the contact list makes of record `number`; an empty one for a record
// the list leaves out.
ContactEntry ListedContact(RecordView r, int number);
// An entry known only by the key that names it (blanks at both ends removed),
// its names split at the first comma.
ContactEntry ContactEntryOfKey(const QString &key, int record = 0);

// The record a command on a contact-list entry acts on: the record the entry was
// made from, while it still lists as exactly the entry's line; else the first
// record that `matches` accepts (the look-up by name). A book may hold two
// entries of one name, and only the number tells them apart. A command that
// writes calls this under the book's exclusive lock.
std::optional<FoundRecord> FindListed(const BookFile &book, const ContactEntry &entry,
                                      const std::function<bool(RecordView)> &matches);
// The same, the look-up by name being the entry's names under `rule`.
std::optional<FoundRecord> FindListed(const BookFile &book, const ContactEntry &entry, const MatchRule &rule);

// An entry of a list that mixes both books: its book, its key and the record it
// was made from. Its line is "Y: " for "Yellow Pages" or "W: " for "White
// Pages", then the key.
struct BookEntry {
    int book = 1;  // 1 "Yellow Pages", 2 "White Pages"
    QString key;
    int record = 0;       // in its book; 0 when not known
    SplitKey names = {};  // as the record holds them

    QString text() const;
    // "\DATAY.RUQ" or "\DATAW.RUQ".
    QString bookFileName() const;
};

}  // namespace books
