/*
 * The replaced global operators raise a per-thread tally while a counter lives, and a counter
 * reports how far the tally has grown since its own construction.
 */
#include "audio/AllocationCounter.hpp"

#include <cstdlib>
#include <new>

namespace {
thread_local bool g_counting = false;
thread_local size_t g_allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
    if (g_counting) ++g_allocations;
    // malloc(0) may return null, which here would read as failure, so zero bytes become one.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace ff::test {

AllocationCounter::AllocationCounter() : start_(g_allocations), wasCounting_(g_counting) {
    g_counting = true;
}
AllocationCounter::~AllocationCounter() {
    g_counting = wasCounting_;
}
size_t AllocationCounter::Count() const {
    return g_allocations - start_;
}

}  // namespace ff::test
