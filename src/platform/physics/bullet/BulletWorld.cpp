/*
 * Runs a Bullet dynamics world behind ids made of a slot and a generation. The slot indexes
 * bodies_, generations_ and stepWork_, which grow together, and it also tags Bullet's objects, so
 * ray hits and contacts lead back to an id. A change of settings or colliders takes the body out
 * of the world, alters it and inserts it again with the group and mask of its layer. A step
 * applies stored forces and drag, simulates, moves the trigger parts after their bodies and then
 * collects the contacts, in that order. Destroyed bodies go to a spare list that creation searches
 * before building a new one.
 */
#include "platform/physics/bullet/BulletWorld.hpp"

#include <algorithm>
#include <cmath>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletDynamicsCommon.h>

#include "platform/physics/bullet/BulletBody.hpp"
#include "platform/physics/bullet/BulletConvert.hpp"
#include "platform/physics/bullet/ContactTracker.hpp"
#include "platform/physics/bullet/LayerPairFilter.hpp"

namespace ff {
namespace {

// Rays look at the layers they are given, whatever the colliders' own masks say.
struct LayerRayCallback final : btCollisionWorld::ClosestRayResultCallback {
    LayerRayCallback(const btVector3& from, const btVector3& to, std::uint32_t layers)
        : ClosestRayResultCallback(from, to) {
        m_collisionFilterGroup = -1;
        m_collisionFilterMask = static_cast<int>(layers);
    }
    // The ray's mask is compared with the proxy's group alone: a mask of 5 lets layers 0 and 2
    // through, and a body inserted with group 0 is not hit.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return (proxy->m_collisionFilterGroup & m_collisionFilterMask) != 0;
    }
};

// Bullet's default pools (4096 manifolds and pair algorithms) cost more to set
// up than a fight's whole load; a game world has a few dozen pairs, and past
// the pool Bullet takes memory from the heap, so nothing else changes.
btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 128;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 128;
    return info;
}

}  // namespace

// Members are built in the order the class declares them, so the configuration exists before the
// dispatcher and both before the world. Destruction runs backwards, so the world goes before the
// parts it points to.
BulletWorld::BulletWorld()
    : configuration_(std::make_unique<btDefaultCollisionConfiguration>(PoolSizes())),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      pairFilter_(std::make_unique<LayerPairFilter>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       configuration_.get())),
      contacts_(std::make_unique<ContactTracker>()) {
    spares_.reserve(kMostSpares);
    // Room for a busy scene's bodies, so bodies come and go in a fight without allocating.
    bodies_.reserve(kRoomForBodies);
    generations_.reserve(kRoomForBodies);
    stepWork_.reserve(kRoomForBodies);
    freeSlots_.reserve(kRoomForBodies);
    world_->getPairCache()->setOverlapFilterCallback(pairFilter_.get());
    // Bounds of resting static bodies are refreshed when they are placed, not every step.
    world_->setForceUpdateAllAabbs(false);
    world_->setGravity(btVector3(0.0f, -9.81f, 0.0f));
}

// bodies_ is declared after world_ and so is destroyed first. Taking the bodies out here keeps the
// world from holding pointers to deleted objects while it is torn down.
BulletWorld::~BulletWorld() {
    for (auto& body : bodies_) {
        if (body && body->InWorld()) {
            body->RemoveFrom(*world_);
        }
    }
}

void BulletWorld::SetGravity(Vec3 gravity) {
    if (IsFinite(gravity)) {
        world_->setGravity(ToBt(gravity));
    }
}

Vec3 BulletWorld::Gravity() const {
    return FromBt(world_->getGravity());
}

PhysicsBodyId BulletWorld::CreateBody(const BodySettings& settings, std::span<const ColliderShape> colliders,
                                      const BodyPose& pose) {
    std::uint32_t slot = 0;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(bodies_.size());
        bodies_.emplace_back();
        generations_.push_back(0);
        stepWork_.push_back(0);
    }
    std::uint32_t& generation = generations_[slot];
    // A reused slot gets a new generation, so ids of its former bodies stop matching. After
    // UINT32_MAX the count goes on at 1, leaving out 0, which a slot holds before its first body.
    generation = generation == UINT32_MAX ? 1 : generation + 1;
    const BodyPose start = IsFinite(pose.position) && IsFinite(pose.rotation) ? pose : BodyPose{};
    const auto spare = std::find_if(spares_.rbegin(), spares_.rend(),
                                    [&](const auto& body) { return body->HasColliders(colliders); });
    if (spare != spares_.rend()) {
        (*spare)->Reuse(static_cast<int>(slot), settings, start);
        bodies_[slot] = std::move(*spare);
        // A reverse iterator's base lies one element further on, hence the extra step: for a match
        // at index 3, base would be 4 and the next one's base is 3.
        spares_.erase(std::next(spare).base());
    } else {
        bodies_[slot] = std::make_unique<BulletBody>(static_cast<int>(slot), settings, colliders, start);
    }
    NoteStepWork(slot);
    Insert(*bodies_[slot]);
    ++liveBodies_;
    return {slot, generation};
}

