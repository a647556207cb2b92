#include "platform/files/DurableFile.h"

#include <fcntl.h>
#include <limits.h>
#include <pwd.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include "platform/files/Leftovers.h"

namespace files {

const DiskCalls &SystemDiskCalls() {
    static const DiskCalls calls{
        [](int fd, const void *buf, size_t count, off_t at) { return ::pwrite(fd, buf, count, at); },
        [](int fd) { return ::fdatasync(fd); }, [](int folderFd) { return ::fsync(folderFd); },
        [](const char *from, const char *to, unsigned flags) {
            return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, flags);
        }};
    return calls;
}

WriteResult WriteResult::Failed(int error) {
    return {false, error, Reason(error)};
}

WriteResult WriteResult::Refused(int error, const QString &reason) {
    return {false, error, reason, true};
}

QString Reason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

WriteResult WriteResult::NotWrittenTo(const QString &path, int error) {
    return {false, error, WhyNotWritten(path, error)};
}

QString WhyNotWritten(const QString &path, int error) {
    const QFileInfo info(path);
    if (info.isDir()) return QStringLiteral("it is a folder, not a file");
    const QString folder = QDir::toNativeSeparators(info.absolutePath());
    const QByteArray folderName = QFile::encodeName(folder);
    const bool refused = error == EACCES || error == EPERM || error == EROFS;
    if (!refused && error != ENOENT && error != ENOTDIR) return Reason(error);
    // Asked with the rights the write itself has (not those of the real user).
    if (::faccessat(AT_FDCWD, folderName.constData(), F_OK, AT_EACCESS) != 0 && (errno == ENOENT || errno == ENOTDIR))
        return QStringLiteral("the folder %1 does not exist").arg(folder);
    if (!refused) return Reason(error);
    // The permissions refused the file itself; a read-only disk is no mark of the file's.
    if (info.exists() &&
        ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) != 0 && errno == EACCES)
        return QStringLiteral("the file is read-only");
    if (::faccessat(AT_FDCWD, folderName.constData(), W_OK | X_OK, AT_EACCESS) != 0)
        return QStringLiteral("the folder %1 is read-only").arg(folder);
    return Reason(error);
}

QString NotWrittenBecause(const QString &why, bool fileKept) {
    QString text = why;
    if (!text.endsWith(u'.')) text += u'.';
    if (fileKept) text += QStringLiteral(" The file on the disk is unchanged.");
    return text;
}

QString NotWritten(const QString &path, const QString &why, bool fileKept) {
    return QStringLiteral("%1 cannot be written: %2")
        .arg(QDir::toNativeSeparators(path), NotWrittenBecause(why, fileKept));
}

WriteResult SyncFolder(const QString &folder, const DiskCalls &calls) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return WriteResult::Failed(errno);
    const bool synced = calls.syncFolder(fd) == 0;
    const int error = errno;
    ::close(fd);
    return synced ? WriteResult{} : WriteResult::Failed(error);
}

bool OthersCanWrite(const QString &folder) {
    struct stat st {};
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0) return true;
    return (st.st_mode & (S_IWGRP | S_IWOTH)) != 0 || (st.st_uid != ::geteuid() && st.st_uid != 0);
}

namespace {

QString userName(uid_t uid) {
    passwd entry{};
    passwd *found = nullptr;
    char buffer[1024];
    if (::getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found)
        return QStringLiteral("\"%1\"").arg(QString::fromLocal8Bit(found->pw_name));
    return QStringLiteral("number %1").arg(uid);
}

QString refusedLink(const QString &what) {
    return QStringLiteral(
               "%1, in a folder others can write to. In such a folder a link is followed only when the "
               "link and the file it leads to are both yours, so that no one else can choose a file of "
               "yours to be read or written in its place")
        .arg(what);
}

QString anotherUsersLinkWords(const struct stat &link) {
    return QStringLiteral("it is a link that belongs to another user (%1)").arg(userName(link.st_uid));
}

// The rule's words for the link looked at as `link`, in a folder others can
// write to when `shared`: "" unless it lies in such a folder and is another
// user's.
QString anotherUsersLink(const struct stat &link, bool shared) {
    if (!shared || link.st_uid == ::geteuid()) return {};
    return refusedLink(anotherUsersLinkWords(link));
}

// The same for a link that a write replaces as a name rather than follows.
QString anotherUsersLinkReplaced(const struct stat &link, bool shared) {
    if (!shared || link.st_uid == ::geteuid()) return {};
    return QStringLiteral(
               "%1, in a folder others can write to. In such a folder only your own link is replaced, "
               "and another user's is left for its owner to remove")
        .arg(anotherUsersLinkWords(link));
}

}  // namespace

