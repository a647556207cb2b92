#pragma once
// One source row made into one address-book entry: the value each question's
// column gives, trimmed, placed in its field; the city line built from the city,
// state and zip code columns or taken from the one combined column.
#include <string>
#include <string_view>
#include <vector>

#include "books/rules/ContactRecord.h"
#include "exchange/rules/ImportAnswers.h"

namespace exchange {

// A question's value for one row: Windows-1252 bytes, whether the column gave a
// value (for the city line: only a state that is there adds ", "), and whether a
// character the books cannot hold was replaced in it.
struct QuestionValue {
    std::string_view text;
    bool named = false;
    bool replaced = false;
};
using RowValues = std::array<QuestionValue, QuestionCount>;

// What replacing characters on the way in did to one entry: how many of its
// fields took a value with a replaced character, and whether the names it is
// found by (a person's first and last name, a company listing's company) are
// among them.
struct EntryChanges {
    int fields = 0;
    bool name = false;
};

// Every field written: the mapped ones with their value (blanks removed at both
// ends, cut to the width), the others blank. Zero bytes in a value become blanks,
// so no written field can look never written.
books::ContactRecord BuildImportedEntry(const RowValues &values, bool splitAddress);
// The same, made in the RecordLength bytes at `out`. Returns what replaced
// characters changed in it.
EntryChanges BuildImportedEntry(const RowValues &values, bool splitAddress, char *out);

// The text source's answers read once: each question's column, -1 for "None".
struct TextColumns {
    std::array<int, QuestionCount> column{};
    bool splitAddress = false;
};
TextColumns ResolveTextAnswers(const ImportAnswers &answers, int importColumnCount);

// One line's values by column (a column the line does not reach reads as "").
books::ContactRecord MapTextRow(const std::vector<std::string> &values, const TextColumns &columns);

// The same for line after line, in the bytes at `out`: the questions whose
// column is "None" are looked at once, not for every line. `replaced` marks (by
// column) the values that hold a replaced character; map() returns what they
// changed in the entry.
class TextRowMapper {
public:
    explicit TextRowMapper(const TextColumns &columns);
    EntryChanges map(const std::vector<std::string_view> &values, char *out,
                     const std::vector<char> *replaced = nullptr);

private:
    struct Mapped {
        int question;
        size_t column;
    };
    std::vector<Mapped> mapped_;
    bool splitAddress_;
    RowValues row_;  // the questions of no column stay as they are: empty
};

// Whether an entry can be stored, and why not. The book takes a last name that
// marks a freed slot ("DELETED" in any letter case) for a free slot, so such an
// entry would vanish and its record be reused.
enum class Storable { Yes, Unnamed, DeletedMark };
Storable CheckStorable(books::RecordView entry);
// An entry the books can show: a last name or a company, and not the freed-slot mark.
inline bool IsStorableEntry(books::RecordView entry) {
    return CheckStorable(entry) == Storable::Yes;
}

}  // namespace exchange
