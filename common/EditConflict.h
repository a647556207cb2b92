#pragma once
// The question asked when a save finds that the record changed since this window
// opened it (another running copy of the program, or another window of this one,
// wrote it): keep theirs, keep mine, or add
// mine as a new record. Editors ask the same of a file changed on the disk.
#include <QString>

namespace Vesk {

enum class ConflictChoice { KeepTheirs, KeepMine, AddAsNew };

// `what` names the record as the user knows it, e.g. "the entry \"Smith, Ann\""
// or "the appointment at 9:00 AM on 12/15/2026".
ConflictChoice AskChangedElsewhere(const QString &what);

// The question's text, for tests that answer it.
QString ChangedElsewhereText(const QString &what);

}  // namespace Vesk