// The generation stays as it is: the emptied slot already makes Find return null for the old id,
// and the next CreateBody in this slot moves the generation on.
void BulletWorld::DestroyBody(PhysicsBodyId id) {
    BulletBody* body = Find(id);
    if (body == nullptr) {
        return;
    }
    if (body->InWorld()) {
        body->RemoveFrom(*world_);
    }
    // Pairs are remembered by slot, so the slot's next body would otherwise inherit these touches
    // and miss its own contact begins.
    contacts_->Forget(static_cast<int>(id.index));
    if (spares_.size() < mostSpares_) {
        spares_.push_back(std::move(bodies_[id.index]));
    } else {
        bodies_[id.index].reset();
    }
    // Step follows these flags into bodies_ without a null test, so an empty slot must have none.
    SetStepWork(id.index, 0);
    freeSlots_.push_back(id.index);
    --liveBodies_;
}

void BulletWorld::KeepSpares(std::span<const ColliderShape> colliders, std::size_t count) {
    std::size_t kept = static_cast<std::size_t>(std::count_if(
        spares_.begin(), spares_.end(), [&](const auto& body) { return body->HasColliders(colliders); }));
    if (kept >= count) return;
    // The room grows by the number about to be made: with room for 64, 3 matching spares and a
    // count of 10, it becomes 71. The spares made here thus take no room from destroyed bodies.
    mostSpares_ += count - kept;
    spares_.reserve(mostSpares_);
    // Made first, so the most recent spare (taken first) stays a destroyed body.
    std::vector<std::unique_ptr<BulletBody>> made;
    for (; kept < count; ++kept)
        made.push_back(std::make_unique<BulletBody>(-1, BodySettings{}, colliders, BodyPose{}));
    spares_.insert(spares_.begin(), std::make_move_iterator(made.begin()),
                   std::make_move_iterator(made.end()));
}

void BulletWorld::NoteStepWork(std::uint32_t slot) {
    const BulletBody* body = bodies_[slot].get();
    SetStepWork(slot, body == nullptr
                          ? 0
                          : static_cast<std::uint8_t>((body->IsPushedOrDragged() ? kPushedOrDragged : 0) |
                                                      (body->HasTriggerPart() ? kHasTriggerPart : 0)));
}

// Comparing old and new flags keeps both counts exact however often a slot is noted: going from 1
// to 2 lowers pushedOrDragged_ by one and raises withTriggerPart_ by one, while the same value
// again changes nothing.
void BulletWorld::SetStepWork(std::uint32_t slot, std::uint8_t work) {
    const std::uint8_t was = stepWork_[slot];
    pushedOrDragged_ += ((work & kPushedOrDragged) != 0) - ((was & kPushedOrDragged) != 0);
    withTriggerPart_ += ((work & kHasTriggerPart) != 0) - ((was & kHasTriggerPart) != 0);
    stepWork_[slot] = work;
}

bool BulletWorld::Contains(PhysicsBodyId id) const {
    return Find(id) != nullptr;
}

// Layer 3 gives group 8, and the mask is that layer's row of the matrix; the shift needs a layer
// from 0 to 31. Both are handed over on insertion, so a later change of layer or matrix needs
// another one.
void BulletWorld::Insert(BulletBody& body) {
    const int layer = body.Settings().layer;
    // A body without colliders meets nothing, not even rays.
    const std::uint32_t group = body.HasColliders() ? 1u << layer : 0u;
    const std::uint32_t mask = body.HasColliders() ? matrix_.Row(layer) : 0u;
    body.AddTo(*world_, static_cast<int>(group), static_cast<int>(mask));
}

bool BulletWorld::TakeOut(BulletBody& body) {
    const bool wasIn = body.InWorld();
    if (wasIn) {
        body.RemoveFrom(*world_);
    }
    return wasIn;
}

void BulletWorld::PutBack(BulletBody& body, bool wasIn) {
    if (wasIn) {
        Insert(body);
    }
}

void BulletWorld::SetEnabled(PhysicsBodyId id, bool enabled) {
    BulletBody* body = Find(id);
    if (body == nullptr || body->InWorld() == enabled) {
        return;
    }
    if (enabled) {
        Insert(*body);
    } else {
        body->RemoveFrom(*world_);
        // Unlike TakeOut, disabling drops the remembered touches, so a body enabled while still
        // overlapping another reports a new begin.
        contacts_->Forget(static_cast<int>(id.index));
    }
}

bool BulletWorld::IsEnabled(PhysicsBodyId id) const {
    const BulletBody* body = Find(id);
    return body != nullptr && body->InWorld();
}

