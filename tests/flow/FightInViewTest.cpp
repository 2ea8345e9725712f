#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "combat/HealthComponent.hpp"
#include "common/ProgressKeys.hpp"
#include "platform/render/Camera.hpp"
#include "platform/testing/TestWorld.hpp"
#include "platform/ui/UiRect.hpp"
#include "support/Frame.hpp"

namespace ff {
namespace {

using test::kFrame;
constexpr float kWidth = 1080.0f, kHeight = 1920.0f;

// The corners of a fighter's body (its capsule, feet to the top of the head)
// as the main camera sees them; empty when all are on screen.
std::string OffScreen(World& world, const SceneObject& fighter) {
    const Vec3 p = fighter.GetNode().WorldPosition();
    for (float dx : {-0.45f, 0.45f})
        for (float y : {0.0f, 2.35f}) {
            const Vec3 s = Camera::MainWorldToScreen(world, {p.x + dx, p.y + y, p.z});
            if (s.x < 0 || s.x > kWidth || s.y < 0 || s.y > kHeight || s.z <= 0)
                return fighter.name + " at x " + std::to_string(p.x) + " z " + std::to_string(p.z) +
                       " shows at " + std::to_string(s.x) + ", " + std::to_string(s.y);
        }
    return "";
}

struct Drag {
    const char* what;
    float (*x)(float seconds);  // where the finger is, in pixels across the screen
};

// Thirty seconds of dragging sideways while holding on the punch area (let go
// and pressed again every two seconds, so punches fly too): both fighters
// stay on screen in every frame of every round scene.
TEST(FightInView, ThirtySecondsOfSidewaysDraggingKeepBothFightersOnScreen) {
    const Drag drags[] = {
        {"held to the right", [](float) { return 1000.0f; }},
        {"held to the left", [](float) { return 80.0f; }},
        {"back and forth",
         [](float t) { return 540.0f + 460.0f * std::sin(2.0f * std::numbers::pi_v<float> * t / 3.0f); }},
    };
    for (const char* scene : {"SimpleScene", "Level2", "Level3", "Level4", "Fight", "FightSpinner"}) {
        for (const Drag& drag : drags) {
            SCOPED_TRACE(std::string(scene) + ", " + drag.what);
            TestWorld world;
            world.Store().SetInt(ProgressKeys::Tutorial, 1);
            ASSERT_TRUE(world.LoadScene(scene));
            world.Steps(3, kFrame);
            // A round starts from its start panel's FIGHT!; a plain fight scene at once.
            if (SceneObject* start = world->FindObject("StartPanel")) {
                const ScreenRect button = start->GetComponent<UiRect>()->GetScreenRect();
                world.PointerDown(button.x + button.width / 2, button.y + button.height / 2);
                world.Step(kFrame);
                world.PointerUp(button.x + button.width / 2, button.y + button.height / 2);
                world.Step(kFrame);
            }
            ASSERT_EQ(world->GetTime().TimeScale(), 1.0f);
            SceneObject* player = world->FindObject("Player");
            SceneObject* enemy = world->FindObject("Enemy");
            // Neither falls: the whole half minute is spent walking.
            for (SceneObject* fighter : {player, enemy})
                fighter->GetComponent<HealthComponent>()->SetStartHealth(100000);

            float farthest = 0.0f;
            const float startX = player->GetNode().WorldPosition().x;
            for (int frame = 0; frame < 30 * 60; ++frame) {
                const float t = static_cast<float>(frame) * kFrame;
                const float x = drag.x(t);
                if (frame % 120 == 0) {
                    world.PointerDown(540, 600);
                } else if (frame % 120 == 110) {
                    world.PointerUp(x, 600);
                } else if (frame % 120 < 110) {
                    world.PointerMove(x, 600);
                }
                world.Step(kFrame);
                for (const SceneObject* fighter : {player, enemy}) {
                    const std::string off = OffScreen(world.GetWorld(), *fighter);
                    ASSERT_EQ(off, "") << "at " << t << " s";
                }
                farthest = std::max(farthest, std::fabs(player->GetNode().WorldPosition().x - startX));
            }
            EXPECT_GT(farthest, 1.0f) << "the drags did walk the player";
        }
    }
}

}  // namespace
}  // namespace ff
