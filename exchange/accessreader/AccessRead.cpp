#include "exchange/accessreader/AccessRead.h"

extern "C" {
#include <mdbtools.h>
}

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

namespace accessread {

struct Database {
    MdbHandle *mdb = nullptr;
    std::string name;  // the file as reasons name it
    // The catalogue's tables, read once. Entries stay where they are while the
    // database is open: a table read from one keeps pointing at it.
    bool catalogueRead = false;
    bool catalogueOk = false;
    std::string catalogueWhy;  // why it could not be read
    std::vector<MdbCatalogEntry> tables;
};

namespace {

void Say(std::string *why, std::string text) {
    if (why) *why = std::move(text);
}

std::string Quoted(const std::string &name) {
    return "\"" + name + "\"";
}

void Prepare(MdbHandle *mdb) {
    mdb_set_date_fmt(mdb, "%m/%d/%Y %H:%M:%S");
    mdb_set_bind_size(mdb, 65536);
}

struct TableDeleter {
    void operator()(MdbTableDef *t) const { mdb_free_tabledef(t); }
};
using Table = std::unique_ptr<MdbTableDef, TableDeleter>;

// Value buffers for bound columns: one per column, each of the bind size and a
// closing zero.
struct Bound {
    std::vector<std::unique_ptr<char[]>> buffers;
    char *add(std::size_t size) {
        buffers.push_back(std::make_unique_for_overwrite<char[]>(size + 1));
        buffers.back()[0] = '\0';
        return buffers.back().get();
    }
};

// A table read from its definition with its columns, or null when the library
// made no usable definition of it (`fault` then says what is wrong with it): a
// table without a usage map has no pages to walk, and the library would walk a
// null map.
Table Readable(MdbTableDef *read, std::string *fault) {
    Table table(read);
    if (!table) {
        Say(fault, "its definition page is damaged");
        return nullptr;
    }
    if (!table->usage_map || table->map_sz < 1) {
        Say(fault, "its definition names no pages of rows");
        return nullptr;
    }
    if (!mdb_read_columns(table.get())) {
        Say(fault, "its column definitions are damaged");
        return nullptr;
    }
    return table;
}

// The catalogue's tables: the rows of the system table on page 2 whose type is a
// local table. Only the name, page, type and flags are read; the objects'
// property blobs are left alone (nothing here uses them, and the library's reader
// of them runs without end over a damaged one).
bool ReadCatalogue(Database *db) {
    if (db->catalogueRead) return db->catalogueOk;
    db->catalogueRead = true;
    MdbHandle *mdb = db->mdb;
    MdbCatalogEntry objects{};
    objects.mdb = mdb;
    objects.object_type = MDB_TABLE;
    objects.table_pg = 2;
    std::snprintf(objects.object_name, sizeof objects.object_name, "%s", "MSysObjects");
    std::string fault;
    Table table = Readable(mdb_read_table(&objects), &fault);
    const std::string cannot = "The list of tables in " + db->name + " cannot be read: ";
    if (!table) {
        db->catalogueWhy = cannot + fault + ".";
        return false;
    }
    Bound bound;
    const std::size_t size = mdb->bind_size;
    char *id = bound.add(size), *name = bound.add(size), *type = bound.add(size), *flags = bound.add(size);
    if (mdb_bind_column_by_name(table.get(), const_cast<char *>("Id"), id, nullptr) == -1 ||
        mdb_bind_column_by_name(table.get(), const_cast<char *>("Name"), name, nullptr) == -1 ||
        mdb_bind_column_by_name(table.get(), const_cast<char *>("Type"), type, nullptr) == -1 ||
        mdb_bind_column_by_name(table.get(), const_cast<char *>("Flags"), flags, nullptr) == -1) {
        db->catalogueWhy = cannot + "it lacks the columns that name the tables.";
        return false;
    }
    mdb_rewind_table(table.get());
    while (mdb_fetch_row(table.get())) {
        if (std::atoi(type) != MDB_TABLE) continue;
        MdbCatalogEntry entry{};
        entry.mdb = mdb;
        std::snprintf(entry.object_name, sizeof entry.object_name, "%s", name);
        entry.object_type = MDB_TABLE;
        entry.table_pg = static_cast<unsigned long>(std::atol(id)) & 0x00FFFFFFUL;
        entry.flags = static_cast<int>(std::atol(flags));
        db->tables.push_back(entry);
    }
    db->catalogueOk = true;
    return true;
}

// The catalogue entry of a table by its exact name.
MdbCatalogEntry *FindTable(Database *db, const std::string &name, std::string *why) {
    if (!ReadCatalogue(db)) {
        Say(why, db->catalogueWhy);
        return nullptr;
    }
    for (MdbCatalogEntry &entry : db->tables)
        if (name == entry.object_name) return &entry;
    Say(why, "The table " + Quoted(name) + " is not in the list of tables of " + db->name + ".");
    return nullptr;
}

// `what` names what is read of the table in a reason: "The fields of".
Table OpenTable(Database *db, const std::string &name, const char *what, std::string *why) {
    MdbCatalogEntry *entry = FindTable(db, name, why);
    if (!entry) return nullptr;
    std::string fault;
    Table table = Readable(mdb_read_table(entry), &fault);
    if (!table) Say(why, what + Quoted(name) + " in " + db->name + " cannot be read: " + fault + ".");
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

Database *Open(const std::string &path, std::string *why) {
    // What a file that the library refuses holds: nothing, something other than
    // an Access database, or a database it cannot open.
    std::FILE *f = std::fopen(path.c_str(), "rb");
    if (!f) {
        Say(why, path + " cannot be read: " + std::strerror(errno) + ".");
        return nullptr;
    }
    char head[20] = {};
    const std::size_t got = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    if (got == 0) {
        Say(why, path + " is empty.");
        return nullptr;
    }
    if (got < sizeof head ||
        (std::memcmp(head + 4, "Standard Jet DB", 15) != 0 && std::memcmp(head + 4, "Standard ACE DB", 15) != 0)) {
        Say(why, path + " is no Access database: it does not begin as one does.");
        return nullptr;
    }
    MdbHandle *mdb = mdb_open(path.c_str(), MDB_NOFLAGS);
    if (!mdb) {
        Say(why, path +
                     " cannot be opened as an Access database: its first page is damaged, or it is of a version "
                     "the reader does not know.");
        return nullptr;
    }
    Prepare(mdb);
    auto *db = new Database;
    db->mdb = mdb;
    db->name = path;
    return db;
}

Database *OpenBuffer(void *bytes, std::size_t size) {
    auto *db = new Database;
    db->name = "the database";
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

bool Tables(Database *db, std::vector<std::string> &out, std::string *why) {
    out.clear();
    if (!ReadCatalogue(db)) {
        Say(why, db->catalogueWhy);
        return false;
    }
    for (const MdbCatalogEntry &entry : db->tables) out.emplace_back(entry.object_name);
    return true;
}

bool Fields(Database *db, const std::string &table, std::vector<std::string> &out, std::string *why) {
    out.clear();
    Table t = OpenTable(db, table, "The fields of the table ", why);
    if (!t) return false;
    for (unsigned int i = 0; i < t->num_cols; ++i)
        out.emplace_back(static_cast<MdbColumn *>(g_ptr_array_index(t->columns, i))->name);
    return true;
}

bool Rows(Database *db, const std::string &table, const std::vector<std::string> &columns,
          const std::function<bool(const std::vector<std::string> &)> &row, std::string *why) {
    Table t = OpenTable(db, table, "The table ", why);
    if (!t) return false;
    const size_t size = db->mdb->bind_size;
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
    // Only the asked columns are bound, each once. Only what the library writes is
    // read, so the buffers are not cleared beyond each value's first byte.
    Bound bound;
    std::vector<char *> buffers(t->num_cols, nullptr);
    std::vector<int> lengths(t->num_cols, 0);
    for (const int i : at) {
        if (i < 0 || buffers[static_cast<size_t>(i)]) continue;
        buffers[static_cast<size_t>(i)] = bound.add(size);
        mdb_bind_column(t.get(), i + 1, buffers[static_cast<size_t>(i)], &lengths[static_cast<size_t>(i)]);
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
