#pragma once
// The generated address books the benchmarks run on, and a plain read of a
// file's bytes to measure them against.
#include <QString>
#include <cstddef>
#include <vector>

namespace benchbooks {

constexpr int kEntries = 30000;

// What each entry holds besides its name: a fixed phone and street, or every
// field a search reads filled with generated text.
enum class Fill { NameAndFixedAddress, EveryField };

// Writes a book of kEntries entries drawn from `seed`: one in ten a company,
// the rest people, one in 97 deleted. A seed gives the same book every time.
void WriteBook(const QString &path, quint32 seed, Fill fill);

// Reads the file into `buffer` with read(2) alone; the bytes read.
std::size_t ReadFileBytes(const QString &path, std::vector<char> &buffer);

}  // namespace benchbooks
