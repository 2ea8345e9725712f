/*
 * Checks that world positions and rotations read from a node stay right after its own or an
 * ancestor's placement, or its parent, changes. A small tree is built, then a list of named
 * changes is applied one at a time. After each one, the world values of all four objects are
 * compared with values worked out from the parent links and local values at that moment.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/World.hpp"

namespace ff {
namespace {

// The placement worked out from the local values, without anything kept.
Vec3 FreshPosition(const Node& node) {
    // Only the last level is worked out here; the levels above come from the parent's
    // TransformPoint. The parents are compared in the same round too.
    const Node* parent = node.Parent();
    return parent ? parent->TransformPoint(node.LocalPosition()) : node.LocalPosition();
}
// Recurses up to the root, so for a leaf under mid under root it gives root * mid * leaf, parent
// on the left. Scale plays no part.
Quat FreshRotation(const Node& node) {
    const Node* parent = node.Parent();
    return parent ? FreshRotation(*parent) * node.LocalRotation() : node.LocalRotation();
}

// Kept world placements follow every kind of change above them.
TEST(NodeCache, KeptWorldPlacementFollowsEveryChangeUpTheChain) {
    World world({});
    SceneObject& root = world.CreateObject("Root");
    SceneObject& mid = world.CreateObject("Mid", &root);
    SceneObject& leaf = world.CreateObject("Leaf", &mid);
    SceneObject& other = world.CreateObject("Other");
    root.GetNode().SetLocalPosition({1, 2, 3});
    root.GetNode().SetLocalRotation(Quat::Euler({0, 30, 0}));
    mid.GetNode().SetLocalPosition({0, 1, 0.5f});
    mid.GetNode().SetLocalScale({2, 2, 2});
    leaf.GetNode().SetLocalPosition({0.3f, 0, 0.7f});
    leaf.GetNode().SetLocalRotation(Quat::Euler({10, 0, 5}));
    other.GetNode().SetLocalPosition({-4, 0, 0});
    other.GetNode().SetLocalRotation(Quat::Euler({0, -90, 0}));

    struct Change {
        std::string what;
        std::function<void()> apply;
    };
    // The changes add up, so their order matters: "that parent moves" reaches the leaf only
    // because the entry before it put the leaf under other.
    const std::vector<Change> changes = {
        {"root moves",
         [&] {
             root.GetNode().SetLocalPosition({5, 0, -1});
         }},
        {"root turns",
         [&] {
             root.GetNode().SetLocalRotation(Quat::Euler({0, 75, 0}));
         }},
        {"mid scales",
         [&] {
             mid.GetNode().SetLocalScale({0.5f, 1, 3});
         }},
        {"mid rotates about its axis",
         [&] {
             mid.GetNode().Rotate({1, 0, 0}, 40);
         }},
        {"mid placed in world space",
         [&] {
             mid.GetNode().SetWorldPosition({2, 2, 2});
         }},
        {"root turned in world space",
         [&] {
             root.GetNode().SetWorldRotation(Quat::Euler({20, 0, 0}));
         }},
        {"leaf moves",
         [&] {
             leaf.GetNode().SetLocalPosition({1, 1, 1});
         }},
        {"leaf under another parent", [&] { leaf.SetParent(&other, false); }},
        {"that parent moves",
         [&] {
             other.GetNode().SetLocalPosition({0, 3, 0});
         }},
        {"mid under the leaf's parent", [&] { mid.SetParent(&other, true); }},
        {"leaf back under mid", [&] { leaf.SetParent(&mid, true); }},
        {"mid a root again", [&] { mid.SetParent(nullptr, false); }},
        {"the same value again", [&] { mid.GetNode().SetLocalPosition(mid.GetNode().LocalPosition()); }},
    };
    // Reading the leaf first gives it a value that could go stale; otherwise the check might be
    // its first read and prove nothing.
    for (const Change& change : changes) {
        (void)leaf.GetNode().WorldPosition();  // kept before the change
        (void)leaf.GetNode().WorldRotation();
        change.apply();
        for (const SceneObject* o : {&root, &mid, &leaf, &other}) {
            EXPECT_EQ(o->GetNode().WorldPosition(), FreshPosition(o->GetNode()))
                << change.what << ": " << o->name;
            EXPECT_EQ(o->GetNode().WorldRotation(), FreshRotation(o->GetNode()))
                << change.what << ": " << o->name;
        }
    }
}

}  // namespace
}  // namespace ff
