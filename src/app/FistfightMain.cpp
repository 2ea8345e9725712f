// fistfight: the game in a window, a scripted headless run of it, or the
// replay of a recorded session (in the window or headless).

#include <cstdio>
#include <string>

#include "app/desktop/ReplayGame.hpp"
#include "app/desktop/ScriptedGame.hpp"
#include "app/desktop/StartupHeap.hpp"
#include "app/desktop/WindowedGame.hpp"
#include "app/desktop/WindowedReplay.hpp"
#include "app/shared/AppOptions.hpp"
#include "app/shared/CrashReport.hpp"

int main(int argc, char** argv) {
    ff::PrepareStartupHeap();
    ff::InstallCrashReport("fistfight");
    ff::AppOptions options;
    std::string error;
    switch (ff::ParseAppOptions(argc, argv, options, error)) {
        case ff::ParseOutcome::Help:
            std::fputs(ff::AppUsage("fistfight").c_str(), stdout);
            return 0;
        case ff::ParseOutcome::Error:
            std::fprintf(stderr, "fistfight: %s\nTry fistfight --help.\n", error.c_str());
            return 2;
        case ff::ParseOutcome::Run:
            break;
    }
    if (!options.replay.empty()) {
        if (!options.toScript.empty()) return ff::RunRecordingToScript(options);
        return options.headless ? ff::RunHeadlessReplay(options) : ff::RunWindowedReplay(options);
    }
    return options.headless ? ff::RunScriptedGame(options) : ff::RunWindowedGame(options);
}
