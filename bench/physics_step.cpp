// Cost of one fixed physics step in a fight-sized world: our layer (with its
// force, drag and contact bookkeeping) against a bare Bullet world with the
// same shapes and the same motion. Prints `name: value` lines.
//   bench-physics_step [--only layer|scene|bare|tuned|lazy]   (one backend, for a profiler)

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/core/MathHelpers.hpp"
#include "platform/physics/Colliders.hpp"
#include "platform/physics/PhysicsBody.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/physics/bullet/BulletWorld.hpp"
#include "platform/physics/bullet/LayerPairFilter.hpp"
#include "platform/scene/World.hpp"

namespace ff {
namespace {

constexpr float kStep = 0.02f;
constexpr int kStepsPerRun = 3000;  // a minute of fighting
constexpr int kRuns = 31;

// ---- Our layer ----------------------------------------------------------

class LayerBackend {
  public:
    using Handle = PhysicsBodyId;

    LayerBackend() { world_.SetGravity({0.0f, -9.81f, 0.0f}); }

    Handle AddBox(Vec3 half, Vec3 at) {
        const ColliderShape shape = ColliderShape::Box(half);
        return world_.CreateBody(Settings(BodyType::Static, 0.0f, false, 12), {&shape, 1},
                                 {at, Quat::Identity()});
    }
    Handle AddTorso(float radius, float height, Vec3 at) {
        const ColliderShape shape = ColliderShape::Capsule(radius, height);
        return world_.CreateBody(Settings(BodyType::Kinematic, 0.0f, false, 9), {&shape, 1},
                                 {at, Quat::Identity()});
    }
    Handle AddBall(float radius, float mass, Vec3 at, bool fist) {
        const ColliderShape shape = ColliderShape::Sphere(radius);
        BodySettings s = Settings(BodyType::Dynamic, mass, false, fist ? 8 : 10);
        s.continuous = fist;
        s.angularFactor = Vec3::Zero();
        return world_.CreateBody(s, {&shape, 1}, {at, Quat::Identity()});
    }

    Vec3 Position(Handle h) const { return world_.Position(h); }
    Vec3 Velocity(Handle h) const { return world_.Velocity(h); }
    void SetVelocity(Handle h, Vec3 v) { world_.SetVelocity(h, v); }
    void AddVelocityChange(Handle h, Vec3 dv) { world_.AddVelocityChange(h, dv); }
    void AddForce(Handle h, Vec3 f) { world_.AddForce(h, f); }
    void SetKinematic(Handle h, bool kinematic) { world_.SetKinematic(h, kinematic); }
    void Place(Handle h, Vec3 at) { world_.SetPose(h, {at, Quat::Identity()}); }

    // The step and what the engine reads after it: every begin, as it would
    // hand them to the components.
    int Step() {
        world_.Step(kStep);
        int begins = 0;
        for (const ContactBegin& b : world_.ContactBegins()) {
            begins += world_.Contains(b.a) && world_.Contains(b.b) ? 1 : 0;
        }
        return begins;
    }

  private:
    static BodySettings Settings(BodyType type, float mass, bool gravity, int layer) {
        BodySettings s;
        s.type = type;
        s.mass = mass;
        s.useGravity = gravity;
        s.layer = layer;
        return s;
    }

    BulletWorld world_;
};

// ---- The scene layer ---------------------------------------------------
// The whole engine layer as the game uses it: objects with PhysicsBody and
// collider components, placement pushed from nodes, poses written back,
// begins dispatched to the objects' components.

class SceneBackend {
  public:
    using Handle = SceneObject*;

    SceneBackend() { world_.GetPhysics().SetGravity({0.0f, -9.81f, 0.0f}); }

    Handle AddBox(Vec3 half, Vec3 at) {
        SceneObject& o = Object(at);
        auto& box = o.AddComponent<BoxCollider>();
        box.size = half * 2.0f;
        box.layer = 12;
        return Activate(o);
    }
    Handle AddTorso(float radius, float height, Vec3 at) {
        SceneObject& o = Object(at);
        auto& capsule = o.AddComponent<CapsuleCollider>();
        capsule.radius = radius;
        capsule.height = height;
        capsule.layer = 9;
        auto& body = o.AddComponent<PhysicsBody>();
        body.isKinematic = true;
        body.useGravity = false;
        return Activate(o);
    }
    Handle AddBall(float radius, float mass, Vec3 at, bool fist) {
        SceneObject& o = Object(at);
        auto& sphere = o.AddComponent<SphereCollider>();
        sphere.radius = radius;
        sphere.layer = fist ? 8 : 10;
        auto& body = o.AddComponent<PhysicsBody>();
        body.mass = mass;
        body.useGravity = false;
        body.continuous = fist;
        body.freezeRotation = true;
        return Activate(o);
    }

