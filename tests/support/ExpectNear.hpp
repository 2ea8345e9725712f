#pragma once
// A point compared axis by axis, within a tolerance.

#include <gtest/gtest.h>

#include "platform/core/Vec3.hpp"

namespace ff::test {

inline void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace ff::test
