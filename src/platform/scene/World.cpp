/*
 * Runs the game's frame loop and owns the object trees it works on. Objects enter through Attach,
 * which registers new trees and refreshes their activation; components then wait in the start
 * queue and are called from per-phase lists by Tick. Those lists hold raw pointers, so Destroy
 * only marks and queues an object, and Tick flushes the queue after the last pass. Calls made in
 * mid-frame may add objects and components, which is why the loops go by index and up to a size
 * taken beforehand or read afresh.
 */
#include "platform/scene/World.hpp"

#include <algorithm>
#include <chrono>

#include "platform/analytics/Analytics.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/input/Keyboard.hpp"
#include "platform/log/Log.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/random/Random.hpp"
#include "platform/scene/FrameObserver.hpp"
#include "platform/sequence/SequenceScheduler.hpp"
#include "platform/store/ProgressStore.hpp"
#include "platform/ui/UiSystem.hpp"

namespace ff {

namespace {
using PhaseClock = std::chrono::steady_clock;
double SecondsSince(PhaseClock::time_point start) {
    return std::chrono::duration<double>(PhaseClock::now() - start).count();
}
}  // namespace

World::World(WorldServices services) : services_(std::move(services)) {
    if (!services_.log) services_.log = std::make_unique<RecordingLog>();
    if (!services_.store) services_.store = std::make_unique<MemoryProgressStore>();
    if (!services_.analytics) services_.analytics = std::make_unique<RecordingAnalytics>();
    if (!services_.audio) services_.audio = std::make_unique<RecordingAudio>();
    sequences_ = std::make_unique<SequenceScheduler>(time_);
    random_ = std::make_unique<Random>(services_.randomSeed);
    keyboard_ = std::make_unique<Keyboard>();
    physics_ = std::make_unique<PhysicsSystem>(*this);
    ui_ = std::make_unique<UiSystem>(*this);
}

// Destroy leaves the root lists alone, so both can be walked here; the objects are dealt with in
// FlushDestroyed.
World::~World() {
    // Objects go first, while the services they talk to still exist.
    for (const auto& root : sceneRoots_)
        Destroy(*root);
    for (const auto& root : persistentRoots_)
        Destroy(*root);
    FlushDestroyed();
    sequences_->StopAll();
}

void World::Tick(float realSeconds) {
    const PhaseClock::time_point start = phaseTimes_ ? PhaseClock::now() : PhaseClock::time_point{};
    if (observer_) observer_->FrameStarting(*this, realSeconds);
    time_.BeginFrame(realSeconds);
    keyboard_->BeginFrame();
    ui_->BeginFrame();
    // Comes before the passes because RunList skips components that have not started; one started
    // here gets its first per-frame call in this same frame.
    RunStarts();
    RunPhysicsSteps();
    RunList(frameList_, kEveryFrame, &Component::EveryFrame);
    sequences_->ResumeAfterFrame();
    RunList(animateList_, kAnimate, &Component::Animate);
    RunList(afterFrameList_, kAfterFrame, &Component::AfterFrame);
    Render();
    sequences_->ResumeAtEndOfFrame();
    // Flushing and scene loading wait until no component list is being walked.
    FlushDestroyed();
    PerformSceneLoad();
    if (observer_) observer_->FrameEnded(*this);
    if (phaseTimes_) {
        phaseTimes_->frame += SecondsSince(start);
        ++phaseTimes_->frames;
    }
}

void World::Render() {
    // Without a renderer nothing is drawn or timed, though Tick still counts the frame.
    if (renderer_) {
        const PhaseClock::time_point start = phaseTimes_ ? PhaseClock::now() : PhaseClock::time_point{};
        renderer_->RenderWorld(*this);
        if (phaseTimes_) phaseTimes_->render += SecondsSince(start);
    }
    // Overlay labels live for one frame, drawn or not; later ones go to the next.
    ui_->Overlay().Clear();
}

template <typename Call>
void World::RunList(std::vector<Component*>& list, uint8_t bit, Call call) {
    // Components added during the pass have not started yet: stop at the old end.
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        // Checked at each call, since an earlier component in the pass may have switched off or
        // destroyed this one.
        if (!(c->callbacks_ & bit) || !c->live_ || !c->started_ || c->object_->destroyRequested_) continue;
        (c->*call)();
        // The bit can be cleared during the call itself. The entry is then stale but stays in
        // place, as removing it here would shift the ones still to be visited.
        if (!(c->callbacks_ & bit)) listsDirty_ = true;
    }
}

void World::RunStarts() {
    const size_t count = startQueue_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = startQueue_[i];
        // Cleared before the test, so a component passed over now can be queued again by
        // QueueStart.
        c->queuedForStart_ = false;
        if (c->live_ && !c->started_ && !c->object_->destroyRequested_) {
            // Set before the call, so that QueueStart refuses the component if the callback leads
            // back to it.
            c->started_ = true;
            c->BeforeFirstFrame();
        }
    }
    // Drops only the entries handled: if 3 were queued and their callbacks added 2, those 2 remain
    // for the next frame.
    startQueue_.erase(startQueue_.begin(), startQueue_.begin() + static_cast<std::ptrdiff_t>(count));
}