    Vec3 Position(Handle h) const { return h->GetNode().WorldPosition(); }
    Vec3 Velocity(Handle h) const { return h->GetComponent<PhysicsBody>()->Velocity(); }
    void SetVelocity(Handle h, Vec3 v) { h->GetComponent<PhysicsBody>()->SetVelocity(v); }
    void AddVelocityChange(Handle h, Vec3 dv) { h->GetComponent<PhysicsBody>()->AddVelocityChange(dv); }
    void AddForce(Handle h, Vec3 f) { h->GetComponent<PhysicsBody>()->AddForce(f); }
    void SetKinematic(Handle h, bool kinematic) { h->GetComponent<PhysicsBody>()->SetKinematic(kinematic); }
    void Place(Handle h, Vec3 at) { h->GetNode().SetWorldPosition(at); }
    int Step() {
        world_.GetPhysics().Step(kStep);
        return 0;
    }

  private:
    SceneObject& Object(Vec3 at) {
        SceneObject& o = world_.CreateObject("body", nullptr, false);
        o.GetNode().SetLocalPosition(at);
        return o;
    }
    static Handle Activate(SceneObject& o) {
        o.SetActive(true);
        return &o;
    }

    World world_{{}};
};

// ---- Bare Bullet --------------------------------------------------------
// Plain: Bullet's defaults. Tuned: Bullet set up as our layer sets it up and
// doing the Bullet work it asks for — its pair filter, no bounds refresh of
// resting static bodies, kinematic bodies that are only kinematic, and the
// bounds of a placed body refreshed at once (ray casts before the next step
// see a body where it was placed) — without the layer's bookkeeping, so the
// difference to it is the bookkeeping alone.
// TunedLazyBounds leaves the refresh to the step, as the tuned world of
// earlier measurements did (printed beside, for comparison).
// Every kind gives a push as the layer does: the velocity change of one
// step's share of the force, made before the step. Bullet's own force goes
// into the velocity only in its solver, after the step's continuous
// collision has looked at the motion, so a world pushed that way plays a
// different fight (from the first punch on) and does different work.

enum class Bare { Plain, Tuned, TunedLazyBounds };

btVector3 Bt(Vec3 v) {
    return {v.x, v.y, v.z};
}
Vec3 Ours(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

template <Bare Kind>
class BareBackend {
    static constexpr bool Tuned = Kind != Bare::Plain;

  public:
    using Handle = btRigidBody*;

    BareBackend()
        : dispatcher_(&configuration_), world_(&dispatcher_, &broadphase_, &solver_, &configuration_) {
        world_.setGravity(btVector3(0.0f, -9.81f, 0.0f));
        if (Tuned) {
            world_.getPairCache()->setOverlapFilterCallback(&filter_);
            world_.setForceUpdateAllAabbs(false);
        }
    }
    ~BareBackend() {
        for (auto& body : bodies_) {
            world_.removeRigidBody(body.get());
        }
    }
    BareBackend(const BareBackend&) = delete;
    BareBackend& operator=(const BareBackend&) = delete;

    Handle AddBox(Vec3 half, Vec3 at) { return Add(std::make_unique<btBoxShape>(Bt(half)), 0.0f, at, false); }
    Handle AddTorso(float radius, float height, Vec3 at) {
        btRigidBody* body =
            Add(std::make_unique<btCapsuleShape>(radius, height - 2.0f * radius), 0.0f, at, true);
        return body;
    }
    Handle AddBall(float radius, float mass, Vec3 at, bool fist) {
        btRigidBody* body = Add(std::make_unique<btSphereShape>(radius), mass, at, false);
        if (fist) {
            body->setCcdMotionThreshold(0.5f * radius);
            body->setCcdSweptSphereRadius(radius);
        }
        return body;
    }

    Vec3 Position(Handle h) const { return Ours(h->getWorldTransform().getOrigin()); }
    Vec3 Velocity(Handle h) const { return Ours(h->getLinearVelocity()); }
    void SetVelocity(Handle h, Vec3 v) {
        if (!h->isKinematicObject()) {
            h->setLinearVelocity(Bt(v));
        }
    }
    void AddVelocityChange(Handle h, Vec3 dv) { SetVelocity(h, Velocity(h) + dv); }
    void AddForce(Handle h, Vec3 f) {
        if (!h->isKinematicObject()) {
            pushes_.push_back({h, f});
        }
    }
    void SetKinematic(Handle h, bool kinematic) {
        world_.removeRigidBody(h);
        const int flags = h->getCollisionFlags() &
                          ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
        const float mass = masses_[static_cast<std::size_t>(h->getUserIndex())];
        if (kinematic) {
            h->setMassProps(0.0f, btVector3(0, 0, 0));
            h->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        } else {
            btVector3 inertia(0, 0, 0);
            h->getCollisionShape()->calculateLocalInertia(mass, inertia);
            h->setMassProps(mass, inertia);
            h->setCollisionFlags(flags);
            h->setFlags(h->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            h->setGravity(btVector3(0, 0, 0));
        }
        Tag(*h, kinematic ? BodyType::Kinematic : BodyType::Dynamic);
        h->updateInertiaTensor();
        h->setLinearVelocity(btVector3(0, 0, 0));
        h->setAngularVelocity(btVector3(0, 0, 0));
        h->setInterpolationWorldTransform(h->getWorldTransform());
        world_.addRigidBody(h, -1, -1);
    }
    void Place(Handle h, Vec3 at) {
        btTransform t = h->getWorldTransform();
        t.setOrigin(Bt(at));
        h->setWorldTransform(t);
        if (Kind == Bare::Tuned) {
            world_.updateSingleAabb(h);
        }
    }
    int Step() {
        for (const Push& push : pushes_) {
            const float mass = masses_[static_cast<std::size_t>(push.body->getUserIndex())];
            SetVelocity(push.body, Velocity(push.body) + push.force * (kStep / mass));
        }
        pushes_.clear();
        world_.stepSimulation(kStep, 0, kStep);
        return 0;
    }

  private:
    struct Push {
        btRigidBody* body;
        Vec3 force;
    };

    btRigidBody* Add(std::unique_ptr<btCollisionShape> shape, float mass, Vec3 at, bool kinematic) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0.0f) {
            shape->calculateLocalInertia(mass, inertia);
        }
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
        auto body = std::make_unique<btRigidBody>(info);
        body->setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(at)));
        body->setUserIndex(static_cast<int>(bodies_.size()));
        if (kinematic) {
            // A body made with mass 0 is static too; the layer (and SetKinematic
            // here) makes a kinematic body only kinematic, which Bullet steps.
            const int flags = body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT;
            body->setCollisionFlags(Tuned ? flags & ~btCollisionObject::CF_STATIC_OBJECT : flags);
        }
        if (mass > 0.0f) {
            body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            body->setAngularFactor(0.0f);
        }
        if (mass > 0.0f || kinematic) {
            body->setActivationState(DISABLE_DEACTIVATION);
        }
        Tag(*body, mass > 0.0f ? BodyType::Dynamic : (kinematic ? BodyType::Kinematic : BodyType::Static));
        world_.addRigidBody(body.get(), -1, -1);
        body->setGravity(btVector3(0, 0, 0));
        masses_.push_back(mass);
        shapes_.push_back(std::move(shape));
        bodies_.push_back(std::move(body));
        return bodies_.back().get();
    }