FollowedPath FollowLinks(const QString &path) {
    FollowedPath followed{path, {}, false};
    QString at = path;
    // Each link is held while it is looked at and read, so the link whose owner
    // is checked is the one followed.
    for (int depth = 0; depth < 40; ++depth) {
        const int link = ::open(QFile::encodeName(at).constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        struct stat st {};
        if (link < 0 || ::fstat(link, &st) != 0 || !S_ISLNK(st.st_mode)) {
            if (link >= 0) ::close(link);
            followed.path = at;
            // The file reached through a link in a folder others can write to.
            if (followed.throughShared && ::stat(QFile::encodeName(at).constData(), &st) == 0 &&
                st.st_uid != ::geteuid())
                followed.refused =
                    refusedLink(QStringLiteral("it is a link to \"%1\", a file that belongs to another user (%2)")
                                    .arg(at, userName(st.st_uid)));
            return followed;
        }
        const QString folder = QFileInfo(at).absolutePath();
        const bool shared = OthersCanWrite(folder);
        followed.refused = anotherUsersLink(st, shared);
        if (!followed.refused.isEmpty()) {
            ::close(link);
            return followed;
        }
        followed.throughShared = followed.throughShared || shared;
        char target[PATH_MAX];
        const ssize_t length = ::readlinkat(link, "", target, sizeof target - 1);
        ::close(link);
        // A link that cannot be read is left as the file reached; opening it fails.
        if (length < 0 || length >= static_cast<ssize_t>(sizeof target - 1)) {
            followed.path = at;
            return followed;
        }
        target[length] = 0;
        at = QDir::cleanPath(QDir(folder).absoluteFilePath(QFile::decodeName(target)));
    }
    // Links that lead round: the name itself.
    followed.path = path;
    return followed;
}

int OpenFile(const QString &path, int flags, QString *refused) {
    const FollowedPath followed = FollowLinks(path);
    if (!followed.refused.isEmpty()) {
        if (refused) *refused = followed.refused;
        errno = EPERM;
        return -1;
    }
    if (!followed.throughShared && !OthersCanWrite(QFileInfo(path).absolutePath()))
        return ::open(QFile::encodeName(path).constData(), flags, 0666);
    // The file reached is opened as no link: one put in its place meanwhile is
    // not followed, and the file opened is the one checked.
    const int fd = ::open(QFile::encodeName(followed.path).constData(), flags | O_NOFOLLOW, 0666);
    if (fd < 0 || !followed.throughShared) return fd;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_uid != ::geteuid()) {
        if (refused)
            *refused = refusedLink(QStringLiteral("it is a link to \"%1\", a file that belongs to another user (%2)")
                                       .arg(followed.path, userName(st.st_uid)));
        ::close(fd);
        errno = EPERM;
        return -1;
    }
    return fd;
}

namespace {

// Cuts `fd` back to `length` when it grew beyond it, keeping errno.
void cutBack(int fd, off_t length) {
    const int saved = errno;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > length) (void)!::ftruncate(fd, length);
    errno = saved;
}

// Writes all of `bytes` at `at`: false with errno set when the file took less.
bool writeAll(int fd, off_t at, const char *bytes, size_t size, const DiskCalls &calls) {
    size_t done = 0;
    while (done < size) {
        const ssize_t w = calls.pwrite(fd, bytes + done, size - done, at + static_cast<off_t>(done));
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            // A write that takes nothing and names no error: the disk is full.
            if (w == 0) errno = ENOSPC;
            return false;
        }
        done += static_cast<size_t>(w);
    }
    return true;
}

}  // namespace

WriteResult WriteWhole(int fd, off_t at, const char *bytes, size_t size, off_t lengthBefore, bool sync,
                       const DiskCalls &calls) {
    if (!writeAll(fd, at, bytes, size, calls) || (sync && calls.fdatasync(fd) != 0)) {
        const int error = errno;
        cutBack(fd, lengthBefore);
        return WriteResult::Failed(error);
    }
    return {};
}

