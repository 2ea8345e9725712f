#pragma once
// FightTally: watches one fight of a loaded scene — the player's fighter
// against the first opponent with an AI — and counts what each side landed:
// hits, damage, knockouts dealt, and who died first. It only listens; the
// fight itself is played through the scene.

#include <array>
#include <cstdint>

#include "ai/ShpereAI.hpp"
#include "combat/Body.hpp"
#include "combat/HealthComponent.hpp"
#include "platform/scene/World.hpp"
#include "player/Player.hpp"

namespace ff {

enum class FightSide { Player = 0, Opponent = 1 };

struct SideTally {
    int hits = 0;        // damaging contacts on the other side's body
    int64_t damage = 0;  // their summed damage
    int knockouts = 0;   // times the other side was knocked out
    bool died = false;   // this side's health reached 0
    int64_t diedAtFrame = -1;
};

// What each side landed, counted from the fighters' signals; a fight's and
// a walk's tallies both subscribe these.
class SideCounts {
  public:
    const SideTally& Of(FightSide side) const { return sides_[static_cast<size_t>(side)]; }

    void OnPlayerHit(Body& body, int32_t dmg, Vec3 screenPoint);
    void OnOpponentHit(Body& body, int32_t dmg, Vec3 screenPoint);
    void OnPlayerStunned(Vec3 screenPoint);
    void OnOpponentStunned(Vec3 screenPoint);

  protected:
    SideTally& Side(FightSide side) { return sides_[static_cast<size_t>(side)]; }
    std::array<SideTally, 2> sides_{};
};

class FightTally : public SideCounts {
  public:
    FightTally() = default;
    FightTally(const FightTally&) = delete;
    FightTally& operator=(const FightTally&) = delete;
    ~FightTally() = default;  // the connections go with it

    // False when the scene has no Player or no ShpereAI (with their bodies and health).
    bool Attach(World& world);
    void Detach();

    // A fighter's health reached 0 (its death event fired).
    bool Over() const { return sides_[0].died || sides_[1].died; }
    // The side whose opponent died first; only meaningful when Over().
    FightSide Winner() const {
        return firstDead_ == FightSide::Player ? FightSide::Opponent : FightSide::Player;
    }

    Player* GetPlayer() const { return player_.Get(); }
    ShpereAI* GetOpponent() const { return opponent_.Get(); }

  private:
    void OnPlayerDeath();
    void OnOpponentDeath();

    World* world_ = nullptr;
    Ref<Player> player_;
    Ref<ShpereAI> opponent_;
    Ref<Body> playerBody_;
    Ref<Body> opponentBody_;
    Ref<HealthComponent> playerHealth_;
    Ref<HealthComponent> opponentHealth_;
    FightSide firstDead_ = FightSide::Player;
    std::array<Connection, 6> connections_;
};

}  // namespace ff
