/*
 * Registers two empty types in a registry local to the test and checks that reusing either a name
 * or a type ends the program with a message naming the clash.
 */
#include <gtest/gtest.h>

#include "platform/data/TypeRegistry.hpp"

namespace ff {
namespace {

struct FirstPoint {};
struct SecondPoint {};

TEST(TypeRegistryDeathTest, ANameOrATypeRegisteredTwiceStopsTheProgramSayingWhich) {
    TypeRegistry registry;
    registry.Add(TypeInfo::Kind::Record, "Point", typeid(FirstPoint));
    // The death statement runs in a child process, so this registry keeps only its first entry.
    EXPECT_DEATH_IF_SUPPORTED(registry.Add(TypeInfo::Kind::Record, "Point", typeid(SecondPoint)),
                              "type registry: two types are registered as \"Point\"");
    EXPECT_DEATH_IF_SUPPORTED(registry.Add(TypeInfo::Kind::Asset, "Spot", typeid(FirstPoint)),
                              "type registry: \"Spot\" is the type already registered as \"Point\"");
    // Both indexes still name the first entry.
    ASSERT_TRUE(registry.Find("Point"));
    EXPECT_EQ(registry.Find("Point"), registry.Find(typeid(FirstPoint)));
    EXPECT_FALSE(registry.Find(typeid(SecondPoint)));
}

}  // namespace
}  // namespace ff
