#pragma once
// The planner given another folder: whether the planner file there holds
// appointments (one that does is used as it is), and putting the planner in
// use, or an empty one, there, so that the appointments do not seem to vanish.
#include <QString>

namespace planner {

// What a planner file holds.
enum class PlannerFileHolds {
    Nothing,       // there is no such file
    NoAppointment, // a planner without appointments
    Appointments,  // a planner with appointments, or a file that does not read
                   // as a planner: used as it is, never written over
};
PlannerFileHolds WhatPlannerFileHolds(const QString &file);

// The appointments of the planner file `file`; -1 when it cannot be read.
qint64 AppointmentCount(const QString &file);

enum class NewPlannerInFolder {
    CopyOfCurrent,  // the planner in use, copied; it stays where it is
    Empty,          // a planner without appointments
};

// Puts a planner at `target`, a file that does not exist or a planner without
// appointments. A copy of the planner `current` is read as one moment of it,
// so that no write under way is half in it; where `target` does not exist it
// is made whole beside it and only then given its name, else the appointments
// are stored in it in one transaction that first finds it still without any.
// An empty planner is the delivered empty one; a planner already at `target`
// is it. False with `reason` (a clause naming the path and the cause, such as
// a full disk) when the planner could not be put there; `target` is then as it
// was.
bool PutPlannerAt(const QString &current, const QString &target, NewPlannerInFolder what, QString *reason);

}  // namespace planner
