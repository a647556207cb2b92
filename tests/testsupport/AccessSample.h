#pragma once
// The Access 97 database the Access tests and the fuzz seeds read, written by
// AccessFile from data made up for them:
//   Customers  11 text columns, kSampleCustomers rows (five written out, the rest
//              made by rule) over several data pages; Region and Fax Null in
//              some rows; Windows-1252 letters: "Taquería El Faro" the third,
//              Luleå the city of the fifth
//   Products   text, currency, integer and yes/no columns
//   Employees  text, dates and a memo column whose notes lie in the row, on a
//              long-value page and in a chain of them; five employees written
//              out, then trainees by rule whose long texts make rows of 200 to
//              600 bytes, whose offsets pass one and two times 256 (the jump
//              table); its columns' descriptions
//              make the last property blob of the catalogue, a chain of two
//              long-value pages that ends on the file's last page.
#include <QByteArray>
#include <QString>
#include <vector>

#include "tests/testsupport/AccessFile.h"

namespace testsupport {

inline constexpr int kSampleCustomers = 100;

std::vector<AccessTable> SampleAccessTables();
QByteArray SampleAccessDatabase();

// Writes the sample database to `path`; false when it cannot be written.
bool WriteSampleAccessDatabase(const QString &path);

}  // namespace testsupport
