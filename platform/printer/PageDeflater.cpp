/*
 * Deflates the pages' contents in batches, on up to kThreads worker threads or on the caller's own
 * thread, and gives them back in their order. add fills a batch, and hand queues it under the
 * mutex, starting a thread first if a processor is idle. serve threads wait on work_, deflate the
 * next unstarted batch through deflateNext and signal done_. take collects finished batches from
 * the front and, while too many pages are left, deflates one itself or waits. The destructor sets
 * stopping_ and joins each thread.
 */
#include "platform/printer/PageDeflater.h"

#include <sched.h>

#include <chrono>
#include <cstdio>

#include "platform/printer/Printer.h"

namespace printer {

// Allowed processors less the ready threads: with 4 allowed and 3 ready it gives 1. It may be zero
// or negative, which hand treats as none idle.
int IdleProcessors() {
    cpu_set_t mine;
    CPU_ZERO(&mine);
    const int processors = sched_getaffinity(0, sizeof mine, &mine) == 0 ? CPU_COUNT(&mine) : 1;
    // The fourth figure of the load, "ready/all", counts the threads ready to
    // run now; where it cannot be read, this thread is the one counted.
    int ready = 1;
    if (std::FILE *load = std::fopen("/proc/loadavg", "re")) {
        // Skips the three averages and reads the count before the slash; a mismatch leaves ready
        // at 1.
        if (std::fscanf(load, "%*f %*f %*f %d/", &ready) != 1) ready = 1;
        std::fclose(load);
    }
    return processors - ready;
}

Zip::~Zip() {
    if (ready_) deflateEnd(&zip_);
}

bool Zip::deflateInto(std::string_view data, std::string &packed) {
    // The first call initializes the stream, and later calls reset it, so one z_stream serves
    // every content.
    if (!ready_) {
        if (deflateInit(&zip_, Z_BEST_SPEED) != Z_OK) return false;
        ready_ = true;
    } else if (deflateReset(&zip_) != Z_OK) {
        return false;
    }
    // deflateBound makes the output room enough for a single Z_FINISH call to end the stream.
    packed.resize(deflateBound(&zip_, static_cast<uLong>(data.size())));
    zip_.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.data()));
    zip_.avail_in = static_cast<uInt>(data.size());
    zip_.next_out = reinterpret_cast<Bytef *>(packed.data());
    zip_.avail_out = static_cast<uInt>(packed.size());
    if (deflate(&zip_, Z_FINISH) != Z_STREAM_END) return false;
    // After a reset, total_out counts only this content's bytes.
    packed.resize(zip_.total_out);
    return true;
}

PageDeflater::~PageDeflater() {
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        // Set under the lock, so a thread waiting in serve sees it when its predicate is checked.
        stopping_ = true;
    }
    work_.notify_all();
    for (std::thread &t : threads_) t.join();
}

void PageDeflater::add(std::string &&content) {
    filling_.push_back(std::move(content));
    if (filling_.size() >= kBatch) hand();
}

void PageDeflater::hand() {
    if (filling_.empty()) return;
    if (threads_.size() < kThreads && idleProcessors_() > 0) threads_.emplace_back([this] { serve(); });
    bool wake = false;
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        unwritten_ += filling_.size();
        batches_.push_back({std::move(filling_), false});
        // A busy thread needs no signal: it checks started_ against batches_ before it waits
        // again.
        wake = idle_ > 0;
    }
    filling_.clear();
    if (wake) work_.notify_one();
}

bool PageDeflater::take(size_t behind, std::vector<std::string> &into, const std::function<bool()> &whileWaiting,
                        bool &gaveUp) {
    // Pages still filling beyond `behind` are handed over, so that they can be deflated and
    // counted.
    if (filling_.size() > behind) hand();
    auto eventsRan = std::chrono::steady_clock::now();
    std::unique_lock<std::mutex> hold(mutex_);
    for (;;) {
        while (!batches_.empty() && batches_.front().done) {
            for (std::string &c : batches_.front().contents) into.push_back(std::move(c));
            unwritten_ -= batches_.front().contents.size();
            batches_.pop_front();
            // started_ counts from the front, so it drops with each popped batch, which was
            // started.
            --started_;
        }
        // With no thread of its own, the printer's thread deflates each batch
        // as it is handed over: waiting gains it nothing, and the file keeps
        // up with the pages (a full disk is found a batch after it filled).
        const bool eachDeflated = !threads_.empty() || started_ == batches_.size();
        if (failed_ || (unwritten_ + filling_.size() <= behind && eachDeflated)) return !failed_;
        if (started_ < batches_.size()) {
            deflateNext(hold, ownZip_, ownPacked_);
        } else if (!whileWaiting) {
            done_.wait(hold);
            continue;
        } else {
            done_.wait_for(hold, std::chrono::milliseconds(kEventPace));
        }
        // Deflating here or waiting, the events run at their pace.
        if (whileWaiting && std::chrono::steady_clock::now() - eventsRan >= std::chrono::milliseconds(kEventPace)) {
            // The lock is let go so the threads can finish batches while events run.
            hold.unlock();
            const bool goOn = whileWaiting();
            hold.lock();
            eventsRan = std::chrono::steady_clock::now();
            if (!goOn) {
                gaveUp = true;
                return false;
            }
        }
    }
}

void PageDeflater::deflateNext(std::unique_lock<std::mutex> &hold, Zip &zip, std::string &packed) {
    // The reference holds while unlocked: take pops only done batches, and push_back on a deque
    // keeps references.
    Batch &batch = batches_[started_++];
    hold.unlock();
    bool ok = true;
    for (std::string &content : batch.contents) {
        ok = ok && zip.deflateInto(content, packed);
        // The swap puts the deflated bytes in place, and the old buffer becomes the next output.
        content.swap(packed);
    }
    hold.lock();
    batch.done = true;
    failed_ = failed_ || !ok;
}

void PageDeflater::serve() {
    Zip zip;
    std::string packed;
    std::unique_lock<std::mutex> hold(mutex_);
    for (;;) {
        // Counted while waiting so that hand knows a notify will be heard.
        ++idle_;
        work_.wait(hold, [this] { return stopping_ || started_ < batches_.size(); });
        --idle_;
        if (stopping_) return;
        deflateNext(hold, zip, packed);
        done_.notify_all();
    }
}

}  // namespace printer
