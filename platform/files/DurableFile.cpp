#include "platform/files/DurableFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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
        [](int fd) { return ::fdatasync(fd); }, [](int folderFd) { return ::fsync(folderFd); }};
    return calls;
}

WriteResult WriteResult::Failed(int error) {
    return {false, error, Reason(error)};
}

QString Reason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

WriteResult SyncFolder(const QString &folder, const DiskCalls &calls) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return WriteResult::Failed(errno);
    const bool synced = calls.syncFolder(fd) == 0;
    const int error = errno;
    ::close(fd);
    return synced ? WriteResult{} : WriteResult::Failed(error);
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

WriteResult AppendToFile(const QString &path, const QByteArray &bytes, const DiskCalls &calls) {
    const QByteArray name = QFile::encodeName(path);
    int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    const bool created = fd >= 0;
    if (!created) fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return WriteResult::Failed(errno);
    // Another copy appending meanwhile is not cut back with a failure of ours.
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    struct stat st {};
    WriteResult result = ::fstat(fd, &st) == 0 ? WriteResult{} : WriteResult::Failed(errno);
    if (result.ok && !S_ISREG(st.st_mode)) result = WriteResult::Failed(EISDIR);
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

// ---------------------------------------------------------------------------

Replacement::Replacement(const QString &path, Link link, const DiskCalls &calls) : target_(path), calls_(calls) {
    QFileInfo info(path);
    for (int depth = 0; link == Link::Follow && depth < 40 && info.isSymLink(); ++depth) {
        info.setFile(info.symLinkTarget());
        if (!info.isSymLink()) target_ = info.filePath();
    }
}

Replacement::~Replacement() {
    cancel();
}

bool Replacement::failNow(int error) {
    if (result_.ok) result_ = WriteResult::Failed(error);
    return false;
}

bool Replacement::open() {
    const QFileInfo info(target_);
    struct stat st {};
    const QByteArray target = QFile::encodeName(target_);
    // A link replaced passes on no permissions of its own; a folder under the
    // name refuses the rename that would put the new file in its place.
    if (::lstat(target.constData(), &st) == 0) existed_ = S_ISREG(st.st_mode);
    // Hidden, and not named as the file it becomes while it is written.
    const QString stem =
        info.absolutePath() + QStringLiteral("/.") + info.fileName() + u'.' + (markWriter_ ? WriterMark() : QString());
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int tries = 0; tries < 100; ++tries) {
        QString name = stem;
        for (int i = 0; i < 6; ++i) name += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(62)]);
        temp_ = QFile::encodeName(name);
        // Made with the permissions the umask leaves.
        fd_ = ::open(temp_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ >= 0 || errno != EEXIST) break;
    }
    if (fd_ < 0) {
        temp_.clear();
        return failNow(errno);
    }
    if (existed_) (void)!::fchmod(fd_, st.st_mode & 07777);
    // Held until the file is closed: its writer runs.
    if (markWriter_) (void)!::flock(fd_, LOCK_EX | LOCK_NB);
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
    if (!closed_) {
        if (fd_ < 0 && result_.ok) failNow(EBADF);
        if (result_.ok && calls_.fdatasync(fd_) != 0) failNow(errno);
        if (fd_ >= 0) {
            const int closed = ::close(fd_);
            fd_ = -1;
            if (closed != 0) failNow(errno);
        }
        closed_ = true;
    }
    if (!result_.ok || temp_.isEmpty()) {
        cancel();
        return false;
    }
    const QByteArray target = QFile::encodeName(target_);
    bool moved;
    if (existing == Existing::Replace) {
        moved = ::rename(temp_.constData(), target.constData()) == 0;
    } else {
        moved = ::renameat2(AT_FDCWD, temp_.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0;
        // A file system that cannot rename so: a second name, then the first one
        // taken away.
        if (!moved && (errno == EINVAL || errno == ENOSYS) && ::link(temp_.constData(), target.constData()) == 0) {
            ::unlink(temp_.constData());
            moved = true;
        }
        // The name is taken: the finished file waits for another.
        if (!moved && errno == EEXIST) {
            result_ = WriteResult::Failed(EEXIST);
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
    if (!folder.ok) result_ = folder;
    return result_.ok;
}

bool Replacement::commitAs(const QString &path, Existing existing) {
    if (!closed_ || result_.error != EEXIST) return commit(existing);
    target_ = path;
    result_ = {};
    return commit(existing);
}

void Replacement::cancel() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temp_.isEmpty()) ::unlink(temp_.constData());
    temp_.clear();
}

}  // namespace files
