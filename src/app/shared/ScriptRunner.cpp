/*
 * Runs script actions against a live session, either a whole script in step with the world's
 * frames or one action at once. RunGameScript plays the actions that are due, ticks the world once
 * and repeats; both ways go through ActionPlayer, which looks up the objects, acts on them and
 * builds the error messages. The outcome tells a script that names something the scene lacks
 * (BadScript) from a run that went wrong (Failed). Successful actions may also be handed to a
 * recorder.
 */
#include "app/shared/ScriptRunner.hpp"

#include <fstream>

#include "app/shared/GameSession.hpp"
#include "app/shared/WorldDump.hpp"
#include "platform/audio/MixerAudio.hpp"
#include "platform/data/LoadContext.hpp"
#include "platform/data/TypeRegistry.hpp"
#include "platform/input/Keyboard.hpp"
#include "platform/replay/FrameRecorder.hpp"
#include "platform/replay/StateHash.hpp"
#include "platform/ui/UiSystem.hpp"
#include "platform/ui/Widgets.hpp"

namespace ff {

namespace {

// By path ("Canvas/PunchArea") when the name has a slash, else the first of that name.
SceneObject* FindScriptObject(World& world, const std::string& name) {
    if (name.find('/') == std::string::npos) return world.FindObject(name);
    SceneObject* found = nullptr;
    world.ForEachObject([&](SceneObject& o) {
        // Two objects can share a path. The first one visited that is not about to be destroyed is
        // taken.
        if (!found && !o.IsDestroyRequested() && o.Path() == name) found = &o;
    });
    return found;
}

// Arguments may name objects as "#Name" (or "#Parent/Child"): the objects alive now.
void CollectNames(World& world, IdScope& scope) {
    world.ForEachObject([&](SceneObject& o) {
        if (o.IsDestroyRequested()) return;
        // emplace keeps an entry that is already there, so among objects of the same name the
        // first one visited wins. Each object is entered under both its name and its path.
        scope.ids.emplace(o.name, &o);
        scope.ids.emplace(o.Path(), &o);
    });
}

// Carries out single actions. The frame time is the one thing it remembers between them, so a
// script run needs the same player from start to end; it holds the session, script and setup by
// reference, and they must outlive it.
class ActionPlayer {
  public:
    ActionPlayer(GameSession& session, const GameScript& script, const ScriptRunSetup& setup)
        : session_(session),
          world_(session.GetWorld()),
          script_(script),
          setup_(setup),
          frameTime_(static_cast<float>(1.0 / setup.fps)) {}

    ScriptOutcome Play(const ScriptAction& a, std::string& error) {
        const ScriptOutcome outcome = Apply(a, error);
        // Recorded only once it has succeeded, so a failed action never enters the recording.
        if (outcome == ScriptOutcome::Finished && setup_.recording && RecordedAsAction(a))
            setup_.recording->AddAction(ScriptActionJson(a).dump());
        return outcome;
    }

    float FrameTime() const { return frameTime_; }

  private:
    ScriptOutcome Apply(const ScriptAction& a, std::string& error) {
        switch (a.kind) {
            case ScriptAction::Kind::PointerDown:
                Pointer(PointerEvent::Kind::Down, a);
                break;
            case ScriptAction::Kind::PointerMove:
                Pointer(PointerEvent::Kind::Move, a);
                break;
            case ScriptAction::Kind::PointerUp:
                Pointer(PointerEvent::Kind::Up, a);
                break;
            case ScriptAction::Kind::KeyDown:
                world_.GetKeyboard().QueueDown(a.key);
                break;
            case ScriptAction::Kind::KeyUp:
                world_.GetKeyboard().QueueUp(a.key);
                break;
            case ScriptAction::Kind::Joystick:
                return Joystick(a, error);
            case ScriptAction::Kind::Call:
                return Call(a, error);
            case ScriptAction::Kind::LoadScene:
                // StartScene has already written the reason; Fail puts the place in the script in
                // front of it.
                if (!session_.StartScene(a.scene, error)) return Fail(a, error, ScriptOutcome::Failed);
                break;
            case ScriptAction::Kind::Dump:
                return Dump(a, error);
            case ScriptAction::Kind::FrameTime:
                frameTime_ = a.seconds;
                break;
            case ScriptAction::Kind::Screen:
                world_.SetScreen(a.screen);
                break;
            case ScriptAction::Kind::Checkpoint:
                // The state is hashed as the earlier actions of this frame left it, so the place
                // of a checkpoint within its frame matters.
                if (HashWorldState(world_) != a.hash) {
                    error = "the state differs from the checkpoint (" + HashText(HashWorldState(world_)) +
                            ", expected " + HashText(a.hash) + ")";
                    return Fail(a, error, ScriptOutcome::Failed);
                }
                break;
            case ScriptAction::Kind::End:
                break;
        }
        return ScriptOutcome::Finished;
    }

    // Puts the place in front of a message already in `error` and passes the outcome through, so
    // that callers can return it directly. An action /3 of run.json at frame 90 gives "run.json:
    // /3 (frame 90): " and then the reason.
    ScriptOutcome Fail(const ScriptAction& a, std::string& error, ScriptOutcome outcome) {
        error = script_.file + ": " + a.path + " (frame " + std::to_string(a.frame) + "): " + error;
        return outcome;
    }

    SceneObject* Find(const ScriptAction& a, std::string& error) {
        SceneObject* object = FindScriptObject(world_, a.object);
        if (!object) error = "no object \"" + a.object + "\" in scene \"" + world_.ActiveSceneName() + "\"";
        return object;
    }

    void Pointer(PointerEvent::Kind kind, const ScriptAction& a) {
        world_.GetUi().QueuePointer({kind, a.pointer, a.x, a.y});
    }

