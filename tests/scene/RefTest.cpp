/*
 * Checks, in builds without NDEBUG, that following a dead or unset reference ends the process with
 * a message naming the target's type.
 */
#include <gtest/gtest.h>

#include "platform/scene/NodeRef.hpp"
#include "platform/scene/World.hpp"

namespace ff {
namespace {

class Marker : public Component {
  public:
    int value = 7;
};

#ifndef NDEBUG
TEST(RefDeathTest, FollowingAReferenceToADeadOrUnsetTargetStopsNamingTheType) {
    World world{{}};
    SceneObject& object = world.CreateObject("Marked");
    Ref<Marker> marker = &object.AddComponent<Marker>();
    const NodeRef node = &object.GetNode();
    EXPECT_EQ(marker->value, 7);
    world.Destroy(object);
    world.Tick(1.0f / 60.0f);
    // The death checks below mean something only once the reference is empty, so the test stops
    // here otherwise.
    ASSERT_FALSE(marker);
    EXPECT_DEATH((void)marker->value,
                 "a reference to ff::.*Marker was followed after its target was destroyed");
    // A node reference reports SceneObject, not a node type.
    EXPECT_DEATH((void)(*node).LocalPosition(),
                 "a reference to ff::SceneObject was followed after its target was destroyed");
    EXPECT_DEATH((void)Ref<Marker>()->value, "a reference to ff::.*Marker was followed but was never set");
}
#endif

}  // namespace
}  // namespace ff
