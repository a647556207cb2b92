#include "exchange/rules/ExportWriter.h"

#include <QSaveFile>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <string>
#include <string_view>
#include <vector>

#include "books/rules/BookFile.h"
#include "exchange/rules/UpperText.h"
#include "platform/text/Windows1252.h"

namespace DATAIMP {

using Vesk::Field;
using Vesk::RecordView;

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
// a quote, a line break or the separator.
void AppendValue(QByteArray &out, std::string_view value, std::string_view separator) {
    const bool quote = value.find_first_of("\"\r\n") != std::string_view::npos ||
                       (!separator.empty() && value.find(separator) != std::string_view::npos);
    if (!quote) {
        out.append(value.data(), static_cast<qsizetype>(value.size()));
        return;
    }
    out += '"';
    for (char c : value) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

// One value as it stands in a line, from the field's bytes: zero bytes dropped,
// blanks removed at both ends, quoted when needed. Most fields hold none of the
// bytes that need care and are copied as they are.
class FieldWriter {
public:
    explicit FieldWriter(std::string_view separator) : sep_(separator) {
        for (const char c : {'\0', '"', '\r', '\n'}) special_[static_cast<unsigned char>(c)] = true;
        if (!sep_.empty()) {
            special_[static_cast<unsigned char>(sep_[0])] = true;
            sepWord_ = kOnes * static_cast<unsigned char>(sep_[0]);
        }
    }

    // The field's text (zero bytes dropped, blanks removed at both ends).
    std::string_view text(RecordView r, Field f) {
        const std::string_view raw = r.raw(f);
        if (plain(raw)) return trim(raw);
        return FieldText(r, f, scratch_);
    }

    void append(std::string &out, RecordView r, Field f) {
        const std::string_view raw = r.raw(f);
        if (plain(raw)) {
            const std::string_view v = trim(raw);
            out.append(v.data(), v.size());
            return;
        }
        QByteArray quoted;
        AppendValue(quoted, FieldText(r, f, scratch_), sep_);
        out.append(quoted.constData(), static_cast<size_t>(quoted.size()));
    }

private:
public:
    static constexpr uint64_t kOnes = 0x0101010101010101ULL;
    // Nonzero when a byte of `v` is zero (the lowest flagged byte is exact).
    static constexpr uint64_t ZeroBytes(uint64_t v) { return (v - kOnes) & ~v & (kOnes << 7); }

public:
    // No byte of `raw` needs care.
    bool plain(std::string_view raw) const {
        const char *p = raw.data();
        const char *const end = p + raw.size();
#if defined(__SSE2__)
        // Sixteen bytes at a time.
        const __m128i zero = _mm_setzero_si128(), quote = _mm_set1_epi8('"'), cr = _mm_set1_epi8('\r'),
                      lf = _mm_set1_epi8('\n'), sep = _mm_set1_epi8(static_cast<char>(sepWord_ & 0xFF));
        for (; p + 16 <= end; p += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
            const __m128i hit = _mm_or_si128(
                _mm_or_si128(_mm_cmpeq_epi8(v, zero), _mm_cmpeq_epi8(v, quote)),
                _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)), _mm_cmpeq_epi8(v, sep)));
            if (_mm_movemask_epi8(hit)) return false;
        }
#endif
        // Eight bytes at a time.
        for (; p + 8 <= end; p += 8) {
            uint64_t w;
            std::memcpy(&w, p, 8);
            if (ZeroBytes(w) | ZeroBytes(w ^ (kOnes * '"')) | ZeroBytes(w ^ (kOnes * '\r')) |
                ZeroBytes(w ^ (kOnes * '\n')) | ZeroBytes(w ^ sepWord_))
                return false;
        }
        for (; p < end; ++p)
            if (special_[static_cast<unsigned char>(*p)]) return false;
        return true;
    }

    // The field's text when the whole record is known to be plain.
    static std::string_view plainText(RecordView r, Field f) {
        return trim(r.raw(f));
    }

private:
    // Blanks removed at both ends; the padding at the end is passed over eight
    // bytes at a time.
    static std::string_view trim(std::string_view v) {
        size_t e = v.size();
        while (e >= 8) {
            uint64_t w;
            std::memcpy(&w, v.data() + e - 8, 8);
            if (w != kOnes * ' ') break;
            e -= 8;
        }
        while (e > 0 && v[e - 1] == ' ') --e;
        size_t b = 0;
        while (b < e && v[b] == ' ') ++b;
        return v.substr(b, e - b);
    }

    std::string_view sep_;
    uint64_t sepWord_ = 0;
    std::array<bool, 256> special_{};
    std::string scratch_;
};

