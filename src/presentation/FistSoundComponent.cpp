#include "presentation/FistSoundComponent.hpp"

#include "platform/data/TypeRegistry.hpp"
#include "platform/scene/SceneObject.hpp"
#include "presentation/AudioManager.hpp"

namespace ff {

void FistSoundComponent::Describe(TypeBuilder<FistSoundComponent>& type) {
    type.Field("time", &FistSoundComponent::time);
}
FF_REGISTER_COMPONENT(FistSoundComponent)

void FistSoundComponent::WhenCollisionBegins(const Collision& collision) {
    if (isPaused || !collision.other || collision.other->name.find("Hand") == std::string::npos) return;
    if (AudioManager* audio = AudioManager::instance.Get()) audio->Play("Hands1");
    isPaused = true;
}

void FistSoundComponent::EveryFrame() {
    if (!isPaused) return;
    time += FrameTime();
    if (time > deltaPause) {
        isPaused = false;
        time = 0.0f;
    }
}

}  // namespace ff
