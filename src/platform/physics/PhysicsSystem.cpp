#include "platform/physics/PhysicsSystem.hpp"

#include "platform/data/Codecs.hpp"
#include "platform/data/SceneFiles.hpp"
#include "platform/physics/Colliders.hpp"
#include "platform/physics/PhysicsBody.hpp"
#include "platform/physics/bullet/BulletWorld.hpp"
#include "platform/scene/World.hpp"

namespace ff {

namespace {

Vec3 WorldScaleOf(const SceneObject& object) {
    Vec3 scale = Vec3::One();
    for (const SceneObject* o = &object; o; o = o->Parent())
        scale = Scale(scale, o->GetNode().LocalScale());
    return scale;
}

}  // namespace

PhysicsSystem::PhysicsSystem(World& world) : world_(world), bullet_(std::make_unique<BulletWorld>()) {}

PhysicsSystem::~PhysicsSystem() = default;

void PhysicsSystem::SetGravity(Vec3 gravity) {
    bullet_->SetGravity(gravity);
}
void PhysicsSystem::SetLayersCollide(int a, int b, bool collide) {
    bullet_->SetLayersCollide(a, b, collide);
}

void PhysicsSystem::ResetLayers() {
    for (int a = 0; a < CollisionMatrix::kLayers; ++a)
        for (int b = a; b < CollisionMatrix::kLayers; ++b)
            if (!bullet_->LayersCollide(a, b)) bullet_->SetLayersCollide(a, b, true);
}

PhysicsBodyId PhysicsSystem::BodyOf(const SceneObject& object) const {
    const auto it = byObjectSlot_.find(object.GetHandle().slot);
    if (it == byObjectSlot_.end()) return {};
    const Entry& e = entries_[it->second];
    return e.object.Get() == &object ? e.body : PhysicsBodyId{};
}

void PhysicsSystem::Refresh(SceneObject& object) {
    // The entry under this slot is this object's, or a dead one's whose slot
    // it now holds: either way it goes.
    if (const auto it = byObjectSlot_.find(object.GetHandle().slot); it != byObjectSlot_.end())
        Remove(it->second);

    std::vector<ColliderShape> shapes;
    int layer = 0;
    const Vec3 scale = WorldScaleOf(object);
    for (const auto& c : object.Components()) {
        const auto* collider = dynamic_cast<const Collider*>(c.get());
        if (!collider || !collider->IsActiveAndEnabled()) continue;
        if (shapes.empty()) layer = collider->layer;
        shapes.push_back(collider->Shape(scale));
    }
    if (shapes.empty()) return;

    BodySettings settings;
    settings.layer = layer;
    const auto* body = object.GetComponent<PhysicsBody>();
    if (body && body->IsActiveAndEnabled()) {
        settings.type = body->isKinematic ? BodyType::Kinematic : BodyType::Dynamic;
        settings.mass = body->mass;
        settings.useGravity = body->useGravity;
        settings.linearDrag = body->drag;
        settings.continuous = body->continuous;
        if (body->freezeRotation) settings.angularFactor = Vec3::Zero();
    }
    const Node& node = object.GetNode();
    Entry entry;
    entry.object = &object;
    entry.lastPosition = node.WorldPosition();
    entry.lastRotation = node.WorldRotation();
    entry.dynamic = settings.type != BodyType::Static;
    entry.body = bullet_->CreateBody(settings, shapes, {entry.lastPosition, entry.lastRotation});
    byObjectSlot_[object.GetHandle().slot] = entries_.size();
    byBodyIndex_[entry.body.index] = entries_.size();
    entries_.push_back(entry);
}

void PhysicsSystem::Remove(size_t index) {
    Entry& e = entries_[index];
    bullet_->DestroyBody(e.body);
    byBodyIndex_.erase(e.body.index);
    // The stored handle keeps its slot after the object is gone, so a dead
    // object's entry leaves no key behind.
    if (const auto it = byObjectSlot_.find(e.object.GetHandle().slot);
        it != byObjectSlot_.end() && it->second == index)
        byObjectSlot_.erase(it);
    // Keep the vector dense: move the last entry into the hole.
    if (index != entries_.size() - 1) {
        entries_[index] = entries_.back();
        byBodyIndex_[entries_[index].body.index] = index;
        byObjectSlot_[entries_[index].object.GetHandle().slot] = index;
    }
    entries_.pop_back();
}

PhysicsSystem::Entry* PhysicsSystem::EntryOf(PhysicsBodyId body) {
    const auto it = byBodyIndex_.find(body.index);
    if (it == byBodyIndex_.end() || entries_[it->second].body != body) return nullptr;
    return &entries_[it->second];
}

void PhysicsSystem::Step(float seconds) {
    // The world tells its system of every end; an object freed without that keeps no stale body.
    for (size_t i = entries_.size(); i-- > 0;)
        if (!entries_[i].object) Remove(i);
    PushPlacements();
    bullet_->Step(seconds);
    PullPoses();
    DispatchContacts();
}

void PhysicsSystem::PushPlacements() {
    for (Entry& e : entries_) {
        const SceneObject* o = e.object.Get();
        if (!o) continue;
        const Node& node = o->GetNode();
        const Vec3 position = node.WorldPosition();
        const Quat rotation = node.WorldRotation();
        if (position == e.lastPosition && rotation == e.lastRotation) continue;
        bullet_->SetPose(e.body, {position, rotation});
        e.lastPosition = position;
        e.lastRotation = rotation;
    }
}

void PhysicsSystem::PullPoses() {
    for (Entry& e : entries_) {
        SceneObject* o = e.object.Get();
        if (!o || !e.dynamic) continue;
        if (const auto* body = o->GetComponent<PhysicsBody>(); body && body->isKinematic) continue;
        const BodyPose pose = bullet_->GetPose(e.body);
        o->GetNode().SetWorldPositionAndRotation(pose.position, pose.rotation);
        // Read back what the node now says, so float round trips through the
        // parent chain are not taken for a placement.
        e.lastPosition = o->GetNode().WorldPosition();
        e.lastRotation = o->GetNode().WorldRotation();
    }
}

void PhysicsSystem::DispatchContacts() {
    const std::vector<ContactBegin>& begins = bullet_->ContactBegins();
    for (size_t i = 0; i < begins.size(); ++i) {
        const ContactBegin& begin = begins[i];
        Entry* ea = EntryOf(begin.a);
        Entry* eb = EntryOf(begin.b);
        if (!ea || !eb) continue;
        Ref<SceneObject> a = ea->object;
        Ref<SceneObject> b = eb->object;
        if (!a || !b) continue;
        if (begin.trigger) {
            world_.DispatchTriggerEntry(*a, *b);
            // A handler may have destroyed either side: check again.
            if (a && b) world_.DispatchTriggerEntry(*b, *a);
            continue;
        }
        Collision onA;
        Collision onB;
        onA.other = b.Get();
        onB.other = a.Get();
        onA.pointCount = onB.pointCount = begin.pointCount;
        for (int p = 0; p < begin.pointCount; ++p) {
            onA.points[static_cast<size_t>(p)] = begin.points[static_cast<size_t>(p)].onA;
            onB.points[static_cast<size_t>(p)] = begin.points[static_cast<size_t>(p)].onB;
        }
        world_.DispatchCollision(*a, onA);
        if (a && b) world_.DispatchCollision(*b, onB);
    }
}

std::optional<RaycastHit> PhysicsSystem::Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                 uint32_t layerMask) {
    const std::optional<RayHit> hit = bullet_->RayCast(origin, direction, maxDistance, layerMask);
    if (!hit) return std::nullopt;
    Entry* e = EntryOf(hit->body);
    if (!e || !e->object) return std::nullopt;
    return RaycastHit{e->object.Get(), hit->point, hit->normal, hit->distance};
}

