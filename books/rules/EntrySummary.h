#pragma once
// The summary of the selected entry shown under the contact list: up to ten lines
// built from the record the list line names.
#include "books/rules/ContactRecord.h"

#include <QString>

namespace Vesk {

// The summary text of a record: a person's (`company` false) or a company
// listing's. Lines are joined by CR LF; the first "&" becomes "+".
QString EntrySummaryText(RecordView record, bool company);

// Looks `selectedLine` up in the book (exact names; a company listing needs only a
// blank last name) and gives its summary, "" when nothing is selected or found. A
// book that cannot be opened gives "" without a message: this runs on every click.
QString EntrySummary(const QString &bookFileName, const QString &selectedLine);

}  // namespace Vesk
