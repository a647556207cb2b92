#pragma once
// The two commands that take the selected entry out of its book: delete, and move to
// the other book. Both ask first and refill the contact list at the end.
#include <QString>

#include "books/rules/BookQuery.h"

namespace books {

class EntryHost;

enum class EntryCommandResult {
    NothingSelected,  // no question asked, the list untouched
    Declined,         // No to the confirmation; the list was refilled
    NotFound,         // the line names no record; the list was refilled
    Done,             // deleted or moved; the list was refilled
    Kept,             // No to overwriting the other book's entry; nothing refreshed
    Failed,           // a book could not be opened or written (reported)
    KeptTheirs,       // another copy changed the entry since it was shown: kept, shown, told
};

// Deletes the contact list's `entry` from `bookFileName` after "Are you sure that
// you want to delete this record?": the record it was made from while that still
// holds it, else the first match by name (compared without regard to case).
// When the host knows the entry as it was shown, only that is freed: an entry
// another running copy changed since is kept, shown as it is now, and the user
// told; one deleted or renamed meanwhile is not looked up by name.
EntryCommandResult DeleteEntry(const QString &bookFileName, const ContactEntry &entry, EntryHost &host);

// Copies the entry into the other book, asking before it overwrites an entry of the
// same name there, then frees its record in `bookFileName`.
EntryCommandResult MoveEntry(const QString &bookFileName, const ContactEntry &entry, EntryHost &host);

// "\DATAW.RUQ" for "\DATAY.RUQ" and the other way round.
QString OtherBookFile(const QString &bookFileName);

namespace deletetext {
inline const QString ConfirmationTitle = QStringLiteral("Confirmation:");
inline const QString ConfirmDelete = QStringLiteral("Are you sure that you want to delete this record?");
inline const QString ConfirmMove = QStringLiteral("Are you sure that you want to move this record?");
}  // namespace deletetext

}  // namespace books
