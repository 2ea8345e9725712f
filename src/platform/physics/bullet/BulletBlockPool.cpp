#include "platform/physics/bullet/BulletBlockPool.hpp"

#include <cstdlib>
#include <mutex>
#include <new>

#include <LinearMath/btAlignedAllocator.h>

namespace ff {
namespace {

// Classes of kClassStep bytes up to kLargestStepped, then of powers of two
// (a growing array's room doubles) up to kLargestPooled.
constexpr std::size_t kSteppedClasses = BulletBlockPool::kLargestStepped / BulletBlockPool::kClassStep;
constexpr std::size_t kClasses = [] {
    std::size_t classes = kSteppedClasses;
    for (std::size_t bytes = BulletBlockPool::kLargestStepped; bytes < BulletBlockPool::kLargestPooled;
         bytes *= 2)
        ++classes;
    return classes;
}();
constexpr std::uint32_t kFromSystem = 0xFFFFFFFFu;  // a block of its own, given back to the system
// A refill takes this many bytes of blocks at once (at least one block).
constexpr std::size_t kRefillBytes = 4096;

// Just before every block handed out: where it came from.
struct alignas(BulletBlockPool::kAlignment) BlockHeader {
    void* systemBlock;        // what the system allocator returned (kFromSystem blocks)
    std::uint32_t sizeClass;  // index into the free lists, or kFromSystem
};
static_assert(sizeof(BlockHeader) == BulletBlockPool::kAlignment);

// A free block's payload links it into its class's list.
struct FreeBlock {
    FreeBlock* next;
};

// The start of a refill's memory: refills stay linked (and reachable) for the
// life of the process.
struct alignas(BulletBlockPool::kAlignment) Refill {
    Refill* next;
};

struct PoolState {
    std::mutex mutex;
    FreeBlock* freeLists[kClasses] = {};
    std::size_t freeCounts[kClasses] = {};
    Refill* refills = nullptr;
    std::uint64_t requests = 0;
    std::uint64_t systemAllocations = 0;
    BulletBlockPool::RequestHook hook = nullptr;
};

// Never destroyed: Bullet objects freed by other static destructors still
// find the pool.
PoolState& State() {
    alignas(PoolState) static unsigned char storage[sizeof(PoolState)];
    static PoolState* state = new (storage) PoolState();
    return *state;
}

constexpr std::size_t ClassBytes(std::size_t sizeClass) {
    if (sizeClass < kSteppedClasses) return (sizeClass + 1) * BulletBlockPool::kClassStep;
    return BulletBlockPool::kLargestStepped << (sizeClass - kSteppedClasses + 1);
}

// The class of `size` bytes; kClasses when the pool does not keep it.
constexpr std::size_t ClassOf(std::size_t size) {
    if (!BulletBlockPool::Pools() || size > BulletBlockPool::kLargestPooled) return kClasses;
    if (size <= BulletBlockPool::kLargestStepped)
        return size == 0 ? 0 : (size - 1) / BulletBlockPool::kClassStep;
    std::size_t sizeClass = kSteppedClasses;
    while (ClassBytes(sizeClass) < size)
        ++sizeClass;
    return sizeClass;
}
static_assert(ClassBytes(kClasses - 1) == BulletBlockPool::kLargestPooled);

constexpr std::size_t RoundUp(std::size_t value, std::size_t step) {
    return (value + step - 1) / step * step;
}

void* PayloadOf(BlockHeader* header) {
    return reinterpret_cast<unsigned char*>(header) + sizeof(BlockHeader);
}
BlockHeader* HeaderOf(void* payload) {
    return reinterpret_cast<BlockHeader*>(static_cast<unsigned char*>(payload) - sizeof(BlockHeader));
}

// A block of its own from the system, its header right before the payload.
void* SystemBlock(std::size_t size, std::size_t alignment) {
    const std::size_t offset = alignment > sizeof(BlockHeader) ? alignment : sizeof(BlockHeader);
    void* raw = std::aligned_alloc(offset, RoundUp(offset + size, offset));
    if (raw == nullptr) return nullptr;
    auto* header =
        reinterpret_cast<BlockHeader*>(static_cast<unsigned char*>(raw) + offset - sizeof(BlockHeader));
    header->systemBlock = raw;
    header->sizeClass = kFromSystem;
    return PayloadOf(header);
}

// Puts one refill's worth of blocks of the class on its list. Called locked.
bool RefillClass(PoolState& state, std::size_t sizeClass) {
    const std::size_t stride = sizeof(BlockHeader) + ClassBytes(sizeClass);
    const std::size_t count = kRefillBytes / stride > 0 ? kRefillBytes / stride : 1;
    void* raw = std::aligned_alloc(BulletBlockPool::kAlignment, sizeof(Refill) + count * stride);
    if (raw == nullptr) return false;
    ++state.systemAllocations;
    auto* refill = static_cast<Refill*>(raw);
    refill->next = state.refills;
    state.refills = refill;
    unsigned char* at = static_cast<unsigned char*>(raw) + sizeof(Refill);
    for (std::size_t i = 0; i < count; ++i, at += stride) {
        auto* header = reinterpret_cast<BlockHeader*>(at);
        header->systemBlock = nullptr;
        header->sizeClass = static_cast<std::uint32_t>(sizeClass);
        auto* block = static_cast<FreeBlock*>(PayloadOf(header));
        block->next = state.freeLists[sizeClass];
        state.freeLists[sizeClass] = block;
    }
    state.freeCounts[sizeClass] += count;
    return true;
}

}  // namespace

void BulletBlockPool::Install() {
    static std::once_flag installed;
    std::call_once(installed, [] {
        State();
        btAlignedAllocSetCustomAligned(&BulletBlockPool::Allocate, &BulletBlockPool::Free);
    });
}

void* BulletBlockPool::Allocate(std::size_t size, int alignment) {
    // Bullet asks for powers of two; anything else gets the pool's own.
    auto align = static_cast<std::size_t>(alignment);
    if (alignment <= 0 || (align & (align - 1)) != 0) align = kAlignment;
    const std::size_t sizeClass = align <= kAlignment ? ClassOf(size) : kClasses;
    PoolState& state = State();
    void* block = nullptr;
    bool fromSystem = false;
    RequestHook hook = nullptr;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        ++state.requests;
        hook = state.hook;
        if (sizeClass == kClasses) {
            ++state.systemAllocations;
            fromSystem = true;
            block = SystemBlock(size, align);
        } else {
            if (state.freeLists[sizeClass] == nullptr) {
                fromSystem = true;
                if (!RefillClass(state, sizeClass)) return nullptr;
            }
            FreeBlock* free = state.freeLists[sizeClass];
            state.freeLists[sizeClass] = free->next;
            --state.freeCounts[sizeClass];
            block = free;
        }
    }
    if (hook != nullptr) hook(size, fromSystem);
    return block;
}