    static void Tag(btRigidBody& body, BodyType type) {
        if (Tuned) {
            ObjectTag::Set(body, body.getUserIndex(), type);
        }
    }

    LayerPairFilter filter_;
    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
    std::vector<float> masses_;
    std::vector<Push> pushes_;  // this step's, with their room kept
};

// ---- The fight, the same for both ---------------------------------------

template <class Backend>
class Fight {
  public:
    Fight() {
        backend_.AddBox({6.0f, 0.5f, 6.0f}, {0.0f, -0.5f, 0.0f});
        backend_.AddBox({6.0f, 1.5f, 0.25f}, {0.0f, 1.5f, 6.0f});
        backend_.AddBox({6.0f, 1.5f, 0.25f}, {0.0f, 1.5f, -6.0f});
        backend_.AddBox({0.25f, 1.5f, 6.0f}, {6.0f, 1.5f, 0.0f});
        backend_.AddBox({0.25f, 1.5f, 6.0f}, {-6.0f, 1.5f, 0.0f});
        for (int i = 0; i < 2; ++i) {
            Fighter& f = fighters_[i];
            f.facing = i == 0 ? 1.0f : -1.0f;
            f.phase = 1.7f * static_cast<float>(i);
            f.centre = Centre(f, 0.0f);
            f.torso = backend_.AddTorso(0.35f, 1.6f, f.centre + Vec3(0.0f, 0.8f, 0.0f));
            f.head = backend_.AddBall(0.25f, 1.0f, HeadRest(f), false);
            for (int k = 0; k < 2; ++k) {
                f.fists[k].body = backend_.AddBall(0.15f, 0.5f, FistRest(f, k), true);
            }
        }
    }

