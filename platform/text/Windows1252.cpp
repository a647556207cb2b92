#include "platform/text/Windows1252.h"

#include <QList>
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <string>

namespace cp1252 {
namespace {

// 0x80..0x9F; the undefined bytes keep their C1 code.
constexpr std::array<char16_t, 32> kHigh = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                            0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The byte of `c`, or -1 when the code page has none.
int byteOf(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c) return 0x80 + i;
    return -1;
}

char toByte(char16_t c) {
    const int b = byteOf(c);
    return b < 0 ? '?' : static_cast<char>(b);
}

// Letters with a stroke, a middle dot or no dot, and the long s: no
// decomposition takes them to a letter of the code page.
struct Near {
    char16_t letter;
    char byte;
};
constexpr Near kNear[] = {
    {u'\u0110', 'D'}, {u'\u0111', 'd'}, {u'\u0126', 'H'}, {u'\u0127', 'h'}, {u'\u0131', 'i'}, {u'\u013F', 'L'},
    {u'\u0140', 'l'}, {u'\u0141', 'L'}, {u'\u0142', 'l'}, {u'\u0166', 'T'}, {u'\u0167', 't'}, {u'\u017F', 's'},
};

// The closest byte to a character the code page does not hold: its
// decomposition with as few of its marks dropped as it takes (ǘ becomes ü, ệ
// becomes ê), the table above, else '?'.
char closestOf(char32_t c) {
    for (const Near &n : kNear)
        if (n.letter == c) return n.byte;
    const QList<uint> d = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_D).toUcs4();
    const auto marks = static_cast<int>(d.size()) - 1;
    if (marks < 1 || marks > 8) return '?';
    for (int i = 1; i <= marks; ++i)
        if (!QChar::isMark(d[i])) return '?';
    // Every choice of marks to keep, the most kept first.
    for (int keep = marks - 1; keep >= 0; --keep) {
        for (unsigned mask = 0; mask < (1u << marks); ++mask) {
            if (std::popcount(mask) != keep) continue;
            std::u32string letter(1, static_cast<char32_t>(d[0]));
            for (int i = 0; i < marks; ++i)
                if (mask & (1u << i)) letter += static_cast<char32_t>(d[i + 1]);
            const QString t = QString::fromUcs4(letter.data(), static_cast<qsizetype>(letter.size()))
                                  .normalized(QString::NormalizationForm_C);
            if (t.size() == 1)
                if (const int b = byteOf(t[0].unicode()); b >= 0) return static_cast<char>(b);
        }
    }
    return '?';
}

// The same, looked up once per character of the basic plane on each thread.
char closest(char32_t c) {
    if (c > 0xFFFF) return closestOf(c);
    thread_local std::unique_ptr<std::array<char, 0x10000>> known;
    if (!known) known = std::make_unique<std::array<char, 0x10000>>();
    char &b = (*known)[c];
    // The table starts out zero: no character found here has a closest byte of 0.
    if (!b) b = closestOf(c);
    return b;
}

}  // namespace

void decodeTo(std::string_view bytes, char16_t *out) {
    for (size_t i = 0; i < bytes.size(); ++i) {
        auto b = static_cast<unsigned char>(bytes[i]);
        out[i] = b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : char16_t(b);
    }
}

QString decode(std::string_view bytes) {
    QString out(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    decodeTo(bytes, reinterpret_cast<char16_t *>(out.data()));
    return out;
}

QByteArray encode(const QString &text) {
    QByteArray out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) out[i] = toByte(text[i].unicode());
    return out;
}

namespace {

// Stores `text` as encodeClosest does. For each byte that stands for more or
// other than the character it was typed as, calls `replaced(at, from, to)`: `at`
// is the byte's offset, [from, to) the characters of the composed `text` it now
// stands for (a letter with the marks dropped after it included).
template <class Replaced>
QByteArray storeClosest(QStringView text, Replaced &&replaced) {
    // A letter written as its base and combining marks is the one character.
    QString composed;
    for (const QChar ch : text) {
        if (ch.unicode() < 0x300) continue;
        composed = text.toString().normalized(QString::NormalizationForm_C);
        text = composed;
        break;
    }
    QByteArray out(text.size(), Qt::Uninitialized);
    qsizetype n = 0;
    qsizetype letterAt = 0;  // where the character of the last byte starts
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            letterAt = i;
            out[n++] = static_cast<char>(u);
            continue;
        }
        const qsizetype from = i;
        char32_t c = u;
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(u, text[++i].unicode());
        if (const int b = byteOf(c); b >= 0) {
            letterAt = from;
            out[n++] = static_cast<char>(b);
            continue;
        }
        if (QChar::isMark(c) && n > 0) {
            // A mark its letter could not take: the letter stands without it.
            replaced(n - 1, text, letterAt, i + 1);
            continue;
        }
        letterAt = from;
        replaced(n, text, from, i + 1);
        out[n++] = closest(c);
    }
    out.resize(n);
    return out;
}

}  // namespace

QByteArray encodeClosest(QStringView text, std::vector<qsizetype> *replacedAt) {
    return storeClosest(text, [&](qsizetype at, QStringView, qsizetype, qsizetype) {
        if (replacedAt) replacedAt->push_back(at);
    });
}

std::vector<Replacement> replacements(QStringView text) {
    struct Made {
        qsizetype at;
        QString typed;
    };
    std::vector<Made> made;
    const QByteArray stored = storeClosest(text, [&](qsizetype at, QStringView composed, qsizetype from, qsizetype to) {
        const QString typed = composed.mid(from, to - from).toString();
        // A mark dropped after a replaced letter is one replacement with it.
        if (!made.empty() && made.back().at == at)
            made.back().typed = typed;
        else
            made.push_back({at, typed});
    });
    std::vector<Replacement> out;
    for (const Made &m : made) {
        const bool known =
            std::any_of(out.begin(), out.end(), [&](const Replacement &r) { return r.typed == m.typed; });
        if (!known) out.push_back({m.typed, decode(std::string_view(stored.constData() + m.at, 1))});
    }
    return out;
}

void encodeFixed(const QString &text, char *out, int width) {
    const bool latin1 = std::all_of(text.begin(), text.end(), [](QChar c) {
        return c.unicode() < 0x80 || (c.unicode() >= 0xA0 && c.unicode() <= 0xFF);
    });
    if (latin1) {
        const int n = std::min<qsizetype>(width, text.size());
        for (int i = 0; i < n; ++i) out[i] = static_cast<char>(text[i].unicode());
        for (int i = n; i < width; ++i) out[i] = ' ';
        return;
    }
    const QByteArray bytes = encodeClosest(text);
    const int n = std::min<qsizetype>(width, bytes.size());
    std::memcpy(out, bytes.constData(), static_cast<size_t>(n));
    for (int i = n; i < width; ++i) out[i] = ' ';
}

}  // namespace cp1252
