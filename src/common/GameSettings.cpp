/*
 * Converts the settings to and from the store's integers and reduces sound and volume to one
 * master volume. Both switches are stored inverted, so an absent key, read as 0, leaves them on.
 */
#include "common/GameSettings.hpp"

#include <algorithm>

#include "common/SettingsKeys.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/scene/World.hpp"
#include "platform/store/ProgressStore.hpp"

namespace ff {

GameSettings GameSettings::Read(const ProgressStore& store) {
    GameSettings s;
    s.soundOn = store.GetInt(SettingsKeys::SoundMuted) != 1;
    // Absent means full; a damaged value is brought into range.
    const auto all = store.All();
    // GetInt would return 0 for an absent volume, the same as a stored 0, so the key itself is
    // looked up.
    if (const auto it = all.find(std::string(SettingsKeys::SoundVolume)); it != all.end())
        s.volume = std::clamp(it->second, 0, kFullVolume);
    s.hitFeedback = HitFeedbackOn(store);
    return s;
}

bool GameSettings::HitFeedbackOn(const ProgressStore& store) {
    return store.GetInt(SettingsKeys::HitFeedbackOff) != 1;
}

void GameSettings::Save(ProgressStore& store) const {
    store.SetInt(SettingsKeys::SoundMuted, soundOn ? 0 : 1);
    store.SetInt(SettingsKeys::SoundVolume, std::clamp(volume, 0, kFullVolume));
    store.SetInt(SettingsKeys::HitFeedbackOff, hitFeedback ? 0 : 1);
}

float GameSettings::MasterVolume() const {
    // The cast comes before the division to keep the fraction: 50 gives 0.5, not 0.
    return soundOn ? static_cast<float>(std::clamp(volume, 0, kFullVolume)) / kFullVolume : 0.0f;
}

void GameSettings::Apply(World& world) const {
    world.GetAudio().SetMasterVolume(MasterVolume());
}

}  // namespace ff
