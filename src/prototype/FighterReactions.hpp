#pragma once
// A row of the scripted opponent's reaction table: when the move whose state
// is named Action ends, throw the punch named Reaction.

#include <string>

namespace ff {

template <typename T>
class TypeBuilder;

struct FighterReactions {
    static void Describe(TypeBuilder<FighterReactions>& type);
    std::string Action;
    std::string Reaction;
};

}  // namespace ff
