/*
 * Keeps the score of a fight from the fighters' own signals. Attach drops earlier connections,
 * looks up both fighters with their bodies and health, and subscribes the handlers; from then on
 * the handlers write into the shared sides_ array as signals arrive. Hits and knockouts are
 * credited to the other side, while a death is recorded on the side that died.
 */
#include "app/shared/FightTally.hpp"

namespace ff {

bool FightTally::Attach(World& world) {
    Detach();
    world_ = &world;
    player_ = world.FindFirst<Player>();
    opponent_ = world.FindFirst<ShpereAI>(true);
    if (!player_ || !opponent_) return false;
    playerBody_ = player_->GetObject().GetComponent<Body>();
    opponentBody_ = opponent_->GetObject().GetComponent<Body>();
    playerHealth_ = player_->GetObject().GetComponent<HealthComponent>();
    opponentHealth_ = opponent_->GetObject().GetComponent<HealthComponent>();
    // Checked before any subscription, so a false return leaves no handler connected.
    if (!playerBody_ || !opponentBody_ || !playerHealth_ || !opponentHealth_) return false;
    // A body's TakeHitHandler counts the hits the other side landed on it.
    SideCounts* counts = this;
    connections_ = {playerBody_->TakeHitHandler.Subscribe(counts, &SideCounts::OnPlayerHit),
                    opponentBody_->TakeHitHandler.Subscribe(counts, &SideCounts::OnOpponentHit),
                    player_->StunHandler.Subscribe(counts, &SideCounts::OnPlayerStunned),
                    opponent_->StunHandler.Subscribe(counts, &SideCounts::OnOpponentStunned),
                    playerHealth_->deathEvent.AddListener(this, &FightTally::OnPlayerDeath),
                    opponentHealth_->deathEvent.AddListener(this, &FightTally::OnOpponentDeath)};
    return true;
}

void FightTally::Detach() {
    for (Connection& connection : connections_)
        connection.Reset();
    player_ = nullptr;
    opponent_ = nullptr;
    playerBody_ = nullptr;
    opponentBody_ = nullptr;
    playerHealth_ = nullptr;
    opponentHealth_ = nullptr;
    world_ = nullptr;
}

// The victim's signal scores for the other side: a hit of 7 on the player adds 1 hit and 7 damage
// to Opponent.
void SideCounts::OnPlayerHit(Body&, int32_t dmg, Vec3) {
    Side(FightSide::Opponent).hits += 1;
    Side(FightSide::Opponent).damage += dmg;
}

void SideCounts::OnOpponentHit(Body&, int32_t dmg, Vec3) {
    Side(FightSide::Player).hits += 1;
    Side(FightSide::Player).damage += dmg;
}

void SideCounts::OnPlayerStunned(Vec3) {
    Side(FightSide::Opponent).knockouts += 1;
}
void SideCounts::OnOpponentStunned(Vec3) {
    Side(FightSide::Player).knockouts += 1;
}

void FightTally::OnPlayerDeath() {
    SideTally& side = Side(FightSide::Player);
    if (side.died) return;
    // Has to run before died is set, because Over() reads that flag. If the opponent died earlier,
    // Over() is already true and firstDead_ stays Opponent, so Winner() still answers Player.
    if (!Over()) firstDead_ = FightSide::Player;
    side.died = true;
    side.diedAtFrame = world_ ? world_->GetTime().FrameCount() : -1;
}

void FightTally::OnOpponentDeath() {
    SideTally& side = Side(FightSide::Opponent);
    if (side.died) return;
    if (!Over()) firstDead_ = FightSide::Opponent;
    side.died = true;
    side.diedAtFrame = world_ ? world_->GetTime().FrameCount() : -1;
}

}  // namespace ff
