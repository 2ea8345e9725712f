/*
 * Pins down the edge cases of the vector, angle, quaternion and index helpers: zero lengths,
 * factors out of range, negative steps and the sign of turns.
 */
#include <gtest/gtest.h>

#include "platform/core/MathHelpers.hpp"

namespace ff {
namespace {

TEST(MoveTowards, LandsOnTargetWithinStepAndMovesAwayWithNegativeStep) {
    struct Case {
        Vec3 from, to;
        float step;
        Vec3 expected;
    };
    // The last row is off-axis: the distance to (3, 0, 4) is 5, so a step of 2.5 goes halfway, to
    // (1.5, 0, 2).
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}, 0.25f, {0, 0, 0.25f}},
        {{0, 0, 0}, {0, 0, 1}, 1.0f, {0, 0, 1}},  // exactly the distance lands
        {{0, 0, 0}, {0, 0, 1}, 5.0f, {0, 0, 1}},  // never overshoots
        {{0, 0, 0}, {0, 0, 1}, -0.5f, {0, 0, -0.5f}},
        {{1, 2, 3}, {1, 2, 3}, -1.0f, {1, 2, 3}},  // zero distance is the target even for negative steps
        {{0, 0, 0}, {3, 0, 4}, 2.5f, {1.5f, 0, 2.0f}},
    };
    for (const Case& c : cases) {
        const Vec3 r = MoveTowards(c.from, c.to, c.step);
        EXPECT_NEAR(r.x, c.expected.x, 1e-6f);
        EXPECT_NEAR(r.y, c.expected.y, 1e-6f);
        EXPECT_NEAR(r.z, c.expected.z, 1e-6f);
    }
}

TEST(Lerp, ClampsTheFactor) {
    // Factors are held to 0..1, so 7 acts as 1 and gives 3, not 21.
    EXPECT_FLOAT_EQ(Lerp(0.0f, 3.0f, 0.5f), 1.5f);
    EXPECT_FLOAT_EQ(Lerp(0.0f, 3.0f, -2.0f), 0.0f);
    EXPECT_FLOAT_EQ(Lerp(0.0f, 3.0f, 7.0f), 3.0f);
}

TEST(Normalize, ZeroStaysZero) {
    EXPECT_EQ(Normalize(Vec3{0, 0, 0}), Vec3::Zero());
    // A length this small counts as zero instead of being scaled up to a unit vector of noise.
    EXPECT_EQ(Normalize(Vec3{1e-7f, 0, 0}), Vec3::Zero());
    const Vec3 n = Normalize(Vec3{0, 3, 4});
    EXPECT_NEAR(n.Length(), 1.0f, 1e-6f);
}

TEST(Angles, UnsignedAndSignedAboutZ) {
    EXPECT_NEAR(Angle({1, 0, 0}, {0, 1, 0}), 90.0f, 1e-4f);
    // A zero vector has no direction; the result is 0 rather than NaN.
    EXPECT_EQ(Angle({0, 0, 0}, {0, 1, 0}), 0.0f);
    // The axis decides the sign: x to y about +z is positive, and swapping the two vectors negates
    // it.
    EXPECT_NEAR(SignedAngle({1, 0, 0}, {0, 1, 0}, Vec3::Forward()), 90.0f, 1e-4f);
    EXPECT_NEAR(SignedAngle({0, 1, 0}, {1, 0, 0}, Vec3::Forward()), -90.0f, 1e-4f);
}

TEST(Quat, RotatesAndInterpolates) {
    const Quat q = Quat::AngleAxis(90.0f, Vec3::Up());
    // A positive turn about up carries forward (+z) to +x.
    const Vec3 v = q * Vec3::Forward();
    EXPECT_NEAR(v.x, 1.0f, 1e-6f);
    EXPECT_NEAR(v.z, 0.0f, 1e-6f);
    EXPECT_TRUE(SameRotation(Slerp(Quat::Identity(), q, 1.0f), q));
    EXPECT_TRUE(SameRotation(Nlerp(Quat::Identity(), q, 0.0f), Quat::Identity()));
    const Quat half = Slerp(Quat::Identity(), q, 0.5f);
    EXPECT_TRUE(SameRotation(half, Quat::AngleAxis(45.0f, Vec3::Up())));
    // A whole turn on is the same facing but not the same quaternion.
    EXPECT_FALSE(SameRotation(Quat::AngleAxis(400.0f, Vec3::Up()), Quat::AngleAxis(40.0f, Vec3::Up())));
    // Three different angles, so a mixed-up axis would show in the round trip.
    const Vec3 e = Quat::Euler({10, 20, 30}).ToEuler();
    EXPECT_NEAR(e.x, 10, 1e-3f);
    EXPECT_NEAR(e.y, 20, 1e-3f);
    EXPECT_NEAR(e.z, 30, 1e-3f);
}

TEST(WrapIndex, NonNegativeRemainder) {
    EXPECT_EQ(WrapIndex(7, 3), 1);
    // The % operator gives -1 here, which would be no valid index; wrapping gives 2.
    EXPECT_EQ(WrapIndex(-1, 3), 2);
    EXPECT_EQ(WrapIndex(-3, 3), 0);
    EXPECT_EQ(WrapIndex(5, 3), 2);
}

}  // namespace
}  // namespace ff
