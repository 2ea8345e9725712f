// The start-up heap: large blocks from the heap, freed memory kept, and the
// heap's reserve marked for large pages where the kernel has them.

#include "app/desktop/StartupHeap.hpp"
#include "platform/core/SanitizedHeap.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#if defined(__linux__) && defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// Whether the kernel hands out large pages to memory that asks for them.
bool KernelHasLargePages() {
    std::ifstream mode("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string text;
    std::getline(mode, text);
    return text.find("[always]") != std::string::npos || text.find("[madvise]") != std::string::npos;
}

// The flags of the heap's mappings in /proc/self/smaps ("hg" once marked).
std::string HeapFlags() {
    std::ifstream maps("/proc/self/smaps");
    std::string line, flags;
    bool inHeap = false;
    while (std::getline(maps, line)) {
        // A mapping's first line starts with its address range, its fields with "Name:".
        const std::string first = line.substr(0, line.find(' '));
        if (first.find('-') != std::string::npos && first.back() != ':')
            inHeap = line.find("[heap]") != std::string::npos;
        else if (inHeap && line.rfind("VmFlags:", 0) == 0)
            flags += line + "\n";
    }
    return flags;
}

}  // namespace

TEST(StartupHeap, ServesLargeBlocksFromTheHeapKeepsThemAndMarksItsReserve) {
    const ff::StartupHeapReport report = ff::PrepareStartupHeap(8u << 20);
#if defined(__linux__) && defined(__GLIBC__)
    if (ff::kSanitizedHeap) {
        EXPECT_FALSE(report.tuned);
        EXPECT_EQ(report.largePageBytes, 0u);
        return;
    }
    ASSERT_TRUE(report.tuned);
    // A 16 MiB block: from the heap, not a mapping of its own, and its room
    // stays with the heap once freed (nothing handed back to be faulted again).
    const struct mallinfo2 before = mallinfo2();
    void* block = std::malloc(16u << 20);
    ASSERT_NE(block, nullptr);
    static_cast<volatile char*>(block)[0] = 1;
    const struct mallinfo2 held = mallinfo2();
    EXPECT_EQ(held.hblkhd, before.hblkhd);
    std::free(block);
    const struct mallinfo2 after = mallinfo2();
    EXPECT_EQ(after.arena, held.arena);
    EXPECT_GE(after.fordblks, size_t{16} << 20);

    if (KernelHasLargePages()) {
        EXPECT_GE(report.largePageBytes, size_t{2} << 20);
        EXPECT_NE(HeapFlags().find(" hg"), std::string::npos) << HeapFlags();
    }
#else
    EXPECT_FALSE(report.tuned);
#endif
}
