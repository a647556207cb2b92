#pragma once
// What the address-book reports, the entry page and the envelope share as they
// print: work done aside while the window answers, the headings' date and the
// pace of their progress texts.
#include <QString>
#include <atomic>
#include <functional>

namespace Vesk {
class PrintCancel;
}  // namespace Vesk

namespace printing {

// Runs `work` on the program's thread for work aside while this thread answers
// the user's events, and returns when the work is done: a job reads, sorts,
// lays out and prints a large book in seconds, and the window answers
// meanwhile. That thread lives as long as the program, so the fonts the work
// used stay valid for the job's file finished afterwards. Asked for while the
// thread is busy (from an event answered during other work aside), `work` runs
// at once on this thread. `work` touches no window (what it has a window do, it
// does through OnWindowThread), and the printer only under a
// printer::PrintingAside. While it runs, `stopWanted` is asked on this thread
// every few milliseconds; once it says yes, `stop` is raised for the work to
// end early.
void WorkAside(const std::function<void(const std::atomic<bool> &stop)> &work, const std::function<bool()> &stopWanted);

// Runs `step` on the window's thread and returns once it has run: from work
// aside, the window's thread runs it among the events it answers. On the
// window's thread, or with no application, `step` runs at once.
void OnWindowThread(const std::function<void()> &step);

// Today's date as the report headings show it: mm-dd-yyyy.
QString HeadingDate();

// What a run shows of its progress (the page it is on) is shown at most once
// in ProgressPace milliseconds of a steady clock: each text shown is painted
// at the run's next event point, and thousands of pages' numbers painted a
// second kept the program from answering its user. Tests replace the clock.
inline constexpr qint64 ProgressPace = 250;
qint64 ProgressClock();
void SetProgressClock(std::function<qint64()> msecs);

// The pause between the two books of a "Both" job. It belongs to the job
// (PrintJobRunning is true), and the window answers its events all through
// it: a print command given meanwhile is refused at once, as during the
// printing. The request to stop printing (`cancel`, which the printer icon's
// click raises) ends it at once. Tests replace the wait.
void PauseBetweenBooks(int seconds, const Vesk::PrintCancel &cancel);
void SetPauseBetweenBooks(std::function<void(int seconds)> pause);

}  // namespace printing