    // One fixed step as the game drives it: placement, spring step work, the
    // simulation, then the begins. Returns the begins seen.
    int Step() {
        time_ += kStep;
        for (Fighter& f : fighters_) {
            f.centre = Centre(f, time_);
            backend_.Place(f.torso, f.centre + Vec3(0.0f, 0.8f, 0.0f));
            Spring(f.head, HeadRest(f), 60.0f);
            for (int k = 0; k < 2; ++k) {
                Fist& fist = f.fists[k];
                if (fist.held) {
                    const Vec3 target = PrePunch(f, k);
                    backend_.Place(fist.body,
                                   MoveTowards(backend_.Position(fist.body), target, 3.0f * kStep));
                } else {
                    Spring(fist.body, FistRest(f, k), 50.0f);
                }
            }
            Punches(f);
        }
        return backend_.Step();
    }

    std::uint64_t PoseHash(std::uint64_t hash = 1469598103934665603ull) const {
        for (const Fighter& f : fighters_) {
            for (const auto& body : {f.head, f.fists[0].body, f.fists[1].body}) {
                const Vec3 p = backend_.Position(body);
                for (const float v : {p.x, p.y, p.z}) {
                    hash = (hash ^ std::bit_cast<std::uint32_t>(v)) * 1099511628211ull;
                }
            }
        }
        return hash;
    }

  private:
    struct Fist {
        typename Backend::Handle body{};
        bool held = false;
    };
    struct Fighter {
        float facing = 1.0f;
        float phase = 0.0f;
        Vec3 centre;
        typename Backend::Handle torso{};
        typename Backend::Handle head{};
        Fist fists[2];
        float nextPunch = 0.5f;
        int nextFist = 0;
    };

    static Vec3 Centre(const Fighter& f, float t) {
        return {0.5f * std::sin(1.3f * t + f.phase), 0.0f, -1.0f * f.facing};
    }
    // Pulled back beside the torso, not into it.
    static Vec3 PrePunch(const Fighter& f, int k) {
        return f.centre + Vec3(k == 0 ? -0.6f : 0.6f, 1.2f, 0.05f * f.facing);
    }
    static Vec3 HeadRest(const Fighter& f) { return f.centre + Vec3(0.0f, 1.9f, 0.0f); }
    static Vec3 FistRest(const Fighter& f, int k) {
        return f.centre + Vec3(k == 0 ? -0.35f : 0.35f, 1.2f, 0.45f * f.facing);
    }

    // The game's spring: velocity change towards the rest point, then damping.
    void Spring(typename Backend::Handle body, Vec3 rest, float returnSpeed) {
        backend_.AddVelocityChange(body, (rest - backend_.Position(body)) * returnSpeed * kStep);
        backend_.SetVelocity(body, backend_.Velocity(body) * 0.9f);
    }

    // Every 0.8 s a fist is pulled back for 0.3 s, then thrown.
    void Punches(Fighter& f) {
        Fist& fist = f.fists[f.nextFist];
        if (!fist.held && time_ >= f.nextPunch) {
            backend_.SetKinematic(fist.body, true);
            fist.held = true;
        } else if (fist.held && time_ >= f.nextPunch + 0.3f) {
            backend_.SetKinematic(fist.body, false);
            backend_.AddForce(fist.body, {0.0f, 0.0f, 1000.0f * f.facing});
            fist.held = false;
            f.nextPunch += 0.8f;
            f.nextFist = 1 - f.nextFist;
        }
    }

    Backend backend_;
    Fighter fighters_[2];
    float time_ = 0.0f;
};

struct RunResult {
    double microsecondsPerStep;
    int begins;
    std::uint64_t hash;
};

template <class Backend>
RunResult Run() {
    Fight<Backend> fight;
    int begins = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kStepsPerRun; ++i) {
        begins += fight.Step();
    }
    const auto end = std::chrono::steady_clock::now();
    const double us = std::chrono::duration<double, std::micro>(end - start).count();
    return {us / kStepsPerRun, begins, fight.PoseHash()};
}

