/*
 * Connects a tally to a walking level by subscribing to the hit and stun signals of both sides and
 * to the player's death. Attach begins with Detach, which drops whatever an earlier call
 * connected, even one that returned false.
 */
#include "app/shared/WalkTally.hpp"

namespace ff {

bool WalkTally::Attach(World& world) {
    Detach();
    level_ = world.FindFirst<LevelController>();
    Player* player = world.FindFirst<Player>();
    if (!level_ || !player) return false;
    Body* playerBody = player->GetObject().GetComponent<Body>();
    HealthComponent* playerHealth = player->GetObject().GetComponent<HealthComponent>();
    if (!playerBody || !playerHealth) return false;
    SideCounts* counts = this;
    connections_.push_back(playerBody->TakeHitHandler.Subscribe(counts, &SideCounts::OnPlayerHit));
    connections_.push_back(player->StunHandler.Subscribe(counts, &SideCounts::OnPlayerStunned));
    connections_.push_back(playerHealth->deathEvent.AddListener(this, &WalkTally::OnPlayerDeath));
    // Opponents are stored in station order, and the first station without an AI and a body ends
    // the call with false.
    for (const Enemy& station : level_->Enemies()) {
        ShpereAI* ai = station.EnemyObject ? station.EnemyObject->GetComponent<ShpereAI>() : nullptr;
        Body* body = ai ? ai->GetObject().GetComponent<Body>() : nullptr;
        if (!body) return false;
        opponents_.push_back(ai);
        connections_.push_back(body->TakeHitHandler.Subscribe(counts, &SideCounts::OnOpponentHit));
        connections_.push_back(ai->StunHandler.Subscribe(counts, &SideCounts::OnOpponentStunned));
    }
    return !opponents_.empty();
}

// Leaves the counts in place, so they can still be read; Over() is false from here on, as there is
// no level.
void WalkTally::Detach() {
    connections_.clear();
    opponents_.clear();
    level_ = nullptr;
}

void WalkTally::OnPlayerDeath() {
    Side(FightSide::Player).died = true;
}

}  // namespace ff
