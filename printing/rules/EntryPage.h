#pragma once
// The selected entry on one page: its key, job title, class and date reference,
// company, address, numbers (when "LetterTel" is 1), web page, custom fields and
// memo, in the contact list's font, under a rule.
#include <QString>

#include "books/rules/BookQuery.h"

namespace printing {

class EntryPageHost {
public:
    virtual ~EntryPageHost() = default;
    // The contact list's selected entry (an empty one when none) and its font.
    virtual books::ContactEntry selectedEntry() const = 0;
    virtual QString listFontName() const = 0;
    virtual double listFontSize() const = 0;
    // The current book's file name, "\DATAY.RUQ" or "\DATAW.RUQ".
    virtual QString bookFileName() const = 0;
    virtual void setStatus(const QString &text) = 0;
    virtual void showPrinterIcon(bool shown) = 0;
    virtual void processEvents() = 0;
};

// Prints the page; an empty selection or an entry the book no longer holds
// prints nothing.
void PrintCurrentEntry(EntryPageHost &host);

}  // namespace printing
