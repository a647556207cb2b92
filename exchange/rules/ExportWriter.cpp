#include "exchange/rules/ExportWriter.h"

#include <fcntl.h>
#include <sys/uio.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <future>
#include <memory>
#include <system_error>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <string>
#include <string_view>
#include <vector>


#include "books/rules/BookFile.h"
#include "exchange/rules/ExchangeLog.h"
#include "exchange/rules/KeptBuffers.h"
#include "exchange/rules/UpperText.h"
#include "platform/files/DurableFile.h"
#include "platform/text/Windows1252.h"

namespace exchange {

using books::Field;
using books::RecordView;

namespace {

// The record fields of the 25 columns, in order.
constexpr Field kColumns[ExportColumnCount] = {
    Field::Title,      Field::FirstName,     Field::LastName,     Field::JobTitle,     Field::Company,
    Field::Address1,   Field::Address2,      Field::Address3,     Field::Address4,     Field::PostalCode,
    Field::Country,    Field::HomePhone,     Field::WorkPhone,    Field::FaxNumber,    Field::PagerNumber,
    Field::OtherPhone, Field::EMailAddress,  Field::WebPage,      Field::Memo,         Field::Class,
    Field::Salutation, Field::DateReference, Field::CustomField1, Field::CustomField2, Field::SpouseName,
};

// A field's text: zero bytes dropped, blanks removed at both ends.
std::string_view FieldText(RecordView r, Field f, std::string &scratch) {
    std::string_view v = r.raw(f);
    if (v.find('\0') != std::string_view::npos) {
        scratch.clear();
        for (char c : v)
            if (c != '\0') scratch += c;
        v = scratch;
    }
    const size_t b = v.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    return v.substr(b, v.find_last_not_of(' ') - b + 1);
}

// Appends one value as it stands in a line: quoted (quotes doubled) when it holds
// a quote, a line break or any character of the separator. A value that only
// begins or ends with part of a separator of several characters would otherwise
// run into the separator beside it ("ends;" before ";;").
template <class Text>
void AppendValue(Text &out, std::string_view value, std::string_view separator) {
    const bool quote = value.find_first_of("\"\r\n") != std::string_view::npos ||
                       (!separator.empty() && value.find_first_of(separator) != std::string_view::npos);
    if (!quote) {
        out.append(value.data(), static_cast<decltype(out.size())>(value.size()));
        return;
    }
    out += '"';
    for (char c : value) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

// Which bytes of one record are not blanks, and which may need care (control
// bytes such as zero bytes and line breaks, quotes, the separator's bytes), one
// bit a byte, so that a field is trimmed and tested by a few words whatever its
// width. A field with a byte that may need care takes the exact way.
class RecordBits {
public:
    explicit RecordBits(std::string_view separator) {
        for (int c = 0; c < 32; ++c) care_[static_cast<size_t>(c)] = true;
        care_['"'] = true;
        for (const char c : separator) care_[static_cast<unsigned char>(c)] = true;
        // Up to two distinct separator bytes are looked for many at a time; a
        // separator of more is looked for byte by byte.
        std::string distinct;
        for (const char c : separator)
            if (distinct.find(c) == std::string::npos) distinct += c;
        wide_ = distinct.size() <= 2;
        if (!distinct.empty()) sep_[0] = sep_[1] = distinct[0];
        if (distinct.size() > 1) sep_[1] = distinct[1];
    }

    void read(const char *bytes) {
        size_t i = 0;
        uint64_t any = 0;
#if defined(__SSE2__)
        const __m128i blank = _mm_set1_epi8(' '), control = _mm_set1_epi8(31), quote = _mm_set1_epi8('"'),
                      sep = _mm_set1_epi8(sep_[0]), sep2 = _mm_set1_epi8(sep_[1]);
        for (; wide_ && i + 64 <= static_cast<size_t>(books::RecordLength); i += 64) {
            uint64_t filled = 0, care = 0;
            for (size_t k = 0; k < 64; k += 16) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + i + k));
                const __m128i hit =
                    _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(v, control), v), _mm_cmpeq_epi8(v, quote)),
                                 _mm_or_si128(_mm_cmpeq_epi8(v, sep), _mm_cmpeq_epi8(v, sep2)));
                filled |= static_cast<uint64_t>(static_cast<uint16_t>(~_mm_movemask_epi8(_mm_cmpeq_epi8(v, blank))))
                          << k;
                care |= static_cast<uint64_t>(static_cast<uint16_t>(_mm_movemask_epi8(hit))) << k;
            }
            filled_[i / 64] = filled;
            care_bits_[i / 64] = care;
            any |= care;
        }
