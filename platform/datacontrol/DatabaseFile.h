#pragma once
// A table's database file as a whole, apart from any connection of a data
// control: how many rows it holds, and the file, or its rows, put into another
// file. Another running copy may use either file meanwhile: what is read is one
// read transaction's view, so that no write of another copy is halfway in it,
// and what is written is either all there or not at all.
#include <QString>

#include "platform/datacontrol/DataControl.h"

namespace datacontrol {

// Why the database file at `path` is not to be opened, in words for a person
// that name the link at fault, or "": a link in the file's place that the
// writer's rule for links refuses (files::FollowLinks: in a folder others can
// write to, only the user's own link to their own file is followed), or a
// link in the place of its rollback journal, which SQLite never opens and
// which would leave the file unreadable while it is there. `reached`, when
// given, is set to the file the links lead to, named through no link: opened
// with SQLITE_OPEN_NOFOLLOW, it is the file checked.
QString LinkInTheWay(const QString &path, QString *reached = nullptr);

// The rows of the shape's table in the database at `path`; -1 with `why` when
// the file cannot be read as a database holding that table.
qint64 CountRows(const QString &path, const DataControl::TableShape &shape, QString *why = nullptr);

// Puts at `target` a copy of the database `source`, whole, as one read
// transaction finds it. The copy is written beside the target, flushed to the
// disk and only then given the target's name; a file of that name, there
// before or made meanwhile, is never written over. False with `reason` (a
// clause naming the path and the cause, such as a full disk) when it could not
// be made; nothing is then left at `target` or beside it.
bool CopyDatabaseAsNew(const QString &source, const QString &target, QString *reason);

// Stores every row of the shape's table in `source` in the same table of
// `target`, in one transaction that first finds that table without a row, so
// that nothing another copy stored there meanwhile is mixed or lost. False
// with `reason` (a clause) when the rows could not all be stored, or the
// target's table holds rows; the target is then as it was.
bool CopyRowsIntoEmpty(const DataControl::TableShape &shape, const QString &source, const QString &target,
                       QString *reason);

}  // namespace datacontrol
