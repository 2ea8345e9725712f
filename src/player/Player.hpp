#pragma once
// The player's fighter: applies the bought upgrades (stored levels looked up
// in the upgrade table), opens and closes its part in a fight, and knocks
// the player out for knockoutTime real seconds after a heavy enough hit.

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/scene/NodeRef.hpp"
#include "platform/scene/Template.hpp"
#include "platform/signal/Signal.hpp"

namespace ff {

class Body;
class HandsButton;
class HealthComponent;
class ShpereFist;
struct UpgradeLevel;
struct UpgradeTable;

class Player : public Component {
  public:
    static void Describe(TypeBuilder<Player>& type);

    Signal<Vec3> StunHandler;  // the player's position on screen, when a stun starts

    float knockoutDmgLimit = 0.0f;  // a single hit of at least this stuns
    float knockoutTime = 0.0f;      // real seconds; also the stars' lifetime
    Ref<HealthComponent> healthComponent;
    std::shared_ptr<const UpgradeTable> upgradeTable;
    Ref<Body> body;
    Ref<ShpereFist> leftHand;
    Ref<ShpereFist> rightHand;
    Ref<HandsButton> handsButton;
    TemplateRef starsTemplate;
    TemplateRef sparksTemplate;                        // optional
    std::vector<Ref<Component>> switchableComponents;  // on during a fight

    void ResetGame();
    void StartFight();
    void EndFight();
    // The right fist's rest point first, then the left one's.
    std::array<NodeRef, 2> GetHandsDefaultPoints() const;

    int32_t HealthLvl() const { return healthLvl; }
    int32_t SpeedLvl() const { return speedLvl; }
    int32_t ForceLvl() const { return forceLvl; }

  protected:
    void WhenActive() override;
    void BeforeFirstFrame() override;

  private:
    void OnHitTaken(Body& hitBody, int32_t dmg, Vec3 screenPoint);
    Sequence Stun();
    void SpawnEffects();
    // The row of a stored level, clamped into the table (a damaged store).
    int32_t ReadLevel(std::string_view key);
    const UpgradeLevel* Row(int32_t level) const;

    int32_t healthLvl = 0;
    int32_t speedLvl = 0;
    int32_t forceLvl = 0;
    Connection hitConnection;
};

}  // namespace ff