void BulletWorld::SetSettings(PhysicsBodyId id, const BodySettings& settings) {
    BulletBody* body = Find(id);
    if (body == nullptr) {
        return;
    }
    const bool wasIn = TakeOut(*body);
    // Insert reads the layer from the body's settings, so the new ones must be in place before
    // PutBack.
    body->Configure(settings);
    NoteStepWork(id.index);
    PutBack(*body, wasIn);
}

void BulletWorld::SetType(PhysicsBodyId id, BodyType type) {
    const BulletBody* body = Find(id);
    if (body == nullptr || body->Type() == type) {
        return;
    }
    BodySettings settings = body->Settings();
    settings.type = type;
    SetSettings(id, settings);
}

void BulletWorld::SetKinematic(PhysicsBodyId id, bool kinematic) {
    const BulletBody* body = Find(id);
    // A static body stays static whichever value is passed.
    if (body != nullptr && body->Type() != BodyType::Static) {
        SetType(id, kinematic ? BodyType::Kinematic : BodyType::Dynamic);
    }
}

BodySettings BulletWorld::Settings(PhysicsBodyId id) const {
    const BulletBody* body = Find(id);
    return body != nullptr ? body->Settings() : BodySettings{};
}

void BulletWorld::SetColliders(PhysicsBodyId id, std::span<const ColliderShape> colliders) {
    BulletBody* body = Find(id);
    if (body == nullptr) {
        return;
    }
    const bool wasIn = TakeOut(*body);
    body->Reshape(colliders);
    NoteStepWork(id.index);
    PutBack(*body, wasIn);
}

void BulletWorld::SetPose(PhysicsBodyId id, const BodyPose& pose) {
    BulletBody* body = Find(id);
    if (body != nullptr && IsFinite(pose.position) && IsFinite(pose.rotation)) {
        body->Place(pose, world_.get());
    }
}

BodyPose BulletWorld::GetPose(PhysicsBodyId id) const {
    const BulletBody* body = Find(id);
    return body != nullptr ? body->Pose() : BodyPose{};
}

Vec3 BulletWorld::AngularVelocity(PhysicsBodyId id) const {
    const BulletBody* body = Find(id);
    return body != nullptr ? body->AngularVelocity() : Vec3::Zero();
}

void BulletWorld::SetAngularVelocity(PhysicsBodyId id, Vec3 velocity) {
    BulletBody* body = Find(id);
    if (body != nullptr && IsFinite(velocity)) {
        body->SetAngularVelocity(velocity);
    }
}

void BulletWorld::AddForce(PhysicsBodyId id, Vec3 force) {
    BulletBody* body = Find(id);
    if (body != nullptr && IsFinite(force)) {
        body->AddForce(force);
        // Step visits flagged slots alone, so a body without drag would keep its force unapplied
        // if the flag were not refreshed here.
        NoteStepWork(id.index);
    }
}

void BulletWorld::SetLayersCollide(int a, int b, bool collide) {
    if (!CollisionMatrix::IsLayer(a) || !CollisionMatrix::IsLayer(b) || matrix_.Collides(a, b) == collide) {
        return;
    }
    matrix_.Set(a, b, collide);
    // Bodies in the world still carry masks from the old matrix, so those on either layer are
    // inserted again. Bodies outside it get the new row at their next Insert.
    for (auto& body : bodies_) {
        if (body && body->InWorld() && (body->Settings().layer == a || body->Settings().layer == b)) {
            body->RemoveFrom(*world_);
            Insert(*body);
        }
    }
}

void BulletWorld::Step(float dt) {
    // The negated comparison refuses NaN as well as zero and negative steps. Clearing the begins
    // keeps a step that did not happen from reporting the last ones again.
    if (!(dt > 0.0f) || !std::isfinite(dt)) {
        contacts_->ClearBegins();
        return;
    }
    // Only bodies with something to do are touched (a byte per slot says so),
    // and the slots only when some body has it to do (most steps none is pushed).
    for (std::uint32_t slot = 0; pushedOrDragged_ > 0 && slot < stepWork_.size(); ++slot) {
        if (stepWork_[slot] & kPushedOrDragged) {
            bodies_[slot]->ApplyForceAndDrag(dt);
            // The force may now be spent, so the flags are worked out again; once no slot is
            // flagged, the loop ends early.
            NoteStepWork(slot);
        }
    }
    // With zero substeps allowed, Bullet simulates dt as one step and carries no leftover time
    // into the next call.
    world_->stepSimulation(dt, 0, dt);
    for (std::uint32_t slot = 0; withTriggerPart_ > 0 && slot < stepWork_.size(); ++slot) {
        if (stepWork_[slot] & kHasTriggerPart) {
            bodies_[slot]->FollowWithTriggerPart(*world_);
        }
    }
    contacts_->Update(*dispatcher_, generations_);
}

