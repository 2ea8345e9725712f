#pragma once
// Counts the C++ heap allocations (calls of the global operator new) made by
// the calling thread: the game's --bench-frames report and the allocation
// benchmark both read it. The replacement operator new lives in
// HeapCounter.cpp, so only the programs that link this carry it; it forwards
// to malloc and costs one thread-local increment. Allocations made with
// malloc directly (drivers, Bullet's own allocator) are not counted.

#include <cstddef>
#include <cstdint>

namespace ff {

uint64_t HeapAllocationCount();

// Called with the size of each allocation this thread makes from now on
// (nullptr: none), for traces. An allocation the hook itself makes calls it
// again: it must guard against that.
using HeapAllocationHook = void (*)(std::size_t size);
void SetHeapAllocationHook(HeapAllocationHook hook);

}  // namespace ff