#endif
        for (; i < static_cast<size_t>(books::RecordLength); i += 64) {
            uint64_t filled = 0, care = 0;
            for (size_t k = 0; k < 64 && i + k < static_cast<size_t>(books::RecordLength); ++k) {
                const auto b = static_cast<unsigned char>(bytes[i + k]);
                filled |= static_cast<uint64_t>(b != ' ') << k;
                care |= static_cast<uint64_t>(care_[b]) << k;
            }
            filled_[i / 64] = filled;
            care_bits_[i / 64] = care;
            any |= care;
        }
        allPlain_ = !any;
    }

    // No byte of the field needs care.
    bool plain(Field f) const {
        if (allPlain_) return true;
        const books::FieldSpec &s = books::Spec(f);
        const size_t from = static_cast<size_t>(s.offset), to = from + static_cast<size_t>(s.width);
        for (size_t at = from; at < to;) {
            const size_t word = at / 64, bit = at % 64;
            uint64_t v = care_bits_[word] >> bit;
            if (to - at < 64 - bit) v &= (uint64_t{1} << (to - at)) - 1;
            if (v) return false;
            at = (word + 1) * 64;
        }
        return true;
    }

    // The field's bytes from its first to its last that is not a blank.
    std::string_view trimmed(const char *bytes, Field f) const {
        const books::FieldSpec &s = books::Spec(f);
        const size_t from = static_cast<size_t>(s.offset), to = from + static_cast<size_t>(s.width);
        size_t first = to;
        for (size_t at = from; at < to;) {
            const size_t word = at / 64;
            const uint64_t v = filled_[word] >> (at % 64);
            if (v) {
                first = std::min(to, at + static_cast<size_t>(std::countr_zero(v)));
                break;
            }
            at = (word + 1) * 64;
        }
        if (first == to) return {};
        size_t end = first + 1;
        for (size_t at = to; at > first;) {
            const size_t word = (at - 1) / 64, bit = (at - 1) % 64;
            const uint64_t v = filled_[word] & (bit == 63 ? ~uint64_t{0} : (uint64_t{2} << bit) - 1);
            if (v) {
                end = std::max(end, word * 64 + 64 - static_cast<size_t>(std::countl_zero(v)));
                break;
            }
            at = word * 64;
        }
        return {bytes + first, end - first};
    }

private:
    static constexpr size_t kWords = (books::RecordLength + 63) / 64;
    std::array<uint64_t, kWords> filled_{}, care_bits_{};
    std::array<bool, 256> care_{};
    char sep_[2] = {'\0', '\0'};  // the separator's bytes (one twice when alone)
    bool wide_ = true;            // no more than two distinct separator bytes
    bool allPlain_ = false;
};

// A line of the export: where its entry's upper-cased key lies among the book's
// keys, and its text (lines are made in file order, so their places in the
// blocks also order entries of equal keys).
struct Line {
    quint64 prefix;  // the key's first four characters, for a quick first comparison
    size_t keyAt, keyLength;
    const char *text;
    size_t length;
    size_t order;
};

// The memory one book's lines take: their text in blocks of `blockBytes` each,
// the lines and their keys. Books made on different threads share no line of
// memory, their lists' ends included.
struct alignas(128) LineMemory {
    std::vector<std::unique_ptr<char[]>> blocks;
    std::size_t blockBytes = 0;
    std::vector<Line> lines;
    std::u16string keys;
    std::size_t bytes() const {
        return blocks.size() * blockBytes + lines.capacity() * sizeof(Line) + keys.capacity() * sizeof(char16_t);
    }
};

