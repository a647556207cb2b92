#include "books/rules/Backup.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "books/rules/BookFile.h"
#include "common/Vesk.h"
#include "platform/files/Paths.h"
#include "platform/text/VbText.h"

namespace Vesk {
namespace {

bool SameFile(const QString &a, const QString &b) {
    struct stat sa {
    }, sb{};
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0) return false;
    if (::stat(QFile::encodeName(b).constData(), &sb) != 0) return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace

bool CopyFileReplacing(const QString &source, const QString &target, QString *reason) {
    auto fail = [&](const QString &why) {
        if (reason) *reason = why;
        return false;
    };
    if (!QFileInfo(source).isFile())
        return fail(QStringLiteral("%1 does not exist.").arg(QDir::toNativeSeparators(source)));
    if (SameFile(source, target)) return true;

    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("%1 cannot be read: %2").arg(QDir::toNativeSeparators(source), in.errorString()));
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return fail(
            QStringLiteral("%1 cannot be written: %2").arg(QDir::toNativeSeparators(target), out.errorString()));
    QByteArray chunk;
    for (;;) {
        chunk = in.read(1 << 16);
        if (chunk.isEmpty()) break;
        if (out.write(chunk) != chunk.size())
            return fail(
                QStringLiteral("%1 cannot be written: %2").arg(QDir::toNativeSeparators(target), out.errorString()));
    }
    if (in.error() != QFileDevice::NoError)
        return fail(QStringLiteral("%1 cannot be read: %2").arg(QDir::toNativeSeparators(source), in.errorString()));
    // On the removable media this is meant for, a rename before the data reaches
    // the medium could still leave an empty file behind after a pull.
    if (!out.flush() || ::fsync(out.handle()) != 0)
        return fail(QStringLiteral("%1 cannot be written: the medium is full or was removed.")
                        .arg(QDir::toNativeSeparators(target)));
    if (!out.commit())
        return fail(
            QStringLiteral("%1 cannot be written: %2").arg(QDir::toNativeSeparators(target), out.errorString()));
    return true;
}

QString BackupSourceFolder(const QString &settingKey) {
    const QString folder = vb::Trim(QuerySettingValue(HKEY_LOCAL_MACHINE, settingKey, QString()));
    return folder.isEmpty() ? ProgramFolder() : folder;
}

std::vector<BookBackup> BackupBooks(const QString &targetRoot) {
    struct Book {
        const char *name, *setting, *file;
    };
    const Book books[] = {{"Yellow Pages", "Yellow", "datay.ruq"}, {"White Pages", "White", "dataw.ruq"}};
    std::vector<BookBackup> done;
    for (const Book &b : books) {
        BookBackup copy;
        copy.book = QString::fromLatin1(b.name);
        const QString file = QString::fromLatin1(b.file);
        copy.source = paths::JoinName(BackupSourceFolder(QString::fromLatin1(b.setting)), u'\\' + file);
        if (targetRoot.isEmpty() || !QFileInfo(targetRoot).isDir()) {
            copy.reason = targetRoot.isEmpty()
                              ? QStringLiteral("No drive is selected.")
                              : QStringLiteral("%1 is not available.").arg(QDir::toNativeSeparators(targetRoot));
        } else {
            copy.target = QDir(targetRoot).filePath(file);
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

}  // namespace Vesk
