#pragma once
// A small file system of its own for one test: the test executable runs one of its
// tests again in a private mount namespace, with a tmpfs of the given size mounted
// on a temporary folder whose path the child finds in DORVANE_CHILD_MOUNT. The
// child fills or remounts it (read-only) as it needs; nothing outside changes.
#include <QByteArray>
#include <QString>

namespace testsupport {

struct SmallDiskRun {
    bool available = false;  // false: this machine allows no private mounts
    int exitCode = -1;
    QByteArray output;
    bool passed(const QString &test) const;  // exit code 0 and the child test ran and passed
};

SmallDiskRun RunOnSmallDisk(const QString &test, int kilobytes);
// Runs `test` so and fails the calling test unless it passed there; skips the
// calling test on a machine that allows no private mounts.
void ExpectPassesOnSmallDisk(const QString &test, int kilobytes);

// The mount point in the child; empty when not run by RunOnSmallDisk.
QString SmallDiskMount();

// Fills the file system holding `folder` until a write fails.
void FillDisk(const QString &folder);

// Points the program's data folder into `folder` (its "Dorvane" folder, made
// here and returned) until the test's TempHome ends and puts its own back.
QString PutDataFolderIn(const QString &folder);

}  // namespace testsupport
