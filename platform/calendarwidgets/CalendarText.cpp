/*
 * Reads dates and times out of text and writes them back. A date is tried in the stored form
 * yyyy-MM-dd, then in the numeric forms clk::ParseNumericDate reads, then in a long form with a
 * month name. A time is read by a hand-written scanner for ASCII text and by a regular expression
 * for any other text. Both accept 24-hour times and 12-hour times with A or P, optional dots and
 * M.
 */
#include "platform/calendarwidgets/CalendarText.h"

#include "platform/clock/Clock.h"

#include <QRegularExpression>

namespace sscal {
namespace {

const char *const kMonths[] = {"january", "february", "march",     "april",   "may",      "june",
                               "july",    "august",   "september", "october", "november", "december"};

int monthNumber(const QString &name) {
    const QString n = name.toLower();
    // At least three letters are needed, and the first month whose name starts with them wins. So
    // "Dec" gives 12, "may" gives 5, and "ma" gives 0.
    if (n.size() < 3) return 0;
    for (int i = 0; i < 12; ++i)
        if (QString::fromLatin1(kMonths[i]).startsWith(n)) return i + 1;
    return 0;
}

}  // namespace

QDate ParseDate(const QString &text) {
    // The stored form first, without regular expressions: the day marks read it
    // for every row of the table.
    if (text.size() == 10 && text[4] == u'-' && text[7] == u'-') {
        bool a = false, b = false, c = false;
        const int y = QStringView(text).left(4).toInt(&a);
        const int m = QStringView(text).mid(5, 2).toInt(&b);
        const int d = QStringView(text).mid(8, 2).toInt(&c);
        // Digits that name no day, as in "2031-13-05", return an invalid date here without trying
        // the other forms.
        if (a && b && c) return QDate(y, m, d);
    }
    if (const QDate d = clk::ParseNumericDate(text, clk::AfterDate::TimeMayFollow); d.isValid()) return d;
    const QString t = text.trimmed();
    static const QRegularExpression longForm(
        QStringLiteral("^(?:[A-Za-z]+,\\s*)?([A-Za-z]+)\\.?\\s+(\\d{1,2}),?\\s+(\\d{4})$"));
    if (const auto m = longForm.match(t); m.hasMatch()) {
        const int month = monthNumber(m.captured(1));
        if (month) return QDate(m.captured(3).toInt(), month, m.captured(2).toInt());
    }
    return {};
}

// A null QString for an invalid date.
QString DateText(const QDate &d) { return d.isValid() ? d.toString(QStringLiteral("MM/dd/yyyy")) : QString(); }

namespace {

// The time forms of plain ASCII text read without a regular expression (a day's
// load reads two for every block): h:mm or hh:mm, optional :ss, blanks, then an
// optional A or P, dot, M, dot. -1 for text that is not of this form, -2 for
// text with other characters.
int asciiTimeMinutes(QStringView t) {
    // Any character past ASCII returns -2, which sends ParseTimeMinutes on to the regular
    // expression.
    for (const QChar c : t)
        if (c.unicode() >= 128) return -2;
    qsizetype i = 0;
    const qsizetype n = t.size();
    auto digit = [&](qsizetype at) { return at < n && t[at] >= u'0' && t[at] <= u'9'; };
    auto value = [&](qsizetype at) { return t[at].unicode() - u'0'; };
    if (!digit(0)) return -1;
    int h = value(i++);
    if (digit(i)) h = h * 10 + value(i++);
    if (i >= n || t[i] != u':' || !digit(i + 1) || !digit(i + 2)) return -1;
    const int mi = value(i + 1) * 10 + value(i + 2);
    i += 3;
    if (i < n && t[i] == u':') {
        if (!digit(i + 1) || !digit(i + 2)) return -1;
        // Seconds are stepped over and not range-checked.
        i += 3;
    }
    while (i < n && (t[i] == u' ' || (t[i] >= u'\t' && t[i] <= u'\r'))) ++i;
    QChar half;
    if (i < n && QStringLiteral("AaPp").contains(t[i])) half = t[i++];
    if (i < n && t[i] == u'.') ++i;
    if (i < n && (t[i] == u'M' || t[i] == u'm')) ++i;
    if (i < n && t[i] == u'.') ++i;
    if (i != n || mi > 59) return -1;
    if (!half.isNull()) {
        if (h < 1 || h > 12) return -1;
        // Example: "12:30 AM" gives 0 * 60 + 30 = 30, and "1:05 pm" gives 13 * 60 + 5 = 785.
        h = h % 12 + (half == u'P' || half == u'p' ? 12 : 0);
    }
    if (h > 23) return -1;
    return h * 60 + mi;
}

}  // namespace

int ParseTimeMinutes(const QString &text) {
    // Only -2 falls through, so the scanner's -1 is final for ASCII text.
    if (const int m = asciiTimeMinutes(QStringView(text).trimmed()); m != -2) return m;
    static const QRegularExpression re(
        QStringLiteral("^(\\d{1,2}):(\\d{2})(?::(\\d{2}))?\\s*([AaPp])?\\.?[Mm]?\\.?$"));
    const auto m = re.match(text.trimmed());
    if (!m.hasMatch()) return -1;
    int h = m.captured(2).isEmpty() ? -1 : m.captured(1).toInt();
    const int mi = m.captured(2).toInt();
    if (mi > 59) return -1;
    if (!m.captured(4).isEmpty()) {
        if (h < 1 || h > 12) return -1;
        h = h % 12 + (m.captured(4).toUpper() == u"P" ? 12 : 0);
    }
    if (h < 0 || h > 23) return -1;
    return h * 60 + mi;
}

QString TimeText(int minutes) {
    // Wraps into one day: -30 becomes 1410, "11:30 PM", and 1440 becomes 0, "12:00 AM".
    minutes = ((minutes % 1440) + 1440) % 1440;
    const int h = minutes / 60;
    const int h12 = h % 12 == 0 ? 12 : h % 12;
    return QStringLiteral("%1:%2 %3")
        .arg(h12, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'))
        .arg(h < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

}  // namespace sscal
