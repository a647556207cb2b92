#include "books/rules/BookFolder.h"

#include <QDir>
#include <QFileInfo>

#include "books/rules/Backup.h"
#include "books/rules/BookFile.h"
#include "platform/text/VbText.h"

namespace books {

QString BookFolderFor(const QString &setting) {
    const QString folder = vb::Trim(setting);
    return folder.isEmpty() ? vb::Trim(ProgramFolder()) : folder;
}

bool FolderHoldsBook(const QString &folder, const QString &bookFileName) {
    return QFileInfo::exists(BookFilePathIn(folder, bookFileName));
}

bool SameFolder(const QString &a, const QString &b) {
    const QFileInfo fa(a), fb(b);
    if (fa.exists() && fb.exists()) return fa.canonicalFilePath() == fb.canonicalFilePath();
    return QDir::cleanPath(fa.absoluteFilePath()) == QDir::cleanPath(fb.absoluteFilePath());
}

bool PutBookInFolder(const QString &bookFileName, const QString &folder, NewBookInFolder what, QString *reason) {
    // The reasons given are clauses the caller ends; those of the copy and of
    // the book's opening are sentences.
    const auto fail = [&](QString why) {
        if (why.endsWith(QLatin1Char('.'))) why.chop(1);
        if (reason) *reason = why;
        return false;
    };
    const QString shown = QDir::toNativeSeparators(folder);
    if (!QFileInfo(folder).isDir()) return fail(QStringLiteral("the folder %1 does not exist").arg(shown));
    // The name the program gives the book, unless a file of the name in another
    // case is there after all: that one is the folder's book and stays as it is.
    const QString target = BookFilePathIn(folder, bookFileName);
    if (QFileInfo::exists(target))
        return fail(QStringLiteral("%1 already exists").arg(QDir::toNativeSeparators(target)));

    const QString source = BookFilePath(bookFileName);
    if (what == NewBookInFolder::CopyOfCurrent && QFileInfo::exists(source)) {
        QString error;
        auto book = BookFile::Open(source, BookFile::Mode::Read, &error, true);
        if (!book) return fail(error);
        // No write of this or another running copy is halfway through the copy.
        BookFile::ExclusiveLock lock(*book);
        QString why;
        return CopyFileAsNew(source, target, &why) || fail(why);
    }
    QString error;
    auto book = BookFile::Open(target, BookFile::Mode::ReadWrite, &error, true);
    // A book that appeared there meanwhile is opened, never emptied: the folder
    // holds a book, which is used as it is.
    return book || fail(error);
}

}  // namespace books
