#pragma once
// The print state the print dialog, the address-book reports, the entry page and
// the envelope share: the job flags the opening commands raise, and the one job
// that prints at a time.
#include <QString>
#include <functional>

namespace printing {

// 1 while the print dialog was opened for the telecommunications listing, or
// for the complete report; 0 otherwise.
extern int ListingMode;
extern int ReportMode;

// The program's title, which the status panel shows again when a job ends.
inline const QString ProgramStatusTitle = QStringLiteral("Ruq Tavrel and K.I.V.");

// True while a report run, an entry page or an envelope prints: the printer is
// one object, and a second job started from the events a run processes would
// print into the first one.
bool PrintJobRunning();

// Marks a job as running for its lifetime; `acquired()` is false when another
// job already runs, and the guard then marks nothing.
class PrintJobGuard {
public:
    PrintJobGuard();
    ~PrintJobGuard();
    PrintJobGuard(const PrintJobGuard &) = delete;
    PrintJobGuard &operator=(const PrintJobGuard &) = delete;
    bool acquired() const { return acquired_; }

private:
    bool acquired_ = false;
};

// Tells the user that a print command waits for the job that is printing, in a
// box that lets the job go on printing while it is open.
void RefuseWhilePrinting();

// Today's date as the report headings show it: mm-dd-yyyy.
QString HeadingDate();

// What a run shows of its progress (the page it is on) is shown at most once
// in ProgressPace milliseconds of a steady clock: each text shown is painted
// at the run's next event point, and thousands of pages' numbers painted a
// second kept the program from answering its user. Tests replace the clock.
inline constexpr qint64 ProgressPace = 250;
qint64 ProgressClock();
void SetProgressClock(std::function<qint64()> msecs);

// The pause between the two books of a "Both" job: the program waits without
// answering events. Tests replace the wait.
void PauseBetweenBooks(int seconds);
void SetPauseBetweenBooks(std::function<void(int seconds)> pause);

}  // namespace printing
