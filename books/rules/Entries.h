#pragma once
// The main window's side of the entry editor: the interface through which the
// editor, the save and the delete and move commands reach the main window.
#include <QString>
#include <optional>

#include "books/rules/BookFile.h"
#include "books/rules/BookQuery.h"
#include "books/rules/ContactRecord.h"

namespace books {

// What the entry commands need of the main window. The main window implements it
// and registers itself with SetEntryHost; tests implement it with a fake.
class EntryHost {
public:
    virtual ~EntryHost() = default;
    // The index of the contact list's selected line; -1 when none.
    virtual int selectedIndex() const = 0;
    // The entry of the selected line (an empty one when none): its line, the
    // record it was made from (0 when unknown, and the commands then look the
    // entry up by its names) and its names.
    virtual ContactEntry selectedEntry() const = 0;
    // The entry as the list showed it when its line was selected (the record its
    // summary was read from, with that record's number); none when not known. A
    // delete frees it only while the book still holds it so.
    virtual std::optional<FoundRecord> shownEntry() const { return std::nullopt; }
    // True while the phonebook pane (and so the contact list) is shown.
    virtual bool contactListVisible() const = 0;
    // CurrentBookFile: "\DATAY.RUQ" or "\DATAW.RUQ".
    virtual QString currentBookFile() const = 0;
    // Clears the contact list, refills it for the current book and tab through
    // LoadContactList and empties the summary label.
    virtual void refreshContactList() = 0;
    // Stores `letter` (0..26, or -1) in LetterRequest, leaves BookRequest at -1 and
    // flips the request box, so the list shows that letter tab before this returns.
    virtual void requestLetter(int letter) = 0;
    // Shows the entry of record `record`, listed as `line`, on its letter tab
    // `letter` and selects its line, so its summary is shown.
    virtual void showEntry(int letter, const QString &line, int record) {
        (void)line;
        (void)record;
        requestLetter(letter);
    }
};

// The host the editor reports to; none (nullptr) until the main window registers.
void SetEntryHost(EntryHost *host);
EntryHost *CurrentEntryHost();

// The record the editor looks up for a contact-list entry: the record it was made
// from while that still holds it, else the first by name (exact comparison; a
// company listing needs blank first and last names). `number`, when given,
// receives the number of the record read.
std::optional<ContactRecord> ReadEntryForEditing(const QString &bookFileName, const ContactEntry &entry,
                                                 int *number = nullptr);

}  // namespace books
