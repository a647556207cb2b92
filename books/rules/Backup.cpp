#include "books/rules/Backup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "books/rules/BookFile.h"
#include "common/Vesk.h"
#include "platform/files/DurableFile.h"
#include "platform/files/Paths.h"
#include "platform/text/VbText.h"

namespace books {

namespace {

QString why(int error) { return files::Reason(error); }

bool SameFile(const QString &a, const QString &b) {
    struct stat sa {
    }, sb{};
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0) return false;
    if (::stat(QFile::encodeName(b).constData(), &sb) != 0) return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// Copies `source` to `target` whole; `replace` false never writes over a file
// of the target's name, there before or made meanwhile.
bool copyWhole(const QString &source, const QString &target, QString *reason, bool replace) {
    auto fail = [&](const QString &why) {
        if (reason) *reason = why;
        return false;
    };
    const QString src = QDir::toNativeSeparators(source);
    const QString dst = QDir::toNativeSeparators(target);
    const QFileInfo info(source);
    if (info.isDir()) return fail(QStringLiteral("%1 is a folder, not an address book file.").arg(src));
    if (!info.isFile()) return fail(QStringLiteral("%1 does not exist.").arg(src));
    if (SameFile(source, target)) return replace || fail(QStringLiteral("%1 already exists.").arg(dst));

    const int in = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return fail(QStringLiteral("%1 cannot be read: %2.").arg(src, why(errno)));
    // A copy takes its book's permissions, so an earlier copy of a read-only
    // book is read-only too, and is replaced as any other.
    files::Replacement out(target, files::Replacement::Link::Replace, files::Replacement::ReadOnly::Replace,
                           BookFileCallsInUse());
    // Anything short of the finished copy in place removes the new file.
    const auto abandon = [&](const QString &text) {
        ::close(in);
        out.cancel();
        return fail(text);
    };
    // An earlier copy under the name stays as it was until the new one is in place.
    const auto notWritten = [&] { return abandon(out.notWritten()); };
    if (!out.open()) return notWritten();
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return abandon(QStringLiteral("%1 cannot be read: %2.").arg(src, why(errno)));
        if (got == 0) break;
        if (!out.write(buffer.data(), size_t(got))) return notWritten();
    }
    // The copy is open to no one its book is not open to, nor beyond what the
    // umask allows.
    struct stat book {};
    ::fchmod(out.handle(), ::fstat(in, &book) == 0 ? (book.st_mode & 0666 & paths::NewFileMode()) : 0600);
    ::close(in);
    // On the removable media this is meant for, the copy reaches the medium
    // before it is renamed into place, and the rename itself with its folder.
    if (!out.commit(replace ? files::Replacement::Existing::Replace : files::Replacement::Existing::Keep)) {
        if (out.result().error == EEXIST) return fail(QStringLiteral("%1 already exists.").arg(dst));
        if (!out.placed()) return fail(out.notWritten());
        return fail(QStringLiteral("%1 may not have reached the medium: %2.").arg(dst, out.result().reason));
    }
    return true;
}

}  // namespace

bool CopyFileReplacing(const QString &source, const QString &target, QString *reason) {
    return copyWhole(source, target, reason, true);
}

bool CopyFileAsNew(const QString &source, const QString &target, QString *reason) {
    return copyWhole(source, target, reason, false);
}

std::vector<BookBackup> BackupBooks(const QString &targetRoot, const ReplaceWithEmpty &replaceWithEmpty) {
    struct Book {
        const char *name, *file;
        const QString &bookFile;
    };
    const Book books[] = {{"Yellow Pages", "datay.ruq", YellowBookFile}, {"White Pages", "dataw.ruq", WhiteBookFile}};
    std::vector<BookBackup> done;
    for (const Book &b : books) {
        BookBackup copy;
        copy.book = QString::fromLatin1(b.name);
        const QString file = QString::fromLatin1(b.file);
        // The book the program reads, whatever the case of its file name.
        copy.source = BookFilePath(b.bookFile);
        if (targetRoot.isEmpty()) {
            copy.reason = QStringLiteral("No drive is selected.");
        } else {
            copy.target = QDir(targetRoot).filePath(file);
            // An empty book never silently replaces a backup that holds entries.
            const int held = QFileInfo(copy.source).isFile() && !SameFile(copy.source, copy.target) &&
                                     EntryCount(copy.source) == 0
                                 ? EntryCount(copy.target)
                                 : 0;
            if (held > 0 && !(replaceWithEmpty && replaceWithEmpty(copy, held)))
                copy.reason = QStringLiteral("The book holds no entries, so the backup %1 holding %2 was kept.")
                                  .arg(QDir::toNativeSeparators(copy.target))
                                  .arg(held);
            else
                copy.ok = CopyFileReplacing(copy.source, copy.target, &copy.reason);
        }
        done.push_back(copy);
    }
    return done;
}

QString BackupFailureText(const std::vector<BookBackup> &copies) {
    QStringList lines;
    for (const BookBackup &c : copies)
        if (!c.ok) lines << QStringLiteral("The %1 were not backed up. %2").arg(c.book, c.reason);
    return lines.join(QStringLiteral("\r\n"));
}

}  // namespace books