// A line of the export: its entry's upper-cased key, its record, and where its
// text lies in the book's run of lines.
struct Line {
    QString key;
    quint64 prefix;  // the key's first four characters, for a quick first comparison
    int record;
    size_t at, length;
};

// Keys hold no zero character, so a short key's missing characters as zeros
// order it before its longer ones, as the comparison of the whole keys does.
quint64 KeyPrefix(const QString &key) {
    quint64 prefix = 0;
    for (qsizetype i = 0; i < 4; ++i) prefix = prefix << 16 | (i < key.size() ? key[i].unicode() : 0u);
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

// Every live entry's line of one book in `text`, and the lines in key order
// (entries of equal keys in file order). False with `error` when the book cannot
// be read through.
bool BookLines(const QString &bookPath, const QString &separator, std::string &text, std::vector<Line> &lines,
               QString *error) {
    auto book = Vesk::BookFile::Open(bookPath, Vesk::BookFile::Mode::Read, error, true);
    if (!book) return false;
    const QByteArray sepBytes = cp1252::encode(separator);
    const std::string_view sep(sepBytes.constData(), static_cast<size_t>(sepBytes.size()));
    FieldWriter fields(sep);
    lines.clear();
    lines.reserve(static_cast<size_t>(book->recordCount()));
    text.clear();
    book->forEach([&](int n, RecordView r) {
        // A record with no byte that needs care anywhere has every field plain.
        const bool plain = fields.plain(std::string_view(r.bytes(), Vesk::RecordLength));
        auto text_of = [&](Field f) { return plain ? FieldWriter::plainText(r, f) : fields.text(r, f); };
        const std::string_view last = text_of(Field::LastName);
        QString key;
        if (!last.empty()) {
            // The deleted mark in exactly these letters; other spellings are names.
            if (last == "DELETED") return true;
            exchange::AppendUpper(key, last);
            key += QLatin1String(", ");
            exchange::AppendUpper(key, text_of(Field::FirstName));
        } else {
            const std::string_view company = text_of(Field::Company);
            if (company.empty()) return true;
            exchange::AppendUpper(key, company);
        }
        const size_t at = text.size();
        for (int i = 0; i < ExportColumnCount; ++i) {
            if (i) text.append(sep);
            if (plain) {
                const std::string_view v = FieldWriter::plainText(r, kColumns[i]);
                text.append(v.data(), v.size());
            } else {
                fields.append(text, r, kColumns[i]);
            }
        }
        text += "\r\n";
        const quint64 prefix = KeyPrefix(key);
        lines.push_back({std::move(key), prefix, n, at, text.size() - at});
        return true;
    });
    if (book->readFailed()) {
        if (error) *error = QStringLiteral("The address book \"%1\" could not be read to its end.").arg(bookPath);
        return false;
    }
    std::stable_sort(lines.begin(), lines.end(), [](const Line &a, const Line &b) {
        if (a.prefix != b.prefix) return a.prefix < b.prefix;
        return QString::compare(a.key, b.key, Qt::CaseSensitive) < 0;
    });
    return true;
}

}  // namespace

bool WriteExportFile(const QString &target, const QString &separator, const QString &custom1, const QString &custom2,
                     const QStringList &bookPaths, QString *error) {
    QSaveFile file(target);
    const auto failed = [&] {
        if (error) *error = QStringLiteral("The file \"%1\" could not be written: %2.").arg(target, file.errorString());
        return false;
    };
    if (!file.open(QIODevice::WriteOnly)) return failed();
    // The lines go out in pieces of about a megabyte, each written at once.
    constexpr size_t kPiece = 1 << 20;
    std::string piece;
    piece.reserve(kPiece);
    const auto flush = [&] {
        const bool ok =
            file.write(piece.data(), static_cast<qint64>(piece.size())) == static_cast<qint64>(piece.size());
        piece.clear();
        return ok;
    };
    const QByteArray header = ExportHeader(separator, custom1, custom2);
    piece.append(header.constData(), static_cast<size_t>(header.size()));
    std::string text;
    std::vector<Line> lines;
    for (const QString &path : bookPaths) {
        // Nothing is written where a book cannot be read: the old file stays.
        if (!BookLines(path, separator, text, lines, error)) return false;
        for (const Line &l : lines) {
            if (piece.size() + l.length > kPiece && !flush()) return failed();
            piece.append(text, l.at, l.length);
        }
    }
    if (!flush() || !file.commit()) return failed();
    return true;
}

}  // namespace DATAIMP
