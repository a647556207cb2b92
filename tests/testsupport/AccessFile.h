#pragma once
// An Access 97 (Jet 3) database written from tables given in code: tables of
// named, typed columns and rows in, the file's bytes out. The databases the
// tests read are made by the tests, from data of our own; no database from
// elsewhere is read or copied.
//
// The file holds what the Jet 3 engine's readers need to list and read its
// tables, in pages of 2048 bytes:
//   0        the database's first page, its settings masked as the engine masks them
//   1        the tables' page usage maps
//   2        the catalogue MSysObjects: a row for each table (itself first, flagged
//            as a system table) with the table's properties as a long value
//   3...     each table's definition page, in the order given
//   then     each table's data pages, rows packed in order
//   then     the long values of the tables' memo and OLE columns, and last those
//            of the catalogue: the tables' property blobs, the last table's
//            ending on the file's last page.
// No table has an index. A value longer than kInlineLong bytes lies on long-value
// pages: on one page when it fits there, else in a chain of pages.
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

namespace testsupport {

enum class AccessType : unsigned char {
    Boolean = 0x01,   // true or false, kept in the row's null mask
    Integer = 0x03,   // 16 bits
    Long = 0x04,      // 32 bits
    Currency = 0x05,  // 64 bits of ten-thousandths
    Double = 0x07,
    DateTime = 0x08,  // days since 12/30/1899, the time of day as their fraction
    Text = 0x0A,      // up to the column's length of Windows-1252 bytes
    Ole = 0x0B,       // long binary
    Memo = 0x0C,      // long Windows-1252 text
};

struct AccessColumn {
    AccessColumn(QString name, AccessType type, int length = 0, QString description = {})
        : name(std::move(name)), type(type), length(length), description(std::move(description)) {}
    QString name;
    AccessType type;
    int length = 0;       // a text column's most characters; other types keep their own size
    QString description;  // the column's Description property, in the table's property blob
};

// One value a column: an invalid QVariant for Null; else bool, a number (a
// currency also as its text, "21.35"), a QDate or QDateTime, a QString for text
// and memo, a QByteArray for OLE.
using AccessRow = std::vector<QVariant>;

struct AccessTable {
    QString name;
    std::vector<AccessColumn> columns;
    std::vector<AccessRow> rows;
};

inline constexpr int kAccessPage = 2048;
// The longest memo or OLE value kept in its row.
inline constexpr int kInlineLong = 64;

// The bytes of a database holding `tables`. A value that does not suit its
// column (text beyond the column's length or outside Windows-1252, a row of the
// wrong width, a table too wide for one definition page) stops the test program.
QByteArray AccessFile(const std::vector<AccessTable> &tables);

}  // namespace testsupport
