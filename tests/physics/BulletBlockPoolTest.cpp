// Bullet's block pool: reuse without the system, alignment, the sanitizer
// builds' plain allocation.

#include "platform/physics/bullet/BulletBlockPool.hpp"

#include <gtest/gtest.h>

#include <LinearMath/btAlignedAllocator.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/physics/bullet/BulletWorld.hpp"

namespace ff {
namespace {

// The address is taken as an integer and must be a multiple of the alignment, so alignment must
// not be zero.
bool AlignedTo(const void* p, std::size_t alignment) {
    return reinterpret_cast<std::uintptr_t>(p) % alignment == 0;
}

TEST(BulletBlockPool, AFreedBlockAskedForAgainComesFromThePoolExceptUnderTheSanitizer) {
    BulletBlockPool::Install();
    for (const std::size_t size : {std::size_t{8}, std::size_t{48}, std::size_t{300}, std::size_t{5000}}) {
        SCOPED_TRACE(size);
        void* first = BulletBlockPool::Allocate(size, 16);
        ASSERT_NE(first, nullptr);
        BulletBlockPool::Free(first);
        // Both counters are read after the first block is back, so what changes from here on is
        // due to the second Allocate alone.
        const auto system = BulletBlockPool::SystemAllocations();
        const auto requests = BulletBlockPool::Requests();
        void* again = BulletBlockPool::Allocate(size, 16);
        EXPECT_EQ(BulletBlockPool::Requests(), requests + 1);
        if (BulletBlockPool::Pools()) {
            // A pooled block just freed is the first to be handed out again, hence the same
            // address.
            EXPECT_EQ(again, first);
            EXPECT_EQ(BulletBlockPool::SystemAllocations(), system);
        } else {
            // Under AddressSanitizer every block is the system's own.
            EXPECT_EQ(BulletBlockPool::SystemAllocations(), system + 1);
            // Although one block of this size was freed above, none is kept when pooling is off.
            EXPECT_EQ(BulletBlockPool::FreeBlocks(size), 0u);
        }
        BulletBlockPool::Free(again);
    }
}

TEST(BulletBlockPool, ReservedBlocksServeLaterRequestsWithoutTheSystem) {
    if (!BulletBlockPool::Pools()) GTEST_SKIP() << "no pool under AddressSanitizer";
    constexpr std::size_t kSize = 200;
    BulletBlockPool::Reserve(kSize, 40);
    // At least 40 rather than exactly 40, since the pool is shared by the whole process and
    // earlier tests may have left free blocks of this class.
    EXPECT_GE(BulletBlockPool::FreeBlocks(kSize), 40u);
    const auto system = BulletBlockPool::SystemAllocations();
    // The blocks are all held at once. Freeing each inside the loop would let a single block serve
    // all 40 requests and prove nothing about the reserve.
    std::vector<void*> blocks;
    for (int i = 0; i < 40; ++i)
        blocks.push_back(BulletBlockPool::Allocate(kSize, 16));
    EXPECT_EQ(BulletBlockPool::SystemAllocations(), system);
    for (void* block : blocks)
        BulletBlockPool::Free(block);
}

TEST(BulletBlockPool, BlocksOfEveryClassAreAlignedAndDoNotOverlap) {
    // Each class's edges (its largest size and one byte more), beyond the
    // largest pooled block too, at Bullet's alignment and at larger ones.
    std::vector<std::size_t> sizes{0, 1};
    // Sizes go up by one class step until kLargestStepped, then double (bytes += bytes), up to
    // twice the largest pooled size.
    for (std::size_t bytes = BulletBlockPool::kClassStep; bytes <= BulletBlockPool::kLargestPooled * 2;
         bytes += bytes < BulletBlockPool::kLargestStepped ? BulletBlockPool::kClassStep : bytes) {
        sizes.push_back(bytes);
        sizes.push_back(bytes + 1);
    }
    for (const int alignment : {16, 64, 4096}) {
        std::vector<void*> blocks;
        for (const std::size_t size : sizes) {
            // Two blocks of the same size are taken back to back, as neighbours are the likeliest
            // to overlap.
            void* a = BulletBlockPool::Allocate(size, alignment);
            void* b = BulletBlockPool::Allocate(size, alignment);
            ASSERT_NE(a, nullptr);
            ASSERT_NE(b, nullptr);
            EXPECT_TRUE(AlignedTo(a, static_cast<std::size_t>(alignment))) << size << " at " << alignment;
            EXPECT_TRUE(AlignedTo(b, static_cast<std::size_t>(alignment))) << size << " at " << alignment;
            // The whole size is the caller's: filling one leaves the other whole.
            std::memset(a, 0xAB, size);
            std::memset(b, 0xCD, size);
            // The last byte of a is checked after b was filled, so a block b that ran into the end
            // of a would show. Size 0 is tested first because size - 1 would wrap around.
            EXPECT_TRUE(size == 0 || static_cast<unsigned char*>(a)[size - 1] == 0xAB) << size;
            blocks.push_back(a);
            blocks.push_back(b);
        }
        // Nothing is freed until all sizes are done, so blocks within one alignment round are
        // distinct. The next round may then reuse them at another alignment.
        for (void* block : blocks)
            BulletBlockPool::Free(block);
    }
    BulletBlockPool::Free(nullptr);
}

TEST(BulletBlockPool, IsBulletsAllocatorOnceAWorldExists) {
    BulletWorld world;
    // Read after the world is built, because building it may itself request blocks. The count then
    // rises by exactly one for the direct Bullet call.
    const auto requests = BulletBlockPool::Requests();
    void* block = btAlignedAlloc(100, 16);
    EXPECT_EQ(BulletBlockPool::Requests(), requests + 1);
    btAlignedFree(block);
}

}  // namespace
}  // namespace ff
