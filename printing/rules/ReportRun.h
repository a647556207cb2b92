#pragma once
// The address-book reports: the telecommunications listing and the complete
// report of one book, each in the Normal, Pocket and Mini page styles.
//
// A run reads the book file once, keeps every live entry with its record
// number and the fields it prints, puts the entries in key order with the
// program's sort, lays the pages out with the printer's own metrics and then
// prints them, so the heading's "Page # n of N" is always true.
#include <QString>
#include <array>
#include <vector>

#include "books/rules/ContactRecord.h"

namespace printer {
class PrinterObject;
}

namespace printing {

enum class ReportKind { Listing, Complete };
enum class PageStyle { Normal, Pocket, Mini };

// What a run needs of the windows around it.
class ReportHost {
public:
    virtual ~ReportHost() = default;
    // The contact list's font name and size in points, and its text colour as
    // r + 256 g + 65536 b: the reports print in the font the user chose for it.
    virtual QString listFontName() const = 0;
    virtual double listFontSize() const = 0;
    virtual int listTextColor() const = 0;
    // The status panel's text.
    virtual void setStatus(const QString &text) = 0;
    // The printer-busy icon (hiding it also hides its mark).
    virtual void showPrinterIcon(bool shown) = 0;
    // Lets pending user-interface events run: a click on the printer icon
    // reaches the run only here.
    virtual void processEvents() = 0;
};

// One live entry of a book.
struct BookEntry {
    QString key;     // its ContactKey
    int record = 0;  // its record number in the file
    bool company = false;
    bool lineBreaks = false;      // a kept field holds a line break
    std::vector<QString> values;  // the trimmed fields the run keeps, in the run's field order
};

// The live entries of a book in key order.
class CollectedBook {
public:
    explicit CollectedBook(std::vector<Vesk::Field> fields);
    const std::vector<Vesk::Field> &fields() const { return fields_; }
    // A kept field of an entry ("" for a field the run does not keep).
    const QString &value(const BookEntry &e, Vesk::Field f) const;

    std::vector<BookEntry> entries;

private:
    std::vector<Vesk::Field> fields_;
    std::array<int, Vesk::FieldCount> slot_{};
};

// Reads the book file at `path` once (creating it empty when it is missing) and
// collects its live entries: a person when the trimmed last name is neither
// empty, nor never written, nor "DELETED"; a company listing when the last name
// is blank and the company is not. The keys go through the shared key list and
// its sort (ascending, without regard to case); entries with equal keys keep
// their file order, and every entry stands exactly once. False, with nothing
// collected, when the file cannot be opened.
bool CollectBook(const QString &path, CollectedBook &book);

// The fields a report of this kind prints.
std::vector<Vesk::Field> ReportFields(ReportKind kind);

// Runs one report of book 1 ("Yellow Pages") or 2 ("White Pages") on the
// program's printer. The book's own file is read; the address-book context of
// the main window is neither read nor changed. A click on the printer icon
// (PrintCancel) stops the run at its next page: nothing more is printed.
void RunReport(ReportKind kind, PageStyle style, int book, ReportHost &host);

}  // namespace printing
