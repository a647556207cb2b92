#include "platform/sqlite/Database.h"

#include <sqlite3.h>

#include <mutex>

namespace sqlite {

void SetUp() {
    static std::once_flag once;
    std::call_once(once, [] {
        // SQLite's memory statistics guard every allocation of every
        // connection with one lock for the whole program. The checks and reads
        // that run beside the window run at a low priority: one of them taken
        // off its processor while it held that lock kept the window's read of
        // a setting waiting seconds on a busy machine. The program reads no
        // statistics.
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        sqlite3_initialize();
    });
}

int Open(const char *name, sqlite3 **db, int flags) {
    SetUp();
    return sqlite3_open_v2(name, db, flags, nullptr);
}

}  // namespace sqlite
