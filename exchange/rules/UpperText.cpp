#include "exchange/rules/UpperText.h"

#include <algorithm>
#include <array>

#include "platform/text/Windows1252.h"

namespace exchange {

namespace {

// Each byte's character upper-cased: one or two characters.
struct UpperTable {
    std::array<std::array<char16_t, 2>, 256> chars{};
    std::array<unsigned char, 256> lengths{};
    UpperTable() {
        for (int b = 0; b < 256; ++b) {
            const char byte = static_cast<char>(b);
            const QString upper = cp1252::decode(std::string_view(&byte, 1)).toUpper();
            const auto i = static_cast<size_t>(b);
            lengths[i] = static_cast<unsigned char>(std::min<qsizetype>(upper.size(), 2));
            for (qsizetype k = 0; k < lengths[i]; ++k) chars[i][static_cast<size_t>(k)] = upper[k].unicode();
        }
    }
};

const UpperTable &Upper() {
    static const UpperTable table;
    return table;
}

}  // namespace

void AppendUpper(QString &text, std::string_view bytes) {
    const UpperTable &t = Upper();
    const qsizetype at = text.size();
    text.resize(at + 2 * static_cast<qsizetype>(bytes.size()));
    char16_t *out = reinterpret_cast<char16_t *>(text.data()) + at;
    char16_t *const begin = out;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        out[0] = t.chars[b][0];
        out[1] = t.chars[b][1];
        out += t.lengths[b];
    }
    text.truncate(at + (out - begin));
}

}  // namespace exchange
