#pragma once
// The phonebook pane's contact list: which entries a letter tab lists, the one
// routine that fills the list, the letter tabs, the two book switches and the
// request channel through which other windows steer the pane.
//
// The rules work on record bytes and lists of lines; the main window supplies the
// widgets through ContactListView.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "books/rules/BookContext.h"
#include "books/rules/BookQuery.h"
#include "books/rules/ContactRecord.h"

class QMimeData;

namespace books {

// What a line dragged out of the contact list carries: the list's value (its
// selected line, "" when none) under this type, and no plain text, so that a box
// a contact is dropped on does not paste the line.
inline constexpr const char *ContactMimeType = "application/x-dorvane-contact";
bool CarriesContactLine(const QMimeData &data);
// The value of the dragged contact list.
QString DraggedContactLine(const QMimeData &data);

// The letter tabs: 0..25 for "A".."Z", then the symbols tab (books/rules/BookQuery.h
// says which tab lists an entry).
inline constexpr int TabCount = 27;

// The tab index of a contact key as senders of a request derive it: "A".."Z" in
// either case give 0..25, anything else the symbols tab; an empty key gives -1.
int TabIndexForKey(const QString &key);

// "AName".."ZName" for 0..25, "#" for the symbols tab, "" for anything else.
QString TabName(int index);
// The caption of letter tab `index`: "&A".."&Z", "&#".
QString TabCaption(int index);
// The tab `CurrentTab` names (first character, trimmed), or -1.
int TabIndexOf(const QString &currentTab);

// The entries of the book file at `path` that belong to tab `tab`, in file
// order, each with its line and record (BookQuery.h). A missing file is read as
// empty; a file that cannot be opened gives no entries, and the user is told why
// (once until it opens again).
std::vector<ContactEntry> CollectTabEntries(const QString &path, int tab);
QStringList CollectTabLines(const QString &path, int tab);

// Orders lines as the contact list does: upper-cased character codes first,
// then the lines as they are, so equal-looking names keep a fixed order.
bool ContactLineLess(const QString &a, const QString &b);
// Puts entries in the contact list's order (ContactLineLess), entries of equal
// lines in the order they came; each line is upper-cased once.
void SortContactLines(std::vector<ContactEntry> &entries);

// The widgets the pane's routines act on; the main window implements it.
class ContactListView {
public:
    virtual ~ContactListView() = default;
    virtual void clearContactList() = 0;
    // Entries, each shown by its line.
    virtual void appendContactEntries(const std::vector<ContactEntry> &entries) = 0;
    virtual void clearSummary() = 0;
    // Shows the label of `book` (1 or 2) and hides the other.
    virtual void showBookLabel(int book) = 0;
};
void SetContactListView(ContactListView *view);
ContactListView *CurrentContactListView();

// The pane's routines over the main window's book context `book`.
// Appends the lines of the current book and tab to the contact list; it clears
// nothing.
void LoadContactList(const BookContext &book);
// The letter-tab action: an index outside 0..26 only empties the summary.
void ShowLetterTab(BookContext &book, int index);
void SwitchToYellowPages(BookContext &book);
void SwitchToWhitePages(BookContext &book);
// A book switch by a toolbar button's key ("Yellow", "White"; exact case).
void SwitchBookByKey(BookContext &book, const QString &key);
// The request handler: book first, then letter; both reset to -1.
void HandlePhonebookRequests(BookContext &book);

}  // namespace books
