#pragma once
// The start-up takes and frees tens of megabytes (the scene, the driver's
// shader compiler, its framebuffers), and every fresh 4 KiB page costs a
// fault: on the software renderer faults were a quarter of the time to the
// first frame. This keeps freed memory in the heap for reuse instead of
// handing it back, serves large blocks from the heap too, and asks for the
// heap's first megabytes in 2 MiB pages, so the start-up faults a few times
// where it faulted thousands.
//
// Call it first thing in main, before any thread starts. Where the C library
// or the kernel offers none of this (other systems, a sanitizer's allocator)
// it does nothing; a kernel that declines large pages leaves small ones.

#include <cstddef>

namespace ff {

// What PrepareStartupHeap did, for tests and logs.
struct StartupHeapReport {
    bool tuned = false;              // the allocator keeps freed memory and serves large blocks
    std::size_t largePageBytes = 0;  // heap bytes marked for large pages (0: none)
};

// `reserveBytes`: how much heap to mark, below 32 MiB (larger blocks are
// mapped on their own). The start-up to the first frame fills about 22 MiB,
// the driver's framebuffers included.
StartupHeapReport PrepareStartupHeap(std::size_t reserveBytes = 30u << 20);

}  // namespace ff
