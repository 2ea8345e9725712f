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
#include "platform/scene/SpawnPool.hpp"
#include "platform/sequence/SequenceFramePool.hpp"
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
    // Routine frames are shared by every world of the process: the first one fills the pool.
    static const bool framesReady = (SequenceFramePool::KeepReady(512, 16), true);
    (void)framesReady;
    random_ = std::make_unique<Random>(services_.randomSeed);
    keyboard_ = std::make_unique<Keyboard>();
    physics_ = std::make_unique<PhysicsSystem>(*this);
    ui_ = std::make_unique<UiSystem>(*this);
    // Room for a busy scene's components, spawns and destructions, taken now
    // rather than in the frames of a fight.
    for (auto* list : {&frameList_, &stepList_, &afterFrameList_, &animateList_, &startQueue_})
        list->reserve(kRoomForComponents);
    destroyQueue_.reserve(kRoomForObjects);
    delayedDestroys_.reserve(kRoomForObjects);
    scratchObjects_.reserve(kRoomForObjects);
    sceneRoots_.reserve(kRoomForObjects);
}

World::~World() {
    // Objects go first, while the services they talk to still exist.
    tearingDown_ = true;
    for (const auto& root : sceneRoots_)
        Destroy(*root);
    for (const auto& root : persistentRoots_)
        Destroy(*root);
    FlushDestroyed();
    pools_.clear();
    sequences_->StopAll();
}

void World::Pause() {
    if (paused_) return;
    paused_ = true;
    PauseChanged.Raise(true);
}

void World::Resume() {
    if (!paused_) return;
    paused_ = false;
    PauseChanged.Raise(false);
}

void World::ReturnToForeground() {
    if (paused_ && !HasPauseScreen()) Resume();
}

void World::Back() {
    if (paused_) {
        RequestQuit();
    } else {
        Pause();
    }
}

bool World::BackKeyQueued() const {
    for (const KeyEvent& e : keyboard_->Queued())
        if (e.down && e.key == Key::Escape) return true;
    return false;
}

void World::TickPaused() {
    time_.BeginPausedFrame();
    keyboard_->BeginFrame();  // keys pressed meanwhile are not kept for later
    ui_->BeginPausedFrame(HasPauseScreen());
    Render();
    FlushDestroyed();
}

void World::Tick(float realSeconds) {
    const PhaseClock::time_point start = phaseTimes_ ? PhaseClock::now() : PhaseClock::time_point{};
    // Paused frames too: a recording replays the pause screen's taps.
    if (observer_) observer_->FrameStarting(*this, realSeconds);
    // The back key takes effect before the frame: the frame it pauses is a paused one.
    if (BackKeyQueued()) Back();
    if (paused_) {
        TickPaused();
        if (observer_) observer_->FrameEnded(*this);
        return;
    }
    time_.BeginFrame(realSeconds);
    keyboard_->BeginFrame();
    ui_->BeginFrame();
    RunStarts();
    RunPhysicsSteps();
    RunList(frameList_, kEveryFrame, &Component::EveryFrame);
    sequences_->ResumeAfterFrame();
    RunList(animateList_, kAnimate, &Component::Animate);
    RunList(afterFrameList_, kAfterFrame, &Component::AfterFrame);
    Render();
    sequences_->ResumeAtEndOfFrame();
    FlushDestroyed();
    PerformSceneLoad();
    if (observer_) observer_->FrameEnded(*this);
    if (phaseTimes_) {
        phaseTimes_->frame += SecondsSince(start);
        ++phaseTimes_->frames;
    }
}

void World::Render() {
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
        if (!(c->callbacks_ & bit) || !c->live_ || !c->started_ || c->object_->destroyRequested_) continue;
        (c->*call)();
        if (!(c->callbacks_ & bit)) listsDirty_ = true;
    }
}

void World::RunStarts() {
    const size_t count = startQueue_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = startQueue_[i];
        c->queuedForStart_ = false;
        if (c->live_ && !c->started_ && !c->object_->destroyRequested_) {
            c->started_ = true;
            c->BeforeFirstFrame();
        }
    }
    startQueue_.erase(startQueue_.begin(), startQueue_.begin() + static_cast<std::ptrdiff_t>(count));
}

void World::RunPhysicsSteps() {
    const int steps = time_.TakePhysicsSteps();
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
    if (c.started_ || c.queuedForStart_) return;
    c.queuedForStart_ = true;
    startQueue_.push_back(&c);
}

SceneObject& World::CreateObject(std::string name, SceneObject* parent, bool active) {
    auto object = CreateDetached(std::move(name));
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

SpawnPool* World::PoolFor(const Template& pattern) {
    for (const auto& pool : pools_)
        if (pool->Serves(pattern)) return pool.get();
    // Only a template owned by an asset (shared) can be told apart from a later one at its address.
    if (!pattern.ResetsCopies() || pattern.weak_from_this().expired()) return nullptr;
    std::string error;
    std::unique_ptr<SceneObject> pristine = pattern.Build(*this, error);
    if (!pristine) return nullptr;
    pools_.push_back(std::make_unique<SpawnPool>(pattern, std::move(pristine)));
    return pools_.back().get();
}

const SpawnPool* World::PoolOf(const Template& pattern) const {
    for (const auto& pool : pools_)
        if (pool->Serves(pattern)) return pool.get();
    return nullptr;
}

void World::KeepSpawnsReady(const Template& pattern, int count) {
    if (SpawnPool* pool = PoolFor(pattern)) {
        pool->KeepAtLeast(count);
        pool->Fill(*this);
    }
}

void World::ReserveSpawns(const Template& pattern, int count) {
    if (SpawnPool* pool = PoolFor(pattern)) {
        pool->Reserve(count);
        pool->Fill(*this);
    }
}

SceneObject* World::Spawn(const Template& pattern, Vec3 position) {
    std::string error;
    SpawnPool* pool = PoolFor(pattern);
    std::unique_ptr<SceneObject> copy = pool ? pool->Take(*this, error) : pattern.Build(*this, error);
    if (!copy) {
        GetLog().Error("Cannot spawn " + std::string(pattern.Name()) + ": " + error);
        return nullptr;
    }
    copy->GetNode().SetLocalPosition(position);
    copy->GetNode().SetLocalRotation(Quat::Identity());
    return &Attach(std::move(copy));
}

void World::Destroy(SceneObject& object) {
    if (object.destroyRequested_) return;
    object.ForEachInTree([](SceneObject& o) { o.destroyRequested_ = true; });
    destroyQueue_.push_back(Ref<SceneObject>(&object));
}

void World::Destroy(SceneObject& object, float delaySeconds) {
    delayedDestroys_.push_back({Ref<SceneObject>(&object), time_.Now() + delaySeconds});
}

void World::KeepAcrossLoads(SceneObject& object) {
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
        if (!found && o.name == name && !o.destroyRequested_) found = &o;
    });
    return found;
}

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
    root->node_.Moved();
    SceneObject& adopted = *root;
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
        if (!object.activeInHierarchy_ || object.destroyRequested_) return;
        if (c->created_ && !c->dying_) c->WhenCollisionBegins(collision);
    }
}

void World::DispatchTriggerEntry(SceneObject& object, SceneObject& other) {
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component* c = object.components_[i].get();
        if (!object.activeInHierarchy_ || object.destroyRequested_) return;
        if (c->created_ && !c->dying_) c->WhenTriggerEntered(other);
    }
}

}  // namespace ff
