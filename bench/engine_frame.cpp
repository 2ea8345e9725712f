// Steps a scene of 1,000 objects with a few components each (per-frame work,
// routines waiting frames and seconds, signals, a UI canvas) and prints the
// cost of a frame and the heap allocations of a steady frame.

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "platform/core/MathHelpers.hpp"
#include "platform/sequence/SequenceScheduler.hpp"
#include "platform/signal/Signal.hpp"
#include "platform/testing/TestWorld.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/UiRect.hpp"
#include "platform/ui/Widgets.hpp"

namespace {
// Constant-initialised, so it already holds zero when constructors of other static objects
// allocate before main.
std::atomic<long long> allocations{0};
}  // namespace

// Replaces the allocator for the whole program, so the count includes start-up and scene building;
// main therefore works with differences. The standard array form ends up here too, the
// over-aligned forms do not. A size of 0 asks for one byte because malloc(0) may return null,
// which would look like a failure.
void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Both deletes must use free, since the memory comes from malloc above.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace ff {
namespace {

class Mover : public Component {
  public:
    Vec3 target{10, 0, 10};

  protected:
    void EveryFrame() override {
        Node& n = GetNode();
        n.SetWorldPosition(MoveTowards(n.WorldPosition(), target, FrameTime()));
        // The turn needs exact equality, so it comes only when the node stands on the target
        // itself; (10, 0, 10) then becomes (-10, 0, -10).
        if (n.WorldPosition() == target) target = -target;
    }
};

// Load for signals and routines. The same handler is subscribed twice, so each frame's Raise(1)
// adds 2 to `heard`, and two endless routines stay alive per object.
class Pulse : public Component {
  public:
    Signal<int> pulsed;
    int heard = 0;
    Connection first, second;
    void Hear(int v) { heard += v; }

  protected:
    void BeforeFirstFrame() override {
        first = pulsed.Subscribe(this, &Pulse::Hear);
        second = pulsed.Subscribe(this, &Pulse::Hear);
        StartSequence(Beat());
        StartSequence(Slow());
    }
    void AfterFrame() override { pulsed.Raise(1); }
    Sequence Beat() {
        for (;;)
            co_await NextFrame();
    }
    // At 60 frames a second this wakes about every sixth frame, while Beat wakes on each one.
    Sequence Slow() {
        for (;;)
            co_await WaitSeconds(0.1f);
    }
};

void Build(World& world) {
    for (int i = 0; i < 1000; ++i) {
        SceneObject& o = world.CreateObject("object" + std::to_string(i));
        // A grid 40 wide and 25 deep: object 85 starts at (5, 0, 2).
        o.GetNode().SetLocalPosition({static_cast<float>(i % 40), 0, static_cast<float>(i / 40)});
        o.AddComponent<Mover>();
        o.AddComponent<Pulse>();
        // The child's Mover steers by world position while its parent moves as well.
        world.CreateObject("child", &o).AddComponent<Mover>();
    }
    SceneObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    for (int i = 0; i < 50; ++i) {
        SceneObject& label = world.CreateObject("label", &canvas);
        auto& rect = label.AddComponent<UiRect>();
        rect.position = {0, static_cast<float>(i * 30)};
        label.AddComponent<TextLabel>().text = "label";
    }
}

}  // namespace
}  // namespace ff

int main() {
    using Clock = std::chrono::steady_clock;
    ff::TestWorld world;
    ff::Build(world.GetWorld());
    for (int i = 0; i < 120; ++i)
        world.Step(1.0f / 60.0f);  // warm up: starts, list compaction

    constexpr int kFrames = 600;
    const long long allocationsBefore = allocations.load();
    const auto start = Clock::now();
    for (int i = 0; i < kFrames; ++i)
        world.Step(1.0f / 60.0f);
    const double micros = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    // Read before the printing below, so the difference covers the steps alone.
    const long long allocationsDuring = allocations.load() - allocationsBefore;

    // Written by hand to match Build, and to be changed with it: 1000 parents, 1000 children, the
    // canvas and 50 labels make 2051 objects; 3 * 1000 + 1 + 2 * 50 makes 3101 components.
    std::printf("objects: %d\n", 2051);
    std::printf("components: %d\n", 3101);
    std::printf("routines: %zu\n", world->Sequences().LiveCount());
    std::printf("us_per_frame: %.1f\n", micros / kFrames);
    std::printf("allocations_per_steady_frame: %.3f\n", static_cast<double>(allocationsDuring) / kFrames);
    return 0;
}
