#include "books/rules/ContactSearch.h"

#include <QElapsedTimer>
#include <algorithm>
#include <bitset>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define DORVANE_SCAN_X86 1
#endif

#include "books/rules/BookFile.h"
#include "books/rules/BookQuery.h"
#include "platform/text/VbText.h"
#include "platform/text/Windows1252.h"

namespace books {

const std::array<SearchFieldSpec, SearchFieldCount> SearchFields = {{
    {"Check7", "Title ", Field::Title, "Match: Title=", 0, 0},
    {"Check2", "First Name", Field::FirstName, "Match: First Name=", 0, 1},
    {"Check3", "Last Name", Field::LastName, "Match: Last Name=", 0, 2},
    {"Check5", "Job Title", Field::JobTitle, "Match: Job Title=", 0, 3},
    {"Check6", "Company", Field::Company, "Match: Company=", 0, 4},
    {"Check13", "Address 1", Field::Address1, "Match: Address 1=", 0, 5},
    {"Check14", "Address 2", Field::Address2, "Match: Address 2=", 1, 0},
    {"Check21", "Address 3", Field::Address3, "Match: Address 3=", 1, 1},
    {"Check22", "Address 4", Field::Address4, "Match: Address 4=", 1, 2},
    {"Check23", "Address 5", Field::PostalCode, "Match: Address 5=", 1, 3},
    {"Check15", "Country", Field::Country, "Match: Country=", 1, 4},
    {"Check9", "Salutation", Field::Salutation, "Match: Salutation=", 1, 5},
    {"Check4", "Home Phn", Field::HomePhone, "Match: Home Phone=", 2, 0},
    {"Check16", "Work Phn", Field::WorkPhone, "Match: Work Phone=", 2, 1},
    {"Check8", "Fax", Field::FaxNumber, "Match: Fax=", 2, 2},
    {"Check18", "Pager", Field::PagerNumber, "Match: Pager=", 2, 3},
    {"Check17", "Other Phn", Field::OtherPhone, "Match: Other Phone=", 2, 4},
    {"Check24", "E-Mail", Field::EMailAddress, "Match: E-Mail=", 2, 5},
    {"Check26", "Web Page", Field::WebPage, "Match: WebPage=", 3, 0},
    {"Check10", "Note", Field::Memo, "Match: Note=", 3, 1},
    {"Check12", "Class", Field::Class, "Match: Class=", 3, 2},
    {"Check25", "Date", Field::DateReference, "Match: Date Reference=", 3, 3},
    {"Check19", nullptr, Field::CustomField1, nullptr, 4, 4},
    {"Check20", nullptr, Field::CustomField2, nullptr, 4, 5},
    {"Check27", "Spouse", Field::SpouseName, "Match: Spouse Name=", 3, 4},
    {"Check28", "File Attach", Field::FileAttachment, "Match: File Attachment=", 3, 5},
}};

namespace {

// Upper case of each Windows-1252 byte, one character at a time: a letter whose
// capital has no byte of its own (ß, µ) stays as it is.
struct UpperTable {
    std::array<unsigned char, 256> map{};
    UpperTable() {
        for (int b = 0; b < 256; ++b) {
            const char byte = static_cast<char>(b);
            const QChar c = cp1252::decode(std::string_view(&byte, 1)).at(0);
            const QChar u = c.toUpper();
            const QByteArray e = cp1252::encode(QString(u));
            const bool representable = e.size() == 1 && (e.at(0) != '?' || u == u'?');
            map[static_cast<size_t>(b)] =
                representable ? static_cast<unsigned char>(e.at(0)) : static_cast<unsigned char>(b);
        }
    }
};

const UpperTable &Upper() {
    static const UpperTable table;
    return table;
}

// Folds `n` bytes into `out`. Plain letters take a branch-free path the compiler
// can vectorise; the table is consulted only for bytes above 127.
void FoldUpper(const char *in, size_t n, char *out) {
    unsigned char high = 0;
    for (size_t i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(in[i]);
        high |= c;
        out[i] = static_cast<char>(c - ((static_cast<unsigned char>(c - 'a') < 26u) << 5));
    }
    if (high & 0x80u) {
        const auto &map = Upper().map;
        for (size_t i = 0; i < n; ++i) {
            const auto c = static_cast<unsigned char>(in[i]);
            if (c & 0x80u) out[i] = static_cast<char>(map[c]);
        }
    }
}

bool AllZero(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c == '\0'; });
}

}  // namespace