// The memory of every book of an export, kept for the next export (the system
// would clear fresh pages for each, one fault per page, which costs more than
// making the lines).
struct ExportMemory {
    std::vector<LineMemory> books;
    static constexpr std::size_t KeptBytes = std::size_t(64) << 20;
    std::size_t bytes() const {
        std::size_t n = 0;
        for (const LineMemory &m : books) n += m.bytes();
        return n;
    }
};

// The text of a book's lines, in blocks that never move: a line is made in place
// at the end of the last block.
class LineBlocks {
public:
    // `longest`: the most bytes a line can take.
    LineBlocks(LineMemory &memory, size_t longest)
        : blocks_(memory.blocks), longest_(longest), size_(std::max<size_t>(1 << 20, longest)) {
        if (memory.blockBytes != size_) blocks_.clear();
        memory.blockBytes = size_;
    }

    // Where the next line is made.
    char *room() {
        if (!block_ || used_ + longest_ > size_) {
            if (next_ == blocks_.size()) blocks_.emplace_back(new char[size_]);
            block_ = blocks_[next_++].get();
            used_ = 0;
        }
        return block_ + used_;
    }
    void used(size_t n) { used_ += n; }
    // Forgets every line; the blocks stay for the next book.
    void clear() {
        next_ = used_ = 0;
        block_ = nullptr;
    }

private:
    std::vector<std::unique_ptr<char[]>> &blocks_;
    size_t longest_, size_, next_ = 0, used_ = 0;
    char *block_ = nullptr;
};

// The most bytes a line can take: every byte of every column a doubled quote,
// in quotes.
size_t LongestLine(std::string_view separator) {
    size_t longest = 2;
    for (const Field f : kColumns) longest += 2 * static_cast<size_t>(books::Spec(f).width) + 2 + separator.size();
    return longest;
}

// Keys hold no zero character, so a short key's missing characters as zeros
// order it before its longer ones, as the comparison of the whole keys does.
quint64 KeyPrefix(std::u16string_view key) {
    quint64 prefix = 0;
    for (size_t i = 0; i < 4; ++i) prefix = prefix << 16 | (i < key.size() ? key[i] : 0u);
    return prefix;
}

}  // namespace

QByteArray ExportValue(const QByteArray &value, const QByteArray &separator) {
    QByteArray out;
    AppendValue(out, std::string_view(value.constData(), static_cast<size_t>(value.size())),
                std::string_view(separator.constData(), static_cast<size_t>(separator.size())));
    return out;
}

QByteArray ExportHeader(const QString &separator, const QString &custom1, const QString &custom2) {
    const QStringList titles{"Title",        "First Name",     "Last Name", "Title",
                             "Company Name", "Address 1",      "Address 2", "Address 3",
                             "Address 4",    "Address 5",      "Country",   "Phone Number",
                             "Work Number",  "Fax Number",     "Pager",     "Other Phone Number",
                             "E-Mail",       "Web Page",       "Note",      "Class",
                             "Salutation",   "Date Reference", custom1,     custom2,
                             "Spouse"};
    const QByteArray sep = cp1252::encode(separator);
    QByteArray out;
    for (int i = 0; i < titles.size(); ++i) {
        if (i) out += sep;
        out += ExportValue(cp1252::encode(titles[i]), sep);
    }
    return out + "\r\n";
}

namespace {

// One book's lines: every live entry's line, and the lines in key order
// (upper-cased keys; entries of equal keys in file order). Books made on
// different threads share no line of memory.
class alignas(128) BookLines {
public:
    BookLines(std::string_view separator, LineMemory &memory)
        : sep_(separator), bits_(separator), text_(memory, LongestLine(separator)), lines_(memory.lines),
          keys_(memory.keys) {}

    void clear(int records) {
        lines_.clear();
        lines_.reserve(static_cast<size_t>(std::max(records, 0)));
        keys_.clear();
        text_.clear();
    }

