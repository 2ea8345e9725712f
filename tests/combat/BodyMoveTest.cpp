/*
 * Moves a body for a single frame and compares where it lands with a worked-out position, then
 * checks how a body takes a home point and returns to it. Each row of the table is a MoveCase;
 * MoveOnce builds a fresh world from it, steps that world once so there is a frame time, calls
 * Move and hands back the world position. Because no world is shared, rows cannot affect one
 * another. The second test drives SetPoint and ResetPosition directly, without stepping the world.
 */
#include <gtest/gtest.h>

#include <vector>

#include "combat/HomePoint.hpp"
#include "platform/testing/TestWorld.hpp"
#include "support/FightRig.hpp"

namespace ff {
namespace {

// Also the length of a push in the expected positions: a wall shoves the body by 1 unit per
// second, so 0.1 in this frame, while walking covers 2 * 0.1 = 0.2.
constexpr float kDt = 0.1f;

// The defaults describe a living, unturned body with no walls, no speed and plenty of room, so a
// row names only what it changes.
struct MoveCase {
    const char* name = "";
    Vec3 start{};
    float yaw = 0.0f;  // degrees about the vertical
    bool invertAxis = false;
    // Reach of the square around the home point, applied to x and z separately. A step that would
    // pass it is dropped whole, not shortened: from z = 0.1 with a limit of 0.2, a step of 0.2
    // would end at 0.3, so the body stays at 0.1.
    float limit = 5.0f;
    std::vector<Vec3> walls = {};  // half-metre posts on layer 12
    float xSpeed = 0.0f;
    float zSpeed = 0.0f;
    Vec3 expected{};
    bool alive = true;
};

// Body at `start`, home point at the origin, movingSpeed 2, frame time 0.1.
Vec3 MoveOnce(const MoveCase& c) {
    TestWorld world;
    for (const Vec3& at : c.walls) {
        SceneObject& wall = world->CreateObject("Wall", nullptr, false);
        wall.GetNode().SetLocalPosition(at);
        auto& box = wall.AddComponent<BoxCollider>();
        // Half a metre wide, so a post placed at 1.6 has its near face at 1.35: within the front
        // ray's reach, beyond that of the side rays.
        box.size = {0.5f, 2.0f, 0.5f};
        box.layer = 12;
        wall.SetActive(true);
    }
    // A post on another layer is never in the way.
    SceneObject& decoy = world->CreateObject("Decoy", nullptr, false);
    // Stands 0.8 ahead of the start, closer than the posts that do block, so the plain forward row
    // passes only while the rays filter by layer.
    decoy.GetNode().SetLocalPosition(c.start + Vec3{0, 0, 0.8f});
    decoy.AddComponent<BoxCollider>().layer = 13;
    decoy.SetActive(true);

    SceneObject& home = world->CreateObject("Home");
    test::BodyRig rig = test::MakeBody(world.GetWorld(), c.start);
    rig.object->GetNode().SetLocalRotation(Quat::Euler({0, c.yaw, 0}));
    rig.body->movingSpeed = 2.0f;
    rig.body->homePoint = &home.GetNode();
    rig.body->distanceLimit = c.limit;
    rig.body->invertAxis = c.invertAxis;
    // Must come before Move, which scales its step by the current frame time.
    world.Step(kDt);
    if (!c.alive) rig.body->Death();
    rig.body->Move(c.xSpeed, c.zSpeed);  // with this frame's time, 0.1
    return rig.object->GetNode().WorldPosition();
}

TEST(BodyMove, WalksAlongWorldAxesInsideItsSquareAndIsPushedBackByWalls) {
    const Vec3 origin{0, 0, 0};
    // The diagonal row, traced: the z step goes first and reaches (0, 0, 0.2). The x step then
    // heads for (1, 0, 0), along (1, 0, -0.2), for a length of 0.2, which adds 0.196116 to x and
    // takes 0.039223 from z, leaving 0.160777. Where a ray is blocked, the push replaces the walk
    // on that axis: a wall in front gives -0.1, not 0.2 - 0.1.
    const MoveCase cases[] = {
        {.name = "forward", .start = origin, .zSpeed = 1, .expected = {0, 0, 0.2f}},
        {.name = "sideways", .start = origin, .xSpeed = 1, .expected = {0.2f, 0, 0}},
        {.name = "backwards and left",
         .start = origin,
         .xSpeed = -1,
         .zSpeed = -1,
         // The x step aims at start + x from the shifted point, so it leans back towards z = 0 by 0.2·sin.
         .expected = {-0.196116f, 0, -0.239223f}},
        {.name = "diagonal leans back",
         .start = origin,
         .xSpeed = 1,
         .zSpeed = 1,
         .expected = {0.196116f, 0, 0.160777f}},
        {.name = "turned bodies still walk world axes",
         .start = origin,
         .yaw = 90,
         .zSpeed = 1,
         .expected = {0, 0, 0.2f}},
        {.name = "both sides blocked: the right push wins",
         .start = origin,
         .walls = {{1, 0, 0}, {-1, 0, 0}},
         .zSpeed = 1,
         .expected = {-kDt, 0, 0.2f}},
        {.name = "front and back blocked: the back push wins",
         .start = origin,
         .walls = {{0, 0, 1}, {0, 0, -1}},
         .zSpeed = 1,
         .expected = {0, 0, kDt}},
        {.name = "the front ray reaches farther",
         .start = origin,
         .walls = {{0, 0, 1.6f}},
         .zSpeed = 1,
         .expected = {0, 0, -kDt}},
        {.name = "side rays do not",
         .start = origin,
         .walls = {{1.6f, 0, 0}},
         .xSpeed = 1,
         .expected = {0.2f, 0, 0}},
        {.name = "z stops at the limit",
         .start = {0, 0, 0.1f},
         .limit = 0.2f,
         .zSpeed = 1,
         .expected = {0, 0, 0.1f}},
        {.name = "equal to the limit is allowed",
         .start = {0, 0, 0.1f},
         .limit = 0.3f,
         .zSpeed = 1,
         .expected = {0, 0, 0.3f}},
        {.name = "x stops at the limit", .start = origin, .limit = 0.1f, .xSpeed = 1, .expected = origin},
        {.name = "a push may cross the x limit",
         .start = {0.05f, 0, 0},
         .limit = 0.1f,
         .walls = {{-1, 0, 0}},
         .expected = {0.05f + kDt, 0, 0}},
        {.name = "outside the square it cannot walk home",
         .start = {0, 0, 3},
         .limit = 2,
         .zSpeed = -1,
         .expected = {0, 0, 3}},
        {.name = "inverted rays of a turned body",
         .start = origin,
         .yaw = 180,
         .invertAxis = true,
         .walls = {{-1, 0, 0}},
         .expected = {kDt, 0, 0}},
        {.name = "inverted rays of an unturned body point the other way",
         .start = origin,
         .invertAxis = true,
         .walls = {{-1, 0, 0}},
         .expected = {-kDt, 0, 0}},
        {.name = "dead bodies stand still", .start = origin, .zSpeed = 1, .expected = origin, .alive = false},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Vec3 p = MoveOnce(c);
        // The expected values are rounded to six decimals, so the comparison leaves a small
        // margin.
        EXPECT_NEAR(p.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(p.y, c.expected.y, 1e-4f);
        EXPECT_NEAR(p.z, c.expected.z, 1e-4f);
    }
}

TEST(BodyMove, SetPointTakesTheRadiusOfAHomePointAndResetPositionGoesThere) {
    TestWorld world;
    test::BodyRig rig = test::MakeBody(world.GetWorld(), {0, 0, 0});
    rig.body->distanceLimit = 3.0f;
    SceneObject& plain = world->CreateObject("Plain");
    plain.GetNode().SetLocalPosition({4, 0, 4});
    // A node without a HomePoint becomes the home point but leaves the limit at 3; the marked one
    // below overwrites it with its radius.
    rig.body->SetPoint(plain.GetNode());
    EXPECT_EQ(rig.body->homePoint.Get(), &plain.GetNode());
    EXPECT_FLOAT_EQ(rig.body->distanceLimit, 3.0f);

    SceneObject& marked = world->CreateObject("Station");
    marked.GetNode().SetLocalPosition({10, 0, 20});
    marked.AddComponent<HomePoint>().radius = 1.5f;
    rig.body->SetPoint(marked.GetNode());
    EXPECT_FLOAT_EQ(rig.body->distanceLimit, 1.5f);
    rig.body->ResetPosition();
    EXPECT_EQ(rig.object->GetNode().WorldPosition(), (Vec3{10, 0, 20}));
}

}  // namespace
}  // namespace ff
