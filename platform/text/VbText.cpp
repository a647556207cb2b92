/*
 * Implements the helpers for the program's stored texts: trimming that removes only blanks, a
 * number reader, and 1-based substring and search functions. Positions out of range give an empty
 * string or 0 rather than failing. No function keeps any state.
 */
#include "platform/text/VbText.h"

#include <cmath>

namespace vb {

QString LTrim(const QString &s) {
    qsizetype i = 0;
    while (i < s.size() && s[i] == u' ') ++i;
    return s.mid(i);
}

QString RTrim(const QString &s) {
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == u' ') --n;
    return s.left(n);
}

QString Trim(const QString &s) {
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == u' ') ++b;
    while (e > b && s[e - 1] == u' ') --e;
    return s.mid(b, e - b);
}

QString UCase(const QString &s) { return s.toUpper(); }
QString LCase(const QString &s) { return s.toLower(); }

// All whitespace is removed from the whole string first, so " 1 2.5" reads as 12.5. The sign,
// digits, fraction and exponent are then scanned in order from the start of the compacted text.
double Val(const QString &s) {
    // Blanks, tabs and line feeds are ignored anywhere in the number.
    QString t;
    t.reserve(s.size());
    for (QChar c : s)
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r') t.append(c);

    qsizetype i = 0;
    if (t.size() >= 2 && t[0] == u'&') {
        const QChar k = t[1].toUpper();
        int base = k == u'H' ? 16 : k == u'O' ? 8 : 0;
        if (base) {
            qint64 v = 0;
            for (i = 2; i < t.size(); ++i) {
                // Each character is read as a base-36 digit and kept only while it is below the
                // base. toInt gives 0 on failure, so a 0 counts only when the character really is
                // '0'. "&H1F" gives 1*16+15 = 31, and "&O9" stops at once and gives 0.
                const int d = QStringView(&t[i], 1).toInt(nullptr, 36);
                const bool digit = t[i].unicode() < 128 && t[i].isLetterOrNumber() && d < base &&
                                   (d > 0 || t[i] == u'0');
                if (!digit) break;
                v = v * base + d;
            }
            return static_cast<double>(v);
        }
    }
    double sign = 1;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) {
        if (t[i] == u'-') sign = -1;
        ++i;
    }
    double v = 0;
    bool any = false;
    while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) {
        v = v * 10 + (t[i].unicode() - '0');
        ++i;
        any = true;
    }
    if (i < t.size() && t[i] == u'.') {
        ++i;
        double scale = 0.1;
        while (i < t.size() && t[i].unicode() >= '0' && t[i].unicode() <= '9') {
            v += (t[i].unicode() - '0') * scale;
            scale /= 10;
            ++i;
            any = true;
        }
    }
    // A bare sign or point gives 0. An exponent letter without digits leaves the number as read:
    // "2.5e" gives 2.5, and "2.5D2" gives 250.
    if (!any) return 0;
    if (i < t.size() && (t[i] == u'E' || t[i] == u'e' || t[i] == u'D' || t[i] == u'd')) {
        qsizetype j = i + 1;
        int es = 1;
        if (j < t.size() && (t[j] == u'-' || t[j] == u'+')) {
            if (t[j] == u'-') es = -1;
            ++j;
        }
        int e = 0;
        bool digits = false;
        while (j < t.size() && t[j].unicode() >= '0' && t[j].unicode() <= '9') {
            e = e * 10 + (t[j].unicode() - '0');
            ++j;
            digits = true;
        }
        if (digits) v *= std::pow(10.0, es * e);
    }
    return sign * v;
}

QString TwoDigits(int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

QString Left(const QString &s, qsizetype n) { return s.left(std::max<qsizetype>(0, n)); }
QString Right(const QString &s, qsizetype n) { return s.right(std::max<qsizetype>(0, n)); }

QString Mid(const QString &s, qsizetype start, qsizetype length) {
    // Mid("abc", 2) gives "bc", a start of 0 or 4 gives "", and a negative length takes the rest.
    if (start < 1 || start > s.size()) return QString();
    return s.mid(start - 1, length < 0 ? -1 : length);
}

qsizetype InStr(const QString &s, const QString &needle, qsizetype start, Qt::CaseSensitivity cs) {
    if (start < 1) start = 1;
    if (start > s.size() + 1) return 0;
    // An empty needle is found at the clamped start. Otherwise the 0-based index is turned back
    // into a 1-based one: "c" in "abcabc" from 4 gives 6.
    if (needle.isEmpty()) return start;
    const qsizetype at = s.indexOf(needle, start - 1, cs);
    return at < 0 ? 0 : at + 1;
}

}  // namespace vb
