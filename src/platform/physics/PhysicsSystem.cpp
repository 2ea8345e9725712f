/*
 * Ties scene objects to Bullet bodies and carries poses and contacts between the two. The entries
 * sit in a dense vector, and two index vectors lead to them, one by object slot and one by body
 * index; whatever adds, moves or removes an entry has to update both. Refresh builds an object's
 * body from its colliders and PhysicsBody, and Step runs the simulation between sending node
 * placements out and bringing poses and contacts back. At the end, the "physics" scene setting is
 * parsed into an action that sets up gravity and layers on a world.
 */
#include "platform/physics/PhysicsSystem.hpp"

#include <algorithm>

#include "platform/data/Codecs.hpp"
#include "platform/data/SceneFiles.hpp"
#include "platform/physics/Colliders.hpp"
#include "platform/physics/PhysicsBody.hpp"
#include "platform/physics/bullet/BulletWorld.hpp"
#include "platform/scene/World.hpp"

namespace ff {

namespace {

// Multiplies local scales up the parent chain and leaves rotations out: a parent at (2, 1, 1) and
// a child at (1, 3, 1) give (2, 3, 1).
Vec3 WorldScaleOf(const SceneObject& object) {
    Vec3 scale = Vec3::One();
    for (const SceneObject* o = &object; o; o = o->Parent())
        scale = Scale(scale, o->GetNode().LocalScale());
    return scale;
}

}  // namespace

PhysicsSystem::PhysicsSystem(World& world) : world_(world), bullet_(std::make_unique<BulletWorld>()) {
    // Room for a busy scene's bodies, so a fight's spawns grow nothing.
    entries_.reserve(128);
    // Scratch list that Refresh refills, so gathering shapes does not allocate each time.
    shapes_.reserve(8);
    Fit(byBodyIndex_, BulletWorld::kRoomForBodies);
}

PhysicsSystem::~PhysicsSystem() = default;

void PhysicsSystem::SetGravity(Vec3 gravity) {
    bullet_->SetGravity(gravity);
}
void PhysicsSystem::SetLayersCollide(int a, int b, bool collide) {
    bullet_->SetLayersCollide(a, b, collide);
}

void PhysicsSystem::ResetLayers() {
    // Pairs have no order, so b starts at a: 528 pairs instead of 1024, each layer with itself
    // included.
    for (int a = 0; a < CollisionMatrix::kLayers; ++a)
        for (int b = a; b < CollisionMatrix::kLayers; ++b)
            if (!bullet_->LayersCollide(a, b)) bullet_->SetLayersCollide(a, b, true);
}

// Fills shapes in component order and returns the layer of the first collider that counts, or 0
// when none does. With asSpawned, a collider's own enabled flag decides, because an object outside
// the scene is not active yet.
int PhysicsSystem::GatherShapes(const SceneObject& object, std::vector<ColliderShape>& shapes,
                                bool asSpawned) {
    shapes.clear();
    int layer = 0;
    const Vec3 scale = WorldScaleOf(object);
    for (const auto& c : object.Components()) {
        const auto* collider = dynamic_cast<const Collider*>(c.get());
        if (!collider || !(asSpawned ? collider->IsEnabled() : collider->IsActiveAndEnabled())) continue;
        if (shapes.empty()) layer = collider->layer;
        shapes.push_back(collider->Shape(scale));
    }
    return layer;
}

// Prepares for spawning count copies by walking the copy's active objects and grouping them by
// equal shape lists. If two objects share a shape list and a third differs, count 10 asks for 20
// spares of the first kind and 10 of the second, with index room for 30 more bodies.
void PhysicsSystem::ReserveBodies(const SceneObject& copy, size_t count) {
    // Every object of the copy that has colliders, with how many of its shape it holds.
    std::vector<std::pair<std::vector<ColliderShape>, size_t>> kinds;
    // (Out of the scene nothing is active yet: what counts is what will be.)
    std::vector<const SceneObject*> todo;
    // An inactive object cuts off its whole subtree, here at the root and below at each child.
    if (copy.ActiveSelf()) todo.push_back(&copy);
    std::vector<ColliderShape> shapes;
    size_t bodies = 0;
    while (!todo.empty()) {
        const SceneObject* object = todo.back();
        todo.pop_back();
        for (const auto& child : object->Children())
            if (child->ActiveSelf()) todo.push_back(child.get());
        GatherShapes(*object, shapes, true);
        // Objects without a counting collider get no body, though their children were queued above
        // and may.
        if (shapes.empty()) continue;
        ++bodies;
        const auto same =
            std::find_if(kinds.begin(), kinds.end(), [&](const auto& kind) { return kind.first == shapes; });
        if (same != kinds.end())
            ++same->second;
        else
            kinds.emplace_back(shapes, 1);
    }
    for (const auto& [kind, perCopy] : kinds)
        bullet_->KeepSpares(kind, perCopy * count);
    // Room in the indices for the copies' objects (their handles are taken
    // already) and for their bodies, so spawning them stores without growing.
    Fit(byObjectSlot_, Object::SlotCount());
    Fit(byBodyIndex_, bullet_->SlotCount() + bodies * count);
}

// Grows but never shrinks; new cells say kNoEntry, so an unused key finds nothing.
void PhysicsSystem::Fit(std::vector<uint32_t>& index, size_t size) {
    if (index.size() < size) index.resize(size, kNoEntry);
}

// At least doubles when it grows, so rising keys seldom reallocate: with 100 cells, key 100 makes
// 200 and key 500 makes 501.
void PhysicsSystem::Store(std::vector<uint32_t>& index, uint32_t key, size_t entry) {
    if (key >= index.size()) index.resize(std::max<size_t>(key + 1, 2 * index.size()), kNoEntry);
    index[key] = static_cast<uint32_t>(entry);
}

PhysicsBodyId PhysicsSystem::BodyOf(const SceneObject& object) const {
    const uint32_t entry = Lookup(byObjectSlot_, object.GetHandle().slot);
    if (entry == kNoEntry) return {};
    const Entry& e = entries_[entry];
    // A slot can be reused before the old object's entry is removed, so the entry must still name
    // this very object.
    return e.object.Get() == &object ? e.body : PhysicsBodyId{};
}

// Rebuilds the object's body from scratch, so it serves for gaining, losing and changing
// components alike. Only settings, shapes and the node's pose go into the new body; the old one's
// velocity is not passed on, and its id no longer finds an entry.
void PhysicsSystem::Refresh(SceneObject& object) {
    // The entry under this slot is this object's, or a dead one's whose slot
    // it now holds: either way it goes.
    if (const uint32_t entry = Lookup(byObjectSlot_, object.GetHandle().slot); entry != kNoEntry)
        Remove(entry);

    std::vector<ColliderShape>& shapes = shapes_;
    const int layer = GatherShapes(object, shapes, false);
    // The old entry is already gone, so an object that lost its last active collider ends up
    // without a body.
    if (shapes.empty()) return;

    BodySettings settings;
    settings.layer = layer;
    const auto* body = object.GetComponent<PhysicsBody>();
    // Without an active PhysicsBody the settings keep their default type, Static.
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
    // The same pose goes to the new body, so the next PushPlacements sees no placement until the
    // node moves.
    entry.lastPosition = node.WorldPosition();
    entry.lastRotation = node.WorldRotation();
    // True for kinematic bodies too, so that a later SetKinematic(false) lets PullPoses move the
    // node without a rebuild.
    entry.dynamic = settings.type != BodyType::Static;
    entry.body = bullet_->CreateBody(settings, shapes, {entry.lastPosition, entry.lastRotation});
    // entries_.size() is the place the entry takes in the push_back below, so both stores must
    // come before it.
    Store(byObjectSlot_, object.GetHandle().slot, entries_.size());
    Store(byBodyIndex_, entry.body.index, entries_.size());
    entries_.push_back(entry);
}

// Destroys the body and closes the gap with the last entry: removing 1 of entries 0 to 4 moves
// entry 4 to place 1. Positions and Entry pointers taken before the call may then be wrong.
void PhysicsSystem::Remove(size_t index) {
    Entry& e = entries_[index];
    bullet_->DestroyBody(e.body);
    byBodyIndex_[e.body.index] = kNoEntry;
    // The stored handle names the slot even when its object is gone; a newer
    // object in that slot keeps its own entry.
    const uint32_t slot = e.object.GetHandle().slot;
    if (Lookup(byObjectSlot_, slot) == index) byObjectSlot_[slot] = kNoEntry;
    // Keep the vector dense: move the last entry into the hole.
    const size_t last = entries_.size() - 1;
    if (index != last) {
        // Overwrites what e refers to, so the removed body and slot had to be read before this.
        entries_[index] = entries_.back();
        byBodyIndex_[entries_[index].body.index] = static_cast<uint32_t>(index);
        const uint32_t movedSlot = entries_[index].object.GetHandle().slot;
        // As above, the slot may by now belong to a newer object's entry, which must not be
        // redirected.
        if (Lookup(byObjectSlot_, movedSlot) == last) byObjectSlot_[movedSlot] = static_cast<uint32_t>(index);
    }
    entries_.pop_back();
}

// Compares the whole id, generation included, so the id of a destroyed body finds nothing even
// when its index is in use again. The pointer holds only until entries_ next changes.
PhysicsSystem::Entry* PhysicsSystem::EntryOf(PhysicsBodyId body) {
    const uint32_t entry = Lookup(byBodyIndex_, body.index);
    if (entry == kNoEntry || entries_[entry].body != body) return nullptr;
    return &entries_[entry];
}

// Drops dead entries from the back, because Remove fills the hole with the last entry, which has
// then been checked already. Placements go out before the simulation so that it starts from them,
// and poses come back before contacts so that handlers see the nodes where the step left them.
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
        // An exact comparison with the last known pose tells a placement by the game from a body's
        // own motion. Unmoved nodes are skipped, so a simulated body is not reset to its node each
        // step.
        if (position == e.lastPosition && rotation == e.lastRotation) continue;
        bullet_->SetPose(e.body, {position, rotation});
        e.lastPosition = position;
        e.lastRotation = rotation;
    }
}

