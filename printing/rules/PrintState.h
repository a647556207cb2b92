#pragma once
// The print state the print dialog, the address-book reports, the entry page and
// the envelope share: the one job that prints at a time.
#include <QString>
#include <atomic>
#include <functional>

namespace printing {

// True while a report run, an entry page or an envelope prints: the printer is
// one object, and a second job started from the events a run processes would
// print into the first one.
bool PrintJobRunning();

// Marks a job as running for its lifetime; `acquired()` is false when another
// job already runs, and the guard then marks nothing.
//
// `atEnd`, when given, runs as the job ends while it is still marked: the job
// lets the events that came while it ran through there, so a print command the
// user gave during the job (a second press of its key) is refused like any
// other, rather than run as a second job after it.
class PrintJobGuard {
public:
    explicit PrintJobGuard(std::function<void()> atEnd = {});
    ~PrintJobGuard();
    PrintJobGuard(const PrintJobGuard &) = delete;
    PrintJobGuard &operator=(const PrintJobGuard &) = delete;
    bool acquired() const { return acquired_; }

private:
    bool acquired_ = false;
    std::function<void()> atEnd_;
};

// Runs `work` on a thread of its own while this thread answers the user's
// events, and returns when the work is done: a job reads, sorts and lays out a
// large book in seconds, and the window answers meanwhile. `work` is plain code
// that touches no window and not the printer (a box it shows is shown by this
// thread). While it runs, `stopWanted` is asked on this thread every few
// milliseconds; once it says yes, `stop` is raised for the work to end early.
void WorkAside(const std::function<void(const std::atomic<bool> &stop)> &work, const std::function<bool()> &stopWanted);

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
