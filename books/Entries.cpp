#include "books/Entries.h"

#include "books/AddForm.h"
#include "platform/text/VbText.h"
#include "shell/StatusHint.h"

namespace Vesk {

int16_t EditMode = 0;
int RecordLocation = 0;

namespace {
EntryHost *g_host = nullptr;
}  // namespace

void SetEntryHost(EntryHost *host) { g_host = host; }
EntryHost *CurrentEntryHost() { return g_host; }

std::optional<ContactRecord> ReadEntryByName(const QString &bookFileName, const QString &key, const MatchRule &rule) {
    auto book = BookFile::Open(BookFilePath(bookFileName), BookFile::Mode::Read);
    if (!book) return std::nullopt;
    const SplitKey split = SplitContactKey(key);
    std::optional<ContactRecord> found;
    book->forEach([&](int, RecordView r) {
        if (!RecordMatchesKey(r, split, rule)) return true;
        found = ContactRecord(r);
        return false;
    });
    return found;
}

std::optional<ContactRecord> ReadEntryForEditing(const QString &bookFileName, const QString &key) {
    // A list line is already trimmed; trimming again keeps a hand-made key honest.
    return ReadEntryByName(bookFileName, vb::Trim(key), MatchRule::Exact());
}

void AddEntry() {
    AddForm *form = AddForm::Instance();
    form->setWindowTitle(QStringLiteral("Add Entry"));
    form->show();
    form->raise();
    form->activateWindow();
}

void EditEntry(EntryHost &host) {
    const int index = host.selectedIndex();
    const QString line = host.selectedLine();
    if (index == -1) {
        ShowHint(NoSelectionHint);
        return;
    }
    if (line.isEmpty()) return;
    const QString bookFile = host.currentBookFile();
    // Opening on an entry that is not in the book would make the save free some other
    // record (or none) and store the typed fields as a new entry.
    if (!ReadEntryForEditing(bookFile, line)) {
        ShowHint(EntryNotFoundHint);
        return;
    }
    if (AddForm *open = AddForm::Existing()) {
        // Whatever the editor showed before, it now edits this entry: a save must
        // never free one entry and write another's fields in its place.
        open->beginEdit(line, bookFile);
        open->setWindowTitle(QStringLiteral("Edit Entry"));
        open->show();
        open->raise();
        open->activateWindow();
        return;
    }
    AddForm::SetPendingEdit(line, bookFile);
    EditMode = 1;
    AddForm *form = AddForm::Instance();
    form->setWindowTitle(QStringLiteral("Edit Entry"));
    form->show();
    form->raise();
    form->activateWindow();
}

}  // namespace Vesk
