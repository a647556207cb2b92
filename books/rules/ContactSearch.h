#pragma once
// The contact search: which fields of a record hold a text, the matches it gives
// (each a line "Y: " or "W: ", the key, a TAB, the field text and the stored
// value, with the book and key it names), the tidy-up of bare book prefixes, and
// the pass over one or both books.
//
// The pass reads each book by its own path and takes no book context: whatever
// runs from events during the pass sees the main window's book as it is.
#include <QString>
#include <QStringList>
#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

#include "books/rules/ContactRecord.h"

namespace books {

inline constexpr int SearchFieldCount = 26;

struct SearchFieldSpec {
    const char *box;      // the field box of the search window ("Check7")
    const char *caption;  // its caption; null for the custom fields (captioned from settings)
    Field field;
    const char *lineText;  // "Match: Title="; null for the custom fields
    int row, column;       // place in the search window's grid, from 0
};

// In the order in which every record is tested.
extern const std::array<SearchFieldSpec, SearchFieldCount> SearchFields;

// Which of SearchFields are ticked, by the same index.
using FieldTicks = std::array<bool, SearchFieldCount>;

// The list of matches holds at most this many lines; later ones are dropped.
inline constexpr int MaxMatchLines = 32767;

// A line of the list of matches and the entry it names: the book it was found in
// and the entry's key, as far as the line shows it.
struct SearchMatch {
    QChar book;    // 'Y' ("Yellow Pages") or 'W' ("White Pages")
    QString key;   // "Last, First" or the company; cut where the line is cut
    QString line;  // the book letter, ": ", the key, a TAB, the field text and the stored value
    int tab = -1;  // the letter tab the contact list files the entry under (ListTab); -1 for none
};

// Tests records against one search text. Works on the stored bytes, so a record
// costs a case fold and a substring search per ticked field; text is decoded
// only for the lines of a match.
// The widest step, in bytes, that a record is scanned with: 32 or 16 where the
// processor has such registers, else one byte at a time. A matcher given a
// narrower widest step picks a narrower scan; every scan finds the same places.
inline constexpr int WidestScanStep = 64;

class RecordMatcher {
public:
    // `custom1` and `custom2` are the names the custom fields go by in the lines
    // (trimmed here).
    RecordMatcher(const QString &searchText, const QString &custom1, const QString &custom2,
                  int widestScanStep = WidestScanStep);

    // Appends the matches of one record: one per ticked field that holds the
    // text, a person line and/or a company line as the last name decides. A line
    // ends at its first zero character, as the list keeps it.
    void match(RecordView r, QChar bookLetter, const FieldTicks &ticks, std::vector<SearchMatch> &matches) const;

    // The field text of SearchFields[index] in a line ("Match: Address 5=").
    const QString &lineText(int index) const { return lineTexts_[index]; }

    // What a scan of a record looks for: a mask and a target byte for the
    // needle's first character, then for its last, which stands `last` bytes
    // further on.
    struct StartKeys {
        std::array<unsigned char, 4> bytes{};
        int last = 0;
    };

private:
    // Indexed by Field: the fields whose stored text holds the needle.
    using FieldHits = std::bitset<FieldCount>;
    FieldHits fieldsHolding(RecordView r, const FieldTicks &ticks) const;
    void chooseScan(int widestStep);

    std::string needle_;       // upper-cased, trimmed, as Windows-1252 bytes
    bool impossible_ = false;  // the text holds a character no book can store
    // Where the needle may start, and the scan that finds those places, chosen
    // once for the processor.
    StartKeys keys_{};
    int (*scan_)(const char *record, int from, int to, const StartKeys &keys, std::uint16_t *out) = nullptr;
    // The bytes from the first ticked field to the last, for the ticks last seen.
    mutable FieldTicks windowTicks_{};
    mutable int windowFrom_ = 0, windowTo_ = 0;
    std::array<QString, SearchFieldCount> lineTexts_;
};

// True for a line that is only a book prefix: trimmed two or three characters
// long, or "Y: ", "W: ", "Y:  ", "W:  " followed by a TAB.
bool IsBarePrefixLine(const QString &line);
// The matches whose lines are not bare prefixes, in their order.
std::vector<SearchMatch> Filterit(const std::vector<SearchMatch> &matches);

// What the pass needs of the search window. Each is asked afresh at the moment
// the search reads it: the text at the start of each book, the ticks after each
// pause for events, "Both Books" when the first book is done.
class SearchHost {
public:
    virtual ~SearchHost() = default;
    virtual QString searchText() = 0;
    virtual FieldTicks ticks() = 0;
    virtual bool bothBooks() = 0;
    virtual void addMatches(const std::vector<SearchMatch> &matches) = 0;
    // Lets pending events run; false ends the pass (a second press, the window
    // closing).
    virtual bool pause() = 0;
};

enum class SearchEnd { Finished, Stopped };

// How long the pass reads before it lets events run, in milliseconds.
inline constexpr int SearchPauseEveryMs = 10;

// Scans "Yellow Pages", then "White Pages" when the host asks for both books.
// Pauses for events every `pauseEveryMs` milliseconds (0: after every record),
// not after every record, so a large book costs little more than reading it
// while the windows stay responsive.
SearchEnd RunContactSearch(SearchHost &host, const QString &custom1, const QString &custom2,
                           int pauseEveryMs = SearchPauseEveryMs);

}  // namespace books