RecordMatcher::RecordMatcher(const QString &searchText, const QString &custom1, const QString &custom2,
                             int widestScanStep) {
    QString folded = searchText;
    for (QChar &c : folded) c = c.toUpper();
    folded = vb::Trim(folded);
    for (const QChar c : folded) {
        const QByteArray e = cp1252::encode(QString(c));
        if (e.size() != 1 || (e.at(0) == '?' && c != u'?')) {
            impossible_ = true;
            break;
        }
        needle_.push_back(e.at(0));
    }
    if (!needle_.empty() && !impossible_) chooseScan(widestScanStep);
    for (int i = 0; i < SearchFieldCount; ++i) {
        const SearchFieldSpec &s = SearchFields[static_cast<size_t>(i)];
        if (s.lineText) {
            lineTexts_[static_cast<size_t>(i)] = QString::fromLatin1(s.lineText);
        } else {
            const QString &name = s.field == Field::CustomField1 ? custom1 : custom2;
            lineTexts_[static_cast<size_t>(i)] = QStringLiteral("Match: ") + vb::Trim(name) + u'=';
        }
    }
}

void RecordMatcher::match(RecordView r, QChar bookLetter, const FieldTicks &ticks,
                          std::vector<SearchMatch> &matches) const {
    if (impossible_) return;
    // The fields that hold the text, found in one pass over the record: the
    // text's first character is looked up, and each place is compared folded
    // within its own field. A record holding it nowhere ends here.
    const FieldHits hits = needle_.empty() ? FieldHits{} : fieldsHolding(r, ticks);
    if (!needle_.empty() && hits.none()) return;
    const std::string_view last = r.raw(Field::LastName);
    const std::string_view lastTrimmed = TrimBlanks(last);
    if (lastTrimmed.size() == 7) {
        char folded[7];
        FoldUpper(lastTrimmed.data(), 7, folded);
        if (std::string_view(folded, 7) == "DELETED") return;
    }
    const bool person = !lastTrimmed.empty();
    // A last name never written is not blank, yet counts as no last name here: such
    // a record gives both lines, and the person line is cut down to its prefix.
    const bool company = lastTrimmed.empty() || AllZero(last);

    const auto decoded = [](std::string_view bytes, QString &into) {
        const qsizetype at = into.size();
        into.resize(at + static_cast<qsizetype>(bytes.size()));
        cp1252::decodeTo(bytes, reinterpret_cast<char16_t *>(into.data()) + at);
    };
    const int tab = ListTab(r);
    // The keys, decoded once for all the record's lines: "Last, First" and the company.
    QString personKey, companyKey;
    if (person) {
        const std::string_view firstTrimmed = TrimBlanks(r.raw(Field::FirstName));
        personKey.reserve(static_cast<qsizetype>(lastTrimmed.size() + 2 + firstTrimmed.size()));
        decoded(lastTrimmed, personKey);
        personKey.append(QLatin1String(", "));
        decoded(firstTrimmed, personKey);
    }
    if (company) decoded(TrimBlanks(r.raw(Field::Company)), companyKey);

    // A line made in one piece, each part decoded straight into place: the book
    // letter, the key, a TAB, the field text and the stored value.
    const auto add = [&](const QString &key, const QString &fieldText, std::string_view stored) {
        SearchMatch m{bookLetter, key, QString(), tab};
        QString &l = m.line;
        l.reserve(3 + key.size() + 1 + fieldText.size() + static_cast<qsizetype>(stored.size()));
        l.append(bookLetter);
        l.append(QLatin1String(": "));
        l.append(key);
        l.append(u'\t');
        l.append(fieldText);
        decoded(stored, l);
        const qsizetype zero = l.indexOf(QChar(u'\0'));
        if (zero >= 0) {
            l.truncate(zero);
            if (m.key.size() > zero - 3) m.key.truncate(std::max<qsizetype>(zero - 3, 0));
        }
        matches.push_back(std::move(m));
    };
    for (int i = 0; i < SearchFieldCount; ++i) {
        if (!ticks[static_cast<size_t>(i)]) continue;
        const Field f = SearchFields[static_cast<size_t>(i)].field;
        // The needle is trimmed, so where it occurs in the padded field it occurs
        // in the trimmed value too.
        const bool hit = needle_.empty() ? !TrimBlanks(r.raw(f)).empty() : hits[static_cast<size_t>(f)];
        if (!hit) continue;
        const QString &fieldText = lineTexts_[static_cast<size_t>(i)];
        if (person) add(personKey, fieldText, r.raw(f));
        if (company) add(companyKey, fieldText, r.raw(f));
    }
}

