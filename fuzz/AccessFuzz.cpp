// Fuzz target: the Access reading of the helper program, in this process, over
// mutations of an Access database: the catalogue, every table's fields and rows.
#include <cstddef>
#include <cstdint>
#include <string>

#include "AccessWalk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // The library is handed a copy it may write to; the block is kept between inputs.
    static std::string file;
    file.assign(reinterpret_cast<const char *>(data), size);
    fuzzwalk::ReadWholeDatabase(file.data(), file.size());
    return 0;
}
