#include "printing/rules/PrintState.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <thread>

#include "platform/clock/Clock.h"
#include "platform/waits/Waits.h"

namespace printing {

void WorkAside(const std::function<void(const std::atomic<bool> &stop)> &work,
               const std::function<bool()> &stopWanted) {
    std::atomic<bool> stop{false};
    if (!QCoreApplication::instance()) {
        work(stop);
        return;
    }
    std::atomic<bool> done{false};
    const waits::Waiting mark(QStringLiteral("a print job's work beside the window"));
    QEventLoop loop;
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, &loop, [&] {
        if (stopWanted && stopWanted()) stop = true;
    });
    std::thread worker([&] {
        work(stop);
        done = true;
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    watch.start();
    while (!done) {
        loop.exec();
        // The loop also ends when the program is told to quit; the work is
        // still waited for, with events answered, until it is done.
        if (!done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    worker.join();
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
