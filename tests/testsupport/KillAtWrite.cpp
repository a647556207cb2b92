/*
 * Wraps SQLite's default VFS in one that counts writes and truncations, raises SIGKILL at the
 * armed count, and tracks which files hold data a power cut could lose. install registers the
 * wrapper once, copying the real VFS and replacing xOpen and xDelete. xOpen places each real file
 * just after a CountedFile header and gives SQLite g_methods, whose entries forward to the real
 * file. xWrite and xTruncate pass through countWrite, while xSync and xDelete update g_notOnDisk.
 */
#include "tests/testsupport/KillAtWrite.h"

#include <csignal>
#include <cstring>
#include <map>
#include <mutex>
#include <sqlite3.h>
#include <string>

namespace testsupport {
namespace {

int g_killAt = 0;
int g_writes = 0;
sqlite3_vfs *g_real = nullptr;
sqlite3_vfs g_vfs;
sqlite3_io_methods g_methods;

// What is not on the disk yet, by file name: written since its last sync, or
// deleted without a sync of its folder. Files are used from the deep check's
// thread too.
std::mutex g_diskMutex;
std::map<std::string, std::string> g_notOnDisk;

// A null state removes the name, meaning the file is on disk; a null name, as SQLite gives
// temporary files, is not tracked.
void noteDisk(const char *name, const char *state) {
    if (!name) return;
    const std::lock_guard<std::mutex> lock(g_diskMutex);
    if (state)
        g_notOnDisk[name] = state;
    else
        g_notOnDisk.erase(name);
}

// A file of this layer: its own header, then the system layer's file.
struct CountedFile {
    sqlite3_file base;
    sqlite3_file *real;
    const char *name;  // SQLite keeps it until the file is closed
};

sqlite3_file *realFile(sqlite3_file *f) { return reinterpret_cast<CountedFile *>(f)->real; }

void countWrite(sqlite3_file *f) {
    ++g_writes;
    // The kill comes before the write reaches the real file, so the n-th write never happens: with
    // n = 3, two writes land. SIGKILL cannot be caught, so no destructor or SQLite cleanup runs.
    if (g_killAt > 0 && g_writes >= g_killAt) std::raise(SIGKILL);
    noteDisk(reinterpret_cast<CountedFile *>(f)->name, "written, not synced");
}

int xClose(sqlite3_file *f) { return realFile(f)->pMethods->xClose(realFile(f)); }
int xRead(sqlite3_file *f, void *b, int n, sqlite3_int64 o) { return realFile(f)->pMethods->xRead(realFile(f), b, n, o); }
int xWrite(sqlite3_file *f, const void *b, int n, sqlite3_int64 o) {
    countWrite(f);
    return realFile(f)->pMethods->xWrite(realFile(f), b, n, o);
}
int xTruncate(sqlite3_file *f, sqlite3_int64 size) {
    countWrite(f);
    return realFile(f)->pMethods->xTruncate(realFile(f), size);
}
int xSync(sqlite3_file *f, int flags) {
    const int rc = realFile(f)->pMethods->xSync(realFile(f), flags);
    // Only a successful sync clears the entry; after a failed one the file stays listed as not
    // synced.
    if (rc == SQLITE_OK) noteDisk(reinterpret_cast<CountedFile *>(f)->name, nullptr);
    return rc;
}
int xFileSize(sqlite3_file *f, sqlite3_int64 *size) { return realFile(f)->pMethods->xFileSize(realFile(f), size); }
int xLock(sqlite3_file *f, int l) { return realFile(f)->pMethods->xLock(realFile(f), l); }
int xUnlock(sqlite3_file *f, int l) { return realFile(f)->pMethods->xUnlock(realFile(f), l); }
int xCheckReservedLock(sqlite3_file *f, int *out) { return realFile(f)->pMethods->xCheckReservedLock(realFile(f), out); }
int xFileControl(sqlite3_file *f, int op, void *arg) { return realFile(f)->pMethods->xFileControl(realFile(f), op, arg); }
int xSectorSize(sqlite3_file *f) { return realFile(f)->pMethods->xSectorSize(realFile(f)); }
int xDeviceCharacteristics(sqlite3_file *f) { return realFile(f)->pMethods->xDeviceCharacteristics(realFile(f)); }
int xShmMap(sqlite3_file *f, int page, int size, int extend, void volatile **p) {
    return realFile(f)->pMethods->xShmMap(realFile(f), page, size, extend, p);
}
int xShmLock(sqlite3_file *f, int offset, int n, int flags) {
    return realFile(f)->pMethods->xShmLock(realFile(f), offset, n, flags);
}
void xShmBarrier(sqlite3_file *f) { realFile(f)->pMethods->xShmBarrier(realFile(f)); }
int xShmUnmap(sqlite3_file *f, int deleteFlag) { return realFile(f)->pMethods->xShmUnmap(realFile(f), deleteFlag); }
int xFetch(sqlite3_file *f, sqlite3_int64 o, int n, void **p) { return realFile(f)->pMethods->xFetch(realFile(f), o, n, p); }
int xUnfetch(sqlite3_file *f, sqlite3_int64 o, void *p) { return realFile(f)->pMethods->xUnfetch(realFile(f), o, p); }

int xOpen(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *f, int flags, int *outFlags) {
    auto *file = reinterpret_cast<CountedFile *>(f);
    // szOsFile reserves room for the header plus the real file's struct, so the real file lives in
    // the same block, right after the CountedFile.
    file->real = reinterpret_cast<sqlite3_file *>(file + 1);
    file->name = name;
    const int rc = g_real->xOpen(g_real, name, file->real, flags, outFlags);
    // A file the system layer did not open is closed by nobody.
    file->base.pMethods = file->real->pMethods ? &g_methods : nullptr;
    return rc;
}

// A file deleted stays deleted after a power cut only once its folder is synced.
int xDelete(sqlite3_vfs *, const char *name, int syncFolder) {
    const int rc = g_real->xDelete(g_real, name, syncFolder);
    // A delete with a folder sync clears the name; without one, the deletion is listed as one a
    // power cut could undo.
    if (rc == SQLITE_OK) noteDisk(name, syncFolder ? nullptr : "deleted, its folder not synced");
    return rc;
}

void install() {
    // Installs once per process; later arms reuse the same wrapper.
    if (g_real) return;
    g_real = sqlite3_vfs_find(nullptr);
    g_vfs = *g_real;
    g_vfs.zName = "dorvane-kill-at-write";
    g_vfs.szOsFile = static_cast<int>(sizeof(CountedFile)) + g_real->szOsFile;
    g_vfs.xOpen = xOpen;
    g_vfs.xDelete = xDelete;
    std::memset(&g_methods, 0, sizeof g_methods);
    // Method table version 3, with the shared-memory entries SQLite uses for WAL mode and the
    // memory-map entries, all forwarded.
    g_methods = {3,          xClose,    xRead,    xWrite,       xTruncate,          xSync,
                 xFileSize,  xLock,     xUnlock,  xCheckReservedLock, xFileControl, xSectorSize,
                 xDeviceCharacteristics, xShmMap, xShmLock, xShmBarrier, xShmUnmap, xFetch, xUnfetch};
    // The 1 makes it the default VFS, so databases opened without naming a VFS go through it.
    sqlite3_vfs_register(&g_vfs, 1);
}

}  // namespace

void ArmKillAtWrite(int n) {
    install();
    g_killAt = n;
    // The counter and the map restart, so WritesSeen and NotOnDisk describe only what follows this
    // call.
    g_writes = 0;
    const std::lock_guard<std::mutex> lock(g_diskMutex);
    g_notOnDisk.clear();
}

int WritesSeen() { return g_writes; }

QStringList NotOnDisk() {
    const std::lock_guard<std::mutex> lock(g_diskMutex);
    QStringList out;
    for (const auto &[name, state] : g_notOnDisk)
        out << QString::fromStdString(name) + QStringLiteral(": ") + QString::fromStdString(state);
    return out;
}

}  // namespace testsupport
