// The walking level with a burst of thrown coins, the level itself left
// standing (time running, nobody walking or fighting): what throwing them
// costs, what a frame costs while they fall and fly to the player, and the
// heap allocations of those frames (a frame in which a coin is collected is
// not counted: collecting destroys an object and rewrites labels).
//   bench-loot [coins]
// Lines: coins, spawn_all_us, flight_frames, flight_frame_us (mean),
// flight_frame_us_max, flight_allocations_per_frame, collected.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "economy/LootComponent.hpp"
#include "platform/testing/TestWorld.hpp"

namespace {
std::atomic<long long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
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

int CoinsLeft(World& world) {
    int n = 0;
    world.ForEachObject([&](SceneObject& o) { n += o.name == "Coin" && !o.IsDestroyRequested(); });
    return n;
}

int Run(int coins) {
    TestWorld world;
    if (!world.LoadScene("Walk1")) return 1;
    world.Step(kFrame);
    world->GetTime().SetTimeScale(1.0f);

    SceneObject& spawner = world->CreateObject("Spawner");
    spawner.GetNode().SetWorldPosition({1.5f, 0, -2});
    auto& loot = spawner.AddComponent<LootComponent>();
    loot.Power = 30.0f;
    loot.offset = {0, 1.2f, 0};
    loot.lootList = {{world.LoadTemplate("templates/Coin"), coins}};
    world.Step(kFrame);

    const auto spawnStart = Clock::now();
    loot.SpawnAll();
    const double spawnUs = std::chrono::duration<double, std::micro>(Clock::now() - spawnStart).count();

    world.Step(kFrame);  // the copies' first frame starts their flight routines
    int frames = 0;
    double total = 0.0, worst = 0.0;
    long long counted = 0;
    for (int i = 0; i < 600 && CoinsLeft(world.GetWorld()) > 0; ++i) {
        const int before = CoinsLeft(world.GetWorld());
        const long long allocatedBefore = allocations.load();
        const auto start = Clock::now();
        world.Step(kFrame);
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        const long long allocated = allocations.load() - allocatedBefore;
        if (CoinsLeft(world.GetWorld()) != before) continue;
        ++frames;
        total += us;
        worst = std::max(worst, us);
        counted += allocated;
    }
    std::printf("coins: %d\n", coins);
    std::printf("spawn_all_us: %.1f\n", spawnUs);
    std::printf("flight_frames: %d\n", frames);
    std::printf("flight_frame_us: %.2f\n", frames ? total / frames : 0.0);
    std::printf("flight_frame_us_max: %.2f\n", worst);
    std::printf("flight_allocations_per_frame: %.2f\n", frames ? static_cast<double>(counted) / frames : 0.0);
    std::printf("collected: %d\n", coins - CoinsLeft(world.GetWorld()));
    return 0;
}

}  // namespace
}  // namespace ff

int main(int argc, char** argv) {
    return ff::Run(argc > 1 ? std::atoi(argv[1]) : 40);
}