namespace {

// Where in a record a text may start: a byte that folds to its first character
// with, for a text of two or more, one that folds to its last character where
// that one would stand. Two characters apart are rarer together than two
// neighbours, so fewer places are compared in full. For each of the two the
// keys hold a mask and a target: a byte is taken where the byte with the mask's
// bits set equals the target. The mask is every bit in which the bytes folding
// to the character differ (0x20 between most capitals and their small letters),
// so every such byte is taken, and a few others may be.
using StartKeys = RecordMatcher::StartKeys;

// Each scan looks at the places from byte `from` up to byte `to` of a record at
// which a text as long as the keys tell fits before `to`, writes those that
// match the keys to `out`, in order, and returns how many. A place whose text
// would run past its field's end may be among them; the check against the
// field's end drops it.

// One byte at a time, for any processor.
template <bool Pair>
int ScanPlain(const char *record, int from, int to, const StartKeys &keys, std::uint16_t *out) {
    const auto *r = reinterpret_cast<const unsigned char *>(record);
    const auto &k = keys.bytes;
    const int last = Pair ? keys.last : 0;
    int n = 0;
    for (int p = from; p < to - last; ++p)
        if ((r[p] | k[0]) == k[1] && (!Pair || (r[p + last] | k[2]) == k[3])) out[n++] = static_cast<std::uint16_t>(p);
    return n;
}

#ifdef DORVANE_SCAN_X86
// Appends the places of a chunk's match bits, leaving out those below `from`.
template <typename Bits>
inline int TakeBits(Bits bits, int at, int from, std::uint16_t *out, int n) {
    if (at < from) bits &= ~Bits{0} << (from - at);
    while (bits) {
        out[n++] = static_cast<std::uint16_t>(at + __builtin_ctzll(bits));
        bits &= bits - 1;
    }
    return n;
}

// Runs `bitsAt` over the places `Width` at a time. The last chunk overlaps the
// one before it so that no load reads past `to` (a text of two or more loads its
// last character's byte further on); fewer places than a chunk go one at a time.
template <int Width, bool Pair, typename BitsAt>
inline int ScanChunks(const char *record, int from, int to, const StartKeys &k, std::uint16_t *out, BitsAt bitsAt) {
    const int end = to - (Pair ? k.last : 0);
    if (end - from < Width) return ScanPlain<Pair>(record, from, to, k, out);
    int n = 0, p = from;
    for (; p + Width <= end; p += Width)
        if (const auto bits = bitsAt(p)) n = TakeBits(bits, p, p, out, n);
    if (p < end) n = TakeBits(bitsAt(end - Width), end - Width, p, out, n);
    return n;
}

// Sixteen places at a time: the baseline of every x86-64 processor.
template <bool Pair>
__attribute__((flatten)) int ScanSse2(const char *record, int from, int to, const StartKeys &k, std::uint16_t *out) {
    const __m128i mask0 = _mm_set1_epi8(static_cast<char>(k.bytes[0]));
    const __m128i target0 = _mm_set1_epi8(static_cast<char>(k.bytes[1]));
    const __m128i mask1 = _mm_set1_epi8(static_cast<char>(k.bytes[2]));
    const __m128i target1 = _mm_set1_epi8(static_cast<char>(k.bytes[3]));
    const int last = k.last;
    return ScanChunks<16, Pair>(record, from, to, k, out, [&](int p) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(record + p));
        __m128i m = _mm_cmpeq_epi8(_mm_or_si128(a, mask0), target0);
        if constexpr (Pair) {
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(record + p + last));
            m = _mm_and_si128(m, _mm_cmpeq_epi8(_mm_or_si128(b, mask1), target1));
        }
        return static_cast<std::uint32_t>(_mm_movemask_epi8(m));
    });
}

