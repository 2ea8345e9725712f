#pragma once
// One row of a loot table: a pickup template and how many copies to throw.

#include <cstdint>

#include "platform/scene/Template.hpp"

namespace ff {

template <typename T>
class TypeBuilder;

struct Loot {
    static void Describe(TypeBuilder<Loot>& type);

    TemplateRef Template;
    int32_t Count = 0;  // 0 or less throws nothing
};

}  // namespace ff
