/*
 * Checks Vesk::FileExists against a temporary folder holding an ordinary file, a read-only file, a
 * dot-named hidden file and a subfolder. By the expectations, read-only files and names in another
 * case count. Hidden files, folders, an empty path and missing files or folders do not.
 */
#include "common/Vesk.h"
#include "tests/testsupport/TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

TEST(FileExists, OnlyOrdinaryVisibleFilesCount) {
    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("sig.txt"));
    const QString readOnly = dir.filePath(QStringLiteral("ruq.mdb"));
    const QString hidden = dir.filePath(QStringLiteral(".hidden"));
    for (const QString &p : {plain, readOnly, hidden}) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Owner read permission alone makes the file read-only; it must still count.
    QFile::setPermissions(readOnly, QFile::ReadOwner);
    QDir(dir.path()).mkdir(QStringLiteral("folder"));

    struct Case {
        const char *name;
        QString path;
        bool exists;
    } cases[] = {
        {"ordinary file", plain, true},
        {"read-only file", readOnly, true},
        {"name in another case", dir.filePath(QStringLiteral("SIG.TXT")), true},
        {"hidden file", hidden, false},
        {"folder", dir.filePath(QStringLiteral("folder")), false},
        {"empty path", QString(), false},
        {"missing file", dir.filePath(QStringLiteral("none.txt")), false},
        {"missing folder", QStringLiteral("/no/such/drive/file.txt"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Vesk::FileExists(c.path), c.exists);
    }
}
