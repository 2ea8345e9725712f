#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/TestWorld.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/UiRect.hpp"
#include "platform/ui/UiSystem.hpp"

namespace ff {
namespace {

TEST(CanvasOrder, CanvasesDrawBySortOrderAndKeepSceneOrderOnTies) {
    TestWorld world;
    for (const auto& [name, order] :
         std::vector<std::pair<std::string, int>>{{"A", 2}, {"B", 0}, {"C", 2}, {"D", 1}}) {
        SceneObject& canvas = world->CreateObject(name);
        canvas.AddComponent<Canvas>().sortOrder = order;
        world->CreateObject(name + "1", &canvas).AddComponent<UiRect>();
    }
    world.Step();
    std::vector<std::string> drawn;
    for (const UiRect* rect : world->GetUi().Elements())
        drawn.push_back(rect->GetObject().name);
    EXPECT_EQ(drawn, (std::vector<std::string>{"B1", "D1", "A1", "C1"}));
}

}  // namespace
}  // namespace ff
