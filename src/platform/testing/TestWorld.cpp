/*
 * Builds a World on recording and in-memory services and drives it by hand. The constructor gives
 * the services away but keeps raw pointers to them for tests to inspect. Keys and pointer events
 * wait in the world's queues, while Steps and RunFor both advance frames through Step.
 */
#include "platform/testing/TestWorld.hpp"

#include "platform/data/SceneFiles.hpp"
#include "platform/input/Keyboard.hpp"
#include "platform/ui/UiSystem.hpp"
#include "platform/ui/Widgets.hpp"

namespace ff {

TestWorld::TestWorld(Options options) : assets_(options.assetRoot) {
    WorldServices services;
    auto log = std::make_unique<RecordingLog>(options.echoLog);
    auto analytics = std::make_unique<RecordingAnalytics>();
    auto audio = std::make_unique<RecordingAudio>();
    auto store = std::make_unique<MemoryProgressStore>();
    // Taken before the moves below, which leave these unique_ptrs null.
    log_ = log.get();
    analytics_ = analytics.get();
    audio_ = audio.get();
    store_ = store.get();
    services.log = std::move(log);
    services.analytics = std::move(analytics);
    services.audio = std::move(audio);
    services.store = std::move(store);
    services.randomSeed = options.seed;
    world_ = std::make_unique<World>(std::move(services));
    world_->SetScreen(options.screen);
    // The destructor order matters here: world_ is declared after assets_, so it is destroyed
    // while assets_ still exists.
    RegisterSceneFiles(*world_, assets_);
}

void TestWorld::Step(float realSeconds) {
    world_->Tick(realSeconds);
}

void TestWorld::Steps(int frames, float realSeconds) {
    for (int i = 0; i < frames; ++i)
        Step(realSeconds);
}

void TestWorld::RunFor(float realSeconds, float fps) {
    // Adding 0.5 rounds to the nearest whole frame: 0.25 s at 30 fps is 7.5, which becomes 8
    // frames.
    const int frames = static_cast<int>(realSeconds * fps + 0.5f);
    Steps(frames, 1.0f / fps);
}

void TestWorld::KeyDown(Key key) {
    world_->GetKeyboard().QueueDown(key);
}
void TestWorld::KeyUp(Key key) {
    world_->GetKeyboard().QueueUp(key);
}

void TestWorld::PointerDown(float x, float y, int pointer) {
    world_->GetUi().QueuePointer({PointerEvent::Kind::Down, pointer, x, y});
}
void TestWorld::PointerMove(float x, float y, int pointer) {
    world_->GetUi().QueuePointer({PointerEvent::Kind::Move, pointer, x, y});
}
void TestWorld::PointerUp(float x, float y, int pointer) {
    world_->GetUi().QueuePointer({PointerEvent::Kind::Up, pointer, x, y});
}

void TestWorld::SetJoystick(Joystick& joystick, float horizontal, float vertical) {
    // Set on the widget directly, not queued like keys and pointer events.
    joystick.SetAxes(horizontal, vertical);
}

TemplateRef TestWorld::LoadTemplate(std::string_view key) {
    return LoadAsset<Template>(key);
}

}  // namespace ff
