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
    connections_.push_back(playerBody->TakeHitHandler.Subscribe(this, &WalkTally::OnPlayerHit));
    connections_.push_back(player->StunHandler.Subscribe(this, &WalkTally::OnPlayerStunned));
    connections_.push_back(playerHealth->deathEvent.AddListener(this, &WalkTally::OnPlayerDeath));
    for (const Enemy& station : level_->Enemies()) {
        ShpereAI* ai = station.EnemyObject ? station.EnemyObject->GetComponent<ShpereAI>() : nullptr;
        Body* body = ai ? ai->GetObject().GetComponent<Body>() : nullptr;
        if (!body) return false;
        opponents_.push_back(ai);
        connections_.push_back(body->TakeHitHandler.Subscribe(this, &WalkTally::OnOpponentHit));
        connections_.push_back(ai->StunHandler.Subscribe(this, &WalkTally::OnOpponentStunned));
    }
    return !opponents_.empty();
}

void WalkTally::Detach() {
    connections_.clear();
    opponents_.clear();
    level_ = nullptr;
}

void WalkTally::OnPlayerHit(Body&, int32_t dmg, Vec3) {
    Side(FightSide::Opponent).hits += 1;
    Side(FightSide::Opponent).damage += dmg;
}

void WalkTally::OnOpponentHit(Body&, int32_t dmg, Vec3) {
    Side(FightSide::Player).hits += 1;
    Side(FightSide::Player).damage += dmg;
}

void WalkTally::OnPlayerStunned(Vec3) {
    Side(FightSide::Opponent).knockouts += 1;
}

void WalkTally::OnOpponentStunned(Vec3) {
    Side(FightSide::Player).knockouts += 1;
}

void WalkTally::OnPlayerDeath() {
    Side(FightSide::Player).died = true;
}

}  // namespace ff
