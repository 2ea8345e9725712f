#pragma once
// The one audio manager of a world: owns every sound, one channel each, found
// by name. The first one created in a world survives scene loads; a later one
// in the same world removes itself. Reach it through `instance(world)`, which
// is empty when none lives there. It plays the hit sound each damaging hit
// picks (HealthComponent's HitSoundHandler).

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/scene/Component.hpp"
#include "platform/signal/Connection.hpp"
#include "presentation/Sound.hpp"

namespace ff {

class AudioManager : public Component {
  public:
    static void Describe(TypeBuilder<AudioManager>& type);

    // The world's manager; each world has its own, so two worlds in one
    // process never play through or remove each other's.
    static Ref<AudioManager>& instance(World& world);

    std::vector<Sound> sounds;  // the first record of a name wins
    float volume = 1.0f;        // master

    const std::vector<Sound>& Sounds() const { return sounds; }
    void SetSounds(std::vector<Sound> list) { sounds = std::move(list); }

    void Play(std::string_view name);
    void SetPitch(std::string_view name, float pitch);
    void AddPitch(std::string_view name, float pitch);
    void Stop(std::string_view name);
    void StopAll();
    void ChangeVolume();
    // The named sound's clip and its own volume (not the master's).
    std::optional<std::pair<std::shared_ptr<const SoundClip>, float>> GetAudioForName(
        std::string_view name) const;

  protected:
    void WhenCreated() override;

  private:
    Sound* Find(std::string_view name);
    const Sound* Find(std::string_view name) const;
    void PlayHitSound(int32_t n);

    Connection hitSoundConnection;
};

}  // namespace ff
