#pragma once
// One source row made into one address-book entry: the value each question's
// column gives, trimmed, placed in its field; the city line built from the city,
// state and zip code columns or taken from the one combined column.
#include <string>
#include <string_view>
#include <vector>

#include "books/rules/ContactRecord.h"
#include "exchange/rules/ImportAnswers.h"

namespace DATAIMP {

// A question's value for one row: Windows-1252 bytes, and whether the column gave
// a value (for the city line: only a state that is there adds ", ").
struct QuestionValue {
    std::string_view text;
    bool named = false;
};
using RowValues = std::array<QuestionValue, QuestionCount>;

// Every field written: the mapped ones with their value (blanks removed at both
// ends, cut to the width), the others blank. Zero bytes in a value become blanks,
// so no written field can look never written.
Vesk::ContactRecord BuildImportedEntry(const RowValues &values, bool splitAddress);
// The same, made in the RecordLength bytes at `out`.
void BuildImportedEntry(const RowValues &values, bool splitAddress, char *out);

// The text source's answers read once: each question's column, -1 for "None".
struct TextColumns {
    std::array<int, QuestionCount> column{};
    bool splitAddress = false;
};
TextColumns ResolveTextAnswers(const ImportAnswers &answers, int importColumnCount);

// One line's values by column (a column the line does not reach reads as "").
Vesk::ContactRecord MapTextRow(const std::vector<std::string> &values, const TextColumns &columns);
void MapTextRow(const std::vector<std::string> &values, const TextColumns &columns, char *out);

// An entry the books can show: a last name (not the deleted mark) or a company.
bool IsStorableEntry(Vesk::RecordView entry);

}  // namespace DATAIMP
