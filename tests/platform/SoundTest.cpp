/*
 * Checks that playing a wave file starts an external player found on the PATH, and that a second
 * sound or StopSound ends the player still running. The FakePlayer fixture puts a script named
 * paplay first on the PATH. Each run appends its process id and first two arguments to the log
 * named by DORVANE_PLAYED, then stays alive. The test learns what was started from that log and
 * watches /proc to see each process end.
 */
#include "platform/sound/Sound.h"
#include "tests/testsupport/TestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// A stand-in player found first on the PATH: it notes its process id and the
// file it was given, then plays for a long while.
class FakePlayer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        log = dir.filePath(QStringLiteral("played.log"));
        QFile script(dir.filePath(QStringLiteral("paplay")));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // exec replaces the shell with sleep, so the logged process id stays the id of the process
        // that keeps playing, which running() and stops() watch.
        script.write("#!/bin/sh\nprintf '%s|%s|%s\\n' \"$$\" \"$1\" \"$2\" >> \"$DORVANE_PLAYED\"\nexec sleep 30\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        oldPath = qgetenv("PATH");
        qputenv("PATH", dir.path().toLocal8Bit() + ':' + oldPath);
        qputenv("DORVANE_PLAYED", log.toLocal8Bit());
        sound::SetBackend(nullptr);
    }
    void TearDown() override {
        sound::StopSound();
        qputenv("PATH", oldPath);
        qunsetenv("DORVANE_PLAYED");
    }
    // The lines the player wrote, once there are `count` of them.
    QStringList played(int count) {
        QDeadlineTimer deadline(testsupport::kHangMs);
        QStringList lines;
        while (!deadline.hasExpired()) {
            QCoreApplication::processEvents();
            QFile f(log);
            if (f.open(QIODevice::ReadOnly)) lines = QString::fromLocal8Bit(f.readAll()).split('\n', Qt::SkipEmptyParts);
            if (lines.size() >= count) break;
            QThread::msleep(10);
        }
        return lines;
    }
    static bool running(const QString &pid) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly)) return false;
        // The state letter follows the command name's closing parenthesis. An exited but unreaped
        // process shows Z and counts as stopped; one with no stat file is gone.
        return !stat.readAll().contains(") Z ");
    }
    static bool stops(const QString &pid) {
        QDeadlineTimer deadline(testsupport::kHangMs);
        while (!deadline.hasExpired()) {
            QCoreApplication::processEvents();
            if (!running(pid)) return true;
            QThread::msleep(10);
        }
        return false;
    }

    QTemporaryDir dir;
    QString log;
    QByteArray oldPath;
};

}  // namespace

TEST_F(FakePlayer, ANewSoundStopsThePreviousOne) {
    // The shell characters in this name would run as commands if it passed through a shell, so the
    // script must log it unchanged as its second argument.
    const QString odd = QStringLiteral("/tmp/ring; rm -rf x $(id).wav");
    sound::PlayWave(odd);
    QStringList lines = played(1);
    ASSERT_EQ(lines.size(), 1);
    const QStringList first = lines[0].split('|');
    ASSERT_EQ(first.size(), 3);
    // The file is one argument after the end of the player's options.
    EXPECT_EQ(first[1], QStringLiteral("--"));
    EXPECT_EQ(first[2], odd);
    EXPECT_TRUE(running(first[0]));

    sound::PlayWave(QStringLiteral("/tmp/second.wav"));
    lines = played(2);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(stops(first[0]));
    const QString second = lines[1].split('|')[0];
    EXPECT_TRUE(running(second));
    sound::StopSound();
    EXPECT_TRUE(stops(second));
}
