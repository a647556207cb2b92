#pragma once
// The address-book reports: the telecommunications listing and the complete
// report of one book, each in the Normal, Pocket and Mini page styles.
//
// A run reads the book file once, keeps every live entry with its record
// number and the fields it prints, puts the entries in key order with the
// program's sort, lays the pages out with the printer's own metrics and then
// prints them, so the heading's "Page # n of N" is always true.
#include <QString>
#include <QStringView>
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "books/rules/ContactRecord.h"
#include "common/LargeBuffer.h"
#include "common/PrinterIcon.h"

namespace printer {
class PrinterObject;
}  // namespace printer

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
    // Lets pending user-interface events run: after the book is read, at each
    // page and at the run's end. (While the book is read and laid out the window
    // answers its events all along.)
    virtual void processEvents() = 0;
    // The user's request to stop printing, which that click raises.
    virtual Vesk::PrintCancel &printCancel() = 0;
};

// The live entries of a book in key order. Each entry's key and kept fields
// stay as the file holds them (Windows-1252 bytes, blanks trimmed), one entry
// after another in one buffer, so a large book takes few allocations and an
// entry is read from one place.
class CollectedBook {
public:
    struct Entry {
        // The first eight characters of its key upper-cased, as two numbers that
        // order as they do.
        quint64 order = 0, orderNext = 0;
        unsigned at = 0;  // where its key and fields start in the buffer
        int record = 0;   // its record number in the file
        bool company = false;
    };
    // An entry's key and kept fields as text.
    struct Text {
        std::u16string chars;
        std::vector<unsigned> bounds;  // the key, then each kept field: start and end in chars
        QStringView key() const { return piece(0); }
        QStringView piece(size_t i) const {
            return QStringView(chars.data() + bounds[i], qsizetype(bounds[i + 1] - bounds[i]));
        }
    };

    explicit CollectedBook(std::vector<books::Field> fields);
    const std::vector<books::Field> &fields() const { return fields_; }
    void clear();

    // In key order.
    Vesk::LargeVector<Entry> entries;

    // Decodes an entry into `text`, whose room is kept from one entry to the next.
    void decode(const Entry &e, Text &text) const;
    // Asks for an entry's bytes to be brought into the cache: the entries lie in
    // file order and are read in key order.
    void prefetch(const Entry &e) const;
    // The key of an entry as the file holds it.
    std::string_view storedKey(const Entry &e) const;
    // A kept field of a decoded entry ("" for a field the run does not keep).
    QStringView value(const Text &text, books::Field f) const {
        const int i = slot_[static_cast<size_t>(f)];
        return i < 0 ? QStringView() : text.piece(static_cast<size_t>(i) + 1);
    }

private:
    friend bool CollectBook(const QString &path, CollectedBook &book);
    std::vector<books::Field> fields_;
    std::array<int, books::FieldCount> slot_{};
    // Per entry: the key's and each kept field's length (two bytes each), then
    // their bytes.
    Vesk::LargeString<char> bytes_;
};

// Reads the book file at `path` once (creating it empty when it is missing) and
// collects its live entries: a person when the trimmed last name is neither
// empty, nor never written, nor "DELETED"; a company listing when the last name
// is blank and the company is not. The entries are sorted by their keys,
// upper-cased and compared by character code; entries with equal keys keep
// their file order, and every entry stands exactly once. False, with nothing
// collected, when the file cannot be opened.
bool CollectBook(const QString &path, CollectedBook &book);

// The fields a report of this kind prints.
std::vector<books::Field> ReportFields(ReportKind kind);

// Runs one report of book 1 ("Yellow Pages") or 2 ("White Pages") on the
// program's printer, reading the book's own file. A click on the printer icon (the
// host's PrintCancel) stops the run at its next page: nothing more is printed;
// given while the book is read or laid out, nothing is printed at all.
//
// The figures of the run, which its headings and status texts show: the
// entries of the book, the page being printed and the pages of the job, the
// book's title and the font of its lines. A run that printed nothing leaves
// them at zero and empty.
struct ReportFigures {
    int TotalEntries = 0;
    int PageNumber = 0;
    int PageCount = 0;
    QString BookTitle;
    QString PrintLine;
};
ReportFigures RunReport(ReportKind kind, PageStyle style, int book, ReportHost &host);

}  // namespace printing