namespace {
// "physics": {"gravity": [0, -9.81, 0], "ignore": [[9, 9], [9, 8]], "isolated": [15]}: layer pairs
// that never meet, and layers that meet nothing at all.
[[maybe_unused]] const bool registeredPhysicsSetting =
    RegisterSceneSetting("physics", [](const Json& value, LoadContext& ctx, StagedScene& staged) {
        if (!value.is_object())
            return ctx.Fail("expected {\"gravity\": [x, y, z], \"ignore\": [[a, b], ...]}");
        Vec3 gravity{0.0f, -9.81f, 0.0f};
        std::vector<std::pair<int, int>> ignored;
        for (const auto& [key, item] : value.items()) {
            PathGuard guard(ctx, key);
            if (key == "gravity") {
                if (!Codec<Vec3>::Read(item, gravity, ctx)) return false;
            } else if (key == "ignore") {
                std::vector<std::vector<int32_t>> pairs;
                if (!Codec<std::vector<std::vector<int32_t>>>::Read(item, pairs, ctx)) return false;
                for (size_t i = 0; i < pairs.size(); ++i) {
                    PathGuard pairGuard(ctx, i);
                    if (pairs[i].size() != 2 || !CollisionMatrix::IsLayer(pairs[i][0]) ||
                        !CollisionMatrix::IsLayer(pairs[i][1]))
                        return ctx.Fail("expected a pair of layers [a, b], each 0..31");
                    ignored.emplace_back(pairs[i][0], pairs[i][1]);
                }
            } else if (key == "isolated") {
                std::vector<int32_t> layers;
                if (!Codec<std::vector<int32_t>>::Read(item, layers, ctx)) return false;
                for (size_t i = 0; i < layers.size(); ++i) {
                    PathGuard layerGuard(ctx, i);
                    if (!CollisionMatrix::IsLayer(layers[i])) return ctx.Fail("expected a layer 0..31");
                    for (int other = 0; other < CollisionMatrix::kLayers; ++other)
                        ignored.emplace_back(layers[i], other);
                }
            } else {
                return ctx.Fail("physics settings have no \"" + key + "\"");
            }
        }
        staged.settings.push_back([gravity, ignored](World& w) {
            PhysicsSystem& physics = w.GetPhysics();
            physics.ResetLayers();
            physics.SetGravity(gravity);
            for (const auto& [a, b] : ignored)
                physics.SetLayersCollide(a, b, false);
        });
        return true;
    });
}  // namespace

}  // namespace ff