void BulletBlockPool::Free(void* block) {
    if (block == nullptr) return;
    BlockHeader* header = HeaderOf(block);
    if (header->sizeClass == kFromSystem) {
        std::free(header->systemBlock);
        return;
    }
    PoolState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    auto* free = static_cast<FreeBlock*>(block);
    free->next = state.freeLists[header->sizeClass];
    state.freeLists[header->sizeClass] = free;
    ++state.freeCounts[header->sizeClass];
}

void BulletBlockPool::Reserve(std::size_t size, std::size_t count) {
    const std::size_t sizeClass = ClassOf(size);
    if (sizeClass == kClasses) return;
    PoolState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    while (state.freeCounts[sizeClass] < count) {
        if (!RefillClass(state, sizeClass)) return;
    }
}

void BulletBlockPool::ReserveEveryClass(std::size_t count, std::size_t largest) {
    if (!Pools()) return;
    for (std::size_t sizeClass = 0; sizeClass < kClasses && ClassBytes(sizeClass) <= largest; ++sizeClass)
        Reserve(ClassBytes(sizeClass), count);
}

std::size_t BulletBlockPool::FreeBlocks(std::size_t size) {
    const std::size_t sizeClass = ClassOf(size);
    if (sizeClass == kClasses) return 0;
    PoolState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.freeCounts[sizeClass];
}

std::uint64_t BulletBlockPool::Requests() {
    PoolState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.requests;
}

std::uint64_t BulletBlockPool::SystemAllocations() {
    PoolState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.systemAllocations;
}

void BulletBlockPool::SetRequestHook(RequestHook hook) {
    PoolState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.hook = hook;
}

}  // namespace ff
