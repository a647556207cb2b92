#pragma once
// The pieces of a PDF file's syntax the writer puts together: numbers to a
// hundredth, object references, names and colours, and the Windows-1252 code
// page a face's first font shows its characters by.
#include <QString>
#include <array>
#include <charconv>
#include <initializer_list>
#include <string>
#include <string_view>

namespace printer::pdf {

constexpr double kPointsPerInch = 72.0;

inline void putInt(std::string &out, long long v) {
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
    out.append(buffer, end);
}

// llround's value without a call into the library, which a page would make for
// every number it writes: the nearest whole number, halves away from zero. The
// part of a number the cast cuts off is exact.
inline long long nearest(double v) {
    long long n = static_cast<long long>(v);
    const double rest = v - static_cast<double>(n);
    if (rest >= 0.5)
        ++n;
    else if (rest <= -0.5)
        --n;
    return n;
}

// A number of hundredths of a point, without trailing zeros, written at `at`
// (room for kNumberRoom bytes); the end of it. A hundredth of a point is finer
// than the printer's own dots.
constexpr size_t kNumberRoom = 24;
inline char *putHundredths(char *at, long long n) {
    if (n < 0) {
        *at++ = '-';
        n = -n;
    }
    at = std::to_chars(at, at + 20, n / 100).ptr;
    const int fraction = static_cast<int>(n % 100);
    if (fraction != 0) {
        *at++ = '.';
        *at++ = static_cast<char>('0' + fraction / 10);
        if (fraction % 10 != 0) *at++ = static_cast<char>('0' + fraction % 10);
    }
    return at;
}

inline void putHundredths(std::string &out, long long n) {
    char buffer[kNumberRoom];
    out.append(buffer, putHundredths(buffer, n));
}

// A number to a hundredth, as putHundredths writes it.
inline void putNum(std::string &out, double v) {
    putHundredths(out, nearest(v * 100));
}

inline void putRef(std::string &out, int object) {
    putInt(out, object);
    out.append(" 0 R");
}

// A printer colour (r + 256 g + 65536 b) followed by `op`; system colour values
// (high bit set) have no meaning on paper and print black.
void putColor(std::string &out, int value, std::string_view op);

// A name's characters that a PDF name may hold as they are.
std::string pdfName(const QString &name);

// The width of the outline, in points, that draws a face of `size` points
// bold that has no bold of its own, as heavy as Qt draws it on the screen.
// Qt grows each glyph's outline by an em/24 as it draws it into the cache of
// glyphs it keeps for sizes up to 64 pixels (48 points on a screen of 96 dots
// an inch); a larger glyph is filled from its outline grown by an em/1536. An
// outline's stroke grows a glyph by its width.
inline double boldStroke(double size) {
    return size < 48 ? size / 24 : size / 1536;
}

// The characters of the code page's bytes; the bytes no glyph stands for (the
// controls, and the five the code page leaves undefined) have none.
const std::array<char16_t, 256> &codePage();

// The bytes a glyph stands for. A soft hyphen shows only where a line breaks
// at it, and the printer breaks no line within a text: it prints nothing and
// takes no room, as the printer measured it.
const std::array<bool, 256> &drawable();

// How a byte goes into a PDF string: not at all (no glyph stands for it), as
// it is, or after a backslash (the string's own delimiters).
enum ByteKind : unsigned char { kHidden, kPlain, kEscaped };
const std::array<unsigned char, 256> &byteKinds();

// The two bytes of a code of a face's second font inside a PDF string, at
// `at` (room for 4 bytes); the end of them. A byte that would end the string
// or be read as another is escaped: the string's delimiters and the ends of
// lines.
inline char *putCode(char *at, unsigned code) {
    for (const unsigned b : {(code >> 8) & 0xFF, code & 0xFF}) {
        if (b == '(' || b == ')' || b == '\\') {
            *at++ = '\\';
        } else if (b == '\r' || b == '\n') {
            *at++ = '\\';
            *at++ = b == '\r' ? 'r' : 'n';
            continue;
        }
        *at++ = static_cast<char>(b);
    }
    return at;
}

// The code page's byte of a character; -1 when it has none.
int byteOf(char32_t c);

// Whether `c` is none of the code page's bytes.
inline bool beyondCodePage(char16_t c) {
    return (c >= 0x80 && c < 0xA0) || c > 0xFF;
}

// Characters the screen shows nothing for: controls, marks that steer the
// layout, and halves of a character left alone.
bool printsNothing(char32_t c);

}  // namespace printer::pdf
