#include "books/rules/ContactSearch.h"

#include <QElapsedTimer>
#include <algorithm>
#include <bitset>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "books/rules/BookFile.h"
#include "platform/text/VbText.h"
#include "platform/text/Windows1252.h"

namespace Vesk {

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

// The list keeps a line only up to its first zero character.
QString CutAtZero(QString line) {
    const qsizetype z = line.indexOf(QChar(u'\0'));
    if (z >= 0) line.truncate(z);
    return line;
}

}  // namespace

RecordMatcher::RecordMatcher(const QString &searchText, const QString &custom1, const QString &custom2) {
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
    // Every byte that folds to the needle's first one: where the search starts.
    if (!needle_.empty()) {
        for (int b = 0; b < 256; ++b) {
            const char byte = static_cast<char>(b);
            char folded;
            FoldUpper(&byte, 1, &folded);
            if (folded == needle_.front()) firstBytes_.push_back(byte);
        }
    }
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

void RecordMatcher::match(RecordView r, QChar bookLetter, const FieldTicks &ticks, QStringList &lines) const {
    if (impossible_) return;
    // The fields that hold the text, found in one pass over the record: the
    // text's first character is looked up, and each place is compared folded
    // within its own field. A record holding it nowhere ends here.
    const FieldHits hits = needle_.empty() ? FieldHits{} : fieldsHolding(r);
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

    QString personPrefix, companyPrefix;
    // A line made in one piece: the prefix, the field text and the stored value.
    const auto line = [&](const QString &prefix, const QString &fieldText, std::string_view stored) {
        QString l;
        l.reserve(prefix.size() + fieldText.size() + static_cast<qsizetype>(stored.size()));
        l.append(prefix);
        l.append(fieldText);
        const qsizetype at = l.size();
        l.resize(at + static_cast<qsizetype>(stored.size()));
        cp1252::decodeTo(stored, reinterpret_cast<char16_t *>(l.data()) + at);
        lines.append(CutAtZero(std::move(l)));
    };
    for (int i = 0; i < SearchFieldCount; ++i) {
        if (!ticks[static_cast<size_t>(i)]) continue;
        const Field f = SearchFields[static_cast<size_t>(i)].field;
        // The needle is trimmed, so where it occurs in the padded field it occurs
        // in the trimmed value too.
        const bool hit = needle_.empty() ? !TrimBlanks(r.raw(f)).empty() : hits[static_cast<size_t>(f)];
        if (!hit) continue;
        const QString &fieldText = lineTexts_[static_cast<size_t>(i)];
        if (person) {
            if (personPrefix.isEmpty())
                personPrefix = QString(bookLetter) + QStringLiteral(": ") + r.trimmed(Field::LastName) +
                               QStringLiteral(", ") + r.trimmed(Field::FirstName) + u'\t';
            line(personPrefix, fieldText, r.raw(f));
        }
        if (company) {
            if (companyPrefix.isEmpty())
                companyPrefix = QString(bookLetter) + QStringLiteral(": ") + r.trimmed(Field::Company) + u'\t';
            line(companyPrefix, fieldText, r.raw(f));
        }
    }
}

RecordMatcher::FieldHits RecordMatcher::fieldsHolding(RecordView r) const {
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
    const char *bytes = r.bytes();
    const char *end = bytes + (RecordLength - len + 1);
    for (const char first : firstBytes_) {
        for (const char *p = bytes; p < end; ++p) {
            p = static_cast<const char *>(std::memchr(p, first, static_cast<size_t>(end - p)));
            if (!p) break;
            const size_t at = static_cast<size_t>(p - bytes);
            const FieldSpec &spec = RecordLayout[fieldAt[at]];
            if (at + len > static_cast<size_t>(spec.offset + spec.width) || hits[fieldAt[at]]) continue;
            // Most places where the first character stands are told apart by the
            // second one.
            if (len > 1) {
                char second;
                FoldUpper(p + 1, 1, &second);
                if (second != needle_[1]) continue;
            }
            FoldUpper(p, len, folded);
            if (std::memcmp(folded, needle_.data(), len) == 0) hits.set(fieldAt[at]);
        }
    }
    return hits;
}

bool IsBarePrefixLine(const QString &line) {
    const qsizetype n = vb::Trim(line).size();
    if (n == 2 || n == 3) return true;
    for (const char *bare : {"Y: \t", "W: \t", "Y:  \t", "W:  \t"})
        if (line == QLatin1String(bare)) return true;
    return false;
}

QStringList Filterit(const QStringList &lines) {
    QStringList kept;
    kept.reserve(lines.size());
    for (const QString &l : lines)
        if (!IsBarePrefixLine(l)) kept.append(l);
    return kept;
}

int SearchPauseEveryMs = 10;

SearchEnd RunContactSearch(SearchHost &host, const QString &custom1, const QString &custom2) {
    int listed = 0;
    const auto deliver = [&](QStringList &pending) {
        if (pending.isEmpty()) return;
        const int room = MaxMatchLines - listed;
        if (pending.size() > room) pending.resize(std::max(room, 0));
        listed += static_cast<int>(pending.size());
        if (!pending.isEmpty()) host.addLines(pending);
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
        QStringList pending;
        bool stopped = false;
        QElapsedTimer sincePause;
        sincePause.start();
        // The clock is read every few records: reading it costs about as much as
        // testing a record that holds nothing.
        int untilClock = 0;
        file->forEach([&](int, RecordView r) {
            if (--untilClock <= 0 && sincePause.elapsed() >= SearchPauseEveryMs) {
                deliver(pending);
                if (!host.pause()) {
                    stopped = true;
                    return false;
                }
                ticks = host.ticks();
                sincePause.restart();
            }
            if (untilClock <= 0) untilClock = SearchPauseEveryMs > 0 ? 32 : 1;
            if (listed + pending.size() < MaxMatchLines) matcher.match(r, letter, ticks, pending);
            return true;
        });
        deliver(pending);
        if (stopped) return SearchEnd::Stopped;
    }
    return SearchEnd::Finished;
}

}  // namespace Vesk
