/*
 * Replaces the global operator new and delete with versions built on malloc and free, so
 * allocations can be counted per thread. The plain and nothrow forms of new share one function,
 * which bumps the counter, calls the hook if one is set and then allocates.
 */
#include "app/heapcount/HeapCounter.hpp"

#include <cstdlib>
#include <new>

namespace {

// Counter and hook are thread-local, so they need no locking, and a hook set on one thread is not
// called for another's allocations.
thread_local uint64_t g_allocations = 0;
thread_local ff::HeapAllocationHook g_hook = nullptr;

void* Allocate(std::size_t size) {
    ++g_allocations;
    if (g_hook != nullptr) g_hook(size);
    // malloc(0) may return null, which the throwing forms would take for exhausted memory, so a
    // size of 0 asks for one byte.
    return std::malloc(size ? size : 1);
}

}  // namespace

// Every plain form is replaced, so each new meets the matching delete (a
// sanitizer's own nothrow form freed here would be a mismatch).
void* operator new(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}

void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace ff {

uint64_t HeapAllocationCount() {
    return g_allocations;
}

void SetHeapAllocationHook(HeapAllocationHook hook) {
    g_hook = hook;
}

}  // namespace ff
