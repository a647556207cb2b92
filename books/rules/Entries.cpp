/*
 * Keeps the registered entry host in one file-local pointer, and reads an entry's record for the
 * editor using the exact-name rule.
 */
#include "books/rules/Entries.h"

#include "books/rules/BookQuery.h"
#include "platform/text/VbText.h"

namespace books {

namespace {
// Each SetEntryHost call replaces it; nothing here owns or deletes the host.
EntryHost *g_host = nullptr;
}  // namespace

void SetEntryHost(EntryHost *host) {
    g_host = host;
}
EntryHost *CurrentEntryHost() {
    return g_host;
}

std::optional<ContactRecord> ReadEntryForEditing(const QString &bookFileName, const ContactEntry &entry, int *number) {
    auto book = BookFile::Open(BookFilePath(bookFileName), BookFile::Mode::Read);
    // If the book cannot be opened or the entry is not found, no record is returned and `number`
    // is left untouched.
    if (!book) return std::nullopt;
    auto found = FindListed(*book, entry, MatchRule::Exact());
    if (!found) return std::nullopt;
    if (number) *number = found->number;
    return found->record;
}

}  // namespace books
