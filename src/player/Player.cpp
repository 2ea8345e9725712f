/*
 * Applies stored upgrade levels to the fighter's parts and runs its fight phases. ResetGame reads
 * the three levels and hands the matching table values to health, body, fists and touch control;
 * it runs before the first frame and can be called again to pick up new levels. StartFight and
 * EndFight switch the listed components and unlock or block the fists. A heavy hit reported by the
 * body starts Stun, which takes speed and touch control away, waits, and restores the speed from
 * the table.
 */
#include "player/Player.hpp"

#include <string>

#include "combat/Body.hpp"
#include "combat/HealthComponent.hpp"
#include "combat/ShpereFist.hpp"
#include "common/ProgressKeys.hpp"
#include "platform/data/TypeRegistry.hpp"
#include "platform/render/Camera.hpp"
#include "platform/scene/World.hpp"
#include "player/HandsButton.hpp"
#include "player/UpgradeTable.hpp"

namespace ff {

void Player::Describe(TypeBuilder<Player>& type) {
    type.Field("knockoutDmgLimit", &Player::knockoutDmgLimit);
    type.Field("knockoutTime", &Player::knockoutTime);
    type.Field("healthComponent", &Player::healthComponent);
    type.Field("upgradeTable", &Player::upgradeTable);
    type.Field("body", &Player::body);
    type.Field("leftHand", &Player::leftHand);
    type.Field("rightHand", &Player::rightHand);
    type.Field("handsButton", &Player::handsButton);
    type.Field("starsTemplate", &Player::starsTemplate);
    type.Field("sparksTemplate", &Player::sparksTemplate);
    type.Field("switchableComponents", &Player::switchableComponents);
    type.Field("healthLvl", &Player::healthLvl);
    type.Field("speedLvl", &Player::speedLvl);
    type.Field("forceLvl", &Player::forceLvl);
    type.Operation("ResetGame", &Player::ResetGame);
    type.Operation("StartFight", &Player::StartFight);
    type.Operation("EndFight", &Player::EndFight);
}
FF_REGISTER_COMPONENT(Player)

void Player::WhenActive() {
    if (leftHand) leftHand->SetEnabled(true);
    if (rightHand) rightHand->SetEnabled(true);
}

void Player::BeforeFirstFrame() {
    ResetGame();
    if (body) hitConnection = body->TakeHitHandler.Subscribe(this, &Player::OnHitTaken);
}

int32_t Player::ReadLevel(std::string_view key) {
    const int32_t stored = GetWorld().GetStore().GetInt(key);
    const int32_t rows = upgradeTable ? static_cast<int32_t>(upgradeTable->Levels().size()) : 0;
    // Without rows there is no range to clamp to, so the stored value passes through and Row gives
    // null for it. With 5 rows, a stored 7 becomes row 4 and -2 becomes row 0; the store itself is
    // not rewritten.
    if (rows == 0 || (stored >= 0 && stored < rows)) return stored;
    const int32_t row = stored < 0 ? 0 : rows - 1;
    GetLog().Error("Stored " + std::string(key) + " " + std::to_string(stored) +
                       " is outside the upgrade table; row " + std::to_string(row) + " used",
                   GetObject().name);
    return row;
}

const UpgradeLevel* Player::Row(int32_t level) const {
    // The sign is checked before the cast, since a negative level would turn into a huge size_t.
    // The result points into the shared table, so callers must not keep it beyond the table's
    // life.
    if (!upgradeTable || level < 0 || static_cast<size_t>(level) >= upgradeTable->Levels().size())
        return nullptr;
    return &upgradeTable->Levels()[static_cast<size_t>(level)];
}

void Player::ResetGame() {
    healthLvl = ReadLevel(ProgressKeys::HealthLevel);
    speedLvl = ReadLevel(ProgressKeys::SpeedLevel);
    forceLvl = ReadLevel(ProgressKeys::ForceLevel);
    const UpgradeLevel* health = Row(healthLvl);
    const UpgradeLevel* speed = Row(speedLvl);
    const UpgradeLevel* force = Row(forceLvl);
    // All three rows are needed before any value is applied, so the upgrades never go in by
    // halves. With health level 2, speed 0 and force 1, MaxHealth comes from row 2, both speeds of
    // movement and pull from row 0, and the punch values from row 1.
    if (!health || !speed || !force) {
        GetLog().Error("The upgrade table has no rows", GetObject().name);
    } else {
        if (healthComponent) healthComponent->SetStartHealth(health->MaxHealth);
        if (handsButton) handsButton->SetForces(speed->PullForce, force->PunchForce);
        if (body) body->SetMovingSpeed(speed->MovingSpeed);
        if (leftHand) leftHand->SetDmgMultiplier(force->DmgMultiplier);
        if (rightHand) rightHand->SetDmgMultiplier(force->DmgMultiplier);
    }
    // Runs even when no upgrade values could be applied.
    if (body) body->SetAlive();
}

void Player::StartFight() {
    for (const Ref<Component>& c : switchableComponents)
        if (c) c->SetEnabled(true);
    if (leftHand) leftHand->Unlock();
    if (rightHand) rightHand->Unlock();
}

void Player::EndFight() {
    for (const Ref<Component>& c : switchableComponents)
        if (c) c->SetEnabled(false);
    // A held fist is let go without a blow.
    if (leftHand) leftHand->Punch(0.0f);
    if (rightHand) rightHand->Punch(0.0f);
    // Blocking comes after the zero-force punches, so the release is sent first; StartFight lifts
    // the block.
    if (leftHand) leftHand->Block();
    if (rightHand) rightHand->Block();
}

std::array<NodeRef, 2> Player::GetHandsDefaultPoints() const {
    return {rightHand ? rightHand->DefPos() : NodeRef{}, leftHand ? leftHand->DefPos() : NodeRef{}};
}

void Player::OnHitTaken(Body&, int32_t dmg, Vec3) {
    // The limit itself counts: at 30, a hit of 30 stuns and one of 29 does not.
    if (static_cast<float>(dmg) >= knockoutDmgLimit) StartSequence(Stun());
}

Sequence Player::Stun() {
    SpawnEffects();
    // The screen position is worked out only when someone listens.
    if (StunHandler.HasSubscribers())
        StunHandler.Raise(Camera::MainWorldToScreen(GetWorld(), GetNode().WorldPosition()));
    if (body) body->SetMovingSpeed(0.0f);
    if (leftHand) leftHand->Punch(0.0f);
    if (rightHand) rightHand->Punch(0.0f);
    // Ends any pull in progress and stops touch input; the fists stay unblocked.
    if (handsButton) handsButton->SetEnabled(false);
    co_await WaitRealSeconds(knockoutTime);
    // The row is looked up after the wait, because ResetGame may have changed `speedLvl` in the
    // meantime.
    if (const UpgradeLevel* speed = Row(speedLvl); speed && body) body->SetMovingSpeed(speed->MovingSpeed);
    if (handsButton) handsButton->SetEnabled(true);
}

void Player::SpawnEffects() {
    const Vec3 p = GetNode().WorldPosition() + Vec3{0.0f, 0.75f, 0.0f};
    if (starsTemplate) {
        if (SceneObject* stars = GetWorld().Spawn(*starsTemplate, p)) {
            // The stars are given the length of the stun as their lifetime and are parented to the
            // player; the sparks below get neither here.
            GetWorld().Destroy(*stars, knockoutTime);
            stars->SetParent(&GetObject(), true);
        }
    }
    if (sparksTemplate) GetWorld().Spawn(*sparksTemplate, p);
}

}  // namespace ff
