#pragma once
// WalkTally: watches one walking level played whole — the player's fighter
// against every station's opponent in turn — and counts what each side
// landed, as FightTally does for one fight. The walk is over when the level
// is finished: won when the last station's opponent died, lost when the
// player did.

#include <vector>

#include "app/shared/FightTally.hpp"
#include "flow/LevelController.hpp"
#include "platform/signal/Connection.hpp"

namespace ff {

class WalkTally : public SideCounts {
  public:
    WalkTally() = default;
    WalkTally(const WalkTally&) = delete;
    WalkTally& operator=(const WalkTally&) = delete;
    ~WalkTally() = default;  // the connections go with it

    // False when the scene has no LevelController, no Player (with body and
    // health) or a station without an AI opponent.
    bool Attach(World& world);
    void Detach();

    bool Over() const { return level_ && level_->IsFinished(); }
    FightSide Winner() const { return sides_[0].died ? FightSide::Opponent : FightSide::Player; }
    LevelController* GetLevel() const { return level_.Get(); }
    // The stations' opponents, in walking order.
    const std::vector<Ref<ShpereAI>>& Opponents() const { return opponents_; }

  private:
    void OnPlayerDeath();

    Ref<LevelController> level_;
    std::vector<Ref<ShpereAI>> opponents_;
    std::vector<Connection> connections_;
};

}  // namespace ff
