#pragma once
// Backing up the two address-book files into the root folder of a volume.
//
// Each copy is written to a temporary file beside its target and renamed into
// place only once it is complete and flushed, so a full or pulled medium never
// leaves a truncated copy over an earlier good one.
#include <QString>
#include <vector>

namespace Vesk {

struct BookBackup {
    QString book;    // "Yellow Pages" or "White Pages"
    QString source;  // the book file
    QString target;  // the copy in the volume's root
    bool ok = false;
    QString reason;  // why it failed, naming the path
};

// Copies `source` over `target` whole, byte for byte, through a temporary file
// and a rename. A source that is the target itself is left as it is and counts
// as copied. False with `reason` set when anything failed; the target is then as
// it was.
bool CopyFileReplacing(const QString &source, const QString &target, QString *reason);

// The folder of a book's backup source: the trimmed setting ("Yellow" or
// "White"), else the program folder.
QString BackupSourceFolder(const QString &settingKey);

// Copies "datay.ruq" and then "dataw.ruq" from their books' folders into
// `targetRoot`; neither copy depends on the other.
std::vector<BookBackup> BackupBooks(const QString &targetRoot);

// The message for copies that failed: one line per book, naming it and the reason.
QString BackupFailureText(const std::vector<BookBackup> &copies);

}  // namespace Vesk
