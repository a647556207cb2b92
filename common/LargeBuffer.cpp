#include "common/LargeBuffer.h"

#include <sys/mman.h>

#include <cstdint>

namespace Vesk {

namespace {

constexpr std::size_t HugePage = std::size_t(2) << 20;

std::size_t RoundUp(std::size_t bytes) {
    return (bytes + HugePage - 1) & ~(HugePage - 1);
}

}  // namespace

void *MapLargeBlock(std::size_t bytes) {
    const std::size_t size = RoundUp(bytes);
    // One huge page more than asked, so that an aligned start lies inside; the
    // slack before and after it is given back at once.
    const std::size_t mapped = size + HugePage;
    void *raw = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + HugePage - 1) & ~std::uintptr_t(HugePage - 1);
    if (aligned > start) ::munmap(raw, aligned - start);
    const std::uintptr_t end = aligned + size;
    if (start + mapped > end) ::munmap(reinterpret_cast<void *>(end), start + mapped - end);
    void *block = reinterpret_cast<void *>(aligned);
#ifdef MADV_HUGEPAGE
    // Advice only: without huge pages the block is used as it is.
    ::madvise(block, size, MADV_HUGEPAGE);
#endif
    return block;
}

void UnmapLargeBlock(void *block, std::size_t bytes) {
    if (block) ::munmap(block, RoundUp(bytes));
}

}  // namespace Vesk
