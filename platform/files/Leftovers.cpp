#include "platform/files/Leftovers.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <cerrno>

namespace files {

namespace {
Q_LOGGING_CATEGORY(lcFiles, "dorvane.files", QtCriticalMsg)
}  // namespace

QString WriterMark() {
    return QStringLiteral("dorvane-%1-").arg(::getpid());
}

namespace {

// The writer's process id in a new file's name, or 0 when the name is
// not one.
pid_t writerOf(const QString &name) {
    static const QRegularExpression marked(QStringLiteral("^\\..+\\.dorvane-([1-9][0-9]{0,9})-[A-Za-z0-9]{6}$"));
    const QRegularExpressionMatch m = marked.match(name);
    if (!m.hasMatch()) return 0;
    bool ok = false;
    const qlonglong pid = m.captured(1).toLongLong(&ok);
    return ok && pid <= 0x7FFFFFFF ? static_cast<pid_t>(pid) : 0;
}

// True only when no process has the id: one of another user's answers EPERM
// and is taken for running, as is this program itself.
bool writerGone(pid_t pid) {
    if (pid == ::getpid()) return false;
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

// Removes `name` from the folder open at `dir` when it is a leftover; true when
// it was removed.
bool removeLeftover(int dir, const QByteArray &name) {
    const int fd = ::openat(dir, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool removable = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && st.st_nlink == 1;
    // A writer that runs holds the lock until its file is put in place.
    if (removable) removable = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    // Still the file looked at under that name, and removed while it is held.
    struct stat named {};
    if (removable)
        removable = ::fstatat(dir, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == st.st_dev &&
                    named.st_ino == st.st_ino;
    const bool removed = removable && ::unlinkat(dir, name.constData(), 0) == 0;
    ::close(fd);
    return removed;
}

}  // namespace

QStringList RemoveKilledWritersFiles(const QString &folder) {
    QStringList removed;
    const int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return removed;
    const int listed = ::dup(dir);
    DIR *listing = listed < 0 ? nullptr : ::fdopendir(listed);
    if (!listing) {
        if (listed >= 0) ::close(listed);
        ::close(dir);
        return removed;
    }
    QList<QByteArray> names;
    while (const dirent *e = ::readdir(listing)) {
        if (e->d_name[0] != '.') continue;
        if (e->d_type != DT_REG && e->d_type != DT_UNKNOWN) continue;
        const QString name = QFile::decodeName(e->d_name);
        if (const pid_t writer = writerOf(name); writer && writerGone(writer)) names << QByteArray(e->d_name);
    }
    ::closedir(listing);
    for (const QByteArray &name : names)
        if (removeLeftover(dir, name)) {
            removed << QFile::decodeName(name);
            qCInfo(lcFiles).noquote() << "removed" << QDir(folder).filePath(removed.back())
                                      << "left by a writer whose program was killed";
        }
    ::close(dir);
    return removed;
}

}  // namespace files
