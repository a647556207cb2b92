#pragma once
// Where the program keeps its files, and how the stored "\NAME" file names
// meet a Linux file system.
#include <sys/stat.h>

#include <QString>

namespace paths {

// The user's data folder ($XDG_DATA_HOME/Dorvane): what the program calls its own
// folder. Books by default, the planner database, the phone log, the signature.
QString DataFolder();

// The folder of the settings store ($XDG_CONFIG_HOME/Dorvane).
QString ConfigFolder();

// Read-only files delivered with the program (templates, help): share/Dorvane
// beside the executable's bin/ folder, else the installed share folder.
QString ShareFolder();

// Makes `folder` for the program's own files, with every missing folder above
// it. Each folder made is the user's alone (0700): what the program keeps there
// is nobody else's to read. Folders that exist are left as they are. False when
// `folder` is not a folder afterwards.
bool MakeOwnFolder(const QString &folder);

// The permissions a new file is given: read and write for everyone the umask
// leaves them to (0666 less the umask). A file the program puts in place is
// never given more.
mode_t NewFileMode();

struct SetupResult {
    bool ok = true;
    QString message;  // what went wrong, naming the path
};

// Creates the data folder when missing and copies each delivered template
// ("ruq.mdb", "blank.mdb") into it when it is not there yet. An existing file is
// never replaced.
SetupResult EnsureDataFolder();

// Joins a file name of the form "\NAME" (or "NAME", or "\SUB\NAME") to a folder as
// path components. When the exact file is missing but the folder holds one whose
// name differs only in case, that one is returned.
QString JoinName(const QString &folder, const QString &name);

// The path of an existing entry whose last component equals `path`'s without
// regard to case; `path` itself when it exists or when nothing matches.
QString ResolveCase(const QString &path);

// True only for an existing ordinary file that is not hidden (a dot-file counts
// as hidden). Empty paths, folders, missing folders and any failure give false.
// The name is matched without regard to case.
bool IsOrdinaryFile(const QString &path);

}  // namespace paths
