#pragma once
// The seven integers the game remembers between runs, by their store keys.
// An absent key reads 0: no money, no levels, no upgrades, tutorial not done.

#include <string_view>

namespace ff::ProgressKeys {

inline constexpr std::string_view Money = "Money";
inline constexpr std::string_view LevelsComplete = "LevelsComplete";
inline constexpr std::string_view Tutorial = "Tutorial";
inline constexpr std::string_view HealthLevel = "HealthLevel";
inline constexpr std::string_view SpeedLevel = "SpeedLevel";
inline constexpr std::string_view ForceLevel = "ForceLevel";
inline constexpr std::string_view Coins = "Coins";

inline constexpr std::string_view All[] = {Money,      LevelsComplete, Tutorial, HealthLevel,
                                           SpeedLevel, ForceLevel,     Coins};

}  // namespace ff::ProgressKeys
