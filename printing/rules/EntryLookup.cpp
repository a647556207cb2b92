#include "printing/rules/EntryLookup.h"

#include "books/rules/BookFile.h"
#include "books/rules/BookQuery.h"
#include "common/Vesk.h"
#include "platform/text/VbText.h"

namespace printing {

std::optional<Vesk::ContactRecord> FindListedEntry(const QString &bookFileName, const QString &listLine) {
    if (listLine.isEmpty()) return std::nullopt;
    const Vesk::SplitKey key = Vesk::SplitContactKey(listLine);
    // A person line without a last name names nobody.
    if (!key.isCompany && key.lastName.isEmpty()) return std::nullopt;
    Vesk::MatchRule rule = Vesk::MatchRule::IgnoreCase();
    rule.companyNeedsBlankFirstName = false;
    auto book = Vesk::BookFile::Open(Vesk::BookFilePath(bookFileName), Vesk::BookFile::Mode::Read);
    if (!book) return std::nullopt;
    const auto found =
        Vesk::FindFirst(*book, [&](Vesk::RecordView r) { return r.isLive() && Vesk::RecordMatchesKey(r, key, rule); });
    if (!found) return std::nullopt;
    return found->record;
}

}  // namespace printing
