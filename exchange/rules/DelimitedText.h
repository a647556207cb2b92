#pragma once
// Delimited text as the import reads it: the file's bytes turned into the books'
// Windows-1252, and a reader of its lines and values. Lines end at CR LF, LF or
// CR; a value may be quoted ("a, b" is one value, "" inside quotes is one quote,
// and a quoted value may hold line breaks). A quote that is never closed has no
// meaning: the value then runs to the next separator or line end as written, and
// so do the values of every later quote.
#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/FileText.h"

namespace exchange {

struct BookText {
    QByteArray bytes;  // Windows-1252
    filetext::Form form;
    // The text holds a NUL character: the file is no text the import reads
    // (a binary file, or UTF-16 the codec could not tell for it).
    bool holdsNul = false;
    // Where a character the books cannot hold was replaced, in order.
    std::vector<qsizetype> replacedAt;
    // Bytes of a UTF-8 file read as Windows-1252, and a last byte of UTF-16 dropped.
    filetext::Reading reading;
};

// The file's text in the form the codec finds (filetext::FormOf): UTF-8 and
// UTF-16 are converted (as filetext::Decode reads them), a character the books cannot hold becoming the closest
// letter they hold, else '?' (cp1252::encodeClosest); Windows-1252 is taken
// unchanged, without a UTF-8 mark that leads it.
BookText ToBookText(const QByteArray &raw);

class DelimitedReader {
public:
    // `text` must outlive the reader. `separator` is one or more bytes.
    DelimitedReader(std::string_view text, std::string_view separator);

    // Reads the next line's values into `values` (reusing its strings). Leading
    // blanks of a line are skipped unless `keepLeadingBlanks`; a line that holds
    // nothing but blanks is passed over. False at the end of the text.
    bool next(std::vector<std::string> &values, bool keepLeadingBlanks = false);
    // The same, each value read as a view: of the text where the value stands
    // in it as written, else of memory of the reader's own. The views hold until
    // the reader reads again or ends.
    bool next(std::vector<std::string_view> &values, bool keepLeadingBlanks = false);
    // Passes over the next line as next() reads it (leading blanks skipped),
    // keeping none of its values. False at the end of the text. A copy of the
    // reader made after it goes on reading where it stands, as the reader would.
    bool skip();

    // The offsets in the text of characters replaced on its way in, in order (they
    // must outlive the reader): each value read then tells whether it holds one.
    void markReplaced(const std::vector<qsizetype> *offsets) { replaced_ = offsets; }
    // By value of the line read last: 1 where it holds a replaced character. Empty
    // when no offsets were given.
    const std::vector<char> &replacedValues() const { return holds_; }

    // The 1-based number of the physical line where the last value list began.
    int lineNumber() const { return startLine_; }
    bool atEnd() const { return pos_ >= text_.size(); }

private:
    bool atLineEnd(size_t p) const;
    bool atSeparator(size_t p) const {
        if (sep_.size() == 1) return p < text_.size() && text_[p] == sep_[0];
        return text_.compare(p, sep_.size(), sep_) == 0;
    }
    size_t skipLineEnd(size_t p);
    bool read(std::vector<std::string_view> *values, bool keepLeadingBlanks);
    // Reads one value: a view of the text, or of `built` where the value is
    // not as written (quotes taken away). Only passes over it when `built` is
    // null.
    std::string_view readField(std::string *built);
    bool replacedWithin(size_t from, size_t to);

    std::string_view text_;
    std::string_view sep_;
    size_t pos_ = 0;
    int line_ = 1;
    int startLine_ = 0;
    bool quotesUnclosed_ = false;
    std::array<bool, 256> stops_{};  // bytes that may end an unquoted value
    uint64_t sepWord_ = 0;           // the separator's first byte in each byte
    const std::vector<qsizetype> *replaced_ = nullptr;
    size_t nextReplaced_ = 0;        // the first of them not before the value being read
    std::vector<char> holds_;        // by value of the line read last
    std::deque<std::string> built_;  // by value: where a value not as written was built
};

// The column names of a header line as the wizard lists them: the first as it
// stands, the others with blanks removed at both ends. Fewer than two columns
// means the line holds no separator, and the file cannot be imported.
std::vector<QString> HeaderColumns(const QByteArray &bookText, std::string_view separator);

}  // namespace exchange
