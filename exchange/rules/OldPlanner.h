#pragma once
// The older planner's files: the index ("cfile.dat"), whose sections named
// "<anything>,<date>" list the days, each with the key "File" naming that day's
// file; and the day file, whose section "Text" holds the day's text in its key
// "Text", line breaks written as the mark "Chr$(13)".
#include <QDate>
#include <QString>
#include <vector>

namespace exchange {

struct OldPlannerDay {
    QString name;  // the section's name, blanks removed at both ends
    QString file;  // its "File" value, blanks removed at both ends
};

// The days in the order of their section lines; false in `ok` when the index
// cannot be read.
std::vector<OldPlannerDay> ReadOldPlannerIndex(const QString &indexPath, bool *ok = nullptr);

// The day's date: the text after the name's first comma (M/d/yy, M/d/yyyy or
// yyyy-MM-dd, as the planner database reads dates); invalid when it does not
// read as a date.
QDate OldPlannerDate(const QString &dayName);

// Where a day's file is: the path as written when it exists; else a file of the
// same name (without regard to case) beside the index, so that a Windows path
// such as "C:\PLANNER\D1.DAT" is found in the folder the index was copied to.
QString FindOldPlannerDayFile(const QString &fileValue, const QString &indexPath);

// The day's text ("Events of the Day" when the file, its section or key is
// missing), at most 31999 characters.
QString OldPlannerDayText(const QString &dayFile);

// Each "Chr$(13)" and the one character after it become four blanks.
QString ReplaceLineMarks(QString text);

// A day text that adds no row: one grave accent, or the one character of code 23.
bool IsEmptyDayMark(const QString &text);

}  // namespace exchange
