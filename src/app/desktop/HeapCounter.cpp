/*
 * Counts before allocating and leaves frees uncounted, so a thread's figure only grows and the
 * cost of a stretch of code is the difference between two readings.
 */
#include "app/desktop/HeapCounter.hpp"

#include <cstdlib>
#include <new>

namespace {
thread_local uint64_t g_allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
    ++g_allocations;
    // malloc(0) may return null, which would be taken for running out of memory.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace ff {

uint64_t HeapAllocationCount() { return g_allocations; }

}  // namespace ff
