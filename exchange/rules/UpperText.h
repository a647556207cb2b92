#pragma once
// Windows-1252 text upper-cased straight into a QString, byte by byte, as
// QString::toUpper upper-cases the decoded text ("ß" becomes "SS"): keys that
// compare as the upper-cased text compares, without decoding first. The same
// upper-casing also hashes and compares bytes without building the text.
#include <QString>
#include <cstdint>
#include <string>
#include <string_view>

namespace exchange {

// Appends `bytes` (Windows-1252) to `text`, upper-cased.
void AppendUpper(QString &text, std::string_view bytes);
void AppendUpper(std::u16string &text, std::string_view bytes);

// A hash of the upper-cased text of `bytes`, carried on from `seed`: bytes whose
// upper-cased texts are equal hash alike ("straße" and "STRASSE").
std::uint64_t HashUpper(std::string_view bytes, std::uint64_t seed);

// Whether the upper-cased texts of `a` and `b` are equal.
bool EqualUpper(std::string_view a, std::string_view b);

}  // namespace exchange
