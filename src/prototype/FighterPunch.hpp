#pragma once
// A punch of the scripted opponent: its name, as reactions refer to it, and
// the scene-bound events that perform it (only the first is raised).

#include <string>
#include <vector>

#include "platform/signal/BoundEvent.hpp"

namespace ff {

template <typename T>
class TypeBuilder;

struct FighterPunch {
    static void Describe(TypeBuilder<FighterPunch>& type);
    std::string Name;
    std::vector<BoundEvent> Event;
};

}  // namespace ff
