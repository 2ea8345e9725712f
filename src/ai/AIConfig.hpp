#pragma once
// The configuration record of one computer opponent: name, reward, forces,
// speeds, health, damage, tempo, charge bounds, knockout limit and time, the
// distance band it keeps and its look. Read-only, shared by reference; a
// record not filled in has an empty name, zeros and no skin.

#include <cstdint>
#include <memory>
#include <string>

#include "ai/CharacterSkinConfig.hpp"

namespace ff {

class AIConfig {
  public:
    static void Describe(TypeBuilder<AIConfig>& type);

    const std::string& EnemyName() const { return enemyName; }
    int32_t Reward() const { return reward; }
    float PullForce() const { return pullForce; }
    float PunchForce() const { return punchForce; }
    float MovingSpeed() const { return movingSpeed; }
    float MovingSpeedZ() const { return movingSpeedZ; }
    int32_t StartHealth() const { return startHealth; }
    float DmgMultiplier() const { return dmgMultiplier; }
    // Tempo divisor of every wait of the AI; must be greater than 0.
    float AttackSpeed() const { return attackSpeed; }
    float MinPull() const { return minPull; }
    float MaxPull() const { return maxPull; }
    float KnockoutDmgLimit() const { return knockoutDmgLimit; }
    float KnockoutTime() const { return knockoutTime; }
    float MinDistance() const { return minDistance; }
    // Must be greater than 0: the approach speed is divided by it.
    float MaxDistance() const { return maxDistance; }
    const std::shared_ptr<const CharacterSkinConfig>& SkinConfig() const { return skinConfig; }

  private:
    std::string enemyName;
    int32_t reward = 0;
    float pullForce = 0.0f;
    float punchForce = 0.0f;
    float movingSpeed = 0.0f;
    float movingSpeedZ = 0.0f;
    int32_t startHealth = 0;
    float dmgMultiplier = 0.0f;
    float attackSpeed = 0.0f;
    float minPull = 0.0f;
    float maxPull = 0.0f;
    float knockoutDmgLimit = 0.0f;
    float knockoutTime = 0.0f;
    float minDistance = 0.0f;
    float maxDistance = 0.0f;
    std::shared_ptr<const CharacterSkinConfig> skinConfig;
};

}  // namespace ff
