/*
 * Plays one script on a session that has no window and turns the outcome into the process exit
 * code. The script is loaded against the session's scene table, its setup is merged with the
 * command line, and only then are the recording and the scene started, so screen, store and seed
 * are in place before the scene loads. Trouble with the script, its setup or the scene name gives
 * 2, while a recording or scene that fails to start, or a failed run, gives 1.
 */
#include "app/desktop/ScriptedGame.hpp"

#include <cstdio>

#include "app/desktop/DesktopServices.hpp"
#include "app/shared/FailRun.hpp"
#include "app/shared/GameScript.hpp"
#include "app/shared/GameSession.hpp"
#include "app/shared/ScriptRunner.hpp"
#include "app/shared/SessionRecording.hpp"
#include "platform/random/Random.hpp"

namespace ff {

namespace {

// What the script sets before its scene loads. False when it clashes with the command line.
bool ApplyScriptSetup(const ScriptSetup& setup, const AppOptions& options, World& world, std::string& scene,
                      std::string& error) {
    const std::string& file = options.script;
    if (setup.scene) {
        // A scene named in both places is refused even when the two names agree, so neither source
        // silently wins.
        if (options.sceneGiven) {
            error = file + " names its scene (\"" + *setup.scene + "\"); leave out --scene";
            return false;
        }
        scene = *setup.scene;
    }
    if (setup.screen) {
        if (options.windowGiven) {
            error = file + " sets its screen; leave out --window";
            return false;
        }
        world.SetScreen(*setup.screen);
    }
    if (setup.store) {
        // The script replaces every stored value: never a player's saved progress.
        if (!options.dataDir.empty()) {
            error = file + " sets the whole store, which would replace the progress saved in --data-dir";
            return false;
        }
        // Cleared first, so keys the script does not list are absent rather than left at an
        // earlier value.
        world.GetStore().Clear();
        for (const auto& [key, value] : *setup.store)
            world.GetStore().SetInt(key, value);
    }
    if (setup.seed) world.GetRandom().Seed(*setup.seed);
    return true;
}

}  // namespace

int RunScriptedGame(const AppOptions& options) {
    DesktopServices services = MakeScriptedServices(options);
    ScriptRunSetup setup;
    setup.fps = options.fps;
    setup.log = services.recordedLog;
    setup.analytics = services.recordedAnalytics;
    setup.audio = services.silentMixer;
    GameSession session(std::move(services.services), ScreenSize{options.windowWidth, options.windowHeight});
    session.GetWorld().SetCheatsEnabled(options.cheats);

    std::string error;
    GameScript script;
    if (!LoadGameScript(options.script, options.fps, &session.GetWorld().Scenes(), script, error))
        return FailRun(2, error);
    // The command line's scene stands unless the script's setup replaces it.
    std::string scene = options.scene;
    if (!ApplyScriptSetup(script.setup, options, session.GetWorld(), scene, error)) return FailRun(2, error);
    // An unknown name is caught here to exit with 2; StartScene is called just for its error text.
    // The same call further down reports 1.
    if (!session.GetWorld().Scenes().Find(scene)) {
        session.StartScene(scene, error);
        return FailRun(2, error);
    }
    // Destroyed before the session: the recording ends with the world's last state.
    std::unique_ptr<SessionRecording> recording =
        StartSessionRecording(session, options, "script", scene, options.dataDir, error);
    // The error text decides, not the pointer: a null recording with no error means the run goes
    // on unrecorded.
    if (!error.empty()) return FailRun(1, error);
    if (recording) setup.recording = &recording->Recorder();
    if (!session.StartScene(scene, error)) return FailRun(1, error);
    switch (RunGameScript(session, script, setup, error)) {
        case ScriptOutcome::Finished:
            return 0;
        case ScriptOutcome::BadScript:
            return FailRun(2, error);
        case ScriptOutcome::Failed:
            return FailRun(1, error);
    }
    return 1;
}

}  // namespace ff
