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
#include "platform/scene/WorldLocals.hpp"
#include "platform/signal/Signal.hpp"
#include "platform/store/ProgressStore.hpp"
#include "platform/time/Time.hpp"

namespace ff {

class Random;
class Keyboard;
class PhysicsSystem;
class SequenceScheduler;
class UiSystem;
class FrameRenderer;
class SpawnPool;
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

    // --- Pause ---------------------------------------------------------------
    // The one way to pause, for every caller: the scene's pause button, the
    // back key (Escape on the desktop), the window losing focus, the browser
    // page being hidden. A paused world's Tick runs no game code and moves
    // no clock: it lays the UI out, hands pointer events to the pause screen
    // (to nothing new when the scene has none) and draws. PauseChanged tells
    // the scene's pause screen, which shows itself and offers Resume.
    void Pause();
    void Resume();
    bool IsPaused() const { return paused_; }
    // Whether a pause screen listens, so the player sees the pause and can leave it.
    bool HasPauseScreen() const { return PauseChanged.HasSubscribers(); }
    // The window is back (focus regained, page shown): a pause nobody can
    // see ends here; one on the pause screen waits for the player's resume.
    void ReturnToForeground();
    // The back key: pauses a running game, quits a paused one. A queued
    // Escape is the back key (the desktop's, a phone's back button mapped to
    // it), acted on at the start of the frame that takes it.
    void Back();
    // Asks the app's loop to end after this frame (the pause screen's quit).
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }
    Signal<bool> PauseChanged;  // true when pausing, false when resuming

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
    // Debug keys (money, double punches, switches) act only when a run asks
    // for them (the game's --cheats, tests, scripts); off by default.
    bool CheatsEnabled() const { return cheatsEnabled_; }
    void SetCheatsEnabled(bool enabled) { cheatsEnabled_ = enabled; }
    // Told about every frame (null: nobody); not owned.
    void SetFrameObserver(FrameObserver* observer) { observer_ = observer; }
    // What game classes share within this world only (see WorldLocals).
    WorldLocals& Locals() { return locals_; }

    // --- Objects -------------------------------------------------------------
    // A new root object (or child of `parent`) in the live scene.
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr, bool active = true);
    // An object outside the scene, to be filled and then attached.
    std::unique_ptr<SceneObject> CreateDetached(std::string name);
    SceneObject& Attach(std::unique_ptr<SceneObject> object, SceneObject* parent = nullptr);
    // A copy of a template at `position`, no rotation; created and active at once.
    // Copies of templates that reset them are reused (see SpawnPool).
    SceneObject* Spawn(const Template& pattern, Vec3 position);
    // Keeps at least `count` copies of the template ready in this world (the
    // template's own figure), built now.
    void KeepSpawnsReady(const Template& pattern, int count);
    // A spawner of the loaded scene will throw up to `count` copies at once:
    // built now, at load, rather than in the frame that throws them.
    void ReserveSpawns(const Template& pattern, int count);
    // This world's pool for the template, if it has one.
    const SpawnPool* PoolOf(const Template& pattern) const;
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
    void TickPaused();
    bool BackKeyQueued() const;
    void Render();
    template <typename Call>
    void RunList(std::vector<Component*>& list, uint8_t bit, Call call);
    void FlushDestroyed();
    void CompactLists();
    void TearDownCallbacks(SceneObject& root);
    void Release(SceneObject& root);
    void ReturnPooledCopies(SceneObject& root);
    void PerformSceneLoad();
    bool BuildAndSwap(std::string_view name);
    // The pool of a template that resets its copies, made (with its pristine copy) on first use.
    SpawnPool* PoolFor(const Template& pattern);
    std::vector<std::unique_ptr<SceneObject>>& RootListOf(SceneObject& root);

    static constexpr size_t kRoomForComponents = 512;
    static constexpr size_t kRoomForObjects = 128;

    WorldServices services_;
    WorldLocals locals_;  // before the objects, so it outlives their clean-up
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
    bool cheatsEnabled_ = false;
    bool paused_ = false;
    bool quitRequested_ = false;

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

    std::vector<std::unique_ptr<SpawnPool>> pools_;
    bool tearingDown_ = false;  // the world's own end: destroyed copies are freed, not kept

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
