/*
 * Drives an opponent that keeps its distance from the player, charges and throws punches, and is
 * stunned by heavy hits. Steering runs each unpaused frame, while the actions are sequences that
 * span many frames. The handle currentSequence is the lock between them: while it is set no new
 * action is chosen, so Punch and Stun must reset it when they finish, and whoever stops them
 * midway must reset or replace it. A special attack holds no sequence here and blocks both
 * steering and choosing through isPaused instead.
 */
#include "ai/ShpereAI.hpp"

#include "ai/ISpecialAttack.hpp"
#include "ai/Skin.hpp"
#include "combat/Body.hpp"
#include "combat/HealthComponent.hpp"
#include "combat/ShpereFist.hpp"
#include "platform/data/TypeRegistry.hpp"
#include "platform/random/Random.hpp"
#include "platform/render/Camera.hpp"
#include "platform/scene/World.hpp"
#include "player/Player.hpp"

namespace ff {

void ShpereAI::Describe(TypeBuilder<ShpereAI>& type) {
    type.Field("body", &ShpereAI::body);
    type.Field("rightHand", &ShpereAI::rightHand);
    type.Field("leftHand", &ShpereAI::leftHand);
    type.Field("config", &ShpereAI::config);
    type.Field("starsTemplate", &ShpereAI::starsTemplate);
    type.Field("sparksTemplate", &ShpereAI::sparksTemplate);
    type.Field("skin", &ShpereAI::skin);
    type.Field("targerForceCharge", &ShpereAI::targerForceCharge);
    type.Field("movingSpeedX", &ShpereAI::movingSpeedX);
    type.Field("movingSpeedZ", &ShpereAI::movingSpeedZ);
    type.Field("isPaused", &ShpereAI::isPaused);
    type.Property("SpecialFlag", &ShpereAI::SpecialFlag, &ShpereAI::SetSpecialFlag);
    type.Operation("SetLevel", &ShpereAI::SetLevel);
    type.Operation("StartMoveToEnemy", &ShpereAI::StartMoveToEnemy);
}
FF_REGISTER_COMPONENT(ShpereAI)

namespace {
// An opponent without a record behaves as one with an empty record: all zeros.
const AIConfig& EmptyConfig() {
    static const AIConfig empty;
    return empty;
}
}  // namespace

const AIConfig& ShpereAI::Cfg() const {
    return config ? *config : EmptyConfig();
}

// The reference is kept as a component and cast across to the interface on use; with no attack
// found the cast yields null, which callers must check.
ISpecialAttack* ShpereAI::SpecialAttack() const {
    return dynamic_cast<ISpecialAttack*>(specialAttack.Get());
}

void ShpereAI::WhenCreated() {
    if (body) hitConnection = body->TakeHitHandler.Subscribe(this, &ShpereAI::OnHitTaken);
    for (const auto& c : GetObject().Components()) {
        // The first component that implements the interface wins; later ones are ignored.
        if (dynamic_cast<ISpecialAttack*>(c.get())) {
            specialAttack = c.get();
            break;
        }
    }
}

void ShpereAI::BeforeFirstFrame() {
    StartSequence(StartUp());
}

// StopAttack also runs the attack's callback, so an opponent switched off in mid-attack is not
// left waiting for its end.
void ShpereAI::WhenInactive() {
    if (ISpecialAttack* attack = SpecialAttack()) attack->StopAttack();
}

// Applies the record to fists, health, speeds and skin before the first wait, so SetLevel must
// store the new record before starting this.
Sequence ShpereAI::StartUp() {
    if (Player* player = GetWorld().FindFirst<Player>()) {
        enemyTransform = player->GetNode();
        rightHandPoint = player->GetHandsDefaultPoints()[0];
        leftHandPoint = player->GetHandsDefaultPoints()[1];
    }
    if (rightHand) rightHand->SetDmgMultiplier(Cfg().DmgMultiplier());
    if (leftHand) leftHand->SetDmgMultiplier(Cfg().DmgMultiplier());
    maxDistanceFromPlayer = Cfg().MaxDistance();
    minDistanceFromPlayer = Cfg().MinDistance();
    if (auto* health = GetObject().GetComponent<HealthComponent>())
        health->SetStartHealth(Cfg().StartHealth());
    movingSpeedX = Cfg().MovingSpeed();
    movingSpeedZ = Cfg().MovingSpeedZ();
    if (skin && Cfg().SkinConfig()) skin->SetSkin(Cfg().SkinConfig());
    co_await WaitRealSeconds(2.0f / Cfg().AttackSpeed());
    currentFist = GetRandom().Range(0, 2) == 0 ? rightHand : leftHand;
    // EveryFrame may have chosen an action during the wait above; starting a second one would
    // leave two running with only one handle.
    if (!currentSequence.IsSet()) currentSequence = StartSequence(Punch());
}

void ShpereAI::EveryFrame() {
    if (!isPaused) Steer();
    if (!currentSequence.IsSet() && !isPaused) ChooseAction();
}

void ShpereAI::Steer() {
    if (!body || !enemyTransform) return;
    const Vec3 me = GetNode().WorldPosition();
    const Vec3 player = enemyTransform->WorldPosition();
    if (rightHandPoint && leftHandPoint) {
        const float rx = rightHandPoint->WorldPosition().x - me.x;
        const float lx = leftHandPoint->WorldPosition().x - me.x;
        // Step sideways only when both of the player's fists lie to one side.
        if ((rx > 0.0f && lx > 0.0f) || (rx < 0.0f && lx < 0.0f)) {
            // The target lies one unit beyond the player, on the side of the fists. With fists at
            // 0.4 and 1.2 to the right, the body heads for the player's x plus 1.
            const Vec3 target = player + Vec3{rx > 0.0f ? 1.0f : -1.0f, 0.0f, 0.0f};
            const Vec3 d = Normalize(target - me);
            body->Move(d.x * movingSpeedX * 2.5f, 0.0f);
        }
    }
    const float dist = Distance(GetNode().WorldPosition(), enemyTransform->WorldPosition());
    // The approach speed is divided by the band's upper edge: without one there is no approach
    // (an unset record would otherwise walk the body off to infinity).
    if (dist > maxDistanceFromPlayer && maxDistanceFromPlayer > 0.0f)
        body->Move(0.0f, dist / maxDistanceFromPlayer * movingSpeedZ * -1.5f);
    // The push fades with closeness: at half the minimum distance it is 0.5 * 1.5 = 0.75 of
    // movingSpeedZ. A minimum of 0 never reaches the division, as no distance is below it.
    if (dist < minDistanceFromPlayer) body->Move(0.0f, dist / minDistanceFromPlayer * movingSpeedZ * 1.5f);
}

void ShpereAI::ChooseAction() {
    ISpecialAttack* attack = SpecialAttack();
    if (attack && GetRandom().Range(0, 10) >= 5) {
        GetLog().Error("StartAttack");
        attack->StartAttack([self = Ref<ShpereAI>(this)] {
            if (self) self->UnPause();
        });
        // Set after StartAttack returns, which works because the interface forbids an earlier
        // callback; one that came sooner would have its unpause overwritten here.
        isPaused = true;
        return;
    }
    if (leftHand) leftHand->Punch(0.0f);
    if (rightHand) rightHand->Punch(0.0f);
    SelectPunch();
    currentSequence = StartSequence(Punch());
}

// Takes the right hand when the player's x is smaller than the opponent's, otherwise the left,
// also when they are equal. Without a player the previous fist stays chosen.
void ShpereAI::SelectPunch() {
    if (!enemyTransform) return;
    currentFist =
        enemyTransform->WorldPosition().x - GetNode().WorldPosition().x < 0.0f ? rightHand : leftHand;
}

// One full punch: wait, charge frame by frame up to a random target between the record's pull
// bounds, strike, recover. At an attack speed of 2 the waits last 0.25 and 0.5 seconds.
Sequence ShpereAI::Punch() {
    co_await WaitRealSeconds(0.5f / Cfg().AttackSpeed());
    targerForceCharge = GetRandom().Range(Cfg().MinPull(), Cfg().MaxPull());
    while (currentFist && currentFist->ForceChargeProgress() < targerForceCharge) {
        currentFist->Pull(Cfg().PullForce());
        co_await NextFrame();
    }
    if (currentFist) currentFist->Punch(Cfg().PunchForce());
    co_await WaitRealSeconds(1.0f / Cfg().AttackSpeed());
    // Opens the way for EveryFrame to choose the next action.
    currentSequence.Reset();
}

void ShpereAI::OnHitTaken(Body&, int32_t dmg, Vec3) {
    // The limit itself counts: with a limit of 10, a hit of 10 stuns and one of 9 does not.
    if (!(Cfg().KnockoutDmgLimit() <= static_cast<float>(dmg))) return;
    // Before its first punch was chosen there is no fist to throw; the knockout still happens.
    if (currentFist) currentFist->Punch(Cfg().PunchForce());
    // This also ends an unfinished StartUp, MoveToEnemy or earlier Stun, so a heavy hit during a
    // stun starts its time afresh.
    StopAllSequences();
    currentSequence = StartSequence(Stun());
}

Sequence ShpereAI::Stun() {
    SpawnParticles();
    if (StunHandler.HasSubscribers())
        StunHandler.Raise(Camera::MainWorldToScreen(GetWorld(), GetNode().WorldPosition()));
    // Steering goes on during a stun, so zero speeds are what hold the body still. They are
    // restored from the record, not from saved values.
    movingSpeedX = 0.0f;
    movingSpeedZ = 0.0f;
    co_await WaitRealSeconds(Cfg().KnockoutTime());
    currentSequence.Reset();
    movingSpeedX = Cfg().MovingSpeed();
    movingSpeedZ = Cfg().MovingSpeedZ();
}

void ShpereAI::SpawnParticles() {
    const Vec3 p = GetNode().WorldPosition() + Vec3{0.0f, 0.75f, 0.0f};
    if (starsTemplate) {
        if (SceneObject* stars = GetWorld().Spawn(*starsTemplate, p)) {
            // The stars are timed to vanish as the stun ends; the sparks below get no such limit
            // here.
            GetWorld().Destroy(*stars, Cfg().KnockoutTime());
            stars->SetParent(&GetObject(), true);
        }
    }
    if (sparksTemplate) GetWorld().Spawn(*sparksTemplate, p);
}

// Heads for a point 1.2 units from the player along z. Time is counted in frame time, so frames of
// zero length do not use it up.
Sequence ShpereAI::MoveToEnemy(float time) {
    float t = 0.0f;
    while (t < time) {
        t += FrameTime();
        if (body && enemyTransform) {
            const Vec3 d = Normalize(enemyTransform->WorldPosition() + Vec3{0.0f, 0.0f, 1.2f} -
                                     GetNode().WorldPosition());
            body->Move(d.x * movingSpeedX, d.z * movingSpeedZ);
        }
        co_await NextFrame();
    }
}

void ShpereAI::StartMoveToEnemy(float time) {
    // The handle is not kept, so this movement does not hold back the choice of punches.
    StartSequence(MoveToEnemy(time));
}

void ShpereAI::SetLevel(std::shared_ptr<const AIConfig> aIConfig) {
    config = std::move(aIConfig);
    StopAllSequences();
    // A stopped action would otherwise keep its handle and block every later choice.
    currentSequence.Reset();
    if (leftHand) leftHand->Punch(0.0f);
    if (rightHand) rightHand->Punch(0.0f);
    StartSequence(StartUp());
}

}  // namespace ff
