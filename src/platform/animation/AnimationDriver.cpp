/*
 * Connects an animation state machine to scene objects and registers both the component and the
 * loader of its controller asset. The machine is created on first use, and the public calls are
 * forwarded to it or give a neutral result while there is none. In Animate the machine advances,
 * writes a pose into pose_, and Apply puts that pose on the nodes. What was applied is remembered
 * per target in applied_, so that the next frame can take it off again before adding its own
 * values.
 */
#include "platform/animation/AnimationDriver.hpp"

#include <cstring>
#include <string>

#include "platform/animation/AnimationControllerJson.hpp"
#include "platform/data/TypeRegistry.hpp"
#include "platform/scene/World.hpp"
#include "platform/ui/Widgets.hpp"

namespace ff {

void AnimationDriver::Describe(TypeBuilder<AnimationDriver>& type) {
    type.Field("controller", &AnimationDriver::controller);
    type.Field("unscaledTime", &AnimationDriver::unscaledTime);
    type.Operation("SetTrigger", &AnimationDriver::SetTrigger);
    type.Operation("SetFloat", &AnimationDriver::SetFloat);
    type.Operation("Play", &AnimationDriver::Play);
    type.Operation("SetSpeed", &AnimationDriver::SetSpeed);
}
FF_REGISTER_COMPONENT(AnimationDriver)

namespace {
// The lambda runs during static initialisation, and the variable exists just to trigger it. The
// loader hands the parser's message to the context and returns null on failure, so a half-read
// controller is never passed on.
[[maybe_unused]] const bool registeredController = [] {
    TypeInfo& info = TypeRegistry::Instance().Add(TypeInfo::Kind::Asset, "AnimationController",
                                                  typeid(AnimationController));
    info.loadAsset = [](const Json& document, LoadContext& ctx) -> std::shared_ptr<const void> {
        auto controller = std::make_shared<AnimationController>();
        std::string error;
        if (!AnimationControllerFromJson(document, *controller, error)) {
            ctx.Fail(error);
            return nullptr;
        }
        return controller;
    };
    return true;
}();
}  // namespace

// Creates the machine at the first call that finds a controller; being const, it relies on
// machine_ being mutable. Until then it returns null, and calls such as SetTrigger are dropped,
// not stored for later.
AnimationStateMachine* AnimationDriver::Machine() const {
    if (!machine_ && controller) machine_.emplace(controller);
    return machine_ ? &*machine_ : nullptr;
}

// The machine reports whether the name was known, but this result is not passed on: an unknown
// trigger has no effect. SetFloat and Play behave the same way.
void AnimationDriver::SetTrigger(std::string_view name) {
    if (auto* m = Machine()) m->SetTrigger(name);
}
void AnimationDriver::ResetTrigger(std::string_view name) {
    if (auto* m = Machine()) m->ResetTrigger(name);
}
void AnimationDriver::SetFloat(std::string_view name, float value) {
    if (auto* m = Machine()) m->SetFloat(name, value);
}
float AnimationDriver::GetFloat(std::string_view name) const {
    const auto* m = Machine();
    return m ? m->GetFloat(name) : 0.0f;
}
void AnimationDriver::Play(std::string_view state) {
    if (auto* m = Machine()) m->Play(state);
}
void AnimationDriver::SetSpeed(float speed) {
    if (auto* m = Machine()) m->SetSpeed(speed);
}
float AnimationDriver::Speed() const {
    const auto* m = Machine();
    return m ? m->Speed() : 1.0f;
}
AnimationStateInfo AnimationDriver::CurrentState() const {
    const auto* m = Machine();
    return m ? m->CurrentState() : AnimationStateInfo{};
}
void AnimationDriver::SetNormalizedTime(float t) {
    if (auto* m = Machine()) m->SetNormalizedTime(t);
}

// Looks up each target once, even if the lookup fails, as resolved is set before the walk. A path
// goes down one child per step: "Body/ArmL" first finds the child Body, then ArmL below it. The
// empty path skips the loop and gives the driver's own object; a missing child ends the walk with
// null.
void AnimationDriver::ResolveTargets() {
    const auto& targets = controller->targets;
    for (size_t i = 0; i < targets.size() && i < applied_.size(); ++i) {
        Applied& a = applied_[i];
        if (a.resolved) continue;
        a.resolved = true;
        SceneObject* found = &GetObject();
        std::string_view path = targets[i].path;
        while (found && !path.empty()) {
            const size_t slash = path.find('/');
            const std::string_view name = path.substr(0, slash);
            SceneObject* next = nullptr;
            for (const auto& child : found->Children())
                if (child->name == name) next = child.get();
            found = next;
            path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        }
        a.object = found;
    }
}

// Update comes before Sample, so a transition taken in this frame already shows the first pose of
// the new state.
void AnimationDriver::Animate() {
    AnimationStateMachine* m = Machine();
    if (!m) return;
    m->Update(unscaledTime ? GetTime().RealFrameTime() : FrameTime());
    m->Sample(pose_);
    Apply(pose_);
}

void AnimationDriver::Apply(const AnimationPose& pose) {
    ResolveTargets();
    const auto& targets = controller->targets;
    for (int i = 0; i < pose.count && i < static_cast<int>(targets.size()); ++i) {
        Applied& a = applied_[static_cast<size_t>(i)];
        SceneObject* o = a.object.Get();
        if (!o) continue;
        const AnimationTargetPose& p = pose.targets[static_cast<size_t>(i)];
        // The mask covers what any state animates on this target. When the current state has no
        // such track, the pose holds the neutral value, and applying it removes what the previous
        // state had added.
        const uint8_t mask = targets[static_cast<size_t>(i)].properties;
        Node& node = o->GetNode();
        // Take off what was applied last frame, then put on this frame's values.
        if (mask & PropertyBit(AnimationProperty::Position)) {
            // Others may move the node between frames and keep their change: with 5 applied last
            // frame and the node now at 12, the rest position is 7, and an offset of 6 gives 13.
            node.SetLocalPosition(node.LocalPosition() - a.position + p.position);
            a.position = p.position;
        }
        if (mask & PropertyBit(AnimationProperty::Scale)) {
            const Vec3 s = node.LocalScale();
            auto undo = [](float v, float by) { return by != 0.0f ? v / by : v; };
            // Dividing by last frame's factor recovers the rest scale: a node at 6 with factor 2
            // rests at 3, and a new factor of 1.5 makes it 4.5.
            const Vec3 rest{undo(s.x, a.scale.x), undo(s.y, a.scale.y), undo(s.z, a.scale.z)};
            node.SetLocalScale(Scale(rest, p.scale));
            a.scale = p.scale;
        }
        if (mask & PropertyBit(AnimationProperty::Rotation)) {
            // Last frame's rotation was worked out then; a held pose needs no new one.
            const Quat applied = a.rotationQuatKnown ? a.rotationQuat : Quat::Euler(a.rotation);
            const bool held = std::memcmp(&p.rotation, &a.rotation, sizeof(Vec3)) == 0;
            const Quat next = held ? applied : Quat::Euler(p.rotation);
            // The node holds rest * applied, so multiplying by the inverse on the right leaves
            // rest. The order matters, as quaternion products do not commute. Normalising stops
            // rounding errors from building up over the frames.
            const Quat rest = node.LocalRotation() * Inverse(applied);
            node.SetLocalRotation(Normalize(rest * next));
            a.rotation = p.rotation;
            a.rotationQuat = next;
            a.rotationQuatKnown = true;
        }
        if (mask & PropertyBit(AnimationProperty::Alpha)) {
            // Opacity is assigned outright, not combined with an earlier value, so anything else
            // written to it is replaced each frame while the target has an alpha track in some
            // state.
            if (auto* label = o->GetComponent<TextLabel>()) label->opacity = p.alpha;
            if (auto* image = o->GetComponent<ImageWidget>()) image->opacity = p.alpha;
        }
    }
}

}  // namespace ff
