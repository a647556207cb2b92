#pragma once
// Saving what the entry editor holds: the checks of the typed names, the choice of
// the record's slot in the book, the write, and the letter tab the main window then
// shows. Plain code; the editor window only gathers its boxes and calls SaveEntry.
#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "books/rules/BookFile.h"
#include "books/rules/BookQuery.h"
#include "books/rules/ContactRecord.h"
#include "platform/text/Windows1252.h"

namespace books {

class EntryHost;

// The editor's boxes, one text per record field, and the company check box.
struct EntryInput {
    std::array<QString, FieldCount> texts;
    bool company = false;

    QString &operator[](Field f) { return texts[static_cast<int>(f)]; }
    const QString &operator[](Field f) const { return texts[static_cast<int>(f)]; }
};

// The entry an edit changes, as the editor recorded it when it entered edit mode.
struct EditedEntry {
    ContactEntry entry;  // the contact list's entry: its line, record and names
    QString bookFile;    // "\DATAY.RUQ" or "\DATAW.RUQ"
    // The record as the editor read it when it opened: the save replaces it only
    // while the book still holds it so, and asks the user when another running
    // copy changed it meanwhile. None: the entry the list named is replaced.
    std::optional<ContactRecord> opened = std::nullopt;
};

// What became of the record an EditedEntry was read from (`opened`), looked at
// under the book's lock: the record still holding it as read (at its own number,
// else wherever a record holds exactly that), the entry the line named with other
// contents (another copy changed it), or neither (deleted or renamed). A
// same-named record with other contents elsewhere is never taken for it: it may
// be another entry of that name.
struct OpenedEntry {
    enum { AsOpened, Changed, Gone } state = Gone;
    int number = 0;        // where it is now (AsOpened, Changed)
    ContactRecord record;  // what it holds now
};
OpenedEntry FindOpenedEntry(const BookFile &book, const EditedEntry &edited);

enum class SaveStatus {
    Saved,       // written; the editor closes
    Refused,     // a check failed and said so; nothing written
    Declined,    // No to the overwrite question or to the letters question; nothing written
    Failed,      // the book could not be opened or written (reported); nothing lost
    KeptTheirs,  // another copy changed the entry and the user kept its change; the editor closes
};

struct SaveResult {
    SaveStatus status = SaveStatus::Refused;
    int recordNumber = 0;
    int letterRequest = -1;
};

// Saves `input` into `currentBookFile` (add mode, `edited` empty) or in place of the
// edited entry in its own book (edit mode). A company listing's title and names are
// blanked in `input` too, even when a later check stops the save. Letters the book
// cannot keep are named, with the letters that will stand for them, and stored so
// only after the user's Yes: every letter that becomes "?" first, by the boxes it
// is in, then those that take a near letter. On success the host's contact list is refreshed and
// asked to show the saved entry's letter tab.
SaveResult SaveEntry(EntryInput &input, const QString &currentBookFile, const std::optional<EditedEntry> &edited,
                     EntryHost *host);

// The boxes as the book keeps them: each letter the book cannot hold as its
// closest letter, else "?" (cp1252::encodeClosest).
EntryInput StoredInput(const EntryInput &input);
// A letter the book cannot keep, with what will stand for it and the boxes it
// was typed in (in the order of RecordLayout).
struct LostLetter {
    cp1252::Replacement letter;
    std::vector<Field> fields;
};
// The letters of the boxes that the book cannot keep, each once, in the order
// first met.
std::vector<LostLetter> LostLetters(const EntryInput &input);
// The name the entry editor's box for `f` goes by in a message ("Last Name");
// a custom field by its caption when one is set.
QString EntryFieldName(Field f);

// The question asked before an entry of a book is replaced: the overwrite
// question, and below it the entry it would replace as the book holds it (its
// name, company and first telephone number), so that another person whose name
// the book stores alike is told apart.
QString OverwriteQuestion(RecordView held);

// The record the boxes make: every field set from its box as typed, cut and padded.
ContactRecord BuildRecord(const EntryInput &input);

// The letter tab that lists a saved entry (ListTab): 0..25 for A..Z, 26 for any
// other initial, a leading blank included; -1 for an entry the list leaves out,
// such as one with neither last name nor company.
int LetterRequestFor(const ContactRecord &record);

namespace savetext {
inline const QString NoCommasTitle = QStringLiteral("No Commas");
inline const QString NoCommasInNames =
    QStringLiteral("No commas (,) can be used in the first name or last name fields.");
inline const QString NoCommasInCompany =
    QStringLiteral("No commas (,) can be used in the company name field for entries that are just company listings.");
inline const QString ReservedNameTitle = QStringLiteral("Reserved Name");
inline const QString ReservedLastName =
    QStringLiteral("\"DELETED\" cannot be used as a last name: the address book uses it to mark removed entries.");
inline const QString IncompleteTitle = QStringLiteral("Incomplete Entry");
inline const QString IncompleteNames =
    QStringLiteral("You must enter a first and last name, or click the Just a Company checkbox.");
inline const QString IncompleteCompany =
    QStringLiteral("You must complete the Company name text box in order to save this record.");
inline const QString AlreadyExistsTitle = QStringLiteral("Already Exists");
inline const QString AlreadyExists = QStringLiteral("This entry already exists.");
inline const QString Overwrite = QStringLiteral("This entry exists. Would you like to overwrite it?");
inline const QString OverwrittenEntry = QStringLiteral("The entry in the address book:");
inline const QString LettersChangedTitle = QStringLiteral("Letters the Address Book Cannot Keep");
inline const QString LettersChanged = QStringLiteral(
    "The address book cannot keep some of the letters typed. They will be stored as:\n\n%1\n\nSave the "
    "entry with these letters? Click No to go back and change the text.");
}  // namespace savetext

}  // namespace books
