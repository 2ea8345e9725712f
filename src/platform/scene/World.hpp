#pragma once
// World: one running game. It owns the scene's objects, the frame loop, the
// routines and the services (log, store, analytics, audio, random, input,
// physics, UI) that components reach through it.
//
// Frame order (Tick): time; input (keys, pointer events to UI controls);
// "before its first frame"; fixed physics steps (component step work,
// simulation with its callbacks, routines waiting for the step); per-frame
// work; routines waiting for the next frame or a timed wait; animation;
// after-frame work; render; routines waiting for the end of the frame;
// deferred destruction and scene loads.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/analytics/Analytics.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/log/Log.hpp"
#include "platform/scene/SceneCatalog.hpp"
#include "platform/scene/SceneObject.hpp"
#include "platform/scene/Template.hpp"
#include "platform/store/ProgressStore.hpp"
#include "platform/time/Time.hpp"

namespace ff {

class Random;
class Keyboard;
class PhysicsSystem;
class SequenceScheduler;
class UiSystem;
class FrameRenderer;
class FrameObserver;

struct WorldServices {
    std::unique_ptr<Log> log;
    std::unique_ptr<ProgressStore> store;
    std::unique_ptr<Analytics> analytics;
    std::unique_ptr<AudioSystem> audio;
    uint32_t randomSeed = 1;
};

// Wall-clock seconds spent in a frame's phases, summed over the frames run
// while a World has it set (benchmarks; costs nothing when unset).
struct FramePhaseTimes {
    double frame = 0.0;    // the whole Tick
    double physics = 0.0;  // simulation steps, with their pose write-back and contact callbacks
    double render = 0.0;   // the renderer's RenderWorld
    int64_t frames = 0;
};

struct ScreenSize {
    int width = 1080;
    int height = 1920;
};

class World {
  public:
    explicit World(WorldServices services);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // --- Frame loop --------------------------------------------------------
    void Tick(float realSeconds);

    // --- Services ----------------------------------------------------------
    Time& GetTime() { return time_; }
    SequenceScheduler& Sequences() { return *sequences_; }
    Log& GetLog() { return *services_.log; }
    ProgressStore& GetStore() { return *services_.store; }
    Analytics& GetAnalytics() { return *services_.analytics; }
    AudioSystem& GetAudio() { return *services_.audio; }
    Random& GetRandom() { return *random_; }
    Keyboard& GetKeyboard() { return *keyboard_; }
    PhysicsSystem& GetPhysics() { return *physics_; }
    UiSystem& GetUi() { return *ui_; }
    ScreenSize GetScreen() const { return screen_; }
    void SetScreen(ScreenSize size) { screen_ = size; }
    // Drawing (nothing on headless worlds).
    void SetRenderer(FrameRenderer* renderer) { renderer_ = renderer; }
    // Starts (or with null stops) summing the phase times of each Tick.
    void SetPhaseTimes(FramePhaseTimes* times) { phaseTimes_ = times; }
    // Told about every frame (null: nobody); not owned.
    void SetFrameObserver(FrameObserver* observer) { observer_ = observer; }

    // --- Objects -------------------------------------------------------------
    // A new root object (or child of `parent`) in the live scene.
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr, bool active = true);
    // An object outside the scene, to be filled and then attached.
    std::unique_ptr<SceneObject> CreateDetached(std::string name);
    SceneObject& Attach(std::unique_ptr<SceneObject> object, SceneObject* parent = nullptr);
    // A copy of a template at `position`, no rotation; created and active at once.
    SceneObject* Spawn(const Template& pattern, Vec3 position);
    // Destroys at the end of the frame (at once for the game's rules: the
    // object gets no more calls), or after `delaySeconds` of scaled time.
    void Destroy(SceneObject& object);
    void Destroy(SceneObject& object, float delaySeconds);
    // Marks a root object to survive scene loads.
    void KeepAcrossLoads(SceneObject& object);