    // Adds the line of `r` when it is a live entry.
    void add(RecordView r) {
        bits_.read(r.bytes());
        auto text_of = [&](Field f) {
            return bits_.plain(f) ? bits_.trimmed(r.bytes(), f) : FieldText(r, f, scratch_);
        };
        // A slot the book takes as free is no entry, by the book's own test: the
        // import skips the same records, so what one writes the other reads.
        if (books::IsFreeSlot(r)) return;
        const std::string_view last = text_of(Field::LastName);
        const size_t keyAt = keys_.size();
        if (!last.empty()) {
            AppendUpper(keys_, last);
            keys_ += u", ";
            AppendUpper(keys_, text_of(Field::FirstName));
        } else {
            const std::string_view company = text_of(Field::Company);
            if (company.empty()) return;
            AppendUpper(keys_, company);
        }
        char *const start = text_.room();
        char *out = start;
        const auto put = [&](std::string_view v) {
            if (v.empty()) return;
            std::memcpy(out, v.data(), v.size());
            out += v.size();
        };
        for (int i = 0; i < ExportColumnCount; ++i) {
            if (i) put(sep_);
            if (bits_.plain(kColumns[i])) {
                put(bits_.trimmed(r.bytes(), kColumns[i]));
            } else {
                quoted_.clear();
                AppendValue(quoted_, FieldText(r, kColumns[i], scratch_), sep_);
                put(quoted_);
            }
        }
        put("\r\n");
        const auto length = static_cast<size_t>(out - start);
        text_.used(length);
        const size_t keyLength = keys_.size() - keyAt;
        lines_.push_back({KeyPrefix(std::u16string_view(keys_).substr(keyAt, keyLength)), keyAt, keyLength, start,
                          length, lines_.size()});
    }

    void sort() {
        const std::u16string_view all(keys_);
        std::sort(lines_.begin(), lines_.end(), [&](const Line &a, const Line &b) {
            if (a.prefix != b.prefix) return a.prefix < b.prefix;
            const int c = all.substr(a.keyAt, a.keyLength).compare(all.substr(b.keyAt, b.keyLength));
            return c ? c < 0 : a.order < b.order;
        });
    }

    const std::vector<Line> &lines() const { return lines_; }

private:
    std::string_view sep_;
    RecordBits bits_;
    LineBlocks text_;
    std::vector<Line> &lines_;
    std::u16string &keys_;
    std::string scratch_, quoted_;
};

// Reads a book's lines through its pass; a read error is told to the user. False
// with `error` when the book cannot be read through.
bool ReadBookLines(const QString &bookPath, BookLines &out, QString *error) {
    auto book = books::BookFile::Open(bookPath, books::BookFile::Mode::Read, error, true);
    if (!book) return false;
    out.clear(book->recordCount());
    book->forEach([&](int, RecordView r) {
        out.add(r);
        return true;
    });
    if (book->readFailed()) {
        if (error) *error = QStringLiteral("The address book \"%1\" could not be read to its end.").arg(bookPath);
        return false;
    }
    out.sort();
    return true;
}

// The same on a thread of its own, telling no one anything: false on any failure
// (or when `stop` is set), and the book is then read again the usual way.
bool ReadBookLinesQuietly(const QString &bookPath, BookLines &out, const std::atomic<bool> &stop) {
    auto book = books::BookFile::Open(bookPath, books::BookFile::Mode::Read, nullptr, true);
    if (!book) return false;
    const int count = book->recordCount();
    out.clear(count);
    const int batch = std::clamp(count, 1, books::BookFile::kPassBatch);
    std::vector<char> buffer(static_cast<size_t>(batch) * books::RecordLength);
    for (int n = 1; n <= count; n += batch) {
        const int records = std::min(batch, count - n + 1);
        if (stop || !book->readRecords(n, buffer.data(), records)) return false;
        for (int i = 0; i < records; ++i)
            out.add(RecordView(buffer.data() + static_cast<size_t>(i) * books::RecordLength));
    }
    out.sort();
    return true;
}

}  // namespace

