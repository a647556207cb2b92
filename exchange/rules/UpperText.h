#pragma once
// Windows-1252 text upper-cased straight into a QString, byte by byte, as
// QString::toUpper upper-cases the decoded text ("ß" becomes "SS"): keys that
// compare as the upper-cased text compares, without decoding first.
#include <QString>
#include <string_view>

namespace exchange {

// Appends `bytes` (Windows-1252) to `text`, upper-cased.
void AppendUpper(QString &text, std::string_view bytes);

}  // namespace exchange
