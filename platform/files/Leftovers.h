#pragma once
// The new files a Replacement makes, and that a writer killed on the way left
// beside their target. Such a file is named
// ".<target>.dorvane-<process id>-<six letters>", and its writer holds a lock on
// it from the moment it is made until it is put in place or removed.
#include <QString>
#include <QStringList>

namespace files {

// What a new file's name carries after its target's name and a dot:
// "dorvane-<this process's id>-".
QString WriterMark();

// Removes from `folder` the files a Replacement left when its writer was
// killed, and only those: a regular file of this user's (not a link, with
// no other name), named as such a file is, whose writer is no running process
// and which nobody holds locked. A file of a program that runs, whichever copy,
// is left as it is, as is everything else in the folder. Returns the names
// removed.
QStringList RemoveKilledWritersFiles(const QString &folder);

}  // namespace files
