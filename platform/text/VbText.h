#pragma once
// The text rules the program's stored texts follow, in one place: blanks-only
// trimming, upper-casing, the leading-number reader, and comparison by character code.
#include <QString>

namespace vb {

// Removes blanks (0x20) at both ends; NUL and other control characters stay.
QString Trim(const QString &s);
QString LTrim(const QString &s);
QString RTrim(const QString &s);

QString UCase(const QString &s);
QString LCase(const QString &s);

// The number at the start of `s`: leading blanks, tabs and line feeds are
// skipped, blanks inside the number too; reading stops at the first character
// that cannot continue it. "&H"/"&O" prefixes read hex and octal. Nothing
// readable gives 0.
double Val(const QString &s);

// Comparison by character code (UTF-16 code unit): <0, 0, >0.
inline int StrComp(const QString &a, const QString &b) {
    return QString::compare(a, b, Qt::CaseSensitive);
}

// A number of at least two digits: the format "00".
QString TwoDigits(int value);

QString Left(const QString &s, qsizetype n);
QString Right(const QString &s, qsizetype n);
// 1-based; a start beyond the end gives "".
QString Mid(const QString &s, qsizetype start, qsizetype length = -1);
// 1-based position of `needle` in `s` from `start`, 0 when absent.
qsizetype InStr(const QString &s, const QString &needle, qsizetype start = 1,
                Qt::CaseSensitivity cs = Qt::CaseSensitive);

}  // namespace vb
