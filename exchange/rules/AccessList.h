#pragma once
// How the Access reading helper hands back its answers: each value as its length
// in decimal, ':', and its bytes; each list ends with a line feed.
#include <cstddef>
#include <string>
#include <vector>

namespace exchange {

void WriteList(std::string &out, const std::vector<std::string> &values);
// Reads the next list from `in` at `pos`; false at the end or on bad framing.
bool ReadList(const std::string &in, std::size_t &pos, std::vector<std::string> &values);

}  // namespace exchange
