#pragma once
// The one source of "now". Tests fix it; the program reads the system clock.
#include <QDateTime>
#include <QObject>
#include <QString>

class QSocketNotifier;
class QTimer;

namespace clk {

QDateTime Now();
QDate Today();
// The same moment as milliseconds since the epoch, read without the time zone:
// cheap enough for a timer that ticks twice a second.
qint64 NowMSecsSinceEpoch();

// Fixes the clock at `at` (tests); time then stands still until moved.
// Setting, moving or releasing the fixed clock signals every MinuteTimer.
void SetFixed(const QDateTime &at);
void Advance(qint64 seconds);
void UseSystem();
bool IsFixed();

// A timer for texts that show the time to the minute: once started it signals
// `timeout` when the system clock's minute turns, and soon after the clock is set
// (the system's clock changed, or the fixed clock set or moved). Between, it does
// not wake the program. Signals come on the thread that made it.
class MinuteTimer : public QObject {
    Q_OBJECT
public:
    explicit MinuteTimer(QObject *parent = nullptr);
    ~MinuteTimer() override;

    void start();
    void stop();
    bool isActive() const { return active_; }
    // While active, the moment it next signals unless the clock is set first, in
    // milliseconds since the epoch by the system clock: a whole minute.
    qint64 nextTurn() const { return next_; }

signals:
    void timeout();

private:
    void arm();
    void fire();
    friend void NotifyClockSet();

    bool active_ = false;
    qint64 next_ = 0;
    int fd_ = -1;                          // a timer of the system clock, where there is one
    QSocketNotifier *notifier_ = nullptr;
    QTimer *fallback_ = nullptr;           // else a timer to the next minute
};

// English date and time texts in the program's format language:
// named formats ("Medium Time", "Short Time", "Long Time", "Short Date",
// "Long Date", "Medium Date", "General Date") and patterns built of d dd ddd dddd,
// m mm mmm mmmm (minutes after an hour), yy yyyy, h hh, n nn, s ss, AM/PM am/pm
// A/P, and quoted or backslash-escaped literals.
QString Format(const QDateTime &at, const QString &format);
QString Format(const QDate &at, const QString &format);

// Reads a date in figures: yyyy-M-d, M/d/yy or M/d/yyyy (00..49 are the 2000s,
// 50..99 the 1900s), blanks around it ignored; an invalid QDate for anything else.
// By default nothing may follow the date; with TimeMayFollow, anything after a
// 'T' or blank (yyyy-M-d) or after white space (M/d/y), so a date-time text
// gives its date.
enum class AfterDate { Nothing, TimeMayFollow };
QDate ParseNumericDate(const QString &text, AfterDate after = AfterDate::Nothing);

QString DayName(int dayOfWeek);    // 1 Monday .. 7 Sunday as in QDate
QString MonthName(int month);      // 1..12

}  // namespace clk
