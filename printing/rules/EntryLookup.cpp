/*
 * Finds an entry again by opening its book file for reading and returning the first live record,
 * in FindFirst's scan, whose names match the entry's split key under a case-ignoring rule. An
 * empty entry, a person without a last name, an unopenable book or no match give nothing.
 */
#include "printing/rules/EntryLookup.h"

#include "books/rules/BookFile.h"
#include "books/rules/BookQuery.h"
#include "common/Vesk.h"
#include "platform/text/VbText.h"

namespace printing {

std::optional<books::ContactRecord> FindListedEntry(const QString &bookFileName, const books::ContactEntry &entry) {
    if (entry.isEmpty()) return std::nullopt;
    const books::SplitKey &key = entry.names;
    // A person line without a last name names nobody.
    if (!key.isCompany && key.lastName.isEmpty()) return std::nullopt;
    books::MatchRule rule = books::MatchRule::IgnoreCase();
    rule.companyNeedsBlankFirstName = false;
    auto book = books::BookFile::Open(books::BookFilePath(bookFileName), books::BookFile::Mode::Read);
    if (!book) return std::nullopt;
    const auto found = books::FindFirst(
        *book, [&](books::RecordView r) { return r.isLive() && books::RecordMatchesKey(r, key, rule); });
    if (!found) return std::nullopt;
    return found->record;
}

}  // namespace printing
