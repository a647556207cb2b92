#pragma once
// The deflating of a PDF's streams: one zlib stream reused for many, and the
// threads that deflate the pages' contents beside the printer's layout.
#include <zlib.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace printer {

// A zlib stream deflating bytes at its fastest level: a page's content
// shrinks to a fifth, and the slower levels win a few per cent more.
class Zip {
public:
    Zip() = default;
    Zip(const Zip &) = delete;
    Zip &operator=(const Zip &) = delete;
    ~Zip();
    // `data` deflated into `packed`; false when zlib has no memory for it.
    bool deflateInto(std::string_view data, std::string &packed);

private:
    z_stream zip_{};
    bool ready_ = false;
};

// How many processors stand idle at this moment: those the program may run
// on, less the threads of the whole system that are ready to run, the
// calling one among them.
int IdleProcessors();

// Deflating the pages' contents costs as much as laying them out: it goes
// on beside the layout, on threads of their own. The contents are handed
// over a batch of pages at a time, so that a thread wakes once for many
// pages, and the pages are written in their order as their batches are
// deflated. On a busy machine the threads may wait for their turn longer
// than the printer takes to lay out the pages it may keep waiting: the
// printer's thread then deflates the oldest batch no thread has begun itself
// rather than wait for them.
//
// A thread is started only while a processor stands idle for it. Where every
// processor is busy, a thread of the job's own gains the job little and takes
// its time from the other programs and from the window, whose user then
// waits longer for every click: the printer's thread deflates the batches
// itself.
class PageDeflater {
public:
    static constexpr size_t kBatch = 16;
    static constexpr size_t kThreads = 2;  // at most: two keep up with the layout

    // `idleProcessors` tells how many processors stand idle as a batch is
    // handed over.
    explicit PageDeflater(std::function<int()> idleProcessors = IdleProcessors)
        : idleProcessors_(std::move(idleProcessors)) {}
    PageDeflater(const PageDeflater &) = delete;
    PageDeflater &operator=(const PageDeflater &) = delete;
    ~PageDeflater();

    // Takes a page's content; a full batch goes to the threads.
    void add(std::string &&content);
    // Hands the batch being filled to the threads.
    void hand();
    // Moves the deflated contents into `into`, oldest first, once no more
    // than `behind` pages are left to deflate (with no thread started, once
    // every batch handed over is deflated too); false when one could not be.
    // While it waits or deflates, `whileWaiting` is called every kEventPace ms; the wait
    // ends, false and `gaveUp` set, once it returns false.
    bool take(size_t behind, std::vector<std::string> &into, const std::function<bool()> &whileWaiting, bool &gaveUp);
    // The threads started so far.
    size_t threads() const { return threads_.size(); }

private:
    struct Batch {
        std::vector<std::string> contents;  // deflated in place
        bool done = false;
    };
    // Deflates the oldest batch no thread has begun, its contents in place,
    // with `hold` let go meanwhile; a batch stays where it is until it is
    // done and taken.
    void deflateNext(std::unique_lock<std::mutex> &hold, Zip &zip, std::string &packed);
    void serve();

    std::function<int()> idleProcessors_;
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable work_, done_;
    std::deque<Batch> batches_;  // handed over and not yet taken, oldest first
    size_t started_ = 0;         // batches a thread has begun, counted from the first of `batches_`
    size_t unwritten_ = 0;       // pages in `batches_`
    int idle_ = 0;               // threads waiting for a batch
    bool stopping_ = false, failed_ = false;
    std::vector<std::string> filling_;  // the batch being filled
    Zip ownZip_;                        // the printer's thread's, for the batches it deflates
    std::string ownPacked_;
};

}  // namespace printer
