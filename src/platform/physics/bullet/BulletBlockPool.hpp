#pragma once
// Bullet's allocator for the whole process: blocks up to kLargestPooled
// bytes come in size classes (of kClassStep bytes, then of powers of two),
// each with a free list; a
// freed block goes back on its list and is handed out again, never to the
// system. Larger blocks, and alignments above kAlignment, go to the system
// allocator each time. Bullet allocates whenever a body enters the world
// (broadphase proxy, tree nodes) and frees when it leaves, so with the pool
// warm (Reserve at a load) spawns and kinematic/dynamic switches in a fight
// take nothing from the system.
//
// One mutex guards the pool: the game steps Bullet on the main thread only,
// but tests and tools may build worlds anywhere, and a block may be freed on
// another thread than the one that took it (a world handed over), which
// thread-local lists would get wrong. The lock is uncontended, allocation free.
//
// Built without pooling under a sanitizer's allocator (the asan preset,
// platform/core/SanitizedHeap.hpp): every block then comes from and goes back
// to the system, so the sanitizer sees Bullet's memory; Reserve does nothing.

#include <cstddef>
#include <cstdint>

#include "platform/core/SanitizedHeap.hpp"

namespace ff {

class BulletBlockPool {
  public:
    static constexpr std::size_t kAlignment = 16;  // of every pooled block, Bullet's own default
    static constexpr std::size_t kClassStep = 16;
    static constexpr std::size_t kLargestStepped =
        1024;  // classes of kClassStep up to here, then of powers of two
    static constexpr std::size_t kLargestPooled = 65536;

    // Hands Bullet's allocation to the pool, once per process. Must come
    // before Bullet allocates anything (a block from Bullet's default
    // allocator cannot be freed here): the physics world calls it first
    // thing, as must code building Bullet objects without a world.
    static void Install();
    // Whether this build pools at all (not under a sanitizer's allocator).
    static constexpr bool Pools() { return !kSanitizedHeap; }

    static void* Allocate(std::size_t size, int alignment);
    static void Free(void* block);

    // Makes sure at least `count` free blocks for `size` bytes wait in the
    // pool (no effect for sizes the pool does not keep).
    static void Reserve(std::size_t size, std::size_t count);
    // The same for every class up to `largest` bytes: room for arrays that
    // grow (their room doubles), whatever they hold.
    static void ReserveEveryClass(std::size_t count, std::size_t largest);
    static std::size_t FreeBlocks(std::size_t size);

    // Counts since the start of the process: Bullet's calls, and the calls
    // that reached the system allocator (refills of a size class and large
    // blocks).
    static std::uint64_t Requests();
    static std::uint64_t SystemAllocations();

    // Called with every request's size and whether it reached the system
    // (nullptr: none), for traces. It must not allocate through Bullet.
    using RequestHook = void (*)(std::size_t size, bool fromSystem);
    static void SetRequestHook(RequestHook hook);
};

}  // namespace ff
