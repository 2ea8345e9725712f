// Heap allocations in the frames of scripted fights: the simulator's bot
// presses on the punch area for 60 seconds of each scene while the opponents
// fight back, so hit texts, stun texts, hit effects and stars are spawned and
// (on the walking level) beaten enemies throw their loot, which flies to the
// player; the fight scenes start over after a death. Counted by the game's
// heap counter (calls of operator new), around each frame's Tick; what
// Bullet takes through its own allocator is counted apart. A scene's
// load and its first frame (where every component starts) belong to loading,
// not to a fight: they are reported apart.
//
// Each scene is played twice in one world, as the game plays round after
// round: the first pass meets a new world (the fight's first minute, its
// first spawns and loot), the second is the fight of a running game. Every
// frame of both passes counts, from the first after the start frame.
//   bench-fight_allocations [seconds per pass] [--list] [--trace SCENE FRAME]
// --list names every fight frame that allocated, in Bullet too (on stderr); --trace prints
// a backtrace of every allocation in that frame of that scene (frames count
// on through both passes).
// Lines per scene and pass (first, second): <scene>_<pass>_frames,
// _worst_frame_allocations, _worst_frame, _frames_that_allocated, _loads,
// _worst_load_allocations; then allocations_in_worst_fight_frame (every
// frame of both passes), allocations_in_worst_first_fight_frame and
// allocations_in_worst_second_fight_frame (each pass's alone); per scene
// and pass also _worst_frame_bullet_allocations and
// _frames_where_bullet_allocated, and bullet_allocations_in_worst_fight_frame.

#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <LinearMath/btAlignedAllocator.h>

#include "app/heapcount/HeapCounter.hpp"
#include "app/shared/GameSession.hpp"
#include "app/shared/PunchBot.hpp"
#include "platform/analytics/file/JsonLinesAnalytics.hpp"
#include "platform/audio/MixerAudio.hpp"
#include "platform/store/ProgressStore.hpp"
#include "platform/ui/UiRect.hpp"
#include "player/HandsButton.hpp"

namespace {
bool g_tracing = false;
bool g_listing = false;
long long g_bulletAllocations = 0;

// A backtrace of every allocation while tracing.
void Trace(std::size_t size) {
    if (!g_tracing) return;
    g_tracing = false;  // backtrace may allocate on its first call
    void* frames[24];
    const int depth = backtrace(frames, 24);
    std::fprintf(stderr, "-- allocation of %zu bytes\n", size);
    backtrace_symbols_fd(frames, depth, STDERR_FILENO);
    g_tracing = true;
}

// Bullet takes its memory through its own allocator (malloc underneath),
// which operator new never sees: counted apart.
void* BulletAllocate(std::size_t size) {
    ++g_bulletAllocations;
    Trace(size);
    return std::malloc(size ? size : 1);
}
void BulletFree(void* p) {
    std::free(p);
}

long long Allocations() {
    return static_cast<long long>(ff::HeapAllocationCount());
}
}  // namespace

namespace ff {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The desktop game writes its log to stderr without keeping lines; here
// they go nowhere, so the count is the game's, not a recorder's. Analytics
// go through the game's own writer.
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
    long long bulletWorst = 0;  // Bullet's own allocator, apart
    long long bulletFrames = 0;
};

// The scene's first root stands for the loaded scene: a load replaces it.
const void* SceneMark(World& world) {
    return world.SceneRoots().empty() ? nullptr : world.SceneRoots().front().get();
}

// One pass of `seconds` over the scene, loaded now.
bool Play(GameSession& session, const std::string& scene, float seconds, SceneCount& count,
          long long traceFrame) {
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
        const long long before = Allocations();
        const long long bulletBefore = g_bulletAllocations;
        g_tracing = world.GetTime().FrameCount() + 1 == traceFrame;
        world.Tick(kFrame);
        g_tracing = false;
        const long long made = Allocations() - before;
        const long long bulletMade = g_bulletAllocations - bulletBefore;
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
        count.bulletFrames += bulletMade > 0 ? 1 : 0;
        count.bulletWorst = std::max(count.bulletWorst, bulletMade);
        if (g_listing && (made > 0 || bulletMade > 0))
            std::fprintf(stderr, "%s frame %lld: %lld allocations, %lld in Bullet\n", scene.c_str(),
                         static_cast<long long>(world.GetTime().FrameCount()), made, bulletMade);
        if (made > count.worst) {
            count.worst = made;
            count.worstFrame = world.GetTime().FrameCount();
        }
    }
    return true;
}

