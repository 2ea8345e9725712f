#pragma once
// Counts the C++ heap allocations (calls of the global operator new) made by
// the calling thread, for the --bench-frames report. The replacement operator
// new lives in HeapCounter.cpp, so only the game's executable carries it; it
// forwards to malloc and costs one thread-local increment. Allocations the
// drivers make with malloc are not counted.

#include <cstdint>

namespace ff {

uint64_t HeapAllocationCount();

}  // namespace ff
