#include "exchange/accessreader/AccessRead.h"

extern "C" {
#include <mdbtools.h>
}

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>

namespace accessread {

struct Database {
    MdbHandle *mdb = nullptr;
};

namespace {

void Prepare(MdbHandle *mdb) {
    mdb_set_date_fmt(mdb, "%m/%d/%Y %H:%M:%S");
    mdb_set_bind_size(mdb, 65536);
}

// The catalogue entry of a table by its exact name.
MdbCatalogEntry *FindTable(MdbHandle *mdb, const std::string &name) {
    if (!mdb->catalog && !mdb_read_catalog(mdb, MDB_TABLE)) return nullptr;
    for (unsigned int i = 0; i < mdb->num_catalog; ++i) {
        auto *entry = static_cast<MdbCatalogEntry *>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type == MDB_TABLE && name == entry->object_name) return entry;
    }
    return nullptr;
}

struct TableDeleter {
    void operator()(MdbTableDef *t) const { mdb_free_tabledef(t); }
};
using Table = std::unique_ptr<MdbTableDef, TableDeleter>;

Table OpenTable(MdbHandle *mdb, const std::string &name) {
    MdbCatalogEntry *entry = FindTable(mdb, name);
    if (!entry) return nullptr;
    Table table(mdb_read_table(entry));
    if (!table || !mdb_read_columns(table.get())) return nullptr;
    return table;
}

// "07/04/1996 00:00:00" as 7/4/1996; a time of day as 1:05:00 PM; the day zero
// of the engine (12/30/1899) gives the time alone.
std::string DateText(const std::string &raw) {
    int mo, d, y, h, mi, s;
    if (std::sscanf(raw.c_str(), "%d/%d/%d %d:%d:%d", &mo, &d, &y, &h, &mi, &s) != 6) return raw;
    char date[32], time[32];
    std::snprintf(date, sizeof date, "%d/%d/%d", mo, d, y);
    std::snprintf(time, sizeof time, "%d:%02d:%02d %s", h % 12 == 0 ? 12 : h % 12, mi, s, h < 12 ? "AM" : "PM");
    if (y == 1899 && mo == 12 && d == 30) return time;
    if (h == 0 && mi == 0 && s == 0) return date;
    return std::string(date) + ' ' + time;
}

std::string NumberText(std::string raw) {
    if (raw.find('.') == std::string::npos || raw.find_first_of("eE") != std::string::npos) return raw;
    while (!raw.empty() && raw.back() == '0') raw.pop_back();
    if (!raw.empty() && raw.back() == '.') raw.pop_back();
    return raw;
}

}  // namespace

Database *Open(const std::string &path) {
    MdbHandle *mdb = mdb_open(path.c_str(), MDB_NOFLAGS);
    if (!mdb) return nullptr;
    Prepare(mdb);
    auto *db = new Database;
    db->mdb = mdb;
    return db;
}

Database *OpenBuffer(void *bytes, std::size_t size) {
    auto *db = new Database;
    db->mdb = mdb_open_buffer(bytes, size, MDB_NOFLAGS);
    if (!db->mdb) {
        delete db;
        return nullptr;
    }
    Prepare(db->mdb);
    return db;
}

void Close(Database *db) {
    if (!db) return;
    if (db->mdb) mdb_close(db->mdb);
    delete db;
}

bool Tables(Database *db, std::vector<std::string> &out) {
    out.clear();
    if (!db->mdb->catalog && !mdb_read_catalog(db->mdb, MDB_TABLE)) return false;
    for (unsigned int i = 0; i < db->mdb->num_catalog; ++i) {
        auto *entry = static_cast<MdbCatalogEntry *>(g_ptr_array_index(db->mdb->catalog, i));
        if (entry->object_type == MDB_TABLE) out.emplace_back(entry->object_name);
    }
    return true;
}

bool Fields(Database *db, const std::string &table, std::vector<std::string> &out) {
    out.clear();
    Table t = OpenTable(db->mdb, table);
    if (!t) return false;
    for (unsigned int i = 0; i < t->num_cols; ++i)
        out.emplace_back(static_cast<MdbColumn *>(g_ptr_array_index(t->columns, i))->name);
    return true;
}

bool Rows(Database *db, const std::string &table, const std::vector<std::string> &columns,
          const std::function<bool(const std::vector<std::string> &)> &row) {
    Table t = OpenTable(db->mdb, table);
    if (!t) return false;
    const size_t size = db->mdb->bind_size;
    // One block for the bound values; only what the library writes is read, so the
    // block is not cleared beyond each value's first byte.
    const auto block = std::make_unique_for_overwrite<char[]>(t->num_cols * (size + 1));
    std::vector<char *> buffers(t->num_cols);
    std::vector<int> lengths(t->num_cols, 0);
    for (unsigned int i = 0; i < t->num_cols; ++i) {
        buffers[i] = block.get() + i * (size + 1);
        buffers[i][0] = '\0';
        mdb_bind_column(t.get(), static_cast<int>(i + 1), buffers[i], &lengths[i]);
    }
    // Each asked column's position in the table (first of equal names), or -1.
    std::vector<int> at(columns.size(), -1);
    std::vector<int> types(columns.size(), 0);
    for (size_t c = 0; c < columns.size(); ++c)
        for (unsigned int i = 0; i < t->num_cols; ++i) {
            auto *col = static_cast<MdbColumn *>(g_ptr_array_index(t->columns, i));
            if (columns[c] == col->name) {
                at[c] = static_cast<int>(i);
                types[c] = col->col_type;
                break;
            }
        }
    mdb_rewind_table(t.get());
    std::vector<std::string> values(columns.size());
    while (mdb_fetch_row(t.get())) {
        for (size_t c = 0; c < columns.size(); ++c) {
            values[c].clear();
            if (at[c] < 0) continue;
            const auto i = static_cast<size_t>(at[c]);
            const int len = lengths[i];
            if (types[c] == MDB_BOOL) {
                // A yes/no field is never Null; the library gives its value as 1 or 0.
                values[c] = buffers[i][0] == '1' ? "True" : "False";
                continue;
            }
            if (len <= 0) continue;
            std::string v(buffers[i], strnlen(buffers[i], std::min<size_t>(static_cast<size_t>(len), size)));
            if (types[c] == MDB_DATETIME)
                v = DateText(v);
            else if (types[c] == MDB_MONEY || types[c] == MDB_FLOAT || types[c] == MDB_DOUBLE ||
                     types[c] == MDB_NUMERIC)
                v = NumberText(v);
            values[c] = std::move(v);
        }
        if (!row(values)) break;
    }
    return true;
}

}  // namespace accessread
