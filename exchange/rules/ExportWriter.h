#pragma once
// The export file: a header line of 25 column titles, then one line per live
// entry of each book, each book in key order; fields joined by the separator and
// every line ended with CR LF, in Windows-1252. A value that holds a character of
// the separator, a quote or a line break is quoted (quotes doubled), so the import
// reads it back whole. Zero bytes are a field's padding and never written. The
// records the book takes as free slots are no entries and never written.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace exchange {

inline constexpr int ExportColumnCount = 25;

// Why `separator` cannot join the values of a line, for a person; "" when it
// can. One that begins with a quote meets the quote that opens a quoted value,
// so no reader could tell where such a value ends; one that holds a line break
// cannot be told from the end of a line.
QString SeparatorProblem(const QString &separator);

// One value as it stands in a line.
QByteArray ExportValue(const QByteArray &value, const QByteArray &separator);

// The header: "Title", "First Name", ... with the two custom captions in columns
// 23 and 24.
QByteArray ExportHeader(const QString &separator, const QString &custom1, const QString &custom2);

// Writes the whole file: to a temporary file beside `target`, renamed over it only
// once complete. Each book's lines: every live entry once, in key order (upper-
// cased keys; entries of equal keys in file order). False with `error` (and
// `target` as it was) on any failure, a book that cannot be read through included.
// `entries`, when given, receives how many entries of each book were written.
// A separator with a problem (SeparatorProblem) writes nothing.
bool WriteExportFile(const QString &target, const QString &separator, const QString &custom1, const QString &custom2,
                     const QStringList &bookPaths, QString *error, std::vector<int> *entries = nullptr);

}  // namespace exchange
