/*
 * Runs one test of this executable again in a child process inside a private user and mount
 * namespace, with a tmpfs of a given size mounted on a temporary folder, and gives the child the
 * helpers it needs there. RunOnSmallDisk starts the child and collects its merged output and exit
 * code. ExpectPassesOnSmallDisk turns that result into a pass, a failure or a skip. Inside the
 * child, SmallDiskMount reads the folder path that the parent put in the environment, FillDisk
 * uses up the space and PutDataFolderIn moves the program's data folder onto it.
 */
#include "tests/testsupport/SmallDisk.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace testsupport {

// Both conditions are needed: a filter that matches no test still exits with 0 but prints no OK
// line for it, so it does not count as passing.
bool SmallDiskRun::passed(const QString &test) const {
    return exitCode == 0 && output.contains(QStringLiteral("[       OK ] %1").arg(test).toUtf8());
}

SmallDiskRun RunOnSmallDisk(const QString &test, int kilobytes) {
    SmallDiskRun run;
    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    // Without unshare, `available` stays false, so the caller skips.
    if (unshare.isEmpty()) return run;
    QTemporaryDir mount;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child inherits this environment, which is how SmallDiskMount finds the folder.
    env.insert(QStringLiteral("DORVANE_CHILD_MOUNT"), mount.path());
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    // Exit code 77: the mount was refused.
    const QString script =
        QStringLiteral("mount -t tmpfs -o size=%1k tmpfs \"$1\" || exit 77; shift; exec \"$@\"").arg(kilobytes);
    // unshare -r maps this user to root in a new user namespace, and -m gives a new mount
    // namespace. In the script, $0 is "sh", $1 is the mount path and the remaining arguments are
    // the executable and its filter; `shift` drops $1 so that `exec "$@"` runs only the test.
    p.start(unshare, {QStringLiteral("-rm"), QStringLiteral("sh"), QStringLiteral("-c"), script, QStringLiteral("sh"),
                      mount.path(), QCoreApplication::applicationFilePath(),
                      QStringLiteral("--gtest_filter=") + test});
    // On a ten-minute timeout the run counts as available with exitCode -1, so passed() is false
    // and the caller fails instead of skipping.
    if (!p.waitForFinished(10 * 60 * 1000)) {
        p.kill();
        p.waitForFinished();
        run.available = true;
        run.output = "the child did not finish";
        return run;
    }
    run.output = p.readAll();
    // A crash is not a normal exit and becomes -1.
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    // unshare itself refused (no user namespaces), or the mount was refused.
    run.available = run.exitCode != 77 && !(run.exitCode != 0 && run.output.startsWith("unshare:"));
    return run;
}

QString SmallDiskMount() { return qEnvironmentVariable("DORVANE_CHILD_MOUNT"); }

void FillDisk(const QString &folder) {
    QFile filler(folder + QStringLiteral("/filler"));
    if (!filler.open(QIODevice::WriteOnly)) return;
    const QByteArray block(4096, 'f');
    // Each block is flushed, so a full disk shows up at once as a short write or a failed flush,
    // and either one ends the loop.
    while (filler.write(block) == block.size() && filler.flush()) {
    }
}

QString PutDataFolderIn(const QString &folder) {
    qputenv("XDG_DATA_HOME", QFile::encodeName(folder));
    const QString data = folder + QStringLiteral("/Dorvane");
    QDir().mkpath(data);
    return data;
}

void ExpectPassesOnSmallDisk(const QString &test, int kilobytes) {
    const SmallDiskRun run = RunOnSmallDisk(test, kilobytes);
    // The skip message carries the child's output so that the reason for the refusal is shown.
    if (!run.available) GTEST_SKIP() << "this machine allows no private mounts: " << run.output.toStdString();
    EXPECT_TRUE(run.passed(test)) << run.output.toStdString();
}

}  // namespace testsupport
