#pragma once
// What the in-process Access targets do with a database held in memory: open it
// in place, then read the catalogue, every table's fields and the first rows of
// each table, as the import does.
#include <cstddef>
#include <string>
#include <vector>

#include "exchange/accessreader/AccessRead.h"

namespace fuzzwalk {

// `file` may be written to by the reader.
inline void ReadWholeDatabase(char *file, size_t size) {
    accessread::Database *db = accessread::OpenBuffer(file, size);
    if (!db) return;
    std::vector<std::string> tables, fields;
    if (accessread::Tables(db, tables)) {
        for (size_t t = 0; t < tables.size() && t < 64; ++t) {
            if (!accessread::Fields(db, tables[t], fields)) continue;
            int rows = 0;
            accessread::Rows(db, tables[t], fields, [&](const std::vector<std::string> &) { return ++rows < 40; });
        }
    }
    accessread::Close(db);
}

}  // namespace fuzzwalk
