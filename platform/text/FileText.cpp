#include "platform/text/FileText.h"

#include <QStringDecoder>
#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "platform/text/Windows1252.h"

namespace filetext {

namespace {

constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";
constexpr char kUtf16LEMark[] = "\xFF\xFE";
constexpr char kUtf16BEMark[] = "\xFE\xFF";

QByteArrayView markOf(Form form) {
    if (!form.mark) return {};
    switch (form.encoding) {
        case Encoding::Utf16LE:
            return QByteArrayView(kUtf16LEMark, 2);
        case Encoding::Utf16BE:
            return QByteArrayView(kUtf16BEMark, 2);
        case Encoding::Utf8:
        case Encoding::Windows1252:
            break;
    }
    return QByteArrayView(kUtf8Mark, 3);
}

bool plainAscii(QByteArrayView bytes) {
    // Eight bytes at a time: imports read files of many megabytes.
    const char *p = bytes.data();
    const char *const end = p + bytes.size();
    uint64_t high = 0;
    for (; end - p >= 8; p += 8) {
        uint64_t w;
        std::memcpy(&w, p, 8);
        high |= w;
    }
    for (; p < end; ++p) high |= static_cast<unsigned char>(*p);
    return !(high & 0x8080808080808080ULL);
}

// The length of the well-formed UTF-8 sequence that starts at p[i], a byte of
// 0x80 or more, or 0 when none does: no overlong forms, no surrogates, nothing
// above U+10FFFF.
int sequenceAt(const unsigned char *p, qsizetype n, qsizetype i) {
    const unsigned char b = p[i];
    int more = 0;
    unsigned char low = 0x80, high = 0xBF;  // the bounds of the second byte
    if (b >= 0xC2 && b <= 0xDF) {
        more = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
        more = 2;
        if (b == 0xE0) low = 0xA0;
        if (b == 0xED) high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        more = 3;
        if (b == 0xF0) low = 0x90;
        if (b == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (n - i <= more) return 0;
    if (p[i + 1] < low || p[i + 1] > high) return 0;
    for (int k = 2; k <= more; ++k)
        if ((p[i + k] & 0xC0) != 0x80) return 0;
    return more + 1;
}

// The UTF-8 sequences of two bytes or more in a text, and the bytes of 0x80 or
// more that are no part of one.
struct Utf8Count {
    qsizetype sequences = 0;
    qsizetype strays = 0;
};

// Counts the sequences and stray bytes of `bytes`, calling `stray` with the
// offset of each stray byte (when it is not null).
template <class Stray>
Utf8Count scanUtf8(QByteArrayView bytes, Stray stray) {
    Utf8Count count;
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        if (n - i >= 8) {
            uint64_t w;
            std::memcpy(&w, p + i, 8);
            const uint64_t high = w & 0x8080808080808080ULL;
            // ASCII eight bytes at a time.
            if (!high) {
                i += 8;
                continue;
            }
            // Bytes of 0x80 or more each between ASCII bytes, as letters of
            // single-byte text stand: no sequence (whose second byte is 0x80 or
            // more too) holds one. The last byte's neighbour lies beyond.
            if constexpr (std::is_same_v<Stray, std::nullptr_t>) {
                if (!(high & (high >> 8)) && !(high >> 56)) {
                    count.strays += std::popcount(high);
                    i += 8;
                    continue;
                }
            }
        }
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        if (const int length = sequenceAt(p, n, i)) {
            ++count.sequences;
            i += length;
            continue;
        }
        ++count.strays;
        if constexpr (!std::is_same_v<Stray, std::nullptr_t>) stray(i);
        ++i;
    }
    return count;
}

Utf8Count countUtf8(QByteArrayView bytes) {
    return scanUtf8(bytes, nullptr);
}

// The rule of FormOf for text that is not all ASCII: sequences, and no more
// stray bytes than sequences.
bool readsAsUtf8(const Utf8Count &count) {
    return count.sequences > 0 && count.strays <= count.sequences;
}

// UTF-8 read whole: each stray byte is the Windows-1252 character of that byte,
// counted in `singleBytes`; the runs of UTF-8 between them are read by Qt's
// decoder, a mark among them as a character.
QString readUtf8WithStrays(QByteArrayView bytes, qsizetype *singleBytes) {
    QStringDecoder utf8(QStringConverter::Utf8,
                        QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    // No sequence takes more units than it has bytes.
    QString out(bytes.size() + 1, Qt::Uninitialized);
    QChar *const start = out.data();
    QChar *to = start;
    qsizetype run = 0;  // where the UTF-8 not yet read begins
    const Utf8Count count = scanUtf8(bytes, [&](qsizetype at) {
        to = utf8.appendToBuffer(to, bytes.sliced(run, at - run));
        cp1252::decodeTo(std::string_view(bytes.data() + at, 1), reinterpret_cast<char16_t *>(to++));
        run = at + 1;
    });
    to = utf8.appendToBuffer(to, bytes.sliced(run));
    out.resize(to - start);
    *singleBytes = count.strays;
    return out;
}

char16_t unitAt(const unsigned char *p, bool bigEndian) {
    return bigEndian ? char16_t(p[0] << 8 | p[1]) : char16_t(p[1] << 8 | p[0]);
}

// UTF-16 of one byte order read as text: `out` (when given) receives the
// characters, a lone surrogate as U+FFFD; an odd byte at the end is half a
// character and is left out. True when the bytes are whole UTF-16.
bool readUtf16(QByteArrayView bytes, bool bigEndian, QString *out) {
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype units = bytes.size() / 2;
    bool whole = bytes.size() % 2 == 0;
    if (out) out->resize(units);
    char16_t *to = out ? reinterpret_cast<char16_t *>(out->data()) : nullptr;
    for (qsizetype i = 0; i < units; ++i) {
        char16_t u = unitAt(p + 2 * i, bigEndian);
        if (QChar::isHighSurrogate(u)) {
            if (i + 1 < units && QChar::isLowSurrogate(unitAt(p + 2 * i + 2, bigEndian))) {
                if (to) {
                    to[i] = u;
                    to[i + 1] = unitAt(p + 2 * i + 2, bigEndian);
                }
                ++i;
                continue;
            }
            u = QChar::ReplacementCharacter;
            whole = false;
        } else if (QChar::isLowSurrogate(u)) {
            u = QChar::ReplacementCharacter;
            whole = false;
        }
        if (to) to[i] = u;
    }
    return whole;
}

// No mark: UTF-16 when NUL bytes stand far more in one of each two places than
// in the other (the high bytes of ASCII), and the bytes read in that order as
// text. A single-byte file with a stray NUL, or a binary file, does not: where
// the signs are too few to tell, the file is not taken for UTF-16. An odd last
// byte is half a character of a file cut short: the whole characters before it
// are judged.
bool unmarkedUtf16(QByteArrayView bytes, bool *bigEndian) {
    const qsizetype n = bytes.size() - bytes.size() % 2;
    if (n < 4) return false;
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    qsizetype nulAt[2] = {0, 0};
    for (qsizetype i = 0; i < n; ++i) {
        if (!p[i]) ++nulAt[i % 2];
        // CR LF side by side is a line break of single-byte text.
        if (p[i] == '\r' && i + 1 < n && p[i + 1] == '\n') return false;
    }
    const bool big = nulAt[0] > nulAt[1];
    const qsizetype high = nulAt[big ? 0 : 1], low = nulAt[big ? 1 : 0];
    // Two characters at least, and one in eight, are ASCII, and far more NUL
    // bytes stand in the high place than in the low (U+0100, U+4E00 and their
    // like have one there).
    if (high < 2 || high * 8 < n / 2 || low * 4 > high) return false;
    for (qsizetype i = 0; i + 1 < n; i += 2) {
        const char16_t u = unitAt(p + i, big);
        if (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\f' && u != u'\r') return false;
        if (u == 0xFFFE || u == 0xFFFF) return false;
    }
    if (!readUtf16(bytes.first(n), big, nullptr)) return false;
    *bigEndian = big;
    return true;
}

}  // namespace

Form FormOf(QByteArrayView bytes, bool *holdsNul) {
    const bool nul = !bytes.isEmpty() && std::memchr(bytes.data(), 0, static_cast<size_t>(bytes.size()));
    if (holdsNul) *holdsNul = nul;
    if (bytes.startsWith(QByteArrayView(kUtf16LEMark, 2))) return {Encoding::Utf16LE, true};
    if (bytes.startsWith(QByteArrayView(kUtf16BEMark, 2))) return {Encoding::Utf16BE, true};
    if (bytes.startsWith(QByteArrayView(kUtf8Mark, 3))) {
        const Utf8Count count = countUtf8(bytes.sliced(3));
        return {count.strays == 0 || readsAsUtf8(count) ? Encoding::Utf8 : Encoding::Windows1252, true};
    }
    if (nul) {
        bool big = false;
        if (unmarkedUtf16(bytes, &big)) return {big ? Encoding::Utf16BE : Encoding::Utf16LE, false};
    }
    if (!plainAscii(bytes) && readsAsUtf8(countUtf8(bytes))) return {Encoding::Utf8, false};
    return {Encoding::Windows1252, false};
}

QString Decode(QByteArrayView bytes, Form form, bool *exact, Reading *reading) {
    if (reading) *reading = {};
    const QByteArrayView mark = markOf(form);
    if (!mark.isEmpty() && bytes.startsWith(mark)) bytes = bytes.sliced(mark.size());
    QString text;
    bool whole = true;
    switch (form.encoding) {
        case Encoding::Windows1252: {
            text = cp1252::decode(std::string_view(bytes.data(), static_cast<size_t>(bytes.size())));
            if (exact)
                for (const char c : bytes) {
                    const auto b = static_cast<unsigned char>(c);
                    if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D) whole = false;
                }
            break;
        }
        case Encoding::Utf8: {
            // Stray bytes are looked for first: the pass is far quicker than
            // Qt's decoder over bytes that are not all UTF-8.
            if (countUtf8(bytes).strays) {
                qsizetype singleBytes = 0;
                text = readUtf8WithStrays(bytes, &singleBytes);
                if (reading) reading->singleBytes = singleBytes;
                whole = false;
                break;
            }
            // A mark the form does not name is a character of the text.
            QStringDecoder decoder(QStringConverter::Utf8,
                                   QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
            text = decoder.decode(bytes);
            whole = !decoder.hasError();
            break;
        }
        case Encoding::Utf16LE:
        case Encoding::Utf16BE:
            whole = readUtf16(bytes, form.encoding == Encoding::Utf16BE, &text);
            if (reading) reading->dropped = bytes.size() % 2;
            break;
    }
    if (exact) *exact = whole && !text.contains(QChar(u'\0'));
    return text;
}

QByteArray Encode(QStringView text, Form form) {
    QByteArray out = markOf(form).toByteArray();
    switch (form.encoding) {
        case Encoding::Windows1252:
            out += cp1252::encode(text.toString());
            return out;
        case Encoding::Utf8:
        case Encoding::Utf16LE:
        case Encoding::Utf16BE:
            break;
    }
    // A surrogate without its pair is no character: '?' stands for it.
    QString whole;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!c.isSurrogate()) continue;
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        if (whole.isNull()) whole = text.toString();
        whole[i] = u'?';
    }
    const QStringView checked = whole.isNull() ? text : QStringView(whole);
    if (form.encoding == Encoding::Utf8) {
        out += checked.toUtf8();
        return out;
    }
    const bool big = form.encoding == Encoding::Utf16BE;
    const qsizetype start = out.size();
    out.resize(start + 2 * checked.size());
    char *to = out.data() + start;
    for (const QChar c : checked) {
        const char16_t u = c.unicode();
        *to++ = static_cast<char>(big ? u >> 8 : u & 0xFF);
        *to++ = static_cast<char>(big ? u & 0xFF : u >> 8);
    }
    return out;
}

bool Holds(Form form, char32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    if (form.encoding != Encoding::Windows1252) return true;
    const QString one = QString::fromUcs4(&c, 1);
    return cp1252::decode(cp1252::encode(one)) == one;
}

QString Name(Encoding encoding) {
    switch (encoding) {
        case Encoding::Utf8:
            return QStringLiteral("UTF-8");
        case Encoding::Utf16LE:
        case Encoding::Utf16BE:
            return QStringLiteral("UTF-16");
        case Encoding::Windows1252:
            break;
    }
    return QStringLiteral("Windows-1252");
}

}  // namespace filetext
