// Fuzz target: the Access reading of the helper program, in this process, over a
// database changed by the input. The database (the file named by
// DORVANE_FUZZ_DATABASE) is read once; each input is a list of edits to a copy of
// it, so every table of a large file is reached while the inputs stay small:
//   4 bytes   the length the copy is cut to (little-endian, taken modulo the
//             file's length + 1; 0 keeps the whole file)
//   then, repeated: 4 bytes offset (modulo the kept length), 1 byte count n,
//             n bytes written there (cut at the end of the copy)
// The catalogue, every table's fields and rows are read as in the raw target.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "AccessWalk.h"

namespace {

std::string original;
std::string copy;

uint32_t Word(const uint8_t *p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    const char *path = std::getenv("DORVANE_FUZZ_DATABASE");
    std::ifstream in(path ? path : "", std::ios::binary);
    original.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (original.empty()) {
        std::fprintf(stderr, "DORVANE_FUZZ_DATABASE must name an Access database\n");
        std::exit(2);
    }
    copy.resize(original.size());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 4) return 0;
    const size_t cut = Word(data) % (original.size() + 1);
    const size_t length = cut == 0 ? original.size() : cut;
    std::memcpy(copy.data(), original.data(), length);
    for (size_t at = 4; at + 5 <= size;) {
        const size_t offset = Word(data + at) % length;
        size_t n = data[at + 4];
        at += 5;
        n = std::min({n, size - at, length - offset});
        std::memcpy(copy.data() + offset, data + at, n);
        at += n;
    }

    fuzzwalk::ReadWholeDatabase(copy.data(), length);
    return 0;
}
