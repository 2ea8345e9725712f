/*
 * Plays configured sounds by name through one manager per world. The first manager created records
 * itself in the world's locals, asks to be kept across loads and gives each Sound its own
 * AudioChannel. The calls that take a name go through Find and do nothing when it is unknown; hit
 * sounds signalled by HealthComponent take the same path.
 */
#include "presentation/AudioManager.hpp"

#include "combat/HealthComponent.hpp"
#include "platform/data/TypeRegistry.hpp"
#include "platform/scene/World.hpp"

namespace ff {

void AudioManager::Describe(TypeBuilder<AudioManager>& type) {
    type.Field("sounds", &AudioManager::sounds);
    type.Field("volume", &AudioManager::volume);
    type.Operation("Play", &AudioManager::Play);
    type.Operation("SetPitch", &AudioManager::SetPitch);
    type.Operation("AddPitch", &AudioManager::AddPitch);
    type.Operation("Stop", &AudioManager::Stop);
    type.Operation("StopAll", &AudioManager::StopAll);
    type.Operation("ChangeVolume", &AudioManager::ChangeVolume);
}
FF_REGISTER_COMPONENT(AudioManager)

namespace {
// Slot type for the world's locals, which ties the single manager to a world instead of the whole
// process.
struct WorldAudioManager {
    Ref<AudioManager> manager;
};
}  // namespace

Ref<AudioManager>& AudioManager::instance(World& world) {
    return world.Locals().Get<WorldAudioManager>().manager;
}

void AudioManager::WhenCreated() {
    Ref<AudioManager>& instance = AudioManager::instance(GetWorld());
    // A second manager, for example from a newly loaded scene, leaves before it subscribes or adds
    // channels, so hits are not played twice.
    if (instance && instance.Get() != this) {
        GetWorld().Destroy(GetObject());
        return;
    }
    instance = this;
    GetWorld().KeepAcrossLoads(GetObject());
    hitSoundConnection =
        HealthComponent::HitSoundHandler.Subscribe(GetWorld(), this, &AudioManager::PlayHitSound);
    for (Sound& sound : sounds) {
        auto& channel = GetObject().AddComponent<AudioChannel>();
        sound.source = &channel;
        channel.SetClip(sound.clip);
        // A manager volume of 0.5 and a sound volume of 0.8 give 0.4.
        channel.SetVolume(volume * sound.volume);
        channel.SetPitch(sound.pitch);
        channel.SetLoop(sound.loop);
    }
}

void AudioManager::PlayHitSound(int32_t n) {
    char name[] = "Hit0";
    // Index 3 is the digit, so n = 2 plays "Hit2"; n has to be 0 to 9.
    name[3] = static_cast<char>('0' + n);
    Play(name);
}

Sound* AudioManager::Find(std::string_view name) {
    // With duplicate names the first entry wins.
    for (Sound& sound : sounds)
        if (sound.name == name) return &sound;
    return nullptr;
}

const Sound* AudioManager::Find(std::string_view name) const {
    for (const Sound& sound : sounds)
        if (sound.name == name) return &sound;
    return nullptr;
}

void AudioManager::Play(std::string_view name) {
    if (Sound* sound = Find(name); sound && sound->source) sound->source->Play();
}

void AudioManager::SetPitch(std::string_view name, float pitch) {
    Sound* sound = Find(name);
    if (!sound) return;
    if (sound->pitch == 0.0f) sound->minPitch = pitch;
    if (sound->source) sound->source->SetPitch(pitch);
}

void AudioManager::AddPitch(std::string_view name, float pitch) {
    Sound* sound = Find(name);
    if (!sound) return;
    // Relative to one base, so repeated calls do not add up.
    if (sound->minPitch == 0.0f) sound->minPitch = sound->pitch;
    // With a base of 1.0, adding 0.2 and then 0.3 gives 1.2 and then 1.3, not 1.5.
    if (sound->source) sound->source->SetPitch(sound->minPitch + pitch);
}

void AudioManager::Stop(std::string_view name) {
    if (Sound* sound = Find(name); sound && sound->source) sound->source->Stop();
}

void AudioManager::StopAll() {
    for (Sound& sound : sounds)
        if (sound.source) sound.source->Stop();
}

void AudioManager::ChangeVolume() {
    for (Sound& sound : sounds)
        if (sound.source) sound.source->SetVolume(volume);
}

std::optional<std::pair<std::shared_ptr<const SoundClip>, float>> AudioManager::GetAudioForName(
    std::string_view name) const {
    const Sound* sound = Find(name);
    if (!sound) return std::nullopt;
    // The volume is the sound's own, without the manager's factor.
    return std::make_pair(sound->clip, sound->volume);
}

}  // namespace ff
