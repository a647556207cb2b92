// The Access reading helper the import runs in a process of its own:
//   dorvane-access-reader tables FILE
//   dorvane-access-reader fields FILE TABLE
//   dorvane-access-reader rows FILE TABLE COLUMN...
// It writes lists of values (see AccessRead.h) to its standard output and exits
// with 0, or with 2 when the file cannot be read and 3 when the table cannot;
// then the last list holds one value, why, for a person.
//
// A damaged file can send the library round a loop of pages: the catalogue and a
// table's fields get a few seconds of processor time, and a table that yields more
// rows than the file has room for is damaged.
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "exchange/accessreader/AccessRead.h"
#include "exchange/rules/AccessList.h"

namespace {

// Processor seconds for the catalogue or a table's fields.
constexpr rlim_t kCatalogueSeconds = 10;

void Flush(std::string &out) {
    std::fwrite(out.data(), 1, out.size(), stdout);
    out.clear();
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s tables|fields|rows FILE [TABLE [COLUMN...]]\n", argv[0]);
        return 64;
    }
    const std::string command = argv[1];
    struct stat st {};
    const long long fileSize = ::stat(argv[2], &st) == 0 ? static_cast<long long>(st.st_size) : 0;
    if (command != "rows") {
        const struct rlimit cpu { kCatalogueSeconds, kCatalogueSeconds + 1 };
        ::setrlimit(RLIMIT_CPU, &cpu);
    }
    std::string out, why;
    accessread::Database *db = accessread::Open(argv[2], &why);
    if (!db) {
        exchange::WriteList(out, {why});
        Flush(out);
        return 2;
    }
    std::vector<std::string> values;
    int status = 0;
    if (command == "tables") {
        status = accessread::Tables(db, values, &why) ? 0 : 2;
        exchange::WriteList(out, values);
    } else if (command == "fields" && argc >= 4) {
        status = accessread::Fields(db, argv[3], values, &why) ? 0 : 3;
        exchange::WriteList(out, values);
    } else if (command == "rows" && argc >= 4) {
        const std::vector<std::string> columns(argv + 4, argv + argc);
        // Every row takes at least its place in its page's row list and a byte.
        const long long mostRows = fileSize / 3 + 1;
        long long rows = 0;
        bool looped = false;
        const bool ok = accessread::Rows(
            db, argv[3], columns,
            [&](const std::vector<std::string> &row) {
                if (++rows > mostRows) return !(looped = true);
                exchange::WriteList(out, row);
                if (out.size() > (1 << 16)) Flush(out);
                return true;
            },
            &why);
        status = ok && !looped ? 0 : 3;
        if (looped) {
            out.clear();
            why = std::string("The table \"") + argv[3] + "\" in " + argv[2] +
                  " gives more rows than the file has room for: the file is damaged.";
        }
    } else {
        status = 64;
    }
    if (status == 2 || status == 3) {
        // Only the reason: what a failed reading gave stands for nothing.
        out.clear();
        exchange::WriteList(out, {why});
    }
    Flush(out);
    accessread::Close(db);
    return status;
}
