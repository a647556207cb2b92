/*
 * Upper-cases Windows-1252 bytes as QString::toUpper would upper-case their decoded text, using a
 * table built once of each byte's one or two upper-case characters. Appending, hashing and
 * comparing all read that same table, so text built by AppendUpper, hashes from HashUpper and the
 * answers of EqualUpper agree with one another. For example, "ß" gives "SS" in all three.
 */
#include "exchange/rules/UpperText.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/text/Windows1252.h"

namespace exchange {

namespace {

// Each byte's character upper-cased: one or two characters.
struct UpperTable {
    // Unused second slots stay 0, so UpperChars can treat a zero second character as "none
    // pending".
    std::array<std::array<char16_t, 2>, 256> chars{};
    std::array<unsigned char, 256> lengths{};
    UpperTable() {
        for (int b = 0; b < 256; ++b) {
            const char byte = static_cast<char>(b);
            const QString upper = cp1252::decode(std::string_view(&byte, 1)).toUpper();
            const auto i = static_cast<size_t>(b);
            // Any upper-casing longer than two characters is cut to two.
            lengths[i] = static_cast<unsigned char>(std::min<qsizetype>(upper.size(), 2));
            for (qsizetype k = 0; k < lengths[i]; ++k) chars[i][static_cast<size_t>(k)] = upper[k].unicode();
        }
    }
};

// Built on first use by any of the functions below; C++ makes that first construction happen once,
// even across threads.
const UpperTable &Upper() {
    static const UpperTable table;
    return table;
}

// The upper-cased characters of some bytes, one at a time.
class UpperChars {
public:
    UpperChars(const UpperTable &t, std::string_view bytes) : t_(t), at_(bytes.data()), end_(at_ + bytes.size()) {}
    // False at the end.
    bool next(char16_t &c) {
        // The second character of a two-character byte comes out before the next byte is read.
        if (second_) {
            c = second_;
            second_ = 0;
            return true;
        }
        if (at_ == end_) return false;
        const auto b = static_cast<unsigned char>(*at_++);
        c = t_.chars[b][0];
        if (t_.lengths[b] == 2) second_ = t_.chars[b][1];
        return true;
    }

private:
    const UpperTable &t_;
    const char *at_, *end_;
    char16_t second_ = 0;
};

// Writes the upper-cased characters of `bytes` from `out` (room for two a byte);
// returns how many were written.
size_t WriteUpper(char16_t *out, std::string_view bytes) {
    const UpperTable &t = Upper();
    char16_t *const begin = out;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // Both slots are always written, even for a one-character byte, so `out` needs two places
        // for every byte, the last one included.
        out[0] = t.chars[b][0];
        out[1] = t.chars[b][1];
        out += t.lengths[b];
    }
    return static_cast<size_t>(out - begin);
}

}  // namespace

void AppendUpper(QString &text, std::string_view bytes) {
    const qsizetype at = text.size();
    // Grows by the worst case of two characters a byte, then trims to what was written.
    text.resize(at + 2 * static_cast<qsizetype>(bytes.size()));
    text.truncate(at + static_cast<qsizetype>(WriteUpper(reinterpret_cast<char16_t *>(text.data()) + at, bytes)));
}

void AppendUpper(std::u16string &text, std::string_view bytes) {
    const size_t at = text.size();
    text.resize(at + 2 * bytes.size());
    text.resize(at + WriteUpper(text.data() + at, bytes));
}

std::uint64_t HashUpper(std::string_view bytes, std::uint64_t seed) {
    const UpperTable &t = Upper();
    constexpr std::uint64_t kMultiply = 0x9E3779B97F4A7C15ull;
    // Four 16-bit characters are packed into `word`, oldest highest, before each mix.
    std::uint64_t h = seed, word = 0;
    int held = 0;
    const auto mix = [&](std::uint64_t w) {
        h = (h ^ w) * kMultiply;
        h ^= h >> 29;
    };
    const auto add = [&](char16_t c) {
        word = word << 16 | c;
        if (++held < 4) return;
        mix(word);
        word = 0;
        held = 0;
    };
    constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHigh = kOnes * 0x80;
    const char *p = bytes.data();
    const char *const end = p + bytes.size();
    while (p < end) {
        std::uint64_t x = 0;
        // Only taken when no characters are pending, so both lanes pack exactly as `add` would
        // pack them one at a time, and the hash does not depend on which path ran.
        if (held == 0 && end - p >= 8 && (std::memcpy(&x, p, 8), !(x & kHigh))) {
            // Eight ASCII bytes: "a" to "z" become capitals, nothing else
            // changes, and they make two whole words of four characters.
            const std::uint64_t lower = (x + kOnes * (0x80 - 'a')) & ~(x + kOnes * (0x80 - 'z' - 1)) & kHigh;
            // Each lower-case lane's flag 0x80 shifted down becomes 0x20, and subtracting it turns
            // "a" (0x61) into "A" (0x41). Lanes cannot carry into each other, because all eight
            // bytes are below 0x80.
            x -= lower >> 2;
            const auto c = [&](int i) { return (x >> (8 * i)) & 0xFF; };
            mix(c(0) << 48 | c(1) << 32 | c(2) << 16 | c(3));
            mix(c(4) << 48 | c(5) << 32 | c(6) << 16 | c(7));
            p += 8;
            continue;
        }
        const auto b = static_cast<unsigned char>(*p++);
        add(t.chars[b][0]);
        if (t.lengths[b] == 2) add(t.chars[b][1]);
    }
    // The characters left over, and how many there were.
    h = (h ^ word ^ (static_cast<std::uint64_t>(held) << 62)) * kMultiply;
    // Folds the high half down so the low bits also depend on the whole hash.
    return h ^ (h >> 32);
}

bool EqualUpper(std::string_view a, std::string_view b) {
    // Equal bytes always upper-case alike, so these skip the walk through the table.
    if (a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size()) == 0) return true;
    const UpperTable &t = Upper();
    UpperChars x(t, a), y(t, b);
    for (;;) {
        char16_t cx = 0, cy = 0;
        const bool more = x.next(cx);
        // One side ending before the other means the lengths differ, even when the bytes counts
        // match, as "ß" and "SS" show.
        if (more != y.next(cy)) return false;
        if (!more) return true;
        if (cx != cy) return false;
    }
}

}  // namespace exchange