// Sixty-four places at a time, as two halves of thirty-two, on processors that
// have the wider registers. Both characters are tested in every step, without
// a branch between them: a step of text holds the first character more often
// than not, and only the few steps that hold both go on.
template <bool Pair>
__attribute__((target("avx2"), flatten)) int ScanAvx2(const char *record, int from, int to, const StartKeys &k,
                                                      std::uint16_t *out) {
    const __m256i mask0 = _mm256_set1_epi8(static_cast<char>(k.bytes[0]));
    const __m256i target0 = _mm256_set1_epi8(static_cast<char>(k.bytes[1]));
    const __m256i mask1 = _mm256_set1_epi8(static_cast<char>(k.bytes[2]));
    const __m256i target1 = _mm256_set1_epi8(static_cast<char>(k.bytes[3]));
    const int last = k.last;
    // The places of a half, from `p` on, that match the keys.
    const auto half = [&](int p) __attribute__((target("avx2"))) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(record + p));
        __m256i m = _mm256_cmpeq_epi8(_mm256_or_si256(a, mask0), target0);
        if constexpr (Pair) {
            const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(record + p + last));
            m = _mm256_and_si256(m, _mm256_cmpeq_epi8(_mm256_or_si256(b, mask1), target1));
        }
        return static_cast<std::uint32_t>(_mm256_movemask_epi8(m));
    };
    return ScanChunks<64, Pair>(
        record, from, to, k, out, [&](int p) __attribute__((target("avx2"))) {
            return std::uint64_t{half(p)} | std::uint64_t{half(p + 32)} << 32;
        });
}
#endif

}  // namespace

void RecordMatcher::chooseScan([[maybe_unused]] int widestStep) {
    const bool pair = needle_.size() > 1;
    const size_t last = needle_.size() - 1;
    // For the first and the last character: the bits in which the bytes that
    // fold to it differ from the character's own byte.
    unsigned char differ[2] = {0, 0};
    for (int b = 0; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        char folded;
        FoldUpper(&byte, 1, &folded);
        for (size_t i = 0; i < 2; ++i)
            if (folded == needle_[i == 0 ? 0 : last])
                differ[i] |= static_cast<unsigned char>(b ^ static_cast<unsigned char>(needle_[i == 0 ? 0 : last]));
    }
    const auto key = [&](size_t i) {
        const auto c = static_cast<unsigned char>(needle_[i == 0 ? 0 : last]);
        return std::pair{differ[i], static_cast<unsigned char>(c | differ[i])};
    };
    const auto [mask0, target0] = key(0);
    const auto [mask1, target1] = key(1);
    keys_.bytes = {mask0, target0, mask1, target1};
    keys_.last = static_cast<int>(last);
    scan_ = pair ? ScanPlain<true> : ScanPlain<false>;
#ifdef DORVANE_SCAN_X86
    if (widestStep >= 64 && __builtin_cpu_supports("avx2"))
        scan_ = pair ? ScanAvx2<true> : ScanAvx2<false>;
    else if (widestStep >= 16)
        scan_ = pair ? ScanSse2<true> : ScanSse2<false>;
#endif
}

