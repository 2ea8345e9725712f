#pragma once
// Where the coroutine frames of Sequences live. A freed frame is kept by its
// size and handed to the next routine of that size, so routines started on
// every punch cost no heap allocation once a fight has warmed up. Large
// frames, and every frame where a sanitizer owns the heap (it should see
// each frame's own life), go straight to the heap. One thread, like the
// frame loop.

#include <cstddef>

#include "platform/core/SanitizedHeap.hpp"

namespace ff::SequenceFramePool {

inline constexpr bool kPooled = !kSanitizedHeap;

void* Allocate(std::size_t size);
void Release(void* frame, std::size_t size) noexcept;
// Puts `count` frames of every size up to `largest` bytes in the pool now
// (once per process is enough), so even a first fight's routines take none
// from the heap. Nothing in unpooled builds.
void KeepReady(std::size_t largest, std::size_t count);

}  // namespace ff::SequenceFramePool
