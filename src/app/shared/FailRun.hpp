#pragma once
// How a run that cannot go on ends: one line on stderr naming the game, and
// the exit code (1 for a failure, 2 for bad input).

#include <cstdio>
#include <string>

namespace ff {

inline int FailRun(int code, const std::string& message) {
    std::fprintf(stderr, "fistfight: %s\n", message.c_str());
    return code;
}

}  // namespace ff
