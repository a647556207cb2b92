#pragma once
// A book given another folder: whether that folder holds the book already (a
// shared one, used as it is), and putting a book there when it holds none, so
// that the entries do not seem to vanish.
#include <QString>

namespace books {

// The folder of the book file `bookFileName` under the folder setting `setting`:
// the setting, trimmed, or the program's own folder when it is empty.
QString BookFolderFor(const QString &setting);

// Whether `folder` holds a file of the book's name, the name compared without
// regard to case ("datay.ruq" is the Yellow Pages too).
bool FolderHoldsBook(const QString &folder, const QString &bookFileName);

// Whether two folder paths name one folder.
bool SameFolder(const QString &a, const QString &b);

enum class NewBookInFolder {
    CopyOfCurrent,  // the book in use now, copied; it stays where it is
    Empty,          // a book without entries
};

// Puts the book `bookFileName` into `folder`: a copy of the book in use now
// (BookFilePath; where there is none yet, an empty book) or an empty book. The
// copy is made while no write to the book is under way, and the file and its
// name are on the disk before it returns true. No file in `folder` is written
// over, whatever the case of its name. False with `reason` (naming the path and
// the cause) when the book could not be put there; the folder is then as it was.
bool PutBookInFolder(const QString &bookFileName, const QString &folder, NewBookInFolder what, QString *reason);

}  // namespace books