RecordMatcher::FieldHits RecordMatcher::fieldsHolding(RecordView r, const FieldTicks &ticks) const {
    // The field each byte of a record belongs to.
    static const auto fieldAt = [] {
        std::array<unsigned char, RecordLength> at{};
        for (int f = 0; f < FieldCount; ++f)
            for (int i = 0; i < RecordLayout[static_cast<size_t>(f)].width; ++i)
                at[static_cast<size_t>(RecordLayout[static_cast<size_t>(f)].offset + i)] =
                    static_cast<unsigned char>(f);
        return at;
    }();
    FieldHits hits;
    const size_t len = needle_.size();
    char folded[256];
    // No field is wider than 255 bytes, so a longer text is in none of them.
    if (len > sizeof folded - 1) return hits;
    // Only the bytes from the first ticked field to the last are looked at.
    if (ticks != windowTicks_) {
        windowTicks_ = ticks;
        windowFrom_ = RecordLength;
        windowTo_ = 0;
        for (int i = 0; i < SearchFieldCount; ++i) {
            if (!ticks[static_cast<size_t>(i)]) continue;
            const FieldSpec &spec = Spec(SearchFields[static_cast<size_t>(i)].field);
            windowFrom_ = std::min(windowFrom_, spec.offset);
            windowTo_ = std::max(windowTo_, spec.offset + spec.width);
        }
    }
    if (windowFrom_ >= windowTo_) return hits;
    const char *bytes = r.bytes();
    std::uint16_t starts[RecordLength];
    const int found = scan_(bytes, windowFrom_, windowTo_, keys_, starts);
    for (int i = 0; i < found; ++i) {
        const size_t at = starts[i];
        const unsigned char f = fieldAt[at];
        const FieldSpec &spec = RecordLayout[f];
        if (hits[f] || at + len > static_cast<size_t>(spec.offset + spec.width)) continue;
        FoldUpper(bytes + at, len, folded);
        if (std::memcmp(folded, needle_.data(), len) == 0) hits.set(f);
    }
    return hits;
}

bool IsBarePrefixLine(const QString &line) {
    // The length the line has trimmed of blanks at both ends.
    qsizetype b = 0, e = line.size();
    while (b < e && line[b] == u' ') ++b;
    while (e > b && line[e - 1] == u' ') --e;
    const qsizetype n = e - b;
    if (n == 2 || n == 3) return true;
    for (const char *bare : {"Y: \t", "W: \t", "Y:  \t", "W:  \t"})
        if (line == QLatin1String(bare)) return true;
    return false;
}

std::vector<SearchMatch> Filterit(const std::vector<SearchMatch> &matches) {
    std::vector<SearchMatch> kept;
    kept.reserve(matches.size());
    for (const SearchMatch &m : matches)
        if (!IsBarePrefixLine(m.line)) kept.push_back(m);
    return kept;
}

SearchEnd RunContactSearch(SearchHost &host, const QString &custom1, const QString &custom2, int pauseEveryMs) {
    int listed = 0;
    const auto deliver = [&](std::vector<SearchMatch> &pending) {
        if (pending.empty()) return;
        const int room = std::max(MaxMatchLines - listed, 0);
        if (pending.size() > static_cast<size_t>(room)) pending.resize(static_cast<size_t>(room));
        listed += static_cast<int>(pending.size());
        if (!pending.empty()) host.addMatches(pending);
        pending.clear();
    };

    for (int book = 0; book < 2; ++book) {
        if (book == 1 && !host.bothBooks()) break;
        // A text emptied while the first book was read ends the search there.
        const QString text = host.searchText();
        if (text.isEmpty()) break;
        const RecordMatcher matcher(text, custom1, custom2);
        const QChar letter = book == 0 ? u'Y' : u'W';
        const auto file = BookFile::Open(vb::Trim(BookFilePath(book == 0 ? YellowBookFile : WhiteBookFile)),
                                         BookFile::Mode::Read, nullptr, /*quiet=*/true);
        if (!file) continue;

        FieldTicks ticks = host.ticks();
        std::vector<SearchMatch> pending;
        bool stopped = false;
        QElapsedTimer sincePause;
        sincePause.start();
        // The clock is read every few records: reading it costs about as much as
        // testing a record that holds nothing.
        int untilClock = 0;
        file->forEach([&](int, RecordView r) {
            if (--untilClock <= 0 && sincePause.elapsed() >= pauseEveryMs) {
                deliver(pending);
                if (!host.pause()) {
                    stopped = true;
                    return false;
                }
                ticks = host.ticks();
                sincePause.restart();
            }
            if (untilClock <= 0) untilClock = pauseEveryMs > 0 ? 32 : 1;
            if (listed + static_cast<qsizetype>(pending.size()) < MaxMatchLines)
                matcher.match(r, letter, ticks, pending);
            return true;
        });
        deliver(pending);
        if (stopped) return SearchEnd::Stopped;
    }
    return SearchEnd::Finished;
}

}  // namespace books
