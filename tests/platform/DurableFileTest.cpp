// The file writer's rules for links and read-only files, below every program
// file that goes through them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <cstdio>

#include "platform/files/DurableFile.h"
#include "platform/files/Leftovers.h"
#include "tests/testsupport/TestSupport.h"

namespace durablefiletest {

namespace {

// Writes `bytes` through a replacement of `path`; the failure's words, or "".
QString Replace(const QString &path, const QByteArray &bytes, files::Replacement::Link link,
                files::Replacement::ReadOnly readOnly = files::Replacement::ReadOnly::Refuse) {
    files::Replacement file(path, link, readOnly);
    if (file.open() && file.write(bytes) && file.commit()) return {};
    EXPECT_FALSE(file.result().ok);
    return file.result().reason.isEmpty() ? QStringLiteral("failed") : file.result().reason;
}

// Appends `bytes` to `path` and opens it to read; the failure's words, or "".
QString AppendAndOpen(const QString &path, const QByteArray &bytes) {
    const files::WriteResult appended = files::AppendToFile(path, bytes);
    QString refused;
    const int fd = files::OpenFile(path, O_RDONLY | O_CLOEXEC, &refused);
    if (fd >= 0) ::close(fd);
    EXPECT_EQ(appended.refused, !refused.isEmpty());
    EXPECT_EQ(appended.reason, refused) << "the rule refuses reading and writing alike";
    return appended.ok ? QString() : appended.reason;
}

}  // namespace

// A way to the user's file through a link another user could have put there is
// refused wherever it lies on the way, and so is the user's own link in such a
// folder when the file it reaches is another user's; the files reached keep
// their bytes.
TEST(DurableFile, ALinkOnTheWayThroughAFolderOthersCanWriteIsRefusedUnlessItAndItsFileAreTheUsers) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a link or a file to another user needs root";
    testsupport::TempHome home;
    const QString own = home.root() + QStringLiteral("/own");
    ASSERT_TRUE(QDir().mkpath(own));
    const QString shared = testsupport::MakeSharedFolder(home.root(), QStringLiteral("shared"), 01777);
    const QString precious = own + QStringLiteral("/precious.txt");
    const QString theirs = own + QStringLiteral("/theirs.txt");
    const QByteArray kept("kept\n");
    const QString othersLink = QStringLiteral("it is a link that belongs to another user (\"nobody\")");
    const QString othersFile =
        QStringLiteral("it is a link to \"%1\", a file that belongs to another user (\"nobody\")").arg(theirs);

    struct Case {
        const char *name;
        QString path;  // the name written
        QString file;  // the file it leads to
        QString words;
    } cases[] = {
        {"the user's link in their folder to another user's link in a shared one", own + QStringLiteral("/a.txt"),
         precious, othersLink},
        {"the user's link in a shared folder to another user's file", shared + QStringLiteral("/b.txt"), theirs,
         othersFile},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::WriteFileWithMode(precious, kept, 0600);
        testsupport::WriteFileWithMode(theirs, kept, 0644);
        ASSERT_EQ(::chown(QFile::encodeName(theirs).constData(), testsupport::OtherUser, gid_t(-1)), 0);
        const QString middle = shared + QStringLiteral("/middle.txt");
        testsupport::PlantLink(precious, middle, testsupport::OtherUser);
        testsupport::PlantLink(c.file == precious ? middle : theirs, c.path, ::geteuid());

        for (const QString &refused :
             {Replace(c.path, "new\n", files::Replacement::Link::Follow), AppendAndOpen(c.path, "more\n")}) {
            EXPECT_TRUE(refused.startsWith(c.words + QStringLiteral(", in a folder others can write to.")))
                << refused.toStdString();
        }
        EXPECT_EQ(testsupport::ReadFileBytes(c.file), kept);
        EXPECT_TRUE(QFileInfo(c.path).isSymLink());
        EXPECT_EQ(QDir(QFileInfo(c.file).path()).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden),
                  QStringList());
    }

    // A link replaced as a name, not followed, leaves the file it led to alone;
    // in such a folder another user's link is theirs, and is refused in the
    // same words.
    const QString planted = shared + QStringLiteral("/c.txt");
    testsupport::PlantLink(precious, planted, testsupport::OtherUser);
    EXPECT_TRUE(Replace(planted, "new\n", files::Replacement::Link::Replace)
                    .startsWith(othersLink + QStringLiteral(", in a folder others can write to.")));
    EXPECT_TRUE(QFileInfo(planted).isSymLink());
    testsupport::PlantLink(precious, planted, ::geteuid());
    EXPECT_EQ(Replace(planted, "new\n", files::Replacement::Link::Replace), QString());
    EXPECT_FALSE(QFileInfo(planted).isSymLink());
    EXPECT_EQ(testsupport::ReadFileBytes(planted), QByteArray("new\n"));
    EXPECT_EQ(testsupport::ReadFileBytes(precious), kept);
    EXPECT_EQ(QDir(shared).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden), QStringList());
}

