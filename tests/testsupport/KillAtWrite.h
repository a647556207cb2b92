#pragma once
// Kills the process the way a crash or `kill -9` would, just before its n-th
// write to any database file (counting writes and truncations of the database,
// its journal and its log), so a test can stop a change at every write in turn.
// The writes are counted through a database file layer put in front of the
// system's own for every database opened after ArmKillAtWrite. The layer also
// sees which writes a power cut would lose: those not synced yet.
#include <QStringList>

namespace testsupport {

// From now on, the n-th write kills the process; 0 counts without killing.
void ArmKillAtWrite(int n);
// The writes counted since ArmKillAtWrite.
int WritesSeen();
// The database files written since ArmKillAtWrite that a power cut now could
// take back: one written and not synced since ("<path>: written, not synced"),
// or one deleted (a committing journal) without a sync of its folder. Empty
// when everything written is on the disk.
QStringList NotOnDisk();

}  // namespace testsupport
