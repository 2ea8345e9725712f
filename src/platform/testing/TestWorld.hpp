#pragma once
// TestWorld: the game's world on headless services (recorded log, analytics
// and audio, in-memory store, seeded random), with the real physics, for
// tests and headless runs. Steps frames with chosen times and injects keys,
// pointer events at screen points and joystick values.

#include <memory>
#include <string>
#include <string_view>

#include "platform/data/AssetDatabase.hpp"
#include "platform/input/Key.hpp"
#include "platform/scene/World.hpp"

namespace ff {

class Joystick;

class TestWorld {
  public:
    struct Options {
        uint32_t seed = 1;
        ScreenSize screen{1080, 1920};
        std::string assetRoot = FF_ASSET_DIR;
        bool echoLog = false;
    };
    TestWorld() : TestWorld(Options{}) {}
    explicit TestWorld(Options options);
    // The world's scene builders keep the address of `assets_`: a TestWorld
    // never moves (a test that needs a fresh one makes it in a unique_ptr).
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    World& GetWorld() { return *world_; }
    World* operator->() { return world_.get(); }
    AssetDatabase& Assets() { return assets_; }
    RecordingLog& Log() { return *log_; }
    RecordingAnalytics& Analytics() { return *analytics_; }
    RecordingAudio& Audio() { return *audio_; }
    MemoryProgressStore& Store() { return *store_; }

    // One frame of `realSeconds` (frame time is that × the time scale).
    void Step(float realSeconds = 1.0f / 60.0f);
    void Steps(int frames, float realSeconds = 1.0f / 60.0f);
    // Frames at `fps` until `realSeconds` have passed.
    void RunFor(float realSeconds, float fps = 60.0f);
    // Frames at `fps` until `done()` holds or `maxSeconds` passed; true if it held.
    template <typename Done>
    bool RunUntil(Done done, float maxSeconds, float fps = 60.0f) {
        const int frames = static_cast<int>(maxSeconds * fps + 0.5f);
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            Step(1.0f / fps);
        }
        return done();
    }

    // Input, delivered at the start of the next frame.
    void KeyDown(Key key);
    void KeyUp(Key key);
    void PointerDown(float x, float y, int pointer = 0);
    void PointerMove(float x, float y, int pointer = 0);
    void PointerUp(float x, float y, int pointer = 0);
    void SetJoystick(Joystick& joystick, float horizontal, float vertical);

    // Scenes: the game's scene files, or scenes registered in code.
    bool LoadScene(std::string_view name) { return world_->LoadSceneNow(name); }
    TemplateRef LoadTemplate(std::string_view key);
    template <typename T>
    std::shared_ptr<const T> LoadAsset(std::string_view key) {
        std::string error;
        auto asset = assets_.Get<T>(key, world_.get(), error);
        if (!asset) log_->Error(error);
        return asset;
    }

  private:
    AssetDatabase assets_;
    RecordingLog* log_;
    RecordingAnalytics* analytics_;
    RecordingAudio* audio_;
    MemoryProgressStore* store_;
    std::unique_ptr<World> world_;
};

}  // namespace ff