// The poses after every step of one fight, hashed: equal for two backends
// exactly when they played the same fight step by step.
template <class Backend>
std::uint64_t PathHash() {
    Fight<Backend> fight;
    std::uint64_t hash = 1469598103934665603ull;
    for (int i = 0; i < kStepsPerRun; ++i) {
        fight.Step();
        hash = fight.PoseHash(hash);
    }
    return hash;
}

}  // namespace
}  // namespace ff

// One backend's runs alone (for a profiler): "layer", "scene", "bare", "tuned" or "lazy".
int Only(const char* backend) {
    using namespace ff;
    const std::string name = backend;
    for (int i = 0; i < kRuns; ++i) {
        if (name == "layer") Run<LayerBackend>();
        if (name == "scene") Run<SceneBackend>();
        if (name == "bare") Run<BareBackend<Bare::Plain>>();
        if (name == "tuned") Run<BareBackend<Bare::Tuned>>();
        if (name == "lazy") Run<BareBackend<Bare::TunedLazyBounds>>();
    }
    return name == "layer" || name == "scene" || name == "bare" || name == "tuned" || name == "lazy" ? 0 : 2;
}

int main(int argc, char** argv) {
    using namespace ff;
    if (argc == 3 && std::string(argv[1]) == "--only") return Only(argv[2]);
    Run<LayerBackend>();  // warm-up
    Run<SceneBackend>();
    Run<BareBackend<Bare::Plain>>();
    Run<BareBackend<Bare::Tuned>>();
    Run<BareBackend<Bare::TunedLazyBounds>>();
    std::vector<double> layer;
    std::vector<double> bare;
    std::vector<double> tuned;
    std::vector<double> lazy;
    std::vector<double> scene;
    RunResult last{};
    std::vector<double> overTuned;  // each layer run over the tuned run beside it
    std::vector<double> overLazy;
    for (int i = 0; i < kRuns; ++i) {
        // The layer and the tuned world run back to back, each first in every
        // other pair: the one that runs first meets caches and predictors the
        // previous backend left, the second the ones its partner warmed.
        if (i % 2 == 0) last = Run<LayerBackend>();
        tuned.push_back(Run<BareBackend<Bare::Tuned>>().microsecondsPerStep);
        if (i % 2 == 1) last = Run<LayerBackend>();
        layer.push_back(last.microsecondsPerStep);
        lazy.push_back(Run<BareBackend<Bare::TunedLazyBounds>>().microsecondsPerStep);
        bare.push_back(Run<BareBackend<Bare::Plain>>().microsecondsPerStep);
        scene.push_back(Run<SceneBackend>().microsecondsPerStep);
        overTuned.push_back(layer.back() / tuned.back());
        overLazy.push_back(layer.back() / lazy.back());
    }
    // The machine is shared: medians of interleaved runs are the fair figures,
    // and a ratio is the median of ratios of runs made one after the other,
    // so a busy moment weighs on both sides of it.
    const auto median = [](std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const double layerUs = median(layer);
    const double bareUs = median(bare);
    const double tunedUs = median(tuned);
    const double lazyUs = median(lazy);
    const double sceneUs = median(scene);
    std::printf("steps_per_run: %d\n", kStepsPerRun);
    std::printf("runs: %d\n", kRuns);
    std::printf("layer_step_us: %.2f\n", layerUs);
    std::printf("bare_step_us: %.2f\n", bareUs);
    std::printf("layer_over_bare: %.3f\n", layerUs / bareUs);
    std::printf("bare_tuned_step_us: %.2f\n", tunedUs);
    std::printf("layer_over_bare_tuned: %.3f\n", median(overTuned));
    std::printf("bare_tuned_lazy_bounds_step_us: %.2f\n", lazyUs);
    std::printf("layer_over_bare_tuned_lazy_bounds: %.3f\n", median(overLazy));
    std::printf("scene_layer_step_us: %.2f\n", sceneUs);
    std::printf("scene_layer_over_bare: %.3f\n", sceneUs / bareUs);
    std::printf("contact_begins_per_run: %d\n", last.begins);
    std::printf("pose_hash: %016llx\n", static_cast<unsigned long long>(last.hash));
    // The same poses after every step: both sides played the same fight.
    const std::uint64_t layerPath = PathHash<LayerBackend>();
    const std::uint64_t tunedPath = PathHash<BareBackend<Bare::Tuned>>();
    std::printf("layer_path_hash: %016llx\n", static_cast<unsigned long long>(layerPath));
    std::printf("bare_tuned_path_hash: %016llx\n", static_cast<unsigned long long>(tunedPath));
    std::printf("same_fight_on_both_sides: %s\n", layerPath == tunedPath ? "yes" : "no");
    return 0;
}