void Print(const char* scene, const char* pass, const SceneCount& count) {
    std::printf("%s_%s_frames: %lld\n", scene, pass, count.frames);
    std::printf("%s_%s_worst_frame_allocations: %lld\n", scene, pass, count.worst);
    std::printf("%s_%s_worst_frame: %lld\n", scene, pass, count.worstFrame);
    std::printf("%s_%s_frames_that_allocated: %lld\n", scene, pass, count.framesThatAllocated);
    std::printf("%s_%s_loads: %lld\n", scene, pass, count.loads);
    std::printf("%s_%s_worst_load_allocations: %lld\n", scene, pass, count.worstLoad);
    std::printf("%s_%s_worst_frame_bullet_allocations: %lld\n", scene, pass, count.bulletWorst);
    std::printf("%s_%s_frames_where_bullet_allocated: %lld\n", scene, pass, count.bulletFrames);
}

int Run(float seconds, const std::string& traceScene, long long traceFrame) {
    // The game's own analytics writer, into a file that goes at the end.
    std::string analyticsFile =
        (std::filesystem::temp_directory_path() / "ff-bench-analytics-XXXXXX").string();
    const int fd = mkstemp(analyticsFile.data());
    if (fd < 0) return 1;
    close(fd);
    struct Remove {
        const std::string& path;
        ~Remove() { std::remove(path.c_str()); }
    } removeAtEnd{analyticsFile};
    long long worst = 0;
    long long worstFirst = 0;
    long long bulletWorst = 0;
    for (const char* scene : {"Fight", "FightSpinner", "Walk1"}) {
        WorldServices services;
        services.log = std::make_unique<DiscardingLog>();
        services.store = std::make_unique<MemoryProgressStore>();
        services.analytics = std::make_unique<JsonLinesAnalytics>(analyticsFile);
        services.audio = std::make_unique<MixerAudio>();
        services.randomSeed = 7;
        GameSession session(std::move(services), ScreenSize{1080, 1920});
        const long long trace = traceScene == scene ? traceFrame : -1;
        SceneCount first;
        SceneCount second;
        if (!Play(session, scene, seconds, first, trace) || !Play(session, scene, seconds, second, trace))
            return 1;
        Print(scene, "first", first);
        Print(scene, "second", second);
        worstFirst = std::max(worstFirst, first.worst);
        worst = std::max(worst, second.worst);
        bulletWorst = std::max({bulletWorst, first.bulletWorst, second.bulletWorst});
    }
    std::printf("allocations_in_worst_fight_frame: %lld\n", std::max(worstFirst, worst));
    std::printf("allocations_in_worst_first_fight_frame: %lld\n", worstFirst);
    std::printf("allocations_in_worst_second_fight_frame: %lld\n", worst);
    std::printf("bullet_allocations_in_worst_fight_frame: %lld\n", bulletWorst);
    return 0;
}

}  // namespace
}  // namespace ff

int main(int argc, char** argv) {
    ff::SetHeapAllocationHook(Trace);
    btAlignedAllocSetCustom(BulletAllocate, BulletFree);
    float seconds = 60.0f;
    std::string traceScene;
    long long traceFrame = -1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--trace") == 0 && i + 2 < argc) {
            traceScene = argv[i + 1];
            traceFrame = std::atoll(argv[i + 2]);
            i += 2;
        } else if (std::strcmp(argv[i], "--list") == 0) {
            g_listing = true;
        } else if (std::atof(argv[i]) > 0.0) {
            seconds = static_cast<float>(std::atof(argv[i]));
        }
    }
    return ff::Run(seconds, traceScene, traceFrame);
}
