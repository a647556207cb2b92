/*
 * Acts on the contact list's selected entry: it reads one field of that entry's record and hands
 * it to the mail, web page or file opener, or it gathers every entry in books 1 and 2 that shares
 * the entry's company. FindOtherAssociates first resolves the company with SelectedCompany, then
 * scans each book with CollectAssociates into one list. ShowOtherAssociates wraps that search with
 * a status hint and an InputPause on the contact list, fills the Other window, and then either
 * opens it or reports that nothing was found.
 */
#include "books/EntryActions.h"

#include <QListWidget>
#include <QPointer>
#include <QWidget>

#include "books/Other.h"
#include "books/rules/BookFile.h"
#include "books/rules/BookQuery.h"
#include "common/HandOff.h"
#include "common/StatusHint.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/text/VbText.h"

namespace books {

namespace {

// Keeps the contact list from taking input for the life of the guard.
class InputPause {
public:
    // A null widget is accepted; QPointer makes the destructor skip re-enabling if the widget was
    // destroyed while the guard was alive.
    explicit InputPause(QWidget *w) : w_(w) {
        if (w_) w_->setEnabled(false);
    }
    ~InputPause() {
        if (w_) w_->setEnabled(true);
    }
    InputPause(const InputPause &) = delete;
    InputPause &operator=(const InputPause &) = delete;

private:
    QPointer<QWidget> w_;
};

// The company of the list's entry (its own record while that still holds it,
// else looked up exactly); "" when there is none to search for.
QString SelectedCompany(const QString &bookFileName, const ContactEntry &entry) {
    // Opened quietly: a book that cannot be read gives "" without any report, and the search then
    // ends as if the entry had no company.
    auto book = BookFile::Open(BookFilePath(bookFileName), BookFile::Mode::Read, nullptr, true);
    if (!book) return {};
    const SplitKey &key = entry.names;
    const auto found = FindListed(*book, entry, [&](RecordView r) {
        if (!r.isLive()) return false;
        // A company entry matches a non-blank company equal to its key; a person matches on
        // trimmed last and first names, with no case folding.
        if (key.isCompany) return !r.isBlank(Field::Company) && r.trimmed(Field::Company) == key.company;
        return r.trimmed(Field::LastName) == key.lastName && r.trimmed(Field::FirstName) == key.firstName;
    });
    if (!found) return {};
    if (key.isCompany) return key.company;
    const RecordView r = found->record.view();
    // For a person the company comes from the matched record, and a blank or never-written field
    // gives "".
    return IsBlankOrNeverWritten(r, Field::Company) ? QString() : r.trimmed(Field::Company);
}

void CollectAssociates(int bookNumber, const QString &company, std::vector<BookEntry> &entries) {
    const QString bookFileName = BookEntry{bookNumber, {}, 0, {}}.bookFileName();
    auto book = BookFile::Open(BookFilePath(bookFileName), BookFile::Mode::Read, nullptr, true);
    if (!book) return;
    book->forEach([&](int n, RecordView r) {
        // Company names must match exactly after trimming. A record with no last name is listed
        // under the company name; a person record is listed as "Last, First", for example "Smith,
        // Ann", unless its last name is the deleted marker.
        if (IsBlankOrNeverWritten(r, Field::Company) || r.trimmed(Field::Company) != company) return true;
        const QString last = r.trimmed(Field::LastName);
        if (IsBlankOrNeverWritten(r, Field::LastName)) {
            entries.push_back({bookNumber, company, n, SplitKey{true, {}, {}, company}});
        } else if (!IsDeletedMarkerName(last)) {
            const QString first = r.trimmed(Field::FirstName);
            entries.push_back({bookNumber, last + QStringLiteral(", ") + first, n, SplitKey{false, last, first, {}}});
        }
        return true;
    });
}

}  // namespace

// Returns nullopt only when the book cannot be opened; an empty entry or no live match gives "".
// Matching ignores case and accepts any first name.
std::optional<QString> SelectedEntryField(const QString &bookFileName, const ContactEntry &entry, Field field) {
    auto book = BookFile::Open(BookFilePath(bookFileName), BookFile::Mode::Read);
    if (!book) return std::nullopt;
    if (entry.isEmpty()) return QString();
    const MatchRule rule = MatchRule::IgnoreCaseAnyFirstName();
    const auto found =
        FindListed(*book, entry, [&](RecordView r) { return r.isLive() && RecordMatchesKey(r, entry.names, rule); });
    return found ? found->record.trimmed(field) : QString();
}

void SendEntryEMail(const QString &bookFileName, const ContactEntry &entry) {
    // An unopenable book hands nothing on, but an entry with no match still passes an empty
    // address.
    if (const auto address = SelectedEntryField(bookFileName, entry, Field::EMailAddress)) Vesk::SendMailTo(*address);
}

void OpenEntryWebPage(const QString &bookFileName, const ContactEntry &entry) {
    if (const auto page = SelectedEntryField(bookFileName, entry, Field::WebPage)) Vesk::OpenWebPage(*page);
}

void OpenEntryFile(const QString &bookFileName, const ContactEntry &entry) {
    if (const auto file = SelectedEntryField(bookFileName, entry, Field::FileAttachment)) Vesk::OpenAttachedFile(*file);
}

Associates FindOtherAssociates(const QString &bookFileName, const ContactEntry &entry) {
    Associates result;
    result.company = SelectedCompany(bookFileName, entry);
    // With no company, the search returns at once and the outcome keeps its default value.
    if (result.company.isEmpty()) return result;
    CollectAssociates(1, result.company, result.entries);
    CollectAssociates(2, result.company, result.entries);
    result.outcome = result.entries.empty() ? AssociatesOutcome::NoneFound : AssociatesOutcome::Found;
    return result;
}

void ShowOtherAssociates(const QString &bookFileName, const ContactEntry &entry, QWidget *contactList) {
    Associates found;
    {
        // The pause ends when this block closes, including on the early return, so the list takes
        // input again before the Other window or the message box appears. List1 is cleared first
        // so that earlier results do not linger.
        InputPause pause(contactList);
        Vesk::ShowHint(QStringLiteral("Please Wait While Searching..."));
        Other *other = Other::Instance();
        other->List1->clear();
        found = FindOtherAssociates(bookFileName, entry);
        if (found.outcome == AssociatesOutcome::NoCompany) {
            Vesk::ShowHint(QStringLiteral("No other associates found."));
            return;
        }
        other->addAssociates(found.entries);
    }
    if (found.outcome == AssociatesOutcome::Found) {
        Other::Open();
        Vesk::ShowHint(QStringLiteral("Search Was Successful."));
    } else {
        dialogs::MsgBox(QStringLiteral("No other associates were found."), dialogs::vbOKOnly | dialogs::vbExclamation,
                        QStringLiteral("No Associates"));
        Vesk::ShowHint(QStringLiteral("No Other Associates Found."));
    }
}

}  // namespace books
