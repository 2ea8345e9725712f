// Heap allocations in the frames of scripted fights: the simulator's bot
// presses on the punch area for 60 seconds of each scene while the opponents
// fight back, so hit texts, stun texts, hit effects and stars are spawned and
// (on the walking level) beaten enemies throw their loot, which flies to the
// player. Counted by this program's own global operator new, around each
// frame's Tick. A scene's load and its first frame (where every component
// starts) belong to loading, not to a fight: they are reported apart.
//   bench-fight_allocations [seconds per scene]
// Lines per scene: <scene>_frames, <scene>_worst_frame_allocations,
// <scene>_frames_that_allocated, <scene>_loads, <scene>_worst_load_allocations;
// then allocations_in_worst_fight_frame over all scenes.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "app/shared/GameSession.hpp"
#include "app/shared/PunchBot.hpp"
#include "platform/audio/MixerAudio.hpp"
#include "platform/store/ProgressStore.hpp"
#include "platform/ui/UiRect.hpp"
#include "player/HandsButton.hpp"

namespace {
long long g_allocations = 0;

void* Allocate(std::size_t size) {
    ++g_allocations;
    return std::malloc(size ? size : 1);
}
}  // namespace

void* operator new(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace ff {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The desktop game writes its log to stderr without keeping lines; here
// they go nowhere, so the count is the game's, not a recorder's.
class DiscardingLog final : public Log {
  public:
    void Write(LogLevel, std::string_view, std::string_view) override {}
};

struct SceneCount {
    long long frames = 0;
    long long worst = 0;
    long long worstFrame = -1;
    long long framesThatAllocated = 0;
    long long loads = 0;
    long long worstLoad = 0;
};

// The scene's first root stands for the loaded scene: a load replaces it.
const void* SceneMark(World& world) {
    return world.SceneRoots().empty() ? nullptr : world.SceneRoots().front().get();
}

bool Play(const std::string& scene, float seconds, SceneCount& count) {
    WorldServices services;
    services.log = std::make_unique<DiscardingLog>();
    services.store = std::make_unique<MemoryProgressStore>();
    services.analytics = std::make_unique<RecordingAnalytics>();
    services.audio = std::make_unique<MixerAudio>();
    services.randomSeed = 7;
    GameSession session(std::move(services), ScreenSize{1080, 1920});
    World& world = session.GetWorld();
    std::string error;
    if (!session.StartScene(scene, error)) {
        std::fprintf(stderr, "bench-fight_allocations: %s\n", error.c_str());
        return false;
    }
    auto* audio = static_cast<MixerAudio*>(&world.GetAudio());
    const auto botFor = [&world]() -> PunchBot {
        const HandsButton* button = world.FindFirst<HandsButton>();
        const UiRect* area = button ? button->GetObject().GetComponent<UiRect>() : nullptr;
        return PunchBot(11u, area ? area->GetScreenRect() : ScreenRect{0, 0, 1080, 960});
    };
    world.Tick(kFrame);  // the start frame lays out the UI
    PunchBot bot = botFor();
    const void* mark = SceneMark(world);
    bool starting = false;  // the frame after a load starts the new scene
    const long long frames = static_cast<long long>(seconds / kFrame + 0.5f);
    for (long long i = 0; i < frames; ++i) {
        const HandsButton* button = world.FindFirst<HandsButton>();
        bot.BeforeFrame(world, kFrame, button && !button->IsEnabled());
        const long long before = g_allocations;
        world.Tick(kFrame);
        const long long made = g_allocations - before;
        audio->Advance(kFrame);
        const bool loaded = SceneMark(world) != mark;
        if (loaded || starting) {
            count.loads += loaded ? 1 : 0;
            count.worstLoad = std::max(count.worstLoad, made);
            starting = loaded;
            if (loaded) {
                mark = SceneMark(world);
                bot = botFor();
            }
            continue;
        }
        ++count.frames;
        count.framesThatAllocated += made > 0 ? 1 : 0;
        if (made > count.worst) {
            count.worst = made;
            count.worstFrame = world.GetTime().FrameCount();
        }
    }
    return true;
}

int Run(float seconds) {
    long long worst = 0;
    for (const char* scene : {"Fight", "FightSpinner", "Walk1"}) {
        SceneCount count;
        if (!Play(scene, seconds, count)) return 1;
        std::printf("%s_frames: %lld\n", scene, count.frames);
        std::printf("%s_worst_frame_allocations: %lld\n", scene, count.worst);
        std::printf("%s_worst_frame: %lld\n", scene, count.worstFrame);
        std::printf("%s_frames_that_allocated: %lld\n", scene, count.framesThatAllocated);
        std::printf("%s_loads: %lld\n", scene, count.loads);
        std::printf("%s_worst_load_allocations: %lld\n", scene, count.worstLoad);
        worst = std::max(worst, count.worst);
    }
    std::printf("allocations_in_worst_fight_frame: %lld\n", worst);
    return 0;
}

}  // namespace
}  // namespace ff

int main(int argc, char** argv) {
    const float seconds = argc > 1 ? static_cast<float>(std::atof(argv[1])) : 60.0f;
    return ff::Run(seconds > 0.0f ? seconds : 60.0f);
}
