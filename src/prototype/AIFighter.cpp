/*
 * Chooses the opponent's next punch in two ways: from the fighter's announcement of an ended move,
 * looked up in the reaction table, and from an idle clock run each frame. Both end in NextPunch,
 * which raises the punch's first event and clears isIdle, or sets it when no punch has that name.
 * That flag is what hands control to the clock.
 */
#include "prototype/AIFighter.hpp"

#include "platform/data/TypeRegistry.hpp"
#include "platform/scene/SceneObject.hpp"
#include "prototype/Fighter.hpp"

namespace ff {

namespace {
constexpr float kStartDelay = 0.2f;  // scaled seconds before the opening punch
}  // namespace

void AIFighter::Describe(TypeBuilder<AIFighter>& type) {
    type.Field("reactions", &AIFighter::reactions);
    type.Field("fighterPunches", &AIFighter::fighterPunches);
    type.Field("fighter", &AIFighter::fighter);
    type.Field("isIdle", &AIFighter::isIdle);
    type.Field("idleTime", &AIFighter::idleTime);
    type.Field("time", &AIFighter::time);
}
FF_REGISTER_COMPONENT(AIFighter)

void AIFighter::BeforeFirstFrame() {
    StartSequence(StartUp());
}

Sequence AIFighter::StartUp() {
    fighter = GetObject().GetComponent<Fighter>();
    // Subscribed before the wait, so a move that ends during the start delay is answered too.
    if (Fighter* f = fighter.Get())
        animationEndConnection = f->AnimationEndHandler.Subscribe(this, &AIFighter::OnFighterAnimationEnded);
    co_await WaitSeconds(kStartDelay);
    OpeningPunch();
}

void AIFighter::EveryFrame() {
    if (!isIdle) {
        isIdle = fighter && fighter->IsIdle;
        return;
    }
    // Counted only while idle and reset only here, so idle spells add up.
    time += FrameTime();
    if (time >= idleTime) {
        OpeningPunch();
        time = 0.0f;
        // Cleared even when OpeningPunch found no punch and set it; the count starts again once
        // the fighter is next seen idle.
        isIdle = false;
        if (Fighter* f = fighter.Get()) f->IsIdle = false;
    }
}

void AIFighter::OnFighterAnimationEnded(const std::string& stateName) {
    if (stateName == "Idle") {
        OpeningPunch();
        return;
    }
    for (size_t i = 0; i < reactions.size(); ++i) {
        if (reactions[i].Action != stateName) continue;
        // With three entries, a match at 0 or 1 uses its own reaction and a match at 2 uses entry
        // 0's.
        const size_t used = i + 1 == reactions.size() ? 0 : i;
        NextPunch(reactions[used].Reaction);
        return;
    }
    isIdle = true;
}

void AIFighter::OpeningPunch() {
    // An empty table throws nothing and leaves the opponent counting idle time.
    if (reactions.empty()) {
        isIdle = true;
        return;
    }
    NextPunch(reactions[0].Reaction);
}

void AIFighter::NextPunch(std::string_view name) {
    for (FighterPunch& punch : fighterPunches) {
        if (punch.Name != name) continue;
        // A punch without events still counts as thrown.
        if (!punch.Event.empty()) punch.Event[0].Raise();
        isIdle = false;
        return;
    }
    isIdle = true;
}

}  // namespace ff
