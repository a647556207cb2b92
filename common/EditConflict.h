#pragma once
// The question asked when a save finds that the record changed since this window
// opened it (another running copy of the program, or another window of this one,
// wrote it): keep theirs, keep mine, or add
// mine as a new record. Editors ask the same of a file changed on the disk.
// A record the other side removed is asked about as removed: keep mine (stored
// again) or leave it removed. A delete of a record the other side changed is
// refused, and the user told.
#include <QString>

namespace Vesk {

enum class ConflictChoice { KeepTheirs, KeepMine, AddAsNew };

// What the other side did to the record.
enum class ElsewhereChange { Changed, Removed };

// `what` names the record as the user knows it, e.g. "the entry \"Smith, Ann\""
// or "the appointment at 9:00 AM on 12/15/2026". For a removed record the answer
// is KeepMine or KeepTheirs (leave it removed).
ConflictChoice AskChangedElsewhere(const QString &what, ElsewhereChange change = ElsewhereChange::Changed);

// The question's text and title, for tests that answer it.
QString ChangedElsewhereText(const QString &what, ElsewhereChange change = ElsewhereChange::Changed);
QString ChangedElsewhereTitle(ElsewhereChange change);

// The question asked when a save finds that the file at `path` was changed on
// the disk by another program after the editor read or last wrote it: true to
// save over it, false to write nothing and keep the text in the window (also
// when the box is closed without an answer).
bool AgreeToSaveOverChangedFile(const QString &path);
QString ChangedOnDiskText(const QString &path);

// Tells the user that the record `what` names was not deleted because the other
// side changed it after it was shown, and that it is shown as they left it.
void TellNotDeleted(const QString &what);
QString NotDeletedText(const QString &what);

}  // namespace Vesk
