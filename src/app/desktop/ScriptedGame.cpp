#include "app/desktop/ScriptedGame.hpp"

#include <cstdio>

#include "app/desktop/DesktopServices.hpp"
#include "app/shared/GameScript.hpp"
#include "app/shared/GameSession.hpp"
#include "app/shared/ScriptRunner.hpp"

namespace ff {

int RunScriptedGame(const AppOptions& options) {
    DesktopServices services = MakeScriptedServices(options);
    ScriptRunSetup setup;
    setup.fps = options.fps;
    setup.log = services.recordedLog;
    setup.analytics = services.recordedAnalytics;
    setup.audio = services.silentMixer;
    GameSession session(std::move(services.services), ScreenSize{options.windowWidth, options.windowHeight});
    session.GetWorld().SetCheatsEnabled(options.cheats);

    auto fail = [](int code, const std::string& message) {
        std::fprintf(stderr, "fistfight: %s\n", message.c_str());
        return code;
    };
    std::string error;
    GameScript script;
    if (!LoadGameScript(options.script, options.fps, &session.GetWorld().Scenes(), script, error))
        return fail(2, error);
    if (!session.GetWorld().Scenes().Find(options.scene)) {
        session.StartScene(options.scene, error);
        return fail(2, error);
    }
    if (!session.StartScene(options.scene, error)) return fail(1, error);
    switch (RunGameScript(session, script, setup, error)) {
        case ScriptOutcome::Finished:
            return 0;
        case ScriptOutcome::BadScript:
            return fail(2, error);
        case ScriptOutcome::Failed:
            return fail(1, error);
    }
    return 1;
}

}  // namespace ff
