#pragma once
// Reading an Access database with libmdb: the catalogue's tables, a table's
// fields, and rows by column name, as UTF-8 text. Tables are found by their name
// in the catalogue; no query is ever built. The helper program runs these in a
// process of its own, so a damaged file that upsets the library costs only that
// process.
#include <functional>
#include <string>
#include <vector>

namespace accessread {

struct Database;

// Each call that fails says why in `why` (when given): a sentence for a person,
// naming the file as `path` or the table.

// Null when the file cannot be opened as an Access database. OpenBuffer reads
// the file's bytes where they lie: they must stay until Close.
Database *Open(const std::string &path, std::string *why = nullptr);
Database *OpenBuffer(void *bytes, std::size_t size);
void Close(Database *db);

// Every table of the catalogue, system tables included, in catalogue order.
bool Tables(Database *db, std::vector<std::string> &out, std::string *why = nullptr);
// A table's fields by position; false when the table cannot be read.
bool Fields(Database *db, const std::string &table, std::vector<std::string> &out, std::string *why = nullptr);
// Calls `row` with the values of `columns` for every row; a column the table lacks
// reads "", Null reads "", yes/no values read "True"/"False", dates as M/d/yyyy
// (with h:mm:ss AM/PM when there is a time). False when the table cannot be read.
bool Rows(Database *db, const std::string &table, const std::vector<std::string> &columns,
          const std::function<bool(const std::vector<std::string> &)> &row, std::string *why = nullptr);

}  // namespace accessread
