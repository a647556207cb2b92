#pragma once
// Which running copy of the program this is, by a name no other process carries,
// before or after the machine restarts: the system's boot, the process id and
// the moment the process started. Something a copy keeps under its name is
// another copy's to take over once that copy no longer runs (it ended, it was
// killed, the power failed).
#include <QString>

namespace sys {

// This process's name.
QString ThisCopy();

// True while the process of that name runs, this one included. A text that is
// no such name is of no running copy.
bool CopyRuns(const QString &name);

}  // namespace sys
