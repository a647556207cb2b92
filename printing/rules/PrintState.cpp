#include "printing/rules/PrintState.h"

#include <chrono>
#include <thread>

#include "platform/clock/Clock.h"
#include "platform/dialogs/MessageBox.h"

namespace printing {

int ListingMode = 0;
int ReportMode = 0;

namespace {
bool g_running = false;
}

bool PrintJobRunning() {
    return g_running;
}

PrintJobGuard::PrintJobGuard() {
    if (g_running) return;
    g_running = true;
    acquired_ = true;
}

PrintJobGuard::~PrintJobGuard() {
    if (acquired_) g_running = false;
}

// The box does not wait: a command refused from the events a job processes
// would otherwise hold that job until the box is closed.
void RefuseWhilePrinting() {
    dialogs::MsgBoxModeless(QStringLiteral("A print job is still printing. Please wait until it has finished, or cancel it "
                                   "with the printer icon."),
                    dialogs::vbOKOnly | dialogs::vbExclamation, QStringLiteral("Print"));
}

QString HeadingDate() {
    const QDate d = clk::Today();
    return QString::asprintf("%02d-%02d-%04d", d.month(), d.day(), d.year());
}

namespace {
std::function<void(int)> &pauseHook() {
    static std::function<void(int)> hook;
    return hook;
}
}  // namespace

void PauseBetweenBooks(int seconds) {
    if (pauseHook()) {
        pauseHook()(seconds);
        return;
    }
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
}

void SetPauseBetweenBooks(std::function<void(int)> pause) {
    pauseHook() = std::move(pause);
}

namespace {
std::function<qint64()> &progressClock() {
    static std::function<qint64()> clock;
    return clock;
}
}  // namespace

qint64 ProgressClock() {
    if (progressClock()) return progressClock()();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void SetProgressClock(std::function<qint64()> msecs) {
    progressClock() = std::move(msecs);
}

}  // namespace printing