    template <typename F>
    void ForEachObject(F&& visit) {
        for (size_t i = 0; i < sceneRoots_.size(); ++i)
            sceneRoots_[i]->ForEachInTree(visit);
        for (size_t i = 0; i < persistentRoots_.size(); ++i)
            persistentRoots_[i]->ForEachInTree(visit);
    }
    // First component of the type on an active object (or any object), tree order.
    template <typename T>
    T* FindFirst(bool includeInactive = false) {
        T* found = nullptr;
        ForEachObject([&](SceneObject& o) {
            if (!found && (includeInactive || o.ActiveInHierarchy()) && !o.IsDestroyRequested())
                found = o.GetComponent<T>();
        });
        return found;
    }
    SceneObject* FindObject(std::string_view name);
    const std::vector<std::unique_ptr<SceneObject>>& SceneRoots() const { return sceneRoots_; }

    // --- Scenes ----------------------------------------------------------------
    SceneCatalog& Scenes() { return catalog_; }
    // Replaces every loaded scene at the end of this frame. False if unknown.
    bool LoadScene(std::string_view name);
    // Same, reported through the returned request's flags.
    std::shared_ptr<SceneLoadRequest> LoadSceneInBackground(std::string_view name);
    // Loads now; for start-up and tests, never from inside a callback.
    bool LoadSceneNow(std::string_view name);
    const std::string& ActiveSceneName() const { return activeScene_; }

    // --- Called by objects and components ---------------------------------------
    void ComponentAdded(Component& component);
    void EnabledChanged(Component& component);
    void ActivationChanged(SceneObject& object);
    void DispatchCollision(SceneObject& object, const Collision& collision);
    void DispatchTriggerEntry(SceneObject& object, SceneObject& other);
    void ExtractRoot(SceneObject& root, std::unique_ptr<SceneObject>& out);
    void AdoptRoot(std::unique_ptr<SceneObject> root);
    void ChildAdded(SceneObject& child);

  private:
    void RegisterTree(SceneObject& root);
    void Activate(size_t begin, size_t end);
    void Deactivate(size_t begin, size_t end);
    void RegisterLists(Component& c);
    void QueueStart(Component& c);
    void RunStarts();
    void RunPhysicsSteps();
    void Render();
    template <typename Call>
    void RunList(std::vector<Component*>& list, uint8_t bit, Call call);
    void FlushDestroyed();
    void CompactLists();
    void TearDownCallbacks(SceneObject& root);
    void Release(SceneObject& root);
    void PerformSceneLoad();
    bool BuildAndSwap(std::string_view name);
    std::vector<std::unique_ptr<SceneObject>>& RootListOf(SceneObject& root);

    WorldServices services_;
    Time time_;
    std::unique_ptr<SequenceScheduler> sequences_;
    std::unique_ptr<Random> random_;
    std::unique_ptr<Keyboard> keyboard_;
    std::unique_ptr<PhysicsSystem> physics_;
    std::unique_ptr<UiSystem> ui_;
    FrameRenderer* renderer_ = nullptr;
    FramePhaseTimes* phaseTimes_ = nullptr;
    FrameObserver* observer_ = nullptr;
    ScreenSize screen_;

    std::vector<std::unique_ptr<SceneObject>> sceneRoots_;
    std::vector<std::unique_ptr<SceneObject>> persistentRoots_;
    std::vector<Component*> frameList_, stepList_, afterFrameList_, animateList_, startQueue_;
    std::vector<Ref<SceneObject>> destroyQueue_;
    struct DelayedDestroy {
        Ref<SceneObject> object;
        double at;
    };
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<SceneObject*> scratchObjects_;

    SceneCatalog catalog_;
    std::string activeScene_;
    std::string pendingScene_;
    std::vector<std::shared_ptr<SceneLoadRequest>> pendingRequests_;
    bool listsDirty_ = false;
};

// Something that draws the world once per frame (the GL renderer).
class FrameRenderer {
  public:
    virtual ~FrameRenderer() = default;
    virtual void RenderWorld(World& world) = 0;
};

}  // namespace ff