const std::vector<ContactBegin>& BulletWorld::ContactBegins() const {
    return contacts_->Begins();
}

bool BulletWorld::RayCanHit(Vec3 origin, Vec3 unit, float maxDistance, std::uint32_t layerMask) {
    return IsFinite(origin) && IsFinite(unit) && unit != Vec3::Zero() && maxDistance > 0.0f &&
           std::isfinite(maxDistance) && layerMask != 0;
}

std::optional<PhysicsBodyId> BulletWorld::RayHitsAny(Vec3 origin, Vec3 direction, float maxDistance,
                                                     std::uint32_t layerMask) const {
    const Vec3 unit = Normalize(direction);
    if (!RayCanHit(origin, unit, maxDistance, layerMask)) return std::nullopt;
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + unit * maxDistance);
    LayerRayCallback callback(from, to, layerMask);
    // The ray as Bullet's world hands it to its broadphase, and the test its
    // tree walk makes: a collider is tested exactly when its own (fattened)
    // bounds pass, since every node above it holds those bounds.
    btVector3 rayDir = to - from;
    rayDir.normalize();
    btVector3 inverse;
    unsigned int signs[3];
    for (int i = 0; i < 3; ++i) {
        // A zero component gets a huge finite inverse instead of a division by zero. The sign then
        // picks the bound the ray meets first on that axis: 0 for the minimum, 1 for the maximum
        // when it runs backwards.
        inverse[i] = rayDir[i] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / rayDir[i];
        signs[i] = inverse[i] < 0.0;
    }
    const btScalar lambdaMax = rayDir.dot(to - from);
    btTransform fromTransform;
    fromTransform.setIdentity();
    fromTransform.setOrigin(from);
    btTransform toTransform;
    toTransform.setIdentity();
    toTransform.setOrigin(to);
    // Bullet's ray test takes its objects writable, as its world holds them.
    const auto test = [&](const btCollisionObject* seen) {
        auto* object = const_cast<btCollisionObject*>(seen);
        // The cast holds because the constructor makes a btDbvtBroadphase, whose proxies are of
        // this type. Another broadphase would need another way to reach the bounds.
        auto* proxy = static_cast<btDbvtProxy*>(object->getBroadphaseHandle());
        if (proxy == nullptr || proxy->leaf == nullptr) return false;
        const btVector3 bounds[2] = {proxy->leaf->volume.Mins(), proxy->leaf->volume.Maxs()};
        btScalar tmin = 1.0f;
        if (!btRayAabb2(from, inverse, signs, bounds, tmin, 0.0f, lambdaMax)) return false;
        if (!callback.needsCollision(proxy)) return false;
        btCollisionWorld::rayTestSingle(fromTransform, toTransform, object, object->getCollisionShape(),
                                        object->getWorldTransform(), callback);
        // One callback serves all the tests, which works because the search ends at the first hit:
        // it is still empty whenever a new test starts.
        return callback.hasHit();
    };
    // The order is by slot, not distance: of two bodies on the ray, the lower slot is returned
    // even if it is farther away.
    for (std::uint32_t slot = 0; slot < bodies_.size(); ++slot) {
        const BulletBody* body = bodies_[slot].get();
        if (body == nullptr || !body->InWorld()) continue;
        if (test(&body->Rigid()) || (body->TriggerPart() != nullptr && test(body->TriggerPart())))
            return PhysicsBodyId{slot, generations_[slot]};
    }
    return std::nullopt;
}

std::optional<RayHit> BulletWorld::RayCast(Vec3 origin, Vec3 direction, float maxDistance,
                                           std::uint32_t layerMask) const {
    const Vec3 unit = Normalize(direction);
    if (!RayCanHit(origin, unit, maxDistance, layerMask)) return std::nullopt;
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + unit * maxDistance);
    LayerRayCallback callback(from, to, layerMask);
    world_->rayTest(from, to, callback);
    if (!callback.hasHit() || callback.m_collisionObject == nullptr) {
        return std::nullopt;
    }
    const btCollisionObject& object = *callback.m_collisionObject;
    const auto slot = static_cast<std::uint32_t>(ObjectTag::Slot(object));
    RayHit hit;
    // Destroyed and disabled bodies are out of the world, so the slot hit holds a living body and
    // this generation is its current one.
    hit.body = {slot, generations_[slot]};
    hit.point = FromBt(callback.m_hitPointWorld);
    hit.normal = Normalize(FromBt(callback.m_hitNormalWorld));
    // The fraction runs from 0 at the origin to 1 at maxDistance, so 0.25 of 20 gives 5.
    hit.distance = callback.m_closestHitFraction * maxDistance;
    hit.trigger = !object.hasContactResponse();
    return hit;
}

}  // namespace ff
