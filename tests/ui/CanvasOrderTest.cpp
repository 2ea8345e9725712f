/*
 * Builds small canvas trees, steps the world and compares the names of the laid-out elements, in
 * order, with the expected list. The list is refreshed by a step, so each change is followed by
 * one before it is read.
 */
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
    // A and C tie at 2, and A was created first, so the order is B (0), D (1), A, C.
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

// Runs one frame on every call, so the names reflect changes made just before it.
std::vector<std::string> LaidOut(TestWorld& world) {
    world.Step();
    std::vector<std::string> names;
    for (const UiRect* rect : world->GetUi().Elements())
        names.push_back(rect->GetObject().name);
    return names;
}

TEST(CanvasOrder, CanvasesAddedSwitchedOffOrDestroyedAtRunTimeComeAndGo) {
    TestWorld world;
    SceneObject& first = world->CreateObject("First");
    first.AddComponent<Canvas>();
    world->CreateObject("First1", &first).AddComponent<UiRect>();
    // Second has no Canvas yet, so its rect is missing from the first list.
    SceneObject& second = world->CreateObject("Second");
    world->CreateObject("Second1", &second).AddComponent<UiRect>();
    EXPECT_EQ(LaidOut(world), (std::vector<std::string>{"First1"}));

    second.AddComponent<Canvas>();
    EXPECT_EQ(LaidOut(world), (std::vector<std::string>{"First1", "Second1"}));
    first.SetActive(false);
    EXPECT_EQ(LaidOut(world), (std::vector<std::string>{"Second1"}));
    first.SetActive(true);
    world->Destroy(second);
    // LaidOut steps once more, giving a layout made after the object has gone.
    world.Step();  // it goes at the end of this frame
    EXPECT_EQ(LaidOut(world), (std::vector<std::string>{"First1"}));
    // A canvas below the root does not start a layout of its own.
    SceneObject& inner = world->CreateObject("Inner", &first);
    // Inner1 is listed once, after First1, as part of First's layout.
    inner.AddComponent<Canvas>();
    world->CreateObject("Inner1", &inner).AddComponent<UiRect>();
    EXPECT_EQ(LaidOut(world), (std::vector<std::string>{"First1", "Inner1"}));
}

}  // namespace
}  // namespace ff
