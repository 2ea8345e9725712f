/*
 * Keeps freed coroutine frames in one linked list per 32-byte size class, so that Allocate and
 * Release only move the head of a list. Nothing here locks.
 */
#include "platform/sequence/SequenceFramePool.hpp"

#include <algorithm>
#include <new>

namespace ff::SequenceFramePool {

namespace {

constexpr std::size_t kGrain = 32;
constexpr std::size_t kClasses = 32;  // frames up to 1 KiB are kept
constexpr std::size_t kMaxPooled = kGrain * kClasses;

struct FreeFrame {
    FreeFrame* next;
};

// Reachable from here until the process ends, so leak checkers stay quiet.
FreeFrame* freeLists[kClasses] = {};

std::size_t ClassOf(std::size_t size) {
    // Rounds up to whole grains, counted from 0: 32 bytes give class 0, 33 give class 1, 1024 give
    // class 31.
    return (size + kGrain - 1) / kGrain - 1;
}

}  // namespace

void* Allocate(std::size_t size) {
    if (!kPooled || size == 0 || size > kMaxPooled) return ::operator new(size);
    const std::size_t c = ClassOf(size);
    if (FreeFrame* frame = freeLists[c]) {
        freeLists[c] = frame->next;
        return frame;
    }
    // Allocated at the full class size, so the block later fits any frame of its class.
    return ::operator new((c + 1) * kGrain);
}

void KeepReady(std::size_t largest, std::size_t count) {
    if (!kPooled) return;
    // A largest of 100 falls in class 3, so 4 classes are filled, 32 to 128 bytes.
    const std::size_t classes = std::min(kClasses, ClassOf(std::min(largest, kMaxPooled)) + 1);
    for (std::size_t c = 0; c < classes; ++c) {
        std::size_t ready = 0;
        for (const FreeFrame* f = freeLists[c]; f; f = f->next)
            ++ready;
        for (; ready < count; ++ready)
            freeLists[c] = ::new (::operator new((c + 1) * kGrain)) FreeFrame{freeLists[c]};
    }
}

void Release(void* frame, std::size_t size) noexcept {
    if (!frame) return;
    if (!kPooled || size == 0 || size > kMaxPooled) {
        ::operator delete(frame);
        return;
    }
    const std::size_t c = ClassOf(size);
    // The link is stored in the dead frame itself. The size must match the one given to Allocate,
    // or the block joins the wrong list.
    freeLists[c] = ::new (frame) FreeFrame{freeLists[c]};
}

}  // namespace ff::SequenceFramePool
