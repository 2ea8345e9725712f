#pragma once
// The page's query string, mirroring the desktop flags that make sense in a
// browser: ?scene=Fight, ?mute, ?reset-progress, ?show-fps (the flags take no
// value, or any), plus ?fps=N, which steps the game exactly 1/N seconds per
// drawn frame whatever the real time (for tests and benchmarks). Values are
// URL-decoded and checked by the desktop's own option parser. Other keys are
// left to the page and only listed in `ignored`.

#include <string>
#include <string_view>

#include "app/shared/AppOptions.hpp"

namespace ff {

struct WebOptions {
    AppOptions app;
    double fixedStepFps = 0.0;  // 0: real time
    std::string ignored;        // keys of the query that are not ours, comma-separated
};

// False with a message when one of our keys has a bad value.
bool ParseWebQuery(std::string_view query, WebOptions& options, std::string& error);

}  // namespace ff