// A read-only file is kept by a replacement that refuses it, whatever the
// write permissions of others and even for root; a copy that replaces it as
// any other takes its place.
TEST(DurableFile, AReadOnlyFileIsKeptOrReplacedAsTheWriterAsks) {
    testsupport::TempHome home;
    const QString path = home.root() + QStringLiteral("/file.txt");
    const QByteArray old("old\n");
    for (const int mode : {0444, 0400, 0477, 0555}) {
        SCOPED_TRACE(testing::Message() << "mode 0" << std::oct << mode);
        testsupport::WriteFileWithMode(path, old, mode);
        EXPECT_EQ(Replace(path, "new\n", files::Replacement::Link::Follow), QStringLiteral("the file is read-only"));
        EXPECT_EQ(testsupport::ReadFileBytes(path), old);
        EXPECT_EQ(testsupport::ModeOf(path), mode);
        EXPECT_EQ(Replace(path, "new\n", files::Replacement::Link::Replace, files::Replacement::ReadOnly::Replace),
                  QString());
        EXPECT_EQ(testsupport::ReadFileBytes(path), QByteArray("new\n"));
        EXPECT_EQ(testsupport::ModeOf(path), mode);
    }
    EXPECT_EQ(QDir(home.root()).entryList({QStringLiteral(".file.txt.*")}, QDir::Files | QDir::Hidden), QStringList());
}

// Another copy of the program, in a process space of its own, sweeping the
// folder in DORVANE_SWEPT_FOLDER: run by
// AFileBeingPutInPlaceIsNotSweptByACopyInAnotherProcessSpace.
TEST(DurableFileChild, SweepsTheFolder) {
    const QString folder = qEnvironmentVariable("DORVANE_SWEPT_FOLDER");
    if (folder.isEmpty()) GTEST_SKIP() << "run by AFileBeingPutInPlaceIsNotSweptByACopyInAnotherProcessSpace";
    for (const QString &name : files::RemoveKilledWritersFiles(folder))
        std::printf("removed %s\n", QFile::encodeName(name).constData());
    std::fflush(stdout);
}

namespace {

// Runs the sweep of DurableFileChild in a new process space, where no process
// has this one's id; its output, or nothing when this machine makes no such
// space.
QByteArray SweepFromAnotherProcessSpace(const QString &folder) {
    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    if (unshare.isEmpty()) return {};
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DORVANE_SWEPT_FOLDER"), folder);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // Root makes the process space as it is; anyone else within a user space.
    QStringList arguments{::geteuid() == 0 ? QStringLiteral("-p") : QStringLiteral("-rp"), QStringLiteral("--fork"),
                          QCoreApplication::applicationFilePath(),
                          QStringLiteral("--gtest_filter=DurableFileChild.SweepsTheFolder")};
    child.start(unshare, arguments);
    if (!child.waitForFinished(testsupport::kHangMs)) {
        child.kill();
        child.waitForFinished();
        ADD_FAILURE() << "the sweeping copy did not finish";
        return {};
    }
    const QByteArray output = child.readAll();
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0 ||
        !output.contains("[       OK ] DurableFileChild.SweepsTheFolder"))
        return {};
    return output;
}

}  // namespace

// A copy of the program in another process space (another container's, say),
// to which the process id in a new file's name means nothing, sweeps the
// folder in the moment the new file is to get its name, or while a finished
// file waits for a free one: the file is locked then as it was while it was
// written, so the copy leaves it, and the save puts the new text in place. A
// killed writer's file beside it goes.
TEST(DurableFile, AFileBeingPutInPlaceIsNotSweptByACopyInAnotherProcessSpace) {
    testsupport::TempHome home;
    const QString folder = home.root() + QStringLiteral("/letters");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/letter.txt");
    const QString killed = folder + QStringLiteral("/.letter.txt.dorvane-2147483647-Killed");

    QByteArray swept;
    bool available = true;
    files::DiskCalls calls = files::SystemDiskCalls();
    calls.rename = [&](const char *from, const char *to, unsigned flags) {
        testsupport::WriteFileBytes(killed, "partial");
        const QByteArray output = SweepFromAnotherProcessSpace(folder);
        available = available && !output.isEmpty();
        swept += output;
        return files::SystemDiskCalls().rename(from, to, flags);
    };

    struct Case {
        const char *name;
        files::Replacement::Existing existing;
        QString placedAt;
    } cases[] = {
        {"a file replaced", files::Replacement::Existing::Replace, path},
        {"a file that waits for a free name", files::Replacement::Existing::Keep,
         folder + QStringLiteral("/letter (2).txt")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::WriteFileBytes(path, "old\n");
        swept.clear();
        files::Replacement file(path, files::Replacement::Link::Follow, files::Replacement::ReadOnly::Refuse, calls);
        ASSERT_TRUE(file.open());
        ASSERT_TRUE(file.write(QByteArray("new\n")));
        bool committed = file.commit(c.existing);
        if (c.existing == files::Replacement::Existing::Keep) {
            ASSERT_FALSE(committed);
            ASSERT_EQ(file.result().error, EEXIST);
            committed = file.commitAs(c.placedAt, c.existing);
        }
        if (!available) GTEST_SKIP() << "this machine makes no process space of its own: " << swept.toStdString();
        EXPECT_TRUE(committed) << file.result().reason.toStdString();
        EXPECT_EQ(testsupport::ReadFileBytes(c.placedAt), QByteArray("new\n"));
        if (c.placedAt != path) {
            EXPECT_EQ(testsupport::ReadFileBytes(path), QByteArray("old\n"));
        }
        EXPECT_TRUE(swept.contains("removed .letter.txt.dorvane-2147483647-Killed")) << swept.toStdString();
        EXPECT_EQ(swept.count("removed "), swept.count("removed .letter.txt.dorvane-2147483647-Killed"))
            << swept.toStdString();
        EXPECT_EQ(QDir(folder).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden), QStringList());
        QFile::remove(c.placedAt);
    }
}

}  // namespace durablefiletest
