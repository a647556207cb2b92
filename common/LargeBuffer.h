#pragma once
// Memory for the large buffers a pass over a whole book fills (every entry's
// key and fields, the order of the entries). A block of a few megabytes or more
// is mapped on its own and asked to be backed by huge pages, so filling it
// takes one page fault per two megabytes instead of one per four kilobytes; a
// smaller one comes from the usual heap. Where the system gives no huge pages
// the block is mapped as usual.
#include <cstddef>
#include <new>
#include <string>
#include <vector>

namespace Vesk {

// Blocks of at least this many bytes are mapped on their own.
inline constexpr std::size_t LargeBlockBytes = std::size_t(32) << 20;

// A block of `bytes` (at least LargeBlockBytes), aligned to two megabytes;
// nullptr when the system has no room.
void *MapLargeBlock(std::size_t bytes);
// Gives back a block of MapLargeBlock with the size it was asked for.
void UnmapLargeBlock(void *block, std::size_t bytes);

template <class T>
struct LargeAllocator {
    using value_type = T;
    LargeAllocator() = default;
    template <class U>
    LargeAllocator(const LargeAllocator<U> &) noexcept {}

    T *allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
        const std::size_t bytes = n * sizeof(T);
        if (bytes < LargeBlockBytes) return std::allocator<T>().allocate(n);
        void *block = MapLargeBlock(bytes);
        if (!block) throw std::bad_alloc();
        return static_cast<T *>(block);
    }
    void deallocate(T *p, std::size_t n) noexcept {
        if (n * sizeof(T) < LargeBlockBytes)
            std::allocator<T>().deallocate(p, n);
        else
            UnmapLargeBlock(p, n * sizeof(T));
    }
    template <class U>
    bool operator==(const LargeAllocator<U> &) const noexcept {
        return true;
    }
};

template <class T>
using LargeVector = std::vector<T, LargeAllocator<T>>;
template <class C>
using LargeString = std::basic_string<C, std::char_traits<C>, LargeAllocator<C>>;

}  // namespace Vesk
