/*
 * Draws three channel values once, before the first frame, and puts them as an opaque colour on a
 * material copy made for this mesh. The draws overwrite whatever the described fields held.
 */
#include "presentation/RandomColor.hpp"

#include <memory>

#include "platform/data/TypeRegistry.hpp"
#include "platform/random/Random.hpp"
#include "platform/render/RenderViews.hpp"
#include "platform/scene/SceneObject.hpp"

namespace ff {

void RandomColor::Describe(TypeBuilder<RandomColor>& type) {
    type.Field("r", &RandomColor::r);
    type.Field("g", &RandomColor::g);
    type.Field("b", &RandomColor::b);
}
FF_REGISTER_COMPONENT(RandomColor)

void RandomColor::BeforeFirstFrame() {
    r = GetRandom().Range(0, 256);
    g = GetRandom().Range(0, 256);
    b = GetRandom().Range(0, 256);
    auto* mesh = GetObject().GetComponent<MeshView>();
    // The drawn values stay in the fields even when there is no mesh to tint.
    if (!mesh) return;
    // Materials are shared: this mesh gets a copy of its own to tint.
    auto tinted = std::make_shared<SurfaceMaterial>(mesh->material ? *mesh->material : SurfaceMaterial{});
    // Scales 0..255 to 0..1: a draw of 51 becomes 0.2.
    tinted->color = Rgba{static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
                         static_cast<float>(b) / 255.0f, 1.0f};
    mesh->SetMaterial(std::move(tinted));
}

}  // namespace ff