    ScriptOutcome Joystick(const ScriptAction& a, std::string& error) {
        SceneObject* object = Find(a, error);
        if (!object) return Fail(a, error, ScriptOutcome::BadScript);
        // The ff:: is needed because inside this class plain Joystick means the method.
        ff::Joystick* joystick = object->GetComponent<ff::Joystick>();
        if (!joystick) {
            error = "object \"" + object->Path() + "\" has no Joystick";
            return Fail(a, error, ScriptOutcome::BadScript);
        }
        joystick->SetAxes(a.horizontal, a.vertical);
        return ScriptOutcome::Finished;
    }

    // Bound through the type registry, exactly as a scene's BoundEvent binding.
    ScriptOutcome Call(const ScriptAction& a, std::string& error) {
        SceneObject* object = Find(a, error);
        if (!object) return Fail(a, error, ScriptOutcome::BadScript);
        // Without a component the call goes to the object itself, bound as a SceneObject. With
        // one, the callee is the first component the named type accepts as an instance.
        Object* callee = object;
        const TypeInfo* type = TypeRegistry::Instance().Of<SceneObject>();
        if (!a.component.empty()) {
            type = TypeRegistry::Instance().Find(a.component);
            callee = nullptr;
            for (const auto& c : object->Components()) {
                if (!callee && type->isInstance && type->isInstance(*c)) callee = c.get();
            }
            if (!callee) {
                error = "object \"" + object->Path() + "\" has no " + a.component;
                return Fail(a, error, ScriptOutcome::BadScript);
            }
        }
        // The names are collected anew for each call, since earlier actions and frames may have
        // created or destroyed objects.
        IdScope scope;
        CollectNames(world_, scope);
        LoadContext ctx(&world_, &session_.Assets(), script_.file);
        ctx.SetScope(&scope);
        ctx.Push(a.path.substr(1));  // "/3" -> the action's index
        ctx.Push("args");
        const BoundCall call = type->Bind(a.operation, a.args, ctx);
        if (!call) {
            // The context was given the file and the action's path, so only the frame is added
            // here instead of the full prefix from Fail.
            error = ctx.Error() + " (frame " + std::to_string(a.frame) + ")";
            return ScriptOutcome::BadScript;
        }
        call(*callee);
        return ScriptOutcome::Finished;
    }

    ScriptOutcome Dump(const ScriptAction& a, std::string& error) {
        const Json dump = DumpWorld(world_, setup_.log, setup_.analytics);
        // Standard dumps take one line each, so that a reader can split the output by lines, and
        // are flushed at once. A dump to a file is indented instead and replaces what the file
        // held.
        if (a.file.empty()) {
            const std::string line = dump.dump() + "\n";
            std::fwrite(line.data(), 1, line.size(), setup_.output);
            std::fflush(setup_.output);
            return ScriptOutcome::Finished;
        }
        std::ofstream out(a.file, std::ios::binary | std::ios::trunc);
        out << dump.dump(2) << "\n";
        // A file that could not be opened is caught here as well, because writing to it leaves the
        // stream in a failed state.
        if (!out) {
            error = "cannot write the dump to \"" + a.file + "\"";
            return Fail(a, error, ScriptOutcome::Failed);
        }
        return ScriptOutcome::Finished;
    }

    GameSession& session_;
    World& world_;
    const GameScript& script_;
    const ScriptRunSetup& setup_;
    // Seconds the next tick advances; starts as one frame at the setup's rate (0.02 at 50 fps) and
    // changes with each FrameTime action.
    float frameTime_;
};

}  // namespace

ScriptOutcome RunGameScript(GameSession& session, const GameScript& script, const ScriptRunSetup& setup,
                            std::string& error) {
    World& world = session.GetWorld();
    ActionPlayer player(session, script, setup);
    size_t next = 0;
    while (next < script.actions.size()) {
        const int64_t frame = world.GetTime().FrameCount();
        // Actions for a frame already past run as well, so a script started on a world that has
        // run 10 frames first plays everything up to frame 10. The list must be sorted by frame: a
        // later one at the front holds back those behind it.
        while (next < script.actions.size() && script.actions[next].frame <= frame) {
            const ScriptAction& action = script.actions[next++];
            const ScriptOutcome outcome = player.Play(action, error);
            if (outcome != ScriptOutcome::Finished) return outcome;
            // An End stops the run even when more actions follow it.
            if (action.kind == ScriptAction::Kind::End) return ScriptOutcome::Finished;
        }
        // Without an End the run stops right after the last action and no frame follows, so input
        // queued by that action is not played.
        if (next == script.actions.size()) break;
        // The frame time is read after the actions, so a FrameTime action already applies to the
        // frame it stands before. The audio moves on by the same seconds to stay in step with the
        // world.
        world.Tick(player.FrameTime());
        if (setup.audio) setup.audio->Advance(player.FrameTime());
    }
    return ScriptOutcome::Finished;
}

ScriptOutcome RunScriptAction(GameSession& session, const GameScript& script, const ScriptAction& action,
                              const ScriptRunSetup& setup, std::string& error) {
    // The player lives for this one action, so a FrameTime action would have no lasting effect
    // here. The action's frame is used only in messages.
    ActionPlayer player(session, script, setup);
    return player.Play(action, error);
}

// Picks the actions a recording must keep as script text. Pointer and key input, frame seconds,
// screen changes and checkpoints have their own places in a recorded frame, and keeping them here
// too would play them twice.
bool RecordedAsAction(const ScriptAction& action) {
    switch (action.kind) {
        case ScriptAction::Kind::Joystick:
        case ScriptAction::Kind::Call:
        case ScriptAction::Kind::LoadScene:
            return true;
        default:
            return false;
    }
}

}  // namespace ff
