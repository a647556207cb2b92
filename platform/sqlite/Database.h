#pragma once
// The one way the program opens an SQLite database.
struct sqlite3;

namespace sqlite {

// Sets SQLite up for the whole program. It takes effect only before any other
// use of SQLite in the process; Open calls it, and later calls do nothing.
void SetUp();

// Opens `name` as sqlite3_open_v2 does with the system's file layer, `flags`
// and result alike; `*db` is set even when the open fails, and is closed by
// the caller.
int Open(const char *name, sqlite3 **db, int flags);

}  // namespace sqlite
