#include <gtest/gtest.h>

#include "platform/physics/PhysicsSystem.hpp"
#include "platform/random/Random.hpp"
#include "platform/testing/TestWorld.hpp"

namespace ff {
namespace {

// "Is anything in the way?" answers exactly as the full ray cast does, over
// the fight scene in motion: rays from inside bodies, along the axes (where
// Bullet's ray has infinite slopes), grazing the walls, of every length and
// layer mask, some invalid.
TEST(RayHitsAny, AnswersExactlyWhetherTheFullRayCastHits) {
    TestWorld world;
    ASSERT_TRUE(world.LoadScene("Fight"));
    Random random(3);
    PhysicsSystem& physics = world->GetPhysics();
    int hits = 0;
    int rays = 0;
    for (int frame = 0; frame < 240; ++frame) {
        if (frame % 40 == 10) world.PointerDown(540, 500);
        if (frame % 40 == 30) world.PointerUp(540, 500);
        world.Step();
        for (int i = 0; i < 40; ++i) {
            const Vec3 origin{random.Range(-2.5f, 2.5f), random.Range(-0.5f, 2.5f),
                              random.Range(-1.5f, 4.0f)};
            Vec3 direction{random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)};
            switch (i % 5) {
                case 0:
                    direction = {direction.x, 0.0f, 0.0f};
                    break;  // along an axis
                case 1:
                    direction = {direction.x, 0.0f, direction.z};
                    break;
                case 2:
                    direction = {0.0f, 0.0f, 0.0f};
                    break;  // no direction: never a hit
                default:
                    break;
            }
            const float length = random.Range(-0.5f, 6.0f);
            const uint32_t mask = i % 7 == 0 ? 0u : (i % 3 == 0 ? 0xffffffffu : 1u << random.Range(0, 16));
            const bool full = physics.Raycast(origin, direction, length, mask).has_value();
            EXPECT_EQ(physics.RaycastHitsAny(origin, direction, length, mask), full)
                << "frame " << frame << " ray " << i;
            hits += full ? 1 : 0;
            ++rays;
        }
    }
    EXPECT_GT(hits, rays / 20);  // hundreds of the rays did meet things
    EXPECT_LT(hits, rays);
}

}  // namespace
}  // namespace ff
