/*
 * Supplies the program's "now", read from the system clock or from a fixed moment that tests set
 * and move, plus English date formatting and numeric date parsing. MinuteTimer objects enter a
 * registry when built and leave it when destroyed; each arms either a real-time timerfd or a
 * single-shot QTimer for the next whole minute, and re-arms every time it fires. Setting, moving
 * or releasing the fixed clock goes through NotifyClockSet, which queues a fire on every active
 * timer in the registry. Format turns named formats into patterns, then walks a pattern token by
 * token, tracking whether the last token was an hour so "m" can mean minutes.
 */
#include "platform/clock/Clock.h"

#include <QMetaObject>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <optional>
#include <vector>

#include <sys/timerfd.h>
#include <unistd.h>

namespace clk {
namespace {

// Empty means the system clock is in use; once set, it holds the frozen moment that Now and
// NowMSecsSinceEpoch return.
std::optional<QDateTime> g_fixed;
// The constructor adds each timer and the destructor removes it, so NotifyClockSet only reaches
// timers that still exist.
std::vector<MinuteTimer *> g_minuteTimers;  // the user-interface thread's, each while it exists

// Index 0 is Monday, so DayName subtracts 1 from QDate's day of week (1..7).
const char *const kDays[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
const char *const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};

// Pads to at least two digits and never truncates: 7 gives "07", 123 stays "123".
QString two(int v) { return QString::number(v).rightJustified(2, QLatin1Char('0')); }

// Hours 0..11 are AM and 12..23 are PM, so noon reads PM.
QString ampm(const QTime &t) { return t.hour() < 12 ? QStringLiteral(" AM") : QStringLiteral(" PM"); }

// Maps 24-hour to 12-hour: 0 gives 12, 12 stays 12, 13 gives 1.
int hour12(int h) {
    const int r = h % 12;
    return r == 0 ? 12 : r;
}

}  // namespace

// The ISO form is tried before the slash form, and whichever matches first decides the result.
QDate ParseNumericDate(const QString &text, AfterDate after) {
    const QString t = text.trimmed();
    // The expressions are static, so each is compiled only once; the "ThenTime" variants accept
    // the tail without checking it.
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    static const QRegularExpression isoThenTime(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:[T ].*)?$"));
    static const QRegularExpression us(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{2}|\\d{4})$"));
    static const QRegularExpression usThenTime(
        QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{2}|\\d{4})(?:\\s.*)?$"));
    const bool timeMayFollow = after == AfterDate::TimeMayFollow;
    if (const auto m = (timeMayFollow ? isoThenTime : iso).match(t); m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (const auto m = (timeMayFollow ? usThenTime : us).match(t); m.hasMatch()) {
        int y = m.captured(3).toInt();
        // Only two-digit years are shifted: 49 becomes 2049 and 50 becomes 1950. A three-digit
        // year never matches the pattern.
        if (m.captured(3).size() == 2) y += y < 50 ? 2000 : 1900;
        // The slash form reads month first and day second.
        return QDate(y, m.captured(1).toInt(), m.captured(2).toInt());
    }
    return {};
}

QDateTime Now() { return g_fixed ? *g_fixed : QDateTime::currentDateTime(); }
QDate Today() { return Now().date(); }
qint64 NowMSecsSinceEpoch() { return g_fixed ? g_fixed->toMSecsSinceEpoch() : QDateTime::currentMSecsSinceEpoch(); }
// Declared ahead of its definition so the setters below can call it; it is also the MinuteTimer
// friend that reaches active_ and fire().
void NotifyClockSet();

// Notifies even when the new moment equals the old one.
void SetFixed(const QDateTime &at) {
    g_fixed = at;
    NotifyClockSet();
}
// Only moves a fixed clock; with the system clock in use it neither changes anything nor notifies.
// A negative count moves the clock back.
void Advance(qint64 seconds) {
    if (!g_fixed) return;
    g_fixed = g_fixed->addSecs(seconds);
    NotifyClockSet();
}
// Notifies only when a fixed clock was actually released.
void UseSystem() {
    if (!g_fixed) return;
    g_fixed.reset();
    NotifyClockSet();
}

// Each timer signals in its own turn of the event loop, as after a wake.
void NotifyClockSet() {
    // Only active timers are signalled. The queued call runs after the setter returns, on the
    // timer's own thread, and fire() re-arms against the new time before emitting.
    for (MinuteTimer *t : g_minuteTimers)
        if (t->active_) QMetaObject::invokeMethod(t, [t] { t->fire(); }, Qt::QueuedConnection);
}

// Registers first, then picks the kernel timer, or the plain QTimer when timerfd_create fails.
MinuteTimer::MinuteTimer(QObject *parent) : QObject(parent) {
    g_minuteTimers.push_back(this);
    // A timer of the real-time clock set to the minute's turn, cancelled when the
    // clock is set: the kernel wakes the program at the turn itself, and at a change
    // of the clock, with nothing to poll in between.
    fd_ = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd_ >= 0) {
        notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
        // Stays disabled until start() arms the descriptor, so a timer that was never started
        // never reads it.
        notifier_->setEnabled(false);
        connect(notifier_, &QSocketNotifier::activated, this, [this] {
            uint64_t expirations = 0;
            // ECANCELED: the clock was set. EAGAIN: nothing is due (a spurious wake).
            if (::read(fd_, &expirations, sizeof expirations) < 0 && errno == EAGAIN) return;
            fire();
        });
    } else {
        // The fallback only counts a delay, so it cannot notice a change to the system clock; it
        // still hears fixed-clock changes through NotifyClockSet.
        fallback_ = new QTimer(this);
        fallback_->setSingleShot(true);
        // Precise timing keeps the timeout on the minute's turn instead of letting Qt's coarse
        // timer drift it by a few percent.
        fallback_->setTimerType(Qt::PreciseTimer);
        connect(fallback_, &QTimer::timeout, this, [this] { fire(); });
    }
}

MinuteTimer::~MinuteTimer() {
    // Leaves the registry first, so no later clock change queues work for this object.
    g_minuteTimers.erase(std::remove(g_minuteTimers.begin(), g_minuteTimers.end(), this), g_minuteTimers.end());
    // The notifier is deleted before the descriptor is closed, so it never watches a closed
    // descriptor.
    delete notifier_;
    if (fd_ >= 0) ::close(fd_);
}

// Arms at once; calling start on a running timer simply re-arms it for the same turn.
void MinuteTimer::start() {
    active_ = true;
    arm();
}

void MinuteTimer::stop() {
    active_ = false;
    // Zero marks "no pending turn", which is what nextTurn reports while stopped.
    next_ = 0;
    if (notifier_) {
        notifier_->setEnabled(false);
        const itimerspec off{};
        // An all-zero itimerspec disarms the timerfd.
        timerfd_settime(fd_, 0, &off, nullptr);
    }
    if (fallback_) fallback_->stop();
}

void MinuteTimer::arm() {
    // Always reads the system clock, never the fixed one: minute turns follow real time even in
    // tests. Example: now 125000 ms gives next_ (2 + 1) × 60000 = 180000.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    next_ = (now / 60000 + 1) * 60000;
    if (notifier_) {
        itimerspec at{};
        // next_ is a whole minute, so the seconds field alone is exact and the nanoseconds stay
        // zero.
        at.it_value.tv_sec = static_cast<time_t>(next_ / 1000);
        // Absolute time with cancel-on-set: the kernel fires at the turn itself, and a later jump
        // of the clock makes the pending read fail with ECANCELED.
        if (timerfd_settime(fd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &at, nullptr) == 0) {
            notifier_->setEnabled(true);
            return;
        }
        // A clock set between the reading and the arming: the turn is read again.
        notifier_->setEnabled(false);
        // Queued rather than direct, so arm() never recurses into itself; the later fire() reads
        // the clock again and re-arms.
        QMetaObject::invokeMethod(this, [this] { fire(); }, Qt::QueuedConnection);
        return;
    }
    // The delay is under one minute, so it fits an int. Example: now 125000 ms gives 180000 −
    // 125000 = 55000 ms.
    fallback_->start(static_cast<int>(next_ - now));
}

// Re-arming before emitting means a slot that calls stop() cancels the fresh arming. Queued fires
// that arrive after stop() are ignored by the active_ check.
void MinuteTimer::fire() {
    if (!active_) return;
    arm();
    emit timeout();
}
bool IsFixed() { return g_fixed.has_value(); }

// A value outside the range gives an empty string, not a crash.
QString DayName(int dayOfWeek) {
    return dayOfWeek >= 1 && dayOfWeek <= 7 ? QString::fromLatin1(kDays[dayOfWeek - 1]) : QString();
}
QString MonthName(int month) {
    return month >= 1 && month <= 12 ? QString::fromLatin1(kMonths[month - 1]) : QString();
}

// A date alone is read as midnight, so time tokens give zeros and "General Date" shows only the
// date.
QString Format(const QDate &at, const QString &format) { return Format(QDateTime(at, QTime(0, 0)), format); }

// Named formats are matched case-insensitively, then rewritten as patterns and handled by a
// recursive call.
QString Format(const QDateTime &at, const QString &format) {
    const QDate d = at.date();
    const QTime t = at.time();
    const QString named = format.toLower();
    // Pads the 12-hour hour: 13:05 gives "01:05 PM".
    if (named == u"medium time") return two(hour12(t.hour())) + u':' + two(t.minute()) + ampm(t);
    if (named == u"short time") return two(t.hour()) + u':' + two(t.minute());
    // The hour is left unpadded here, unlike Medium Time: 9:05:03 gives "9:05:03 AM".
    if (named == u"long time")
        return QString::number(hour12(t.hour())) + u':' + two(t.minute()) + u':' + two(t.second()) +
               ampm(t);
    if (named == u"short date") return Format(at, QStringLiteral("m/d/yyyy"));
    if (named == u"medium date") return Format(at, QStringLiteral("dd-mmm-yy"));
    if (named == u"long date") return Format(at, QStringLiteral("dddd, mmmm d, yyyy"));
    // At exactly midnight only the date is shown; otherwise the date, a blank, and the Long Time
    // text follow.
    if (named == u"general date")
        return t == QTime(0, 0) ? Format(at, QStringLiteral("m/d/yyyy")) : Format(at, QStringLiteral("m/d/yyyy")) + u' ' + Format(at, QStringLiteral("Long Time"));

    // Decide first whether any AM/PM marker is present: it makes hours 12-hour.
    const bool twelve = format.contains(QStringLiteral("AM/PM"), Qt::CaseInsensitive) ||
                        format.contains(QStringLiteral("A/P"), Qt::CaseInsensitive);
    QString out;
    // Set only by an "h" token. Colons and blanks leave it as it is, and every other token clears
    // it.
    bool lastWasHour = false;
    const qsizetype n = format.size();
    // Each branch moves i past its whole token, so the loop never revisits a character.
    for (qsizetype i = 0; i < n;) {
        const QChar c = format[i];
        // Counts how many times ch repeats from i, ignoring case: at "dddd," it returns 4.
        auto run = [&](QChar ch) {
            qsizetype j = i;
            while (j < n && format[j].toLower() == ch) ++j;
            return j - i;
        };
        const QChar lc = c.toLower();
        // The text between quotes is copied without the quotes. An unclosed quote takes the rest
        // of the format, and i = n + 1 then ends the loop.
        if (c == u'"') {
            const qsizetype close = format.indexOf(u'"', i + 1);
            const qsizetype end = close < 0 ? n : close;
            out += format.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        // A backslash copies the next character literally; a backslash at the very end falls
        // through and is copied as itself.
        if (c == u'\\' && i + 1 < n) {
            out += format[i + 1];
            i += 2;
            continue;
        }
        // Markers are checked before letter tokens. The case of the first letter decides the
        // output: "am/pm" gives "pm", "AM/PM" gives "PM".
        if (format.mid(i, 5).compare(QStringLiteral("AM/PM"), Qt::CaseInsensitive) == 0) {
            const bool upper = format[i].isUpper();
            QString s = t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            out += upper ? s : s.toLower();
            i += 5;
            continue;
        }
        if (format.mid(i, 3).compare(QStringLiteral("A/P"), Qt::CaseInsensitive) == 0) {
            const bool upper = format[i].isUpper();
            QString s = t.hour() < 12 ? QStringLiteral("A") : QStringLiteral("P");
            out += upper ? s : s.toLower();
            i += 3;
            continue;
        }
        // One "d" gives the day unpadded, two pad it, three give the abbreviated weekday name, and
        // four or more give the full name.
        if (lc == u'd') {
            const qsizetype k = run(u'd');
            if (k == 1) out += QString::number(d.day());
            else if (k == 2) out += two(d.day());
            else if (k == 3) out += DayName(d.dayOfWeek()).left(3);
            else out += DayName(d.dayOfWeek());
            i += k;
            lastWasHour = false;
            continue;
        }
        // Right after an hour, "m" or "mm" means minutes, so "h:mm" reads minutes; "mmm" and
        // longer always give the month name.
        if (lc == u'm') {
            const qsizetype k = run(u'm');
            if (lastWasHour && k <= 2) {
                out += k == 1 ? QString::number(t.minute()) : two(t.minute());
            } else if (k == 1) out += QString::number(d.month());
            else if (k == 2) out += two(d.month());
            else if (k == 3) out += MonthName(d.month()).left(3);
            else out += MonthName(d.month());
            i += k;
            lastWasHour = false;
            continue;
        }
        if (lc == u'y') {
            const qsizetype k = run(u'y');
            // One or two "y" give the padded last two digits (year 5 gives "05"); three or more
            // give the full year.
            if (k <= 2) out += two(d.year() % 100);
            else out += QString::number(d.year());
            i += k;
            lastWasHour = false;
            continue;
        }
        if (lc == u'h') {
            const qsizetype k = run(u'h');
            // twelve was decided from the whole format, so an "h" that comes before the AM/PM
            // marker is already in 12-hour form.
            const int h = twelve ? hour12(t.hour()) : t.hour();
            out += k == 1 ? QString::number(h) : two(h);
            i += k;
            lastWasHour = true;
            continue;
        }
        // "n" always means minutes, wherever it stands.
        if (lc == u'n') {
            const qsizetype k = run(u'n');
            out += k == 1 ? QString::number(t.minute()) : two(t.minute());
            i += k;
            lastWasHour = false;
            continue;
        }
        if (lc == u's') {
            const qsizetype k = run(u's');
            out += k == 1 ? QString::number(t.second()) : two(t.second());
            i += k;
            lastWasHour = false;
            continue;
        }
        // Every other character is copied as it is, including letters that are not tokens.
        out += c;
        // A separator between hour and minutes keeps "h:mm" reading minutes.
        if (c != u':' && c != u' ') lastWasHour = false;
        ++i;
    }
    return out;
}

}  // namespace clk
