// Fuzz target: the Access reading of the helper program, in this process, over
// mutations of a real database: the catalogue, every table's fields and rows.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "exchange/accessreader/AccessRead.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // The library is handed a copy it may write to; the block is kept between inputs.
    static std::string file;
    file.assign(reinterpret_cast<const char *>(data), size);
    accessread::Database *db = accessread::OpenBuffer(file.data(), file.size());
    if (!db) return 0;
    std::vector<std::string> tables, fields;
    if (accessread::Tables(db, tables)) {
        for (size_t t = 0; t < tables.size() && t < 64; ++t) {
            if (!accessread::Fields(db, tables[t], fields)) continue;
            int rows = 0;
            accessread::Rows(db, tables[t], fields, [&](const std::vector<std::string> &) { return ++rows < 40; });
        }
    }
    accessread::Close(db);
    return 0;
}
