/*
 * Tests how the program finds and prepares its files. JoinName turns a name written with
 * backslashes into a path beneath a folder, matching an existing file regardless of case.
 * EnsureDataFolder makes the data folder under the test's temporary home, copies the template
 * databases into it without replacing a user's copy, and reports a failure with the folder's path.
 * The folders the program makes are expected to be 0700, while its files follow the umask. Folders
 * the user made beforehand keep their own modes.
 */
#include "platform/files/Paths.h"
#include "platform/settings/SettingsStore.h"
#include "tests/testsupport/TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

TEST(Paths, NamesJoinAsPathComponents) {
    QTemporaryDir dir;
    // A leading backslash is dropped, and a trailing slash on the folder is not doubled.
    EXPECT_EQ(paths::JoinName(dir.path(), QStringLiteral("\\ruq.mdb")), dir.path() + QStringLiteral("/ruq.mdb"));
    EXPECT_EQ(paths::JoinName(dir.path() + QStringLiteral("/"), QStringLiteral("\\ruq.mdb")),
              dir.path() + QStringLiteral("/ruq.mdb"));
    // Backslashes inside the name become path separators.
    EXPECT_EQ(paths::JoinName(dir.path(), QStringLiteral("sub\\x.txt")), dir.path() + QStringLiteral("/sub/x.txt"));
}

TEST(Paths, AMissingNameIsFoundWithoutRegardToCase) {
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("DATAY.RUQ")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // The lower-case name finds the upper-case file already on disk.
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
    // The copied template is an SQLite database: its first 16 bytes are SQLite's header string,
    // including the terminating zero.
    EXPECT_EQ(testsupport::ReadFileBytes(ruq).left(16), QByteArray("SQLite format 3\0", 16));

    {
        // The file closes at the end of the block, so the new contents are on disk before the
        // second EnsureDataFolder runs.
        QFile f(ruq);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("the user's own planner");
    }
    ASSERT_TRUE(paths::EnsureDataFolder().ok);
    EXPECT_EQ(testsupport::ReadFileBytes(ruq), QByteArray("the user's own planner"));
    // No partly copied files are left behind.
    EXPECT_TRUE(QDir(home.dataFolder()).entryList({QStringLiteral("*.part*")}).isEmpty());
}

TEST(Paths, AnUnwritableDataFolderIsReportedWithItsPath) {
    testsupport::TempHome home;
    // The data folder lies beneath root/data, so a plain file there keeps it from being made.
    QFile blocker(home.root() + QStringLiteral("/data"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));  // a file where the folder should be
    blocker.close();
    const paths::SetupResult r = paths::EnsureDataFolder();
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message.contains(home.dataFolder())) << r.message.toStdString();
}

// The folders the program makes for itself are the user's alone, whatever the
// umask; the files it puts in them are open to others no further than the umask
// allows.
TEST(Paths, TheProgramsOwnFoldersAreTheUsersAloneAndItsFilesKeepToTheUmask) {
    struct Case {
        unsigned umask;
        int file;
    } cases[] = {{022, 0644}, {077, 0600}, {002, 0664}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "umask 0" << std::oct << c.umask);
        testsupport::ScopedUmask mask(c.umask);
        testsupport::TempHome home;
        ASSERT_TRUE(paths::EnsureDataFolder().ok);
        EXPECT_EQ(testsupport::ModeOf(home.dataFolder()), 0700);
        // The parent folder made on the way is also 0700, not 0777 less the umask.
        EXPECT_EQ(testsupport::ModeOf(home.root() + QStringLiteral("/data")), 0700);  // made with it
        EXPECT_EQ(testsupport::ModeOf(home.dataFolder() + QStringLiteral("/ruq.mdb")), c.file);
        EXPECT_EQ(testsupport::ModeOf(home.dataFolder() + QStringLiteral("/blank.mdb")), c.file);
        EXPECT_EQ(paths::NewFileMode(), mode_t(c.file));

        // The settings store makes its folder with its first value.
        ASSERT_TRUE(settings::Set(QStringLiteral("Dorvane"), QStringLiteral("Test"), QStringLiteral("Key"),
                                  QStringLiteral("value")));
        EXPECT_EQ(testsupport::ModeOf(home.configFolder()), 0700);
        EXPECT_EQ(testsupport::ModeOf(home.root() + QStringLiteral("/config")), 0700);
        const int store = testsupport::ModeOf(settings::StorePath());
        ASSERT_GE(store, 0);
        // The store may be stricter than the umask allows but never looser: with umask 077, any
        // group or other bit fails the check.
        EXPECT_EQ(store & ~c.file, 0) << std::oct << store;
    }
}

TEST(Paths, FoldersTheUserMadeAreLeftAsTheyAre) {
    testsupport::ScopedUmask mask(022);
    testsupport::TempHome home;
    ASSERT_TRUE(QDir().mkpath(home.dataFolder()));
    // The user's folder is set to 0755, looser than the 0700 the program gives folders it makes
    // itself.
    ASSERT_TRUE(QFile::setPermissions(home.dataFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                             QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                                             QFile::ExeOther));
    ASSERT_TRUE(paths::EnsureDataFolder().ok);
    EXPECT_EQ(testsupport::ModeOf(home.dataFolder()), 0755);
    EXPECT_TRUE(QFile::exists(home.dataFolder() + QStringLiteral("/ruq.mdb")));
    // MakeOwnFolder succeeds on a folder that already exists and leaves its mode as it was.
    EXPECT_TRUE(paths::MakeOwnFolder(home.dataFolder()));
    EXPECT_EQ(testsupport::ModeOf(home.dataFolder()), 0755);
}