namespace {

WriteResult appendTo(const QString &path, const QByteArray &bytes, const DiskCalls &calls) {
    QString refused;
    int fd = OpenFile(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, &refused);
    const bool created = fd >= 0;
    if (!created && refused.isEmpty()) fd = OpenFile(path, O_WRONLY | O_CREAT | O_CLOEXEC, &refused);
    if (!refused.isEmpty()) return WriteResult::Refused(EPERM, refused);
    if (fd < 0) return WriteResult::NotWrittenTo(path, errno);
    // Another copy appending meanwhile is not cut back with a failure of ours.
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    struct stat st {};
    WriteResult result = ::fstat(fd, &st) == 0 ? WriteResult{} : WriteResult::Failed(errno);
    if (result.ok && !S_ISREG(st.st_mode)) result = WriteResult::NotWrittenTo(path, EISDIR);
    if (result.ok)
        result =
            WriteWhole(fd, st.st_size, bytes.constData(), static_cast<size_t>(bytes.size()), st.st_size, true, calls);
    // A new file lasts only with its name.
    if (result.ok && created) {
        result = SyncFolder(QFileInfo(path).absolutePath(), calls);
        if (!result.ok) cutBack(fd, 0);
    }
    if (::close(fd) != 0 && result.ok) result = WriteResult::Failed(errno);
    return result;
}

}  // namespace

WriteResult AppendToFile(const QString &path, const QByteArray &bytes, const DiskCalls &calls) {
    const bool hadFile = QFileInfo(path).isFile();
    WriteResult result = appendTo(path, bytes, calls);
    if (!result.ok) result.fileKept = hadFile;
    return result;
}

// ---------------------------------------------------------------------------

namespace {

// A file, not a folder, is found at `path` (its links followed).
bool fileAt(const QByteArray &path) {
    struct stat st {};
    return ::stat(path.constData(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

Replacement::Replacement(const QString &path, Link link, ReadOnly readOnly, const DiskCalls &calls)
    : named_(path), target_(path), readOnly_(readOnly), calls_(calls) {
    hadFile_ = fileAt(QFile::encodeName(path));
    if (link != Link::Follow) {
        // A link replaced as a name: another user's is theirs to remove.
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode))
            if (const QString refused = anotherUsersLinkReplaced(st, OthersCanWrite(QFileInfo(path).absolutePath()));
                !refused.isEmpty())
                failWith(WriteResult::Refused(EPERM, refused));
        return;
    }
    const FollowedPath followed = FollowLinks(path);
    if (!followed.refused.isEmpty())
        failWith(WriteResult::Refused(EPERM, followed.refused));
    else
        target_ = followed.path;
}

Replacement::~Replacement() {
    cancel();
}

bool Replacement::failNow(int error) {
    if (result_.ok) failWith(WriteResult::NotWrittenTo(target_, error));
    return false;
}

void Replacement::failWith(WriteResult result) {
    result.fileKept = fileKept();
    result_ = std::move(result);
}

QString Replacement::notWritten() const {
    return NotWritten(named_, result_.reason, result_.fileKept);
}

bool Replacement::open() {
    if (!result_.ok) return false;
    const QFileInfo info(target_);
    struct stat st {};
    const QByteArray target = QFile::encodeName(target_);
    // A link replaced passes on no permissions of its own; a folder under the
    // name refuses the rename that would put the new file in its place.
    const bool named = ::lstat(target.constData(), &st) == 0;
    existed_ = named && S_ISREG(st.st_mode);
    hadFile_ = fileAt(target);
    // No new file is written for a name the rename cannot give it.
    if (named && S_ISDIR(st.st_mode)) return failNow(EISDIR);
    // A read-only disk is not the file's mark: the new file cannot be made there.
    if (existed_ && readOnly_ == ReadOnly::Refuse &&
        ((st.st_mode & S_IWUSR) == 0 ||
         (::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0 && errno == EACCES))) {
        failWith(WriteResult::Refused(EACCES, QStringLiteral("the file is read-only")));
        return false;
    }
    // What writers killed on the way left in the folder goes before this one
    // adds to it.
    RemoveKilledWritersFiles(info.absolutePath());
    // Hidden, and not named as the file it becomes while it is written.
    const QString stem = info.absolutePath() + QStringLiteral("/.") + info.fileName() + u'.' + WriterMark();
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int tries = 0; tries < 100; ++tries) {
        QString name = stem;
        for (int i = 0; i < 6; ++i) name += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(62)]);
        temp_ = QFile::encodeName(name);
        // Made with the permissions the umask leaves.
        fd_ = ::open(temp_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && errno != EEXIST) break;
        if (fd_ < 0) continue;
        // Held until the file has its own name or is removed: its writer runs.
        // Until the lock is taken a copy of the program to which the mark's
        // process id means nothing may take the file for a killed writer's
        // and remove it, and one that holds the lock now is removing it; so
        // the file is the writer's only when, with the lock held, its name
        // still names it. A lock held by anyone else gives the name up.
        struct stat made {
        }, named{};
        const bool locked = ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
        const bool stillNamed = ::fstat(fd_, &made) == 0 && ::lstat(temp_.constData(), &named) == 0 &&
                                made.st_dev == named.st_dev && made.st_ino == named.st_ino;
        if (locked && stillNamed) break;
        if (stillNamed) ::unlink(temp_.constData());
        ::close(fd_);
        fd_ = -1;
        errno = EEXIST;
    }
    if (fd_ < 0) {
        // The new file's own name tells why: its folder, whatever the target is.
        const int error = errno;
        if (result_.ok) failWith(WriteResult::NotWrittenTo(QFile::decodeName(temp_), error));
        temp_.clear();
        return false;
    }
    if (existed_) (void)!::fchmod(fd_, st.st_mode & 07777);
    return true;
}

