#include "app/desktop/StartupHeap.hpp"

#include <cstdint>
#include <cstdlib>

#include "platform/core/SanitizedHeap.hpp"

#if defined(__linux__) && defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#define FF_TUNABLE_HEAP 1
#endif

namespace ff {

StartupHeapReport PrepareStartupHeap(std::size_t reserveBytes) {
    StartupHeapReport report;
#ifdef FF_TUNABLE_HEAP
    if constexpr (kSanitizedHeap) return report;  // the sanitizer's allocator is not the C library's
    constexpr std::size_t kLargePage = 2u << 20;
    // Blocks up to 32 MiB (the most the C library allows) come from the heap,
    // and freed memory stays there: a page handed back is a page faulted again.
    report.tuned = mallopt(M_MMAP_THRESHOLD, 32 << 20) == 1 && mallopt(M_TRIM_THRESHOLD, 512 << 20) == 1;
    if (!report.tuned || reserveBytes < 2 * kLargePage || reserveBytes >= (32u << 20)) return report;
    // Grow the heap by the reserve, mark the grown part, and give it back to
    // the allocator, which keeps it as free room at the heap's top.
    void* block = std::malloc(reserveBytes);
    if (!block) return report;
    const auto begin = reinterpret_cast<std::uintptr_t>(block);
    const auto top = reinterpret_cast<std::uintptr_t>(sbrk(0));
    // Only a block inside the main heap (not one mapped on its own) is kept.
    if (top >= begin + reserveBytes && top - begin < 2 * reserveBytes) {
        const std::uintptr_t from = (begin + kLargePage - 1) & ~(kLargePage - 1);
        if (top > from && madvise(reinterpret_cast<void*>(from), top - from, MADV_HUGEPAGE) == 0)
            report.largePageBytes = top - from;
    }
    std::free(block);
#else
    (void)reserveBytes;
#endif
    return report;
}

}  // namespace ff
