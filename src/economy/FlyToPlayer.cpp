/*
 * The StartUp sequence does the waiting and EveryFrame the chasing, with isStarted as the switch
 * between them.
 */
#include "economy/FlyToPlayer.hpp"

#include "platform/core/MathHelpers.hpp"
#include "platform/data/TypeRegistry.hpp"
#include "platform/scene/World.hpp"
#include "player/Player.hpp"

namespace ff {

void FlyToPlayer::Describe(TypeBuilder<FlyToPlayer>& type) {
    type.Field("delay", &FlyToPlayer::delay);
    type.Field("speed", &FlyToPlayer::speed);
    type.ReadOnly("isStarted", &FlyToPlayer::isStarted);
    type.ReadOnly("target", &FlyToPlayer::target);
}
FF_REGISTER_COMPONENT(FlyToPlayer)

void FlyToPlayer::BeforeFirstFrame() {
    startUpBegun_ = true;
    startUp_ = StartSequence(StartUp());
}

void FlyToPlayer::WhenActive() {
    // Before the first frame the start is left to BeforeFirstFrame; the running check prevents a
    // second wait.
    if (startUpBegun_ && !isStarted && !IsSequenceRunning(startUp_)) startUp_ = StartSequence(StartUp());
}

Sequence FlyToPlayer::StartUp() {
    // Looked up before the wait; without a player the target stays unset and the pickup does not
    // move.
    if (Player* player = GetWorld().FindFirst<Player>()) target = player->GetNode();
    co_await WaitRealSeconds(delay);
    isStarted = true;
}

void FlyToPlayer::EveryFrame() {
    if (!isStarted || !target) return;
    const float dt = FrameTime();
    // Moves at the speed from before this frame's increase: speed 2 and dt 0.5 allow 1 unit, then
    // speed becomes 2.5.
    GetNode().SetWorldPosition(MoveTowards(GetNode().WorldPosition(), target->WorldPosition(), dt * speed));
    speed += dt;
}

}  // namespace ff
