#include "printing/rules/PrintState.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "common/PrintJob.h"
#include "common/PrinterIcon.h"
#include "platform/clock/Clock.h"
#include "platform/waits/Waits.h"

namespace printing {

namespace {

// The one thread that work aside runs on. It lives as long as the program: the
// fonts a job's pages were printed in are the thread's own (each thread keeps
// its own font faces), and the job's file is finished with them after the work
// is done. Its state is never freed, so the program ends with the thread
// waiting.
class AsideThread {
public:
    static AsideThread &instance() {
        static AsideThread *const one = new AsideThread;
        return *one;
    }

    // Hands `work` to the thread unless it is already busy (work aside asked
    // for from an event answered during other work aside); `done` runs on the
    // thread once it is free again.
    bool start(std::function<void()> work, std::function<void()> done) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (busy_) return false;
        busy_ = true;
        work_ = std::move(work);
        done_ = std::move(done);
        if (!started_) {
            started_ = true;
            std::thread([this] { run(); }).detach();
        }
        wake_.notify_one();
        return true;
    }

private:
    void run() {
        for (;;) {
            std::function<void()> work;
            std::function<void()> done;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [this] { return bool(work_); });
                work = std::move(work_);
                done = std::move(done_);
                work_ = nullptr;
                done_ = nullptr;
            }
            work();
            {
                std::lock_guard<std::mutex> lock(mutex_);
                busy_ = false;
            }
            done();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::function<void()> work_;
    std::function<void()> done_;
    bool busy_ = false;
    bool started_ = false;
};

}  // namespace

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
    std::mutex doneMutex;
    std::condition_variable doneSignal;
    const bool aside =
        AsideThread::instance().start([&] { work(stop); },
                                      [&] {
                                          std::lock_guard<std::mutex> lock(doneMutex);
                                          done = true;
                                          QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
                                          doneSignal.notify_one();
                                      });
    if (!aside) {
        work(stop);
        return;
    }
    watch.start();
    // The loop runs even when the work is done before it starts: the events
    // queued before the work (a click on the printer icon) are answered before
    // the caller goes on, so the caller sees what they asked for. Each start
    // posts one quit, so the loop always ends.
    do {
        loop.exec();
        // The loop also ends when the program is told to quit; the work is
        // still waited for, with events answered, until it is done.
        if (!done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    } while (!done);
    // The thread is done with this call's state before it returns.
    std::unique_lock<std::mutex> lock(doneMutex);
    doneSignal.wait(lock, [&] { return done.load(); });
}

void OnWindowThread(const std::function<void()> &step) {
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        step();
        return;
    }
    QMetaObject::invokeMethod(app, step, Qt::BlockingQueuedConnection);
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

void PauseBetweenBooks(int seconds, const Vesk::PrintCancel &cancel) {
    // The pause is the job's: the printer's run is open, and a print command
    // given meanwhile is refused at once.
    const Vesk::PrintJobGuard job;
    const waits::Waiting mark(QStringLiteral("the %1-second pause between the books of a print job").arg(seconds));
    if (pauseHook()) {
        pauseHook()(seconds);
        return;
    }
    if (cancel.requested()) return;
    if (!QCoreApplication::instance()) {
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    // The request is a flag the icon's click raises, with no signal: the pause
    // looks at it as often as work aside does.
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, &loop, [&] {
        if (cancel.requested()) loop.quit();
    });
    watch.start();
    loop.exec();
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
