// Cost of the per-frame animation work: one Update and one Sample per
// animated object, and a count of heap allocations in that path (must be 0).

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <new>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "platform/animation/AnimationControllerJson.hpp"
#include "platform/animation/AnimationStateMachine.hpp"

namespace {

std::atomic<long> allocations{0};

std::shared_ptr<const ff::AnimationController> LoadAsset(const char* name) {
    std::ifstream in(std::string(FF_ASSET_DIR) + "/animations/" + name);
    std::ostringstream text;
    text << in.rdbuf();
    auto controller = std::make_shared<ff::AnimationController>();
    std::string error;
    if (!ff::AnimationControllerFromJson(nlohmann::json::parse(text.str(), nullptr, true, true), *controller,
                                         error)) {
        std::fprintf(stderr, "%s: %s\n", name, error.c_str());
        std::exit(1);
    }
    return controller;
}

// A fighter that punches now and then, driven like the game drives it.
void Frame(ff::AnimationStateMachine& machine, ff::AnimationPose& pose, int frame) {
    if (frame % 40 == 0) machine.SetTrigger(frame % 80 == 0 ? "Hook" : "Punch");
    machine.Update(1.0f / 60.0f);
    machine.Sample(pose);
    benchmark::DoNotOptimize(pose);
}

void BM_FighterUpdateAndSample(benchmark::State& state) {
    ff::AnimationStateMachine machine(LoadAsset("PrototypeFighter.json"));
    ff::AnimationPose pose;
    int frame = 0;
    for (auto _ : state)
        Frame(machine, pose, frame++);
}
BENCHMARK(BM_FighterUpdateAndSample);

void BM_LegsSetFloatsUpdateAndSample(benchmark::State& state) {
    ff::AnimationStateMachine machine(LoadAsset("Legs.json"));
    ff::AnimationPose pose;
    int frame = 0;
    for (auto _ : state) {
        machine.SetFloat("SpeedX", (frame++ / 60) % 2 == 0 ? 2.0f : 0.0f);
        machine.SetFloat("SpeedZ", 0.0f);
        machine.SetSpeed(1.5f);
        machine.Update(1.0f / 60.0f);
        machine.Sample(pose);
        benchmark::DoNotOptimize(pose);
    }
}
BENCHMARK(BM_LegsSetFloatsUpdateAndSample);

}  // namespace

// Counting replacement of the global allocator; the matching deletes free
// what malloc gave, which GCC cannot see through.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    ff::AnimationStateMachine machine(LoadAsset("PrototypeFighter.json"));
    ff::AnimationPose pose;
    const long before = allocations.load();
    for (int frame = 0; frame < 10000; ++frame)
        Frame(machine, pose, frame);
    std::printf("animation_heap_allocations_per_10000_frames: %ld\n", allocations.load() - before);
    return 0;
}