void PhysicsSystem::PullPoses() {
    for (Entry& e : entries_) {
        SceneObject* o = e.object.Get();
        // Static bodies move only by placement, so their nodes already hold the right pose.
        if (!o || !e.dynamic) continue;
        // The entry's flag also covers kinematic bodies, so the live field decides whether the
        // node or the simulation leads.
        if (const auto* body = o->GetComponent<PhysicsBody>(); body && body->isKinematic) continue;
        const BodyPose pose = bullet_->GetPose(e.body);
        o->GetNode().SetWorldPositionAndRotation(pose.position, pose.rotation);
        // Read back what the node now says, so float round trips through the
        // parent chain are not taken for a placement.
        e.lastPosition = o->GetNode().WorldPosition();
        e.lastRotation = o->GetNode().WorldRotation();
    }
}

// Reports each new contact to both objects, a first and then b. Handlers run game code that may
// destroy objects or refresh bodies, so every pair is looked up afresh and checked again between
// its two calls.
void PhysicsSystem::DispatchContacts() {
    const std::vector<ContactBegin>& begins = bullet_->ContactBegins();
    for (size_t i = 0; i < begins.size(); ++i) {
        const ContactBegin& begin = begins[i];
        Entry* ea = EntryOf(begin.a);
        Entry* eb = EntryOf(begin.b);
        // An earlier handler in this loop may have removed either body.
        if (!ea || !eb) continue;
        // Copied out of the entries, because a handler can change entries_ and leave ea and eb
        // dangling.
        Ref<SceneObject> a = ea->object;
        Ref<SceneObject> b = eb->object;
        if (!a || !b) continue;
        if (begin.trigger) {
            world_.DispatchTriggerEntry(*a, *b);
            // A handler may have destroyed either side: check again.
            if (a && b) world_.DispatchTriggerEntry(*b, *a);
            continue;
        }
        // Both sides are filled in before the first handler runs. Each gets the other object and
        // the contact points on its own surface.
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

bool PhysicsSystem::RaycastHitsAny(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask) {
    // Takes whichever body the ray reports, since a yes or no does not need the nearest.
    const std::optional<PhysicsBodyId> body = bullet_->RayHitsAny(origin, direction, maxDistance, layerMask);
    if (!body) return false;
    // A hit counts when it is an object's; a body left without one (never so
    // between frames) takes the full cast, which reports the nearest hit only.
    if (const Entry* e = EntryOf(*body); e && e->object) return true;
    return Raycast(origin, direction, maxDistance, layerMask).has_value();
}

std::optional<RaycastHit> PhysicsSystem::Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                 uint32_t layerMask) {
    const std::optional<RayHit> hit = bullet_->RayCast(origin, direction, maxDistance, layerMask);
    if (!hit) return std::nullopt;
    Entry* e = EntryOf(hit->body);
    // A nearest body without a live object counts as a miss; nothing behind it is tried.
    if (!e || !e->object) return std::nullopt;
    return RaycastHit{e->object.Get(), hit->point, hit->normal, hit->distance};
}

namespace {
// "physics": {"gravity": [0, -9.81, 0], "ignore": [[9, 9], [9, 8]], "isolated": [15]}: layer pairs
// that never meet, and layers that meet nothing at all.
[[maybe_unused]] const bool registeredPhysicsSetting =
    RegisterSceneSetting("physics", [](const Json& value, LoadContext& ctx, StagedScene& staged) {
        // Everything is checked and collected into locals first. A failure returns before the
        // action is staged, so a faulty setting changes no part of the world's physics.
        if (!value.is_object())
            return ctx.Fail("expected {\"gravity\": [x, y, z], \"ignore\": [[a, b], ...]}");
        // Used when the scene gives no "gravity" key.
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
                    // The size test comes first, so that short lists are refused before their
                    // elements are read.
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
                    // Includes the layer itself: isolating 15 adds the pairs (15, 0) to (15, 31),
                    // so two bodies on layer 15 do not meet either.
                    for (int other = 0; other < CollisionMatrix::kLayers; ++other)
                        ignored.emplace_back(layers[i], other);
                }
            } else {
                // An unknown key fails the load, so a misspelt one does not pass unnoticed.
                return ctx.Fail("physics settings have no \"" + key + "\"");
            }
        }
        // Captures copies, because the action outlives this function's locals.
        staged.settings.push_back([gravity, ignored](World& w) {
            PhysicsSystem& physics = w.GetPhysics();
            // Must precede the ignored pairs: it makes all layers meet again, so pairs switched
            // off by an earlier scene do not linger.
            physics.ResetLayers();
            physics.SetGravity(gravity);
            for (const auto& [a, b] : ignored)
                physics.SetLayersCollide(a, b, false);
        });
        return true;
    });
}  // namespace

}  // namespace ff
