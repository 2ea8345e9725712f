#pragma once
// The shared, read-only definition of an animation state machine, loaded from
// an asset: parameters, states with their property tracks, transitions.
// Names are resolved to indices at load, so the runtime compares no strings
// while it updates.

#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationPose.hpp"

namespace ff {

enum class AnimationParameterType : uint8_t { Float, Trigger };

struct AnimationParameter {
    std::string name;
    AnimationParameterType type = AnimationParameterType::Float;
    float defaultValue = 0.0f;  // floats only
};

enum class AnimationConditionKind : uint8_t { TriggerSet, Greater, Less };

struct AnimationCondition {
    AnimationConditionKind kind = AnimationConditionKind::TriggerSet;
    int parameter = 0;
    float threshold = 0.0f;
};

struct AnimationTransition {
    static constexpr int kAnyState = -1;
    int from = kAnyState;
    int to = 0;
    std::vector<AnimationCondition> conditions;  // all must hold
    bool hasExitTime = false;
    float exitTime = 0.0f;  // normalised time of the source state
    // Any-state transitions skip the state they lead to unless this is set
    // (then they restart it, as a second hit restarts "Hurt").
    bool canEnterSelf = false;
};

struct AnimationKeyframe {
    float time = 0.0f;          // seconds into the state
    Vec3 value = Vec3::Zero();  // alpha uses x
};

struct AnimationTrack {
    int target = 0;  // index into AnimationController::targets
    AnimationProperty property = AnimationProperty::Position;
    std::vector<AnimationKeyframe> keys;  // time order, at least one
};

struct AnimationState {
    std::string name;
    float length = 0.0f;  // seconds
    bool loop = false;
    float speed = 1.0f;
    std::vector<AnimationTrack> tracks;
};

struct AnimationTarget {
    std::string path;        // child object path from the animated object; empty = the object itself
    uint8_t properties = 0;  // PropertyBit of every property some state animates
    bool Animates(AnimationProperty p) const { return (properties & PropertyBit(p)) != 0; }
};

struct AnimationController {
    std::vector<AnimationParameter> parameters;
    std::vector<AnimationState> states;            // never empty once loaded
    std::vector<AnimationTransition> transitions;  // tried in this order
    std::vector<AnimationTarget> targets;          // at most AnimationPose::kMaxTargets
    int defaultState = 0;

    // -1 when there is none of that name.
    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;
};

}  // namespace ff
