/*
 * Tells what a planner file holds by counting its rows through the table's shape. It puts a
 * planner at a target by copying the delivered empty database or the current planner as a new file
 * when the target does not exist. When the target does exist, it copies rows into it.
 */
#include "planner/rules/PlannerFolder.h"

#include <QDir>
#include <QFileInfo>

#include "planner/rules/AppointTable.h"
#include "platform/datacontrol/DatabaseFile.h"
#include "platform/files/Paths.h"

namespace planner {

qint64 AppointmentCount(const QString &file) {
    return datacontrol::CountRows(file, appoint::Shape());
}

PlannerFileHolds WhatPlannerFileHolds(const QString &file) {
    // A folder or a broken link in its place is no planner; no planner is made
    // over it either.
    if (!QFileInfo(file).isFile()) return PlannerFileHolds::Nothing;
    // A count of -1 (unreadable) is not 0, so such a file reads as holding appointments and is
    // never written over.
    return AppointmentCount(file) == 0 ? PlannerFileHolds::NoAppointment : PlannerFileHolds::Appointments;
}

bool PutPlannerAt(const QString &current, const QString &target, NewPlannerInFolder what, QString *reason) {
    const QString folder = QFileInfo(target).absolutePath();
    if (!QFileInfo(folder).isDir()) {
        if (reason) *reason = QStringLiteral("the folder %1 does not exist").arg(QDir::toNativeSeparators(folder));
        return false;
    }
    const bool exists = QFileInfo(target).isFile();
    if (what == NewPlannerInFolder::Empty) {
        if (exists) return true;
        return datacontrol::CopyDatabaseAsNew(paths::ShareFolder() + u'/' + appoint::Shape().templateFile, target,
                                              reason);
    }
    // An existing target keeps its file, and only the rows go into it.
    if (exists) return datacontrol::CopyRowsIntoEmpty(appoint::Shape(), current, target, reason);
    return datacontrol::CopyDatabaseAsNew(current, target, reason);
}

}  // namespace planner
