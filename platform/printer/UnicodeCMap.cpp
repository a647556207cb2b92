/*
 * Writes a PDF ToUnicode CMap as PostScript text: a fixed header, one codespace range sized by the
 * code width, the codes in bfchar blocks, then a fixed footer. The single-character overload only
 * wraps each character as a one-character string and forwards to the string overload.
 */
#include "platform/printer/UnicodeCMap.h"

#include <QChar>
#include <algorithm>

namespace printer {

std::string ToUnicodeCMap(int codeBytes, const std::vector<std::pair<unsigned, char32_t>> &codes) {
    std::vector<std::pair<unsigned, std::u32string>> texts;
    texts.reserve(codes.size());
    for (const auto &[code, c] : codes) texts.emplace_back(code, std::u32string(1, c));
    return ToUnicodeCMap(codeBytes, texts);
}

std::string ToUnicodeCMap(int codeBytes, const std::vector<std::pair<unsigned, std::u32string>> &codes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    // Writes `digits` uppercase hex digits of `v`, most significant first; e.g. v=0x41, digits=4
    // gives "0041".
    const auto hex = [](std::string &out, unsigned v, int digits) {
        for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out.push_back(kHex[(v >> shift) & 0xF]);
    };
    std::string map =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n1 begincodespacerange\n<";
    hex(map, 0, 2 * codeBytes);
    map.append("> <");
    // One-byte codes span <00> to <FF>, two-byte codes <0000> to <FFFF>.
    hex(map, codeBytes == 1 ? 0xFF : 0xFFFF, 2 * codeBytes);
    map.append(">\nendcodespacerange\n");
    // A block holds at most a hundred.
    for (size_t from = 0; from < codes.size(); from += 100) {
        // E.g. 250 codes give blocks of 100, 100 and 50.
        const size_t count = std::min<size_t>(100, codes.size() - from);
        map.append(std::to_string(count));
        map.append(" beginbfchar\n");
        for (size_t i = from; i < from + count; ++i) {
            map.push_back('<');
            hex(map, codes[i].first, 2 * codeBytes);
            map.append("> <");
            for (const char32_t c : codes[i].second) {
                // E.g. U+1F600 is written as D83DDE00.
                if (c > 0xFFFF) {
                    hex(map, QChar::highSurrogate(c), 4);
                    hex(map, QChar::lowSurrogate(c), 4);
                } else {
                    hex(map, c, 4);
                }
            }
            map.append(">\n");
        }
        map.append("endbfchar\n");
    }
    map.append("endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n");
    return map;
}

}  // namespace printer