void World::RunPhysicsSteps() {
    const int steps = time_.TakePhysicsSteps();
    // Every step is a full round, with component work before the simulation and waiting routines
    // after it. Two steps due give two rounds, and none due skips them all.
    for (int s = 0; s < steps; ++s) {
        RunList(stepList_, kEveryPhysicsStep, &Component::EveryPhysicsStep);
        if (phaseTimes_) {
            const PhaseClock::time_point start = PhaseClock::now();
            physics_->Step(Time::kPhysicsStep);
            phaseTimes_->physics += SecondsSince(start);
        } else {
            physics_->Step(Time::kPhysicsStep);
        }
        sequences_->ResumeAfterPhysicsStep();
    }
}

void World::QueueStart(Component& c) {
    // The flag keeps a component switched off and on again before its start from being queued
    // twice.
    if (c.started_ || c.queuedForStart_) return;
    c.queuedForStart_ = true;
    startQueue_.push_back(&c);
}

SceneObject& World::CreateObject(std::string name, SceneObject* parent, bool active) {
    auto object = CreateDetached(std::move(name));
    // Set while still detached, so an object asked for as inactive is never activated on
    // attaching.
    object->activeSelf_ = active;
    return Attach(std::move(object), parent);
}

std::unique_ptr<SceneObject> World::CreateDetached(std::string name) {
    return std::make_unique<SceneObject>(*this, std::move(name));
}

SceneObject& World::Attach(std::unique_ptr<SceneObject> object, SceneObject* parent) {
    SceneObject& attached = *object;
    if (parent) {
        parent->AddChild(std::move(object));
    } else {
        AdoptRoot(std::move(object));
    }
    return attached;
}

// Returns null after logging when the template cannot build. Otherwise the world owns the copy and
// the caller gets a plain pointer.
SceneObject* World::Spawn(const Template& pattern, Vec3 position) {
    std::string error;
    std::unique_ptr<SceneObject> copy = pattern.Build(*this, error);
    if (!copy) {
        GetLog().Error("Cannot spawn " + std::string(pattern.Name()) + ": " + error);
        return nullptr;
    }
    // Placed before Attach, so callbacks run by attaching already see the spawn position.
    copy->GetNode().SetLocalPosition(position);
    copy->GetNode().SetLocalRotation(Quat::Identity());
    return &Attach(std::move(copy));
}

void World::Destroy(SceneObject& object) {
    if (object.destroyRequested_) return;
    // The whole tree is marked at once but only its top is queued. Destroying a child after its
    // parent therefore does nothing, while a child destroyed first keeps its own entry beside the
    // parent's.
    object.ForEachInTree([](SceneObject& o) { o.destroyRequested_ = true; });
    destroyQueue_.push_back(Ref<SceneObject>(&object));
}

void World::Destroy(SceneObject& object, float delaySeconds) {
    // Nothing is marked yet, so the object goes on getting calls meanwhile. At time 10 with a
    // delay of 2.5 the entry is due at 12.5.
    delayedDestroys_.push_back({Ref<SceneObject>(&object), time_.Now() + delaySeconds});
}

void World::KeepAcrossLoads(SceneObject& object) {
    // Becoming a root goes through AdoptRoot, which puts the object in sceneRoots_, where the
    // search below finds it. A root that is already persistent is not found and stays put.
    if (object.parent_) object.SetParent(nullptr);
    const auto it = std::find_if(sceneRoots_.begin(), sceneRoots_.end(),
                                 [&](const auto& p) { return p.get() == &object; });
    if (it == sceneRoots_.end()) return;
    persistentRoots_.push_back(std::move(*it));
    sceneRoots_.erase(it);
}

SceneObject* World::FindObject(std::string_view name) {
    SceneObject* found = nullptr;
    ForEachObject([&](SceneObject& o) {
        // The walk has no early exit, so the test on found keeps the first match. Scene roots come
        // before persistent ones, and inactive objects count too.
        if (!found && o.name == name && !o.destroyRequested_) found = &o;
    });
    return found;
}

// Leaves `out` untouched when the object is in neither list; SetParent relies on that to give up.
void World::ExtractRoot(SceneObject& root, std::unique_ptr<SceneObject>& out) {
    for (auto* list : {&sceneRoots_, &persistentRoots_}) {
        const auto it =
            std::find_if(list->begin(), list->end(), [&](const auto& p) { return p.get() == &root; });
        if (it != list->end()) {
            out = std::move(*it);
            list->erase(it);
            return;
        }
    }
}

void World::AdoptRoot(std::unique_ptr<SceneObject> root) {
    root->parent_ = nullptr;
    SceneObject& adopted = *root;
    // An object moved here by SetParent is already registered and must not be registered again;
    // only its activation may have changed.
    const bool wasAttached = adopted.attached_;
    sceneRoots_.push_back(std::move(root));
    if (!wasAttached) RegisterTree(adopted);
    ActivationChanged(adopted);
}

void World::ChildAdded(SceneObject& child) {
    if (!child.attached_) RegisterTree(child);
    ActivationChanged(child);
}

void World::DispatchCollision(SceneObject& object, const Collision& collision) {
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component* c = object.components_[i].get();
        // Tested again before each component, because a handler may destroy or switch off the
        // object: if the first of three does, the other two hear nothing.
        if (!object.activeInHierarchy_ || object.destroyRequested_) return;
        if (c->created_ && !c->dying_) c->WhenCollisionBegins(collision);
    }
}

// Tells only `object` about `other`; the reverse needs a second call. As with collisions, a
// component need not have started to be told.
void World::DispatchTriggerEntry(SceneObject& object, SceneObject& other) {
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component* c = object.components_[i].get();
        if (!object.activeInHierarchy_ || object.destroyRequested_) return;
        if (c->created_ && !c->dying_) c->WhenTriggerEntered(other);
    }
}

}  // namespace ff
