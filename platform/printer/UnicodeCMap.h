#pragma once
// The map a PDF font gives from the codes of its texts to the characters they
// show (its ToUnicode CMap), by which a reader finds the text as it was typed:
// copying it, searching it, reading it aloud.
#include <string>
#include <utility>
#include <vector>

namespace printer {

// The map of `codes`, each code of `codeBytes` bytes (1 or 2) with its
// character; a character beyond the first 65,536 is given as its UTF-16 pair.
std::string ToUnicodeCMap(int codeBytes, const std::vector<std::pair<unsigned, char32_t>> &codes);
// The map of `codes`, each to the characters it stands for: a glyph that
// joins several (a ligature) to all of them, in their typed order.
std::string ToUnicodeCMap(int codeBytes, const std::vector<std::pair<unsigned, std::u32string>> &codes);

}  // namespace printer
