// Feeds arbitrary bytes to the scene loader as a scene file: it must reject
// what is not a scene with an error, never crash, leak or half-load.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/data/AssetDatabase.hpp"
#include "platform/data/SceneFiles.hpp"
#include "platform/scene/World.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Shared between inputs: assets are immutable, and every load replaces the scene.
    static ff::AssetDatabase assets(FF_ASSET_DIR);
    static ff::World world{{}};
    const std::string text(reinterpret_cast<const char*>(data), size);
    ff::Json document;
    std::string error;
    if (!ff::ParseJsonText(text, "fuzz.json", document, error)) return 0;
    ff::StagedScene staged;
    if (ff::BuildScene(world, assets, document, "fuzz.json", staged, error)) {
        // A scene that loads must also go live and end cleanly.
        world.Scenes().Register("Fuzz", [&document](ff::World& w, ff::StagedScene& s, std::string& e) {
            return ff::BuildScene(w, assets, document, "fuzz.json", s, e);
        });
        world.LoadSceneNow("Fuzz");
        world.Tick(1.0f / 60.0f);
    }
    return 0;
}
