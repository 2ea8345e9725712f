/*
 * Plays the clash sound on a qualifying touch and opens a pause kept in the world's locals, which
 * all its fists check before sounding. EveryFrame in each fist counts that pause down.
 */
#include "presentation/FistSoundComponent.hpp"

#include "platform/data/TypeRegistry.hpp"
#include "platform/scene/SceneObject.hpp"
#include "platform/scene/World.hpp"
#include "presentation/AudioManager.hpp"

namespace ff {

void FistSoundComponent::Describe(TypeBuilder<FistSoundComponent>& type) {
    type.Field("time", &FistSoundComponent::time);
}
FF_REGISTER_COMPONENT(FistSoundComponent)

FistSoundComponent::SharedPause& FistSoundComponent::WorldPause() {
    return GetWorld().Locals().Get<SharedPause>();
}

void FistSoundComponent::BeforeFirstFrame() {
    WorldPause().isPaused = false;
}

void FistSoundComponent::WhenCollisionBegins(const Collision& collision) {
    bool& isPaused = WorldPause().isPaused;
    if (isPaused || !collision.other || collision.other->name.find("Hand") == std::string::npos) return;
    if (AudioManager* audio = AudioManager::instance(GetWorld()).Get()) audio->Play("Hands1");
    // Set even when the world has no audio manager, so the pause runs the same without sound.
    isPaused = true;
}

void FistSoundComponent::EveryFrame() {
    bool& isPaused = WorldPause().isPaused;
    if (!isPaused) return;
    time += FrameTime();
    // The first fist past deltaPause ends the pause for all.
    if (time > deltaPause) {
        isPaused = false;
        time = 0.0f;
    }
}

}  // namespace ff
