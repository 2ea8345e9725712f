#pragma once
// The look of a mesh: a colour under soft light with a rim, or unlit.
// Materials are shared, read-only assets.

#include "platform/core/Rgba.hpp"

namespace ff {

template <typename T>
class TypeBuilder;

struct SurfaceMaterial {
    Rgba color = Rgba::White();
    float rim = 0.35f;      // strength of the rim light
    float emission = 0.0f;  // 0 lit .. 1 unlit full colour
    static void Describe(TypeBuilder<SurfaceMaterial>& type);
};

}  // namespace ff
