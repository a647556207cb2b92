#include "platform/files/Paths.h"
#include "tests/testsupport/TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

TEST(Paths, NamesJoinAsPathComponents) {
    QTemporaryDir dir;
    EXPECT_EQ(paths::JoinName(dir.path(), QStringLiteral("\\ruq.mdb")), dir.path() + QStringLiteral("/ruq.mdb"));
    EXPECT_EQ(paths::JoinName(dir.path() + QStringLiteral("/"), QStringLiteral("\\ruq.mdb")),
              dir.path() + QStringLiteral("/ruq.mdb"));
    EXPECT_EQ(paths::JoinName(dir.path(), QStringLiteral("sub\\x.txt")), dir.path() + QStringLiteral("/sub/x.txt"));
}

TEST(Paths, AMissingNameIsFoundWithoutRegardToCase) {
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("DATAY.RUQ")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(paths::JoinName(dir.path(), QStringLiteral("\\datay.ruq")), dir.filePath(QStringLiteral("DATAY.RUQ")));
    // With no match the name stays as asked, so a new file gets the program's name.
    EXPECT_EQ(paths::JoinName(dir.path(), QStringLiteral("\\DATAW.RUQ")), dir.filePath(QStringLiteral("DATAW.RUQ")));
}

TEST(Paths, DataFolderIsMadeAndTemplatesCopiedButNeverReplaced) {
    testsupport::TempHome home;
    EXPECT_EQ(paths::DataFolder(), home.dataFolder());
    ASSERT_TRUE(paths::EnsureDataFolder().ok);
    const QString ruq = home.dataFolder() + QStringLiteral("/ruq.mdb");
    ASSERT_TRUE(QFile::exists(ruq));
    ASSERT_TRUE(QFile::exists(home.dataFolder() + QStringLiteral("/blank.mdb")));
    EXPECT_EQ(testsupport::ReadFileBytes(ruq).left(16), QByteArray("SQLite format 3\0", 16));

    {
        QFile f(ruq);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("the user's own planner");
    }
    ASSERT_TRUE(paths::EnsureDataFolder().ok);
    EXPECT_EQ(testsupport::ReadFileBytes(ruq), QByteArray("the user's own planner"));
    EXPECT_TRUE(QDir(home.dataFolder()).entryList({QStringLiteral("*.part*")}).isEmpty());
}

TEST(Paths, AnUnwritableDataFolderIsReportedWithItsPath) {
    testsupport::TempHome home;
    QFile blocker(home.root() + QStringLiteral("/data"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));  // a file where the folder should be
    blocker.close();
    const paths::SetupResult r = paths::EnsureDataFolder();
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message.contains(home.dataFolder())) << r.message.toStdString();
}
