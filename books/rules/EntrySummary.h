#pragma once
// The summary of the selected entry shown under the contact list: up to ten lines
// built from the record the list line names.
#include <QString>
#include <optional>

#include "books/rules/BookQuery.h"
#include "books/rules/ContactRecord.h"

namespace books {

// The summary text of a record: a person's (`company` false) or a company
// listing's. Lines are joined by CR LF; the first "&" becomes "+".
QString EntrySummaryText(RecordView record, bool company);

// The summary of the contact list's `entry`: the record it was made from while
// that still holds it, else the first found by name
// (exact names; a company listing needs only a blank last name). "" when nothing
// is selected or found. A book that cannot be opened gives "" without a message:
// this runs on every click. `shown`, when given, receives the record the summary
// was made from, with its number (none when nothing was found).
QString EntrySummary(const QString &bookFileName, const ContactEntry &entry,
                     std::optional<FoundRecord> *shown = nullptr);

}  // namespace books
