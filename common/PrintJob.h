#pragma once
// The one print job that prints at a time. The printer is one object, and a
// print command given while a job lets the program's events run would print
// into that job: every print command asks here first and is refused while a
// job runs.
#include <functional>
#include <optional>

#include "platform/waits/Waits.h"

namespace Vesk {

// True while a job prints or its file is handed over, or while a print call
// lets the events run.
bool PrintJobRunning();

// Marks a job as running for its lifetime. When another job already runs the
// guard marks nothing, tells the user (RefuseWhilePrinting) and `acquired()`
// is false: the command that made it then prints nothing.
//
// `atEnd`, when given, runs as the job ends while it is still marked: the job
// lets the events that came while it ran through there, so a print command the
// user gave during the job (a second press of its key) is refused like any
// other, rather than run as a second job after it.
//
// A job it marks is named among the program's waits (waits::Running) while it
// runs: the events it lets through run inside it.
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
    std::optional<waits::Waiting> mark_;
};

// Tells the user that a print command waits for the job that is printing, in a
// box that lets the job go on printing while it is open.
void RefuseWhilePrinting();

}  // namespace Vesk
