#pragma once
// The player's settings, kept in the store beside the progress keys. Each
// key's absent value (0) is the setting as a fresh game has it, but the
// volume's, which is 100 when absent.

#include <string_view>

namespace ff::SettingsKeys {

inline constexpr std::string_view SoundMuted = "SoundMuted";          // 1: no sound
inline constexpr std::string_view SoundVolume = "SoundVolume";        // 0..100 percent
inline constexpr std::string_view HitFeedbackOff = "HitFeedbackOff";  // 1: no shake, flash or hit-stop

}  // namespace ff::SettingsKeys
