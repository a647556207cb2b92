#pragma once
// Large buffers an import fills, kept from one import to the next. Each kind of
// buffer has one set kept for the whole program: an import borrows it, and gives
// it back when it ends, so that the next import writes into memory the program
// already holds instead of asking the system for fresh pages (which the system
// must clear, one fault per page, each time). A set that grew beyond its kind's
// KeptBytes is let go when given back, so what stays held is bounded. An import
// that finds the set borrowed (one started from another's event loop) makes its
// own for the time it runs.
//
// T: default-constructible, with `std::size_t bytes() const` (the memory it holds)
// and `static constexpr std::size_t KeptBytes` (the most kept between imports).
#include <cstddef>
#include <memory>
#include <mutex>

namespace exchange {

template <class T>
class Kept {
public:
    Kept() {
        {
            std::lock_guard lock(mutex());
            held_ = std::move(kept());
        }
        if (!held_) held_ = std::make_unique<T>();
    }
    ~Kept() {
        if (held_->bytes() > T::KeptBytes) return;
        std::lock_guard lock(mutex());
        if (!kept()) kept() = std::move(held_);
    }
    Kept(const Kept &) = delete;
    Kept &operator=(const Kept &) = delete;

    T &operator*() const { return *held_; }
    T *operator->() const { return held_.get(); }

private:
    static std::mutex &mutex() {
        static std::mutex m;
        return m;
    }
    static std::unique_ptr<T> &kept() {
        static std::unique_ptr<T> k;
        return k;
    }

    std::unique_ptr<T> held_;
};

}  // namespace exchange
