#pragma once
// Backing up the two address-book files into the root folder of a volume.
//
// Each copy is written to a temporary file beside its target and renamed into
// place only once it is complete and flushed, so a full or pulled medium never
// leaves a truncated copy over an earlier good one.
#include <QString>
#include <functional>
#include <vector>

namespace books {

struct BookBackup {
    QString book;    // "Yellow Pages" or "White Pages"
    QString source;  // the book file
    QString target;  // the copy in the volume's root
    bool ok = false;
    QString reason;  // why it failed, naming the path
};

// Copies `source` over `target` whole, byte for byte, through a temporary file
// that is flushed to the medium before it is renamed into place; the folder is
// flushed after the rename. A source that is the target itself is left as it is
// and counts as copied. False with `reason` set (naming the path and the
// system's reason) when anything failed; the target is then as it was.
bool CopyFileReplacing(const QString &source, const QString &target, QString *reason);
// The same copy to a `target` that does not exist: a file of that name, there
// before or made meanwhile, is never written over; the copy then fails with
// `reason` saying so, and nothing is left behind.
bool CopyFileAsNew(const QString &source, const QString &target, QString *reason);

// Asked before a book holding no entries replaces a backup holding `held`
// entries; true replaces it. Without it such a backup is kept.
using ReplaceWithEmpty = std::function<bool(const BookBackup &copy, int held)>;

// Copies "datay.ruq" and then "dataw.ruq" from their books' folders into
// `targetRoot`; neither copy depends on the other. A backup kept because the
// book is empty counts as not copied, with the reason.
std::vector<BookBackup> BackupBooks(const QString &targetRoot, const ReplaceWithEmpty &replaceWithEmpty = {});

// The message for copies that failed: one line per book, naming it and the reason.
QString BackupFailureText(const std::vector<BookBackup> &copies);

}  // namespace books
