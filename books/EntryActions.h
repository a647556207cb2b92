#pragma once
// What the phonebook pane's entry buttons do with the entry selected in the
// contact list: "&E-Mail", "&Web", "Open &File" and "&Company" (the entry's other
// associates in both books). Each takes the selected list line ("" when none) and
// the file name of the book the list shows ("\DATAY.RUQ" or "\DATAW.RUQ").
//
// The associates walk reads both books by their own names.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "books/rules/BookQuery.h"
#include "books/rules/ContactRecord.h"

class QWidget;

namespace books {

// The trimmed field of the list's `entry`: the record it was made from while that
// still holds it, else the first live
// entry found by name (compared without regard to case; a company listing by its
// company alone). "" when no entry matches or no line is selected; nullopt when
// the book cannot be opened (the user has been told).
std::optional<QString> SelectedEntryField(const QString &bookFileName, const ContactEntry &entry, Field field);

// "&E-Mail": the entry's e-mail address to the mail program.
void SendEntryEMail(const QString &bookFileName, const ContactEntry &entry);
// "&Web": the entry's web page to the browser.
void OpenEntryWebPage(const QString &bookFileName, const ContactEntry &entry);
// "Open &File": the entry's attached file with the desktop's program for it.
void OpenEntryFile(const QString &bookFileName, const ContactEntry &entry);

enum class AssociatesOutcome { NoCompany, NoneFound, Found };
struct Associates {
    AssociatesOutcome outcome = AssociatesOutcome::NoCompany;
    QString company;
    // The entries of the Yellow Pages, then those of the White Pages, each book
    // in record order; the selected entry itself is among them.
    std::vector<BookEntry> entries;
};

// The company of the selected entry (names and company compared exactly) and
// every live entry of both books that shares it. A book that cannot be opened
// adds no lines and shows nothing.
Associates FindOtherAssociates(const QString &bookFileName, const ContactEntry &entry);

// "&Company": the search with its status hints, the Other Associates window or
// the "No Associates" message. `contactList` (may be null) takes no input while
// the search runs and is enabled again on every path.
void ShowOtherAssociates(const QString &bookFileName, const ContactEntry &entry, QWidget *contactList);

}  // namespace books
