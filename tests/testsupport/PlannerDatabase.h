#pragma once
// The planner's database as the tests see it: the appointment table read and
// written straight through SQLite, past the program's own data control, and a
// writable copy of the delivered template.
#include <QString>
#include <vector>

#include "platform/datacontrol/DataControl.h"

namespace testsupport {

// One row of the Appoint table, every column as text (a null QString for NULL).
struct AppointRow {
    QString tag, date, begin, end, desc, style;
};

// The rows in the order they were written; none when the file does not open.
std::vector<AppointRow> ReadAppointRows(const QString &path);

// Rows written straight into the file, as another copy of the program would.
void InsertAppointRows(const QString &path, const std::vector<AppointRow> &rows);

// What is wrong with the planner's database at `path`: "" when SQLite finds the
// file whole and every row of the appointment table reads with all its columns,
// else a description.
QString PlannerDatabaseFault(const QString &path);

// The appointment table for the data control's own tests, which stand below
// the planner: the same table, columns, unique tag, index and words as the
// planner's store gives it.
const datacontrol::DataControl::TableShape &AppointShape();

// Copies the delivered template "ruq.mdb" to `path`, writable by its owner.
// False when the copy fails.
bool CopyTemplateDatabase(const QString &path);

}  // namespace testsupport