bool Replacement::write(const char *bytes, size_t size) {
    if (!result_.ok) return false;
    if (fd_ < 0) return failNow(EBADF);
    if (!writeAll(fd_, written_, bytes, size, calls_)) return failNow(errno);
    written_ += static_cast<off_t>(size);
    return true;
}

bool Replacement::write(std::vector<iovec> &pieces) {
    if (!result_.ok) return false;
    if (fd_ < 0) return failNow(EBADF);
    for (size_t first = 0; first < pieces.size();) {
        const int count = static_cast<int>(std::min<size_t>(pieces.size() - first, IOV_MAX));
        const ssize_t n = ::pwritev(fd_, pieces.data() + first, count, written_);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return failNow(n == 0 ? ENOSPC : errno);
        written_ += n;
        // Past the pieces written whole, into the one written in part.
        auto left = static_cast<size_t>(n);
        while (first < pieces.size() && left >= pieces[first].iov_len) left -= pieces[first++].iov_len;
        if (left) {
            pieces[first].iov_base = static_cast<char *>(pieces[first].iov_base) + left;
            pieces[first].iov_len -= left;
        }
    }
    return true;
}

bool Replacement::commit(Existing existing) {
    if (!finished_) {
        if (fd_ < 0 && result_.ok) failNow(EBADF);
        if (result_.ok && calls_.fdatasync(fd_) != 0) failNow(errno);
        finished_ = true;
    }
    if (!result_.ok || temp_.isEmpty()) {
        cancel();
        return false;
    }
    // The new file keeps its lock through the rename: until it has its own
    // name, a sweep of another copy of the program must not take it for a
    // killed writer's.
    const QByteArray target = QFile::encodeName(target_);
    bool moved;
    if (existing == Existing::Replace) {
        moved = calls_.rename(temp_.constData(), target.constData(), 0) == 0;
    } else {
        moved = calls_.rename(temp_.constData(), target.constData(), RENAME_NOREPLACE) == 0;
        // A file system that cannot rename so: a second name, then the first one
        // taken away.
        if (!moved && (errno == EINVAL || errno == ENOSYS) && ::link(temp_.constData(), target.constData()) == 0) {
            ::unlink(temp_.constData());
            moved = true;
        }
        // The name is taken: the finished file waits for another, locked.
        if (!moved && errno == EEXIST) {
            result_ = WriteResult::Failed(EEXIST);
            result_.fileKept = true;
            return false;
        }
    }
    if (!moved) {
        failNow(errno);
        cancel();
        return false;
    }
    placed_ = true;
    temp_.clear();
    // The new name lasts only once the folder holding it is on the disk.
    const WriteResult folder = SyncFolder(QFileInfo(target_).absolutePath(), calls_);
    if (!folder.ok) failWith(folder);
    closeFile();
    return result_.ok;
}

bool Replacement::commitAs(const QString &path, Existing existing) {
    if (!finished_ || result_.error != EEXIST) return commit(existing);
    target_ = path;
    result_ = {};
    return commit(existing);
}

void Replacement::closeFile() {
    if (fd_ < 0) return;
    const int closed = ::close(fd_);
    fd_ = -1;
    if (closed != 0) failNow(errno);
}

void Replacement::cancel() {
    // Removed while it is locked, so no sweep of another copy acts on it meanwhile.
    if (!temp_.isEmpty()) ::unlink(temp_.constData());
    temp_.clear();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

}  // namespace files
