#include "books/rules/EntryDelete.h"

#include <QLoggingCategory>
#include <cerrno>
#include <cstring>

#include "books/rules/BookFile.h"
#include "books/rules/BookQuery.h"
#include "books/rules/Entries.h"
#include "books/rules/EntrySave.h"
#include "common/EditConflict.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/files/DurableFile.h"
#include "platform/text/VbText.h"

namespace books {

namespace {

Q_LOGGING_CATEGORY(lcEntryDelete, "dorvane.books.delete", QtCriticalMsg)

bool confirm(const QString &text) {
    return dialogs::MsgBox(text, dialogs::vbYesNo | dialogs::vbQuestion, deletetext::ConfirmationTitle) ==
           dialogs::vbYes;
}

// Frees record n only while it still holds `expected`, under the book's lock, so a
// record that changed since it was found is never freed in its place.
bool freeRecordHolding(const QString &bookFileName, int n, const ContactRecord &expected) {
    auto book = BookFile::Open(BookFilePath(bookFileName), BookFile::Mode::ReadWrite);
    if (!book) return false;
    BookFile::ExclusiveLock lock(*book);
    ContactRecord now;
    if (!book->read(n, now) || !(now == expected)) return true;
    return book->write(n, ContactRecord::DeletedMarker());
}

}  // namespace

QString OtherBookFile(const QString &bookFileName) {
    return bookFileName.compare(YellowBookFile, Qt::CaseInsensitive) == 0 ? WhiteBookFile : YellowBookFile;
}

EntryCommandResult DeleteEntry(const QString &bookFileName, const ContactEntry &entry, EntryHost &host) {
    if (entry.isEmpty()) return EntryCommandResult::NothingSelected;
    EntryCommandResult result = EntryCommandResult::Declined;
    std::optional<FoundRecord> newer;
    if (confirm(deletetext::ConfirmDelete)) {
        auto book = BookFile::Open(BookFilePath(bookFileName), BookFile::Mode::ReadWrite);
        if (!book) return EntryCommandResult::Failed;
        BookFile::ExclusiveLock lock(*book);
        int n = 0;
        if (const auto shown = host.shownEntry()) {
            // The entry as the list showed it, compared as the editor's save does:
            // one that another copy changed since is kept, not freed.
            ContactEntry asShown = entry;
            asShown.record = shown->number;
            const OpenedEntry now = FindOpenedEntry(*book, EditedEntry{asShown, bookFileName, shown->record});
            if (now.state == OpenedEntry::AsOpened) n = now.number;
            if (now.state == OpenedEntry::Changed) newer = FoundRecord{now.number, now.record};
        } else {
            // The line's own record while it still holds the entry, else the first by name.
            const auto found = FindListed(*book, entry, MatchRule::IgnoreCase());
            n = found ? found->number : 0;
        }
        if (newer) {
            result = EntryCommandResult::KeptTheirs;
        } else if (!n) {
            result = book->readFailed() ? EntryCommandResult::Failed : EntryCommandResult::NotFound;
        } else if (book->write(n, ContactRecord::DeletedMarker())) {
            result = EntryCommandResult::Done;
        } else {
            ReportBookError(QStringLiteral("The entry could not be deleted from the address book \"%1\": %2.")
                                .arg(book->path(), files::WhyNotWritten(book->path(), errno)));
            result = EntryCommandResult::Failed;
        }
    }
    host.refreshContactList();
    if (newer) {
        qCInfo(lcEntryDelete) << "delete of an entry another copy changed refused";
        host.showEntry(LetterRequestFor(newer->record), ListLine(newer->record.view()), newer->number);
        Vesk::TellNotDeleted(QStringLiteral("the entry \"%1\"").arg(entry.line));
    }
    return result;
}

EntryCommandResult MoveEntry(const QString &bookFileName, const ContactEntry &entry, EntryHost &host) {
    if (entry.isEmpty()) return EntryCommandResult::NothingSelected;
    if (!confirm(deletetext::ConfirmMove)) {
        host.refreshContactList();
        return EntryCommandResult::Declined;
    }
    const QString target = OtherBookFile(bookFileName);

    int n = 0;
    ContactRecord moved;
    {
        auto source = BookFile::Open(BookFilePath(bookFileName), BookFile::Mode::Read);
        if (!source) return EntryCommandResult::Failed;
        const SplitKey &key = entry.names;
        const bool person = !key.isCompany;
        const auto found = FindListed(*source, entry, [&](RecordView r) {
            const bool asPerson = person && r.trimmed(Field::LastName).toUpper() == key.lastName.toUpper() &&
                                  r.trimmed(Field::FirstName).toUpper() == key.firstName.toUpper();
            const bool asCompany = r.trimmed(Field::Company) == entry.line && r.isBlank(Field::LastName);
            return asPerson || asCompany;
        });
        if (found) {
            n = found->number;
            moved = found->record;
        }
        // A read error (reported) may have hidden the entry.
        if (!n && source->readFailed()) return EntryCommandResult::Failed;
    }
    if (!n) {
        host.refreshContactList();
        return EntryCommandResult::NotFound;
    }

    // Overwriting an entry of the other book always asks, also while the editor is
    // open: an edit in progress says nothing about the other book's entry.
    SaveOutcome out = SaveRecord(target, moved, SameEntryPolicy::Refuse);
    if (!out.ok) return EntryCommandResult::Failed;
    if (!out.written) {
        if (dialogs::MsgBox(OverwriteQuestion(out.held.view()), dialogs::vbYesNo | dialogs::vbQuestion) !=
            dialogs::vbYes)
            return EntryCommandResult::Kept;
        out = SaveRecord(target, moved, SameEntryPolicy::Overwrite);
        if (!out.ok || !out.written) return EntryCommandResult::Failed;
    }
    // The target is written before the source is freed: an interruption leaves the
    // entry in both books, never in neither.
    if (!freeRecordHolding(bookFileName, n, moved)) {
        const int error = errno;
        const QString from = BookFilePath(bookFileName);
        const QString why = files::WhyNotWritten(from, error);
        // The copy just made in a free slot is taken back, so the entry is in one book.
        if (out.slot.kind != SlotKind::SameEntry && freeRecordHolding(target, out.slot.number, moved)) {
            ReportBookError(QStringLiteral("The entry could not be moved: the address book \"%1\" could not be "
                                           "written: %2. The entry stays where it was.")
                                .arg(from, why));
        } else {
            ReportBookError(QStringLiteral("The entry was copied to the address book \"%1\", but could not be "
                                           "removed from \"%2\": %3. It is now in both books.")
                                .arg(BookFilePath(target), from, why));
        }
        host.refreshContactList();
        return EntryCommandResult::Failed;
    }
    host.refreshContactList();
    return EntryCommandResult::Done;
}

}  // namespace books
