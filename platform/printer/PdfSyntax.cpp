/*
 * Builds the small pieces of PDF syntax: colour components, name characters, and the Windows-1252
 * tables used to choose, show and escape a face's bytes. Each table is built once on first use
 * from cp1252::decode, and the later ones are derived from the earlier: codePage, then drawable,
 * then byteKinds. upperBytes reverses the 0x80..0x9F part so that byteOf can map a character back
 * to its byte.
 */
#include "platform/printer/PdfSyntax.h"

#include <QChar>
#include <cstring>
#include <vector>

#include "platform/text/Windows1252.h"

namespace printer::pdf {

namespace {

// A colour component of 0..255 as a fraction of 1.
void putComponent(std::string &out, int c) {
    // 0 and 255 are written exactly; any other value gets three rounded decimals. For example, 128
    // gives (128000 + 127) / 255 = 502, written "0.502".
    if (c == 0) {
        out.push_back('0');
    } else if (c == 255) {
        out.push_back('1');
    } else {
        const int thousandths = (c * 1000 + 127) / 255;
        out.append("0.");
        out.push_back(static_cast<char>('0' + thousandths / 100));
        out.push_back(static_cast<char>('0' + thousandths / 10 % 10));
        out.push_back(static_cast<char>('0' + thousandths % 10));
    }
}

}  // namespace

void putColor(std::string &out, int value, std::string_view op) {
    // A negative or out-of-range value, such as one with the high bit set, prints black.
    if (value < 0 || value > 0xFFFFFF) value = 0;
    putComponent(out, value & 0xFF);
    out.push_back(' ');
    putComponent(out, (value >> 8) & 0xFF);
    out.push_back(' ');
    putComponent(out, (value >> 16) & 0xFF);
    out.push_back(' ');
    out.append(op);
    out.push_back('\n');
}

std::string pdfName(const QString &name) {
    std::string out;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        // Characters a name would need to escape, and everything outside printable ASCII, are
        // dropped rather than written as #xx. A name made only of such characters comes out empty.
        if (u > 0x20 && u < 0x7F && !std::strchr("()<>[]{}/%#", static_cast<char>(u))) out.push_back(char(u));
    }
    return out;
}

const std::array<char16_t, 256> &codePage() {
    static const std::array<char16_t, 256> chars = [] {
        std::array<char16_t, 256> out{};
        std::string all(256, '\0');
        for (int b = 0; b < 256; ++b) all[size_t(b)] = static_cast<char>(b);
        const QString text = cp1252::decode(std::string_view(all));
        // Bytes 0..31 stay 0 because the loop starts at 32. Any byte that decodes to DEL or a C1
        // control also gets 0.
        for (int b = 32; b < 256; ++b) {
            const char16_t c = text[b].unicode();
            out[size_t(b)] = (c == 0x7F || (c >= 0x80 && c < 0xA0)) ? 0 : c;
        }
        return out;
    }();
    return chars;
}

const std::array<bool, 256> &drawable() {
    static const std::array<bool, 256> shown = [] {
        std::array<bool, 256> out{};
        for (size_t b = 0; b < 256; ++b) out[b] = codePage()[b] != 0;
        // The soft hyphen is hidden even though it has a character.
        out[0xAD] = false;
        return out;
    }();
    return shown;
}

const std::array<unsigned char, 256> &byteKinds() {
    static const std::array<unsigned char, 256> kinds = [] {
        std::array<unsigned char, 256> out{};
        for (size_t b = 0; b < 256; ++b) out[b] = drawable()[b] ? kPlain : kHidden;
        // Set after the plain kinds, so these three delimiter bytes take kEscaped.
        for (const char c : {'(', ')', '\\'}) out[size_t(c)] = kEscaped;
        return out;
    }();
    return kinds;
}

namespace {

// The bytes 0x80..0x9F of the characters beyond the first 256 the code page
// holds, by the character's row of 256: each row's bytes, 0 for none.
struct UpperBytes {
    // Stored one-based so that the zero-filled array means no row.
    std::array<unsigned char, 256> rowOf{};  // 1 + the row's index in `rows`; 0 for a row without one
    std::vector<std::array<unsigned char, 256>> rows;
};

const UpperBytes &upperBytes() {
    static const UpperBytes table = [] {
        UpperBytes t;
        const std::array<char16_t, 256> &chars = codePage();
        for (size_t b = 0x80; b < 0xA0; ++b) {
            const char16_t c = chars[b];
            // Only bytes decoding above U+00FF need the reverse table; the rest are found by
            // byteOf's direct range. For example, a character U+20xx at byte 0x8B lands in row
            // 0x20 at xx, which holds 0x8B.
            if (c <= 0xFF) continue;
            unsigned char &row = t.rowOf[c >> 8];
            if (row == 0) {
                t.rows.emplace_back();
                row = static_cast<unsigned char>(t.rows.size());
            }
            t.rows[row - 1u][c & 0xFF] = static_cast<unsigned char>(b);
        }
        return t;
    }();
    return table;
}

}  // namespace

int byteOf(char32_t c) {
    // ASCII and 0xA0..0xFF are their own bytes, controls included; callers check drawable() for
    // whether a glyph stands for them. Characters beyond the BMP never have a byte.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return int(c);
    if (c > 0xFFFF) return -1;
    const UpperBytes &table = upperBytes();
    const unsigned row = table.rowOf[c >> 8];
    const unsigned b = row == 0 ? 0 : table.rows[row - 1][c & 0xFF];
    return b == 0 ? -1 : int(b);
}

bool printsNothing(char32_t c) {
    // Control, format and surrogate code points, and the line and paragraph separators, print
    // nothing.
    switch (QChar::category(c)) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Other_Surrogate:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            return true;
        default:
            return false;
    }
}

}  // namespace printer::pdf