QString SeparatorProblem(const QString &separator) {
    if (separator.startsWith(u'"'))
        return QStringLiteral(
            "The separator cannot begin with a quotation mark (\"): a value that needs it is written "
            "between quotation marks, and no program could tell those from the separator.");
    if (separator.contains(u'\r') || separator.contains(u'\n'))
        return QStringLiteral(
            "The separator cannot hold a line break: no program could tell it from the end of a "
            "line.");
    return {};
}

bool WriteExportFile(const QString &target, const QString &separator, const QString &custom1, const QString &custom2,
                     const QStringList &bookPaths, QString *error, std::vector<int> *entries) {
    if (const QString problem = SeparatorProblem(separator); !problem.isEmpty()) {
        if (error) *error = problem;
        return false;
    }
    files::Replacement file(target);
    const auto failed = [&] {
        qCWarning(lcExchange).noquote() << "export to" << target << "failed:" << file.result().reason;
        if (error) *error = file.notWritten();
        return false;
    };
    if (!file.open()) return failed();
    // The lines go out from where they were made, about a megabyte at a time,
    // each megabyte sent on to the disk while the next is written, so that
    // little is left for the sync that completes the file.
    const int fd = file.handle();
    constexpr size_t kPiece = 1 << 20;
    std::vector<iovec> pieces;
    size_t pending = 0;
    off_t written = 0;
    const auto flush = [&] {
        if (!pending) return true;
        if (!file.write(pieces)) return false;
        ::sync_file_range(fd, written, static_cast<off_t>(pending), SYNC_FILE_RANGE_WRITE);
        written += static_cast<off_t>(pending);
        pieces.clear();
        pending = 0;
        return true;
    };
    const auto add = [&](const char *bytes, size_t length) {
        pieces.push_back({const_cast<char *>(bytes), length});
        pending += length;
        return pending < kPiece || flush();
    };
    const QByteArray header = ExportHeader(separator, custom1, custom2);
    const QByteArray sepBytes = cp1252::encode(separator);
    const std::string_view sep(sepBytes.constData(), static_cast<size_t>(sepBytes.size()));
    if (!add(header.constData(), static_cast<size_t>(header.size()))) return failed();
    // The books after the first are read on threads of their own while the first
    // is read and written; one that fails there is read again here, where its
    // reading tells the user what went wrong.
    std::atomic<bool> stop = false;
    Kept<ExportMemory> memory;
    if (memory->books.size() < static_cast<size_t>(bookPaths.size()))
        memory->books.resize(static_cast<size_t>(bookPaths.size()));
    std::vector<std::unique_ptr<BookLines>> books;
    std::vector<std::future<bool>> ahead;
    struct StopAhead {
        std::atomic<bool> &stop;
        ~StopAhead() { stop = true; }
    };
    for (qsizetype i = 0; i < bookPaths.size(); ++i) {
        books.push_back(std::make_unique<BookLines>(sep, memory->books[static_cast<size_t>(i)]));
        if (i == 0) continue;
        try {
            ahead.push_back(std::async(std::launch::async, ReadBookLinesQuietly, bookPaths[i], std::ref(*books.back()),
                                       std::cref(stop)));
        } catch (const std::system_error &) {
            break;  // no thread to be had: the rest are read here
        }
    }
    const StopAhead stopAhead{stop};  // a failure here ends the others' reading
    for (qsizetype i = 0; i < bookPaths.size(); ++i) {
        BookLines &book = *books[static_cast<size_t>(i)];
        const bool readAhead =
            i > 0 && static_cast<size_t>(i) <= ahead.size() && ahead[static_cast<size_t>(i - 1)].get();
        // Nothing is written where a book cannot be read: the old file stays.
        if (!readAhead && !ReadBookLines(bookPaths[i], book, error)) return false;
        for (const Line &l : book.lines())
            if (!add(l.text, l.length)) return failed();
        if (!flush()) return failed();
    }
    if (!file.commit()) return failed();
    if (entries) {
        entries->clear();
        for (const auto &book : books) entries->push_back(static_cast<int>(book->lines().size()));
    }
    return true;
}

}  // namespace exchange
