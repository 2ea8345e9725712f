#pragma once
// The settings the pause screen changes, read from and saved to the store
// (keys in SettingsKeys.hpp). The game applies them when it starts and
// whenever the pause screen changes one.

#include <cstdint>

namespace ff {

class ProgressStore;
class World;

struct GameSettings {
    static constexpr int32_t kFullVolume = 100;

    bool soundOn = true;
    int32_t volume = kFullVolume;  // percent
    bool hitFeedback = true;

    static GameSettings Read(const ProgressStore& store);
    void Save(ProgressStore& store) const;
    // The sound: the audio output's master volume.
    void Apply(World& world) const;
    float MasterVolume() const;

    // Read on every hit, so without the volume's presence check.
    static bool HitFeedbackOn(const ProgressStore& store);
};

}  // namespace ff
