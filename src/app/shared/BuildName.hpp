#pragma once
// FF_GAME_VERSION: the build's name in recordings, the source tree's git
// description written at build time (cmake/GameVersion.cmake). A build that
// does not generate it (a tool linking these sources) says "unknown".

#if __has_include("GameVersion.hpp")
#include "GameVersion.hpp"
#else
#define FF_GAME_VERSION "unknown"
#endif
