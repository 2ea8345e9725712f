/*
 * Turns a parsed scene document into staged objects and settings, and registers a loader for each
 * scene file in the world's catalog. BuildScene checks the top-level keys, runs the setting
 * readers, then creates the object trees before it reads their fields. One LoadContext carries the
 * current path and the error through all these steps. Scene settings are staged as functions to
 * run on a World later, so a failed load can drop them.
 */
#include "platform/data/SceneFiles.hpp"

#include <map>

#include "platform/data/AssetDatabase.hpp"
#include "platform/data/Codecs.hpp"
#include "platform/data/ObjectTreeBuilder.hpp"
#include "platform/scene/World.hpp"

namespace ff {

namespace {

// The map is built on first use, so a registration during static initialization finds it ready
// whichever source file is initialized first.
std::map<std::string, SceneSettingReader, std::less<>>& SettingReaders() {
    static std::map<std::string, SceneSettingReader, std::less<>> readers;
    return readers;
}

[[maybe_unused]] const bool registeredTimeScale =
    RegisterSceneSetting("timeScale", [](const Json& value, LoadContext& ctx, StagedScene& staged) {
        float scale = 1.0f;
        if (!Codec<float>::Read(value, scale, ctx)) return false;
        // The number is captured by value because the staged function can run after this reader
        // has returned.
        staged.settings.push_back([scale](World& w) { w.GetTime().SetTimeScale(scale); });
        return true;
    });

}  // namespace

// A key registered again replaces its earlier reader. The constant result lets a static variable's
// initializer make the call.
bool RegisterSceneSetting(std::string key, SceneSettingReader reader) {
    SettingReaders()[std::move(key)] = std::move(reader);
    return true;
}

bool BuildScene(World& world, AssetDatabase& assets, const Json& document, const std::string& file,
                StagedScene& staged, std::string& error) {
    LoadContext ctx(&world, &assets, file);
    // Each failure leaves through here, so the caller gets the error text and no half-built roots
    // or settings.
    auto fail = [&] {
        error = ctx.Error();
        staged.roots.clear();
        staged.settings.clear();
        return false;
    };
    if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array()) {
        ctx.Fail("expected a scene {\"objects\": [...]}");
        return fail();
    }
    for (const auto& [key, value] : document.items()) {
        if (key != "objects" && key != "settings") {
            PathGuard guard(ctx, key);
            ctx.Fail("a scene has no key \"" + key + "\"");
            return fail();
        }
    }
    if (document.contains("settings")) {
        PathGuard guard(ctx, "settings");
        const Json& settings = document["settings"];
        if (!settings.is_object()) {
            ctx.Fail("expected an object of settings");
            return fail();
        }
        for (const auto& [key, value] : settings.items()) {
            PathGuard keyGuard(ctx, key);
            const auto it = SettingReaders().find(key);
            if (it == SettingReaders().end()) {
                ctx.Fail("unknown scene setting \"" + key + "\"");
                return fail();
            }
            if (!it->second(value, ctx, staged)) return fail();
        }
    }
    // The builder's pending entries hold pointers to this scope, so it is declared first and
    // outlives them. All roots share it.
    IdScope scope;
    ObjectTreeBuilder builder(ctx);
    const Json& objects = document["objects"];
    {
        PathGuard guard(ctx, "objects");
        for (size_t i = 0; i < objects.size(); ++i) {
            PathGuard item(ctx, i);
            auto root = builder.Create(objects[i], scope);
            if (!root) return fail();
            staged.roots.push_back(std::move(root));
        }
    }
    // This waits until the last root exists, since a field may refer to an object that comes later
    // in the list.
    if (!builder.ReadFields()) return fail();
    return true;
}

void RegisterSceneFiles(World& world, AssetDatabase& assets) {
    for (const std::string& key : assets.KeysIn("scenes")) {
        // "scenes/Arena" is registered as "Arena".
        const std::string name = key.substr(key.find('/') + 1);
        // The key is copied, but the database is held by reference and must outlive the catalog
        // entry. The file is read when the loader runs, not here.
        world.Scenes().Register(name, [&assets, key](World& w, StagedScene& staged, std::string& error) {
            const std::shared_ptr<AssetFile> file = assets.ReadFile(key, error);
            return file && BuildScene(w, assets, file->Document(), AssetDatabase::FileOf(key), staged, error);
        });
    }
}

}  // namespace ff
