// What recording a session costs: a fight frame (the fight scene, a finger
// pressing, dragging and letting go) played with and without a recorder
// writing to a file, in alternating blocks so drift hits both alike; the
// state hash on its own; the heap allocations the recorder makes; the bytes
// a frame takes. Prints `name: value` lines.
// Usage: bench-recording [frames-per-block] [blocks]

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "platform/replay/FrameRecorder.hpp"
#include "platform/replay/RecordingWriter.hpp"
#include "platform/replay/StateHash.hpp"
#include "platform/testing/TestWorld.hpp"

namespace {
// Raised by the replaced operator new below. It is atomic because other threads may allocate too,
// and constant-initialised, so allocations made before main can already count.
std::atomic<long long> allocations{0};
}  // namespace

// Replaces the global operator new for the whole program. The default new[] forwards here, so
// arrays are counted too; the over-aligned forms do not come through here.
void* operator new(std::size_t size) {
    ++allocations;
    // malloc(0) may return null, which would look like running out of memory, so a request for
    // zero bytes asks for one.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Memory from the operator new above comes from malloc, so both forms of delete must hand it back
// with free.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace ff {
namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.0f / 60.0f;

// A finger on the punch area: down, dragged every frame, up, again.
void Touch(TestWorld& world, int64_t frame) {
    // A gesture repeats every 45 frames: down at phase 0, moves at 1 to 29, up at 30, nothing from
    // 31 to 44. x grows by 4 a frame, so it runs from 540 at the press to 660 at the release.
    const int phase = static_cast<int>(frame % 45);
    const float x = 540.0f + static_cast<float>(phase) * 4.0f;
    if (phase == 0) {
        world.PointerDown(x, 500.0f);
    } else if (phase < 30) {
        world.PointerMove(x, 500.0f);
    } else if (phase == 30) {
        world.PointerUp(x, 500.0f);
    }
}

// Passes the frames on to the recorder, counting what the recorder allocates.
class CountingObserver final : public FrameObserver {
  public:
    explicit CountingObserver(FrameObserver& inner) : inner_(inner) {}
    long long Allocations() const { return allocated_; }
    void FrameStarting(World& world, float seconds) override {
        // The counter is global, so only its growth across the inner call is added. What the world
        // allocates in the rest of its step stays out; another thread allocating at that moment
        // would be included.
        const long long before = allocations.load();
        inner_.FrameStarting(world, seconds);
        allocated_ += allocations.load() - before;
    }
    void FrameEnded(World& world) override {
        const long long before = allocations.load();
        inner_.FrameEnded(world);
        allocated_ += allocations.load() - before;
    }

  private:
    // Not owned: the wrapped observer has to outlive this one.
    FrameObserver& inner_;
    long long allocated_ = 0;
};

// Takes a copy, so sorting leaves the caller's order alone. An even count gives the upper of the
// two middle values (index 2 of 4), and an empty list is not allowed; main keeps blocks at 1 or
// more for that reason.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

int Run(int framesPerBlock, int blocks) {
    TestWorld world;
    if (!world.LoadScene("Fight")) return 1;
    // Runs on across all calls of play, so a gesture cut by the end of a block carries on in the
    // next. After the 120 warm-up frames the next one has phase 120 % 45 = 30, the release.
    int64_t frame = 0;
    auto play = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            Touch(world, frame++);
            world.Step(kFrame);
        }
    };
    play(120);  // the routines and buffers a fight reuses exist

    // The process id keeps two runs at the same time from writing to one file.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("ff-bench-" + std::to_string(::getpid()) + ".ffrec"))
            .string();
    std::string error;
    RecordingHeader header = RecordingHeaderOf(world.GetWorld());
    header.scene = "Fight";
    auto writer = RecordingWriter::Create(path, header, error);
    if (!writer) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    FrameRecorder recorder(world.GetWorld(), std::move(writer));
    // Begin with nobody observing; the loop below switches the recorder in and out for each half
    // of a block.
    world->SetFrameObserver(nullptr);

    CountingObserver counting(recorder);
    std::vector<double> plainUs, recordedUs;
    int64_t recordedFrames = 0;
    // Whatever the recorder has already written by now is subtracted later, so bytes_per_frame
    // covers played frames only.
    const uint64_t bytesBefore = recorder.Bytes();
    for (int b = 0; b < blocks; ++b) {
        for (const bool recording : {false, true}) {
            world->SetFrameObserver(recording ? static_cast<FrameObserver*>(&recorder) : nullptr);
            const Clock::time_point start = Clock::now();
            play(framesPerBlock);
            const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
            (recording ? recordedUs : plainUs).push_back(us / framesPerBlock);
            if (recording) recordedFrames += framesPerBlock;
        }
    }
    // Allocations counted apart from the timing, through a counting go-between.
    world->SetFrameObserver(&counting);
    // These frames reach the recorder through the wrapper and add to its bytes, so they must join
    // recordedFrames as well. With the defaults that makes 15 * 600 + 600 = 9600 frames.
    play(framesPerBlock);
    recordedFrames += framesPerBlock;
    // The hash timings below should not involve an observer, and counting and recorder are
    // destroyed before world, which must not be left pointing at either.
    world->SetFrameObserver(nullptr);
    const uint64_t bytes = recorder.Bytes() - bytesBefore;

    constexpr int kHashes = 2000;
    const Clock::time_point hashStart = Clock::now();
    // Collects the hashes and is printed at the end, so the compiler cannot drop the calls as
    // unused.
    uint64_t sink = 0;
    for (int i = 0; i < kHashes; ++i)
        sink ^= HashWorldState(world.GetWorld());
    const double hashUs =
        std::chrono::duration<double, std::micro>(Clock::now() - hashStart).count() / kHashes;
    // One more hash, counted outside the timed loop. After 2000 calls, anything allocated only on
    // first use is already there and does not show up.
    const long long hashAllocated = allocations.load();
    sink ^= HashWorldState(world.GetWorld());
    const long long hashAllocations = allocations.load() - hashAllocated;

    const double plain = Median(plainUs);
    const double recorded = Median(recordedUs);
    const double bytesPerFrame = static_cast<double>(bytes) / static_cast<double>(recordedFrames);
    std::printf("frames_per_block: %d\n", framesPerBlock);
    std::printf("blocks: %d\n", blocks);
    std::printf("fight_frame_us: %.2f\n", plain);
    std::printf("recorded_fight_frame_us: %.2f\n", recorded);
    // A difference of two medians, so noise larger than the recorder's cost can make it negative.
    std::printf("recording_cost_us_per_frame: %.2f\n", recorded - plain);
    std::printf("state_hash_us: %.2f\n", hashUs);
    std::printf("state_hash_heap_allocations: %lld\n", hashAllocations);
    std::printf("recorder_heap_allocations_in_%d_frames: %lld\n", framesPerBlock, counting.Allocations());
    std::printf("bytes_per_frame: %.1f\n", bytesPerFrame);
    std::printf("bytes_per_30_s_at_60_fps: %.0f\n", bytesPerFrame * 1800.0);
    std::printf("checkpoints: %d\n", recorder.Checkpoints());
    // Sent to stderr so that stdout holds nothing but the name: value lines.
    std::fprintf(stderr, "(%llx)\n", static_cast<unsigned long long>(sink));
    std::filesystem::remove(path);
    return 0;
}

}  // namespace
}  // namespace ff

int main(int argc, char** argv) {
    // atoi returns 0 for text that is not a number, and max turns that into 1, so the division by
    // framesPerBlock in Run stays valid.
    const int framesPerBlock = argc > 1 ? std::max(1, std::atoi(argv[1])) : 600;
    const int blocks = argc > 2 ? std::max(1, std::atoi(argv[2])) : 15;
    return ff::Run(framesPerBlock, blocks);
}
