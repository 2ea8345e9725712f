#pragma once
// `--headless --script FILE`: the game on the scripted services, no window,
// stepped at --fps by the script's actions (docs/scripts.md).

#include "app/shared/AppOptions.hpp"

namespace ff {

// The process exit code: 0 done, 1 the run failed, 2 a bad argument or script.
int RunScriptedGame(const AppOptions& options);

}  // namespace ff
