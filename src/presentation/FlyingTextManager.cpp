/*
 * Listens to the hit and stun signals of the player and of each enemy handed over, and spawns a
 * coloured text for every one that arrives. The player is connected once, before the first frame;
 * enemies come in through Initialize or Init. All handlers go through SpawnText, which yields null
 * when there is no template or no copy, and the text is then skipped.
 */
#include "presentation/FlyingTextManager.hpp"

#include "ai/ShpereAI.hpp"
#include "combat/Body.hpp"
#include "platform/data/TypeRegistry.hpp"
#include "platform/scene/World.hpp"
#include "player/Player.hpp"
#include "presentation/HitText.hpp"
#include "presentation/StunText.hpp"

namespace ff {

void FlyingTextManager::Describe(TypeBuilder<FlyingTextManager>& type) {
    type.Field("player", &FlyingTextManager::player);
    type.Field("enemy", &FlyingTextManager::enemy);
    type.Field("hitTextTemplate", &FlyingTextManager::hitTextTemplate);
    type.Field("stunTextTemplate", &FlyingTextManager::stunTextTemplate);
    type.Field("enemyHitColor", &FlyingTextManager::enemyHitColor);
    type.Field("enemyPlayerColor", &FlyingTextManager::enemyPlayerColor);
    type.Operation("Init", &FlyingTextManager::Init);
    type.Operation("Initialize", &FlyingTextManager::Initialize);
}
FF_REGISTER_COMPONENT(FlyingTextManager)

void FlyingTextManager::BeforeFirstFrame() {
    // The player must be set by now: this is the one place its signals are connected.
    if (!player) return;
    playerHitConnection = player->TakeHitHandler.Subscribe(this, &FlyingTextManager::OnHitTaken);
    if (auto* p = player->GetObject().GetComponent<Player>())
        playerStunConnection = p->StunHandler.Subscribe(this, &FlyingTextManager::OnPlayerStunned);
}

// Enemies made current earlier keep producing texts.
void FlyingTextManager::Init(Body* obj) {
    enemy = obj;
    if (!obj) return;
    enemyConnections.Add(obj->TakeHitHandler.Subscribe(this, &FlyingTextManager::OnHitTaken));
    if (auto* ai = obj->GetObject().GetComponent<ShpereAI>())
        enemyConnections.Add(ai->StunHandler.Subscribe(this, &FlyingTextManager::OnEnemyStunned));
}

// An object without a Body passes null on, which clears the current enemy but leaves earlier
// connections in place.
void FlyingTextManager::Initialize(SceneObject& obj) {
    Init(obj.GetComponent<Body>());
}

SceneObject* FlyingTextManager::SpawnText(const TemplateRef& pattern, Vec3 pos) {
    if (!pattern) return nullptr;
    SceneObject* copy = GetWorld().Spawn(*pattern, pos);
    if (copy) copy->SetParent(&GetObject(), true);
    return copy;
}

void FlyingTextManager::OnHitTaken(Body& body, int32_t dmg, Vec3 pos) {
    SceneObject* copy = SpawnText(hitTextTemplate, pos);
    auto* text = copy ? copy->GetComponent<HitText>() : nullptr;
    // One handler serves both sides, so the struck body is compared with the player: a hit on the
    // player gets enemyHitColor, any other gets enemyPlayerColor.
    if (text) text->SetHit(dmg, &body == player.Get() ? enemyHitColor : enemyPlayerColor);
}

// Stun signals carry only a position, so the player and the enemies need separate handlers to pick
// the colour.
void FlyingTextManager::OnPlayerStunned(Vec3 pos) {
    SceneObject* copy = SpawnText(stunTextTemplate, pos);
    if (auto* text = copy ? copy->GetComponent<StunText>() : nullptr) text->SetTextColor(enemyHitColor);
}

void FlyingTextManager::OnEnemyStunned(Vec3 pos) {
    SceneObject* copy = SpawnText(stunTextTemplate, pos);
    if (auto* text = copy ? copy->GetComponent<StunText>() : nullptr) text->SetTextColor(enemyPlayerColor);
}

}  // namespace ff
