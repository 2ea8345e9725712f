/*
 * Loads scenes from JSON text and checks either the objects that come out or the exact error that
 * is reported. The types registered at the top give the loader fields of many kinds to decode:
 * numbers, text, vectors, keys, references, lists, assets, templates and event bindings. The
 * fixture writes a few asset files into a temporary folder before each test, and its Build method
 * parses a text, builds it into staged and turns the outcome into a string. World and asset
 * database last for a whole test, so an asset loaded by one Build call can still be cached for the
 * next, whereas staged belongs to the latest build.
 */
#include <gtest/gtest.h>

#include "platform/data/AssetDatabase.hpp"
#include "platform/data/SceneFiles.hpp"
#include "platform/data/TypeRegistry.hpp"
#include "platform/scene/World.hpp"
#include "support/TempAssets.hpp"

namespace ff {

// A plain asset with two fields. The tests reach it through LoaderProbe::config or by asking the
// database for its key, and the error cases ask for it as the wrong type.
struct LoaderConfig {
    std::string title;
    float power = 0.0f;
    static void Describe(TypeBuilder<LoaderConfig>& type) {
        type.Field("title", &LoaderConfig::title);
        type.Field("power", &LoaderConfig::power);
    }
};
// The registered name is what a file's "type" entry must hold, so "type": "LoaderConfig" finds
// this type.
FF_REGISTER_ASSET(LoaderConfig)

struct LoaderRow {
    int32_t count = 0;
    // A reference inside a list element. "#b" must resolve here just as it does in a field of the
    // component itself, so resolving has to reach into records.
    Ref<SceneObject> thing;
    static void Describe(TypeBuilder<LoaderRow>& type) {
        type.Field("count", &LoaderRow::count);
        type.Field("thing", &LoaderRow::thing);
    }
};
// A record is written without a "type" entry: the element type of the list that holds it already
// says what it is, as in "rows": [{"count": 2, "thing": "#b"}].
FF_REGISTER_RECORD(LoaderRow)

class LoaderProbe : public Component {
  public:
    float speed = 0.0f;
    int32_t hits = 0;
    std::string label;
    Vec3 direction;
    Rgba color;
    Key key = Key::None;
    NodeRef target;
    // Written as "#b", which names an object. The loader has to pick that object's LoaderProbe,
    // and it is an error if the object has none.
    Ref<LoaderProbe> partner;
    // The field's type is only the base class, so the text says which component is meant:
    // "#b:LoaderProbe".
    Ref<Component> anything;
    std::vector<LoaderRow> rows;
    std::shared_ptr<const LoaderConfig> config;
    TemplateRef effect;
    // Holds a list of calls from the scene file. Each one names a target, optionally a component
    // on it, an operation and its arguments.
    BoundEvent onHit;

    void Bump(int32_t by) { hits += by; }
    // Two overloads share one name, so a binding to "Aim" can be settled only by its arguments:
    // "#a" fits the node and a list of three numbers would fit the vector.
    void Aim(Node& node) { target = node; }
    void Aim(Vec3 d) { direction = d; }

    static void Describe(TypeBuilder<LoaderProbe>& type) {
        type.Field("speed", &LoaderProbe::speed);
        type.Field("hits", &LoaderProbe::hits);
        type.Field("label", &LoaderProbe::label);
        type.Field("direction", &LoaderProbe::direction);
        type.Field("color", &LoaderProbe::color);
        type.Field("key", &LoaderProbe::key);
        type.Field("target", &LoaderProbe::target);
        type.Field("partner", &LoaderProbe::partner);
        type.Field("anything", &LoaderProbe::anything);
        type.Field("rows", &LoaderProbe::rows);
        type.Field("config", &LoaderProbe::config);
        type.Field("effect", &LoaderProbe::effect);
        type.Field("onHit", &LoaderProbe::onHit);
        type.Operation("Bump", &LoaderProbe::Bump);
        // The casts are needed because &LoaderProbe::Aim names both overloads, and the compiler
        // cannot deduce which one is meant. Both are registered under the same operation name.
        type.Operation("Aim", static_cast<void (LoaderProbe::*)(Node&)>(&LoaderProbe::Aim));
        type.Operation("Aim", static_cast<void (LoaderProbe::*)(Vec3)>(&LoaderProbe::Aim));
    }
};
FF_REGISTER_COMPONENT(LoaderProbe)

// An asset that always sits at one address, as memory freed and handed out
// again would.
struct PinnedAsset {
    static void Describe(TypeBuilder<PinnedAsset>& type) {
        // Ignores the JSON and hands out the address of one static object. The deleter does
        // nothing because the object is not on the heap. Each call still makes a new, separate
        // owner, so two loads give equal addresses but unrelated lifetimes, which is the situation
        // the key test needs.
        type.Info().loadAsset = [](const Json&, LoadContext&) -> std::shared_ptr<const void> {
            static const PinnedAsset slot;
            return std::shared_ptr<const void>(&slot, [](const void*) {});
        };
    }
};
FF_REGISTER_ASSET(PinnedAsset)

namespace {

class LoaderTest : public ::testing::Test {
  protected:
    // The member order matters: temp is declared before assets, so its folder exists when the
    // database is given the root. The files are written here, before any test body asks for them.
    LoaderTest() : assets(temp.Root()) {
        temp.Write("configs/Strong", R"({"type": "LoaderConfig", "title": "Strong", "power": 7.5})");
        // This file and the next are there to fail: one names a type other than the one asked for,
        // the other names none.
        temp.Write("configs/WrongType", R"({"type": "SomethingElse"})");
        temp.Write("configs/NoType", R"({"title": "untyped"})");
        // The probe's "#tip" points at a child of the same template, so every copy has to resolve
        // it to its own child and not to that of another copy.
        temp.Write("templates/Spark", R"({"type": "Template", "object": {
            "name": "Spark", "id": "root",
            "components": [{"type": "LoaderProbe", "label": "spark", "target": "#tip"}],
            "children": [{"name": "Tip", "id": "tip", "position": [0, 1, 0]}]}})");
    }

    // Builds `text` as a scene; returns the error ("" when it loaded).
    std::string Build(const std::string& text) {
        Json doc;
        std::string error;
        // The path is a label here: the fixture writes no such file, and the expected scene errors
        // begin with this text.
        if (!ParseJsonText(text, "assets/scenes/Test.json", doc, error)) return error;
        // Emptied before BuildScene runs, so that when it fails, objects from an earlier build
        // cannot be taken for its result.
        staged = StagedScene{};
        if (!BuildScene(world, assets, doc, "assets/scenes/Test.json", staged, error)) return error;
        return "";
    }

    test::TempAssets temp;
    AssetDatabase assets;
    World world{{}};
    // Declared after the world, so it is destroyed first and the staged objects go before the
    // world they were built in.
    StagedScene staged;
};

// Object A refers to B, which is written after it, while B is called with A as an argument.
// References can therefore be resolved only once all objects of the scene exist.
TEST_F(LoaderTest, ResolvesReferencesListsAssetsAndBindings) {
    ASSERT_EQ(Build(R"({
      // comments are allowed
      "settings": {"timeScale": 0.5},
      "objects": [
        {"name": "A", "id": "a", "tag": "Player", "position": [1, 2, 3],
         "components": [{"type": "LoaderProbe", "speed": 2.5, "hits": 3, "label": "first",
                         "direction": [0, 0, 1], "color": "#ff000080", "key": "G",
                         "target": "#b", "partner": "#b", "anything": "#b:LoaderProbe",
                         "rows": [{"count": 2, "thing": "#b"}], "config": "configs/Strong",
                         "effect": "templates/Spark",
                         "onHit": [{"target": "#b", "component": "LoaderProbe", "call": "Bump", "args": [4]},
                                   {"target": "#b", "component": "LoaderProbe", "call": "Aim", "args": ["#a"]},
                                   {"target": "#b", "call": "SetActive", "args": [false]}]}]},
        {"name": "B", "id": "b", "active": true, "components": [{"type": "LoaderProbe", "enabled": false}]}
      ]})"),
              "");
    // Checked with ASSERT because the next lines index both roots, and going on with fewer would
    // read past the end.
    ASSERT_EQ(staged.roots.size(), 2u);
    SceneObject& a = *staged.roots[0];
    SceneObject& b = *staged.roots[1];
    auto* pa = a.GetComponent<LoaderProbe>();
    auto* pb = b.GetComponent<LoaderProbe>();
    EXPECT_EQ(a.tag, "Player");
    EXPECT_EQ(a.GetNode().LocalPosition(), (Vec3{1, 2, 3}));
    EXPECT_FLOAT_EQ(pa->speed, 2.5f);
    EXPECT_EQ(pa->hits, 3);
    EXPECT_EQ(pa->key, Key::G);
    // The last two digits of "#ff000080" are the alpha: hex 80 is 128, and 128 ÷ 255 is about
    // 0.502.
    EXPECT_NEAR(pa->color.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(pa->target.Get(), &b.GetNode());
    // Both fields end at the same component by different routes: partner finds it from its own
    // type, anything from the type written after the colon.
    EXPECT_EQ(pa->partner.Get(), pb);
    EXPECT_EQ(pa->anything.Get(), pb);
    ASSERT_EQ(pa->rows.size(), 1u);
    EXPECT_EQ(pa->rows[0].thing.Get(), &b);
    ASSERT_TRUE(pa->config);
    EXPECT_EQ(pa->config->title, "Strong");
    // The key is found from the pointer alone; LoaderConfig itself has no field that stores it.
    EXPECT_EQ(AssetDatabase::KeyOf(pa->config), "configs/Strong");
    EXPECT_FALSE(pb->IsEnabled());

    // Runs the three bindings of A. Bump adds 4 to B's hits, which were 0. Aim receives a node and
    // so sets target, not direction. SetActive names no component and acts on the object. B's
    // probe was loaded disabled, and the calls reach it all the same.
    pa->onHit.Raise();
    EXPECT_EQ(pb->hits, 4);
    EXPECT_EQ(pb->target.Get(), &a.GetNode());
    EXPECT_FALSE(b.ActiveSelf());
}

// Covers three scopes for an id: "#tip" is looked up within the template, "#other" in an override
// is looked up in the scene, and "#s.tip" reaches from the scene into the copy whose id is "s".
TEST_F(LoaderTest, TemplateCopiesReferTheirOwnObjectsAndTakeOverrides) {
    // An override key names an object by its id in the template. "root:LoaderProbe" changes fields
    // of that object's component, while a bare "tip" changes the object itself.
    ASSERT_EQ(Build(R"({"objects": [
        {"template": "templates/Spark", "id": "s", "name": "First", "position": [5, 0, 0],
         "overrides": {"root:LoaderProbe": {"label": "changed", "partner": "#other"},
                       "tip": {"name": "Point", "tag": "EnemyFist"}}},
        {"name": "Other", "id": "other", "components": [{"type": "LoaderProbe", "target": "#s.tip"}]}]})"),
              "");
    SceneObject& first = *staged.roots[0];
    auto* probe = first.GetComponent<LoaderProbe>();
    EXPECT_EQ(first.name, "First");
    EXPECT_EQ(probe->label, "changed");
    // The override replaced label and partner only, so target keeps the template's "#tip", now
    // bound to this copy's child.
    EXPECT_EQ(probe->target.Get(), &first.Children()[0]->GetNode());
    EXPECT_EQ(first.Children()[0]->name, "Point");
    EXPECT_EQ(first.Children()[0]->tag, "EnemyFist");
    EXPECT_EQ(probe->partner.Get(), staged.roots[1]->GetComponent<LoaderProbe>());
    EXPECT_EQ(staged.roots[1]->GetComponent<LoaderProbe>()->target.Get(), &first.Children()[0]->GetNode());

    // Spawned copies are independent and start with the template's values.
    auto pattern = probe->effect ? probe->effect : nullptr;
    std::string error;
    // The same file that the scene used, now fetched directly from the database so that it can be
    // spawned without a scene.
    auto spark = assets.Get<Template>("templates/Spark", &world, error);
    ASSERT_TRUE(spark) << error;
    SceneObject* one = world.Spawn(*spark, {1, 0, 0});
    SceneObject* two = world.Spawn(*spark, {2, 0, 0});
    ASSERT_TRUE(one && two);
    // "spark" and not "changed": the override was applied to the scene's copy and left the
    // template as it was.
    EXPECT_EQ(one->GetComponent<LoaderProbe>()->label, "spark");
    EXPECT_EQ(one->GetComponent<LoaderProbe>()->target.Get(), &one->Children()[0]->GetNode());
    EXPECT_EQ(two->GetComponent<LoaderProbe>()->target.Get(), &two->Children()[0]->GetNode());
    // Tip sits at [0, 1, 0] below its parent, and the parent was spawned at height 0, so the world
    // height is 0 + 1 = 1.
    EXPECT_NEAR(two->Children()[0]->GetNode().WorldPosition().y, 1.0f, 1e-6f);
}

// A template written in place is owned by nobody but the load: its fields are
// read in the second pass, after the object that named it is built.
TEST_F(LoaderTest, AnInlineTemplateLivesUntilItsCopysFieldsAreRead) {
    // No file or key stands behind this template. The outer "name" wins over the inner one, so the
    // copy is called "Copy" while the fields of its probe come from the inline text.
    ASSERT_EQ(Build(R"({"objects": [{"name": "Copy", "template": {"type": "Template", "object": {
        "name": "Inline", "id": "root",
        "components": [{"type": "LoaderProbe", "label": "inline", "speed": 3, "target": "#tip"}],
        "children": [{"name": "Tip", "id": "tip"}]}}}]})"),
              "");
    ASSERT_EQ(staged.roots.size(), 1u);
    const SceneObject& copy = *staged.roots[0];
    const auto* probe = copy.GetComponent<LoaderProbe>();
    ASSERT_TRUE(probe);
    EXPECT_EQ(copy.name, "Copy");
    EXPECT_EQ(probe->label, "inline");
    EXPECT_FLOAT_EQ(probe->speed, 3.0f);
    EXPECT_EQ(probe->target.Get(), &copy.Children()[0]->GetNode());

    // An error inside it is reported where it is written.
    EXPECT_NE(
        Build(R"({"objects": [{"template": {"object": {"components": [{"type": "LoaderProbe",
        "speed": "fast"}]}}}]})")
            .find(
                "assets/scenes/Test.json: /objects/0/template/object/components/0/speed: expected a number"),
        std::string::npos);
}

// Each case is a scene with one mistake and a part of the message it must give. Numbers in the
// paths are zero-based list positions, so /objects/1/id is the id of the second object.
TEST_F(LoaderTest, BadFilesGiveOneClearErrorWithFileAndPath) {
    struct Case {
        const char* text;
        const char* error;
    };
    // These are matched as substrings, so many leave out the file name. It is written where it
    // matters: a fault inside an asset file is reported under that file, as for configs/NoType,
    // while an asset of the wrong type is reported at the place in the scene that names it, as for
    // configs/WrongType.
    const Case cases[] = {
        {R"({"objects": [})", "assets/scenes/Test.json: not valid JSON: parse error at line 1"},
        {R"({"things": []})", "assets/scenes/Test.json: /: expected a scene {\"objects\": [...]}"},
        {R"({"objects": [], "extra": 1})", "/extra: a scene has no key \"extra\""},
        {R"({"objects": [{"name": "A", "colour": 1}]})",
         "/objects/0/colour: an object has no key \"colour\""},
        {R"({"objects": [{"components": [{"type": "Nope"}]}]})",
         "/objects/0/components/0/type: unknown component type \"Nope\""},
        {R"({"objects": [{"components": [{"type": "LoaderProbe", "sped": 1}]}]})",
         "/objects/0/components/0/sped: LoaderProbe has no field \"sped\""},
        {R"({"objects": [{"components": [{"type": "LoaderProbe", "speed": "fast"}]}]})",
         "/objects/0/components/0/speed: expected a number, got a string"},
        {R"({"objects": [{"components": [{"type": "LoaderProbe", "hits": 1.5}]}]})",
         "/objects/0/components/0/hits: expected a whole number, got 1.5"},
        {R"({"objects": [{"components": [{"type": "LoaderProbe", "direction": [1, 2]}]}]})",
         "/objects/0/components/0/direction: expected [x, y, z], got a list"},
        {R"({"objects": [{"components": [{"type": "LoaderProbe", "target": "#ghost"}]}]})",
         "/objects/0/components/0/target: no object with id \"ghost\" here"},
        {R"({"objects": [{"id": "x"}, {"components": [{"type": "LoaderProbe", "partner": "#x"}]}]})",
         "/objects/1/components/0/partner: object \"Object\" has no LoaderProbe"},
        {R"({"objects": [{"id": "x"}, {"id": "x"}]})", "/objects/1/id: the id \"x\" is used twice"},
        {R"({"objects": [{"components": [{"type": "LoaderProbe", "rows": [{"count": "two"}]}]}]})",
         "/objects/0/components/0/rows/0/count: expected a whole number, got a string"},
        {R"({"objects": [{"components": [{"type": "LoaderProbe", "key": "Hyper"}]}]})",
         "/objects/0/components/0/key: unknown key \"Hyper\""},
        {R"({"objects": [{"components": [{"type": "LoaderProbe", "config": "configs/Missing"}]}]})",
         "assets/configs/Missing.json: no such asset"},
        {R"({"objects": [{"components": [{"type": "LoaderProbe", "config": "../secrets"}]}]})",
         "/objects/0/components/0/config: \"../secrets\" is not an asset name"},
        {R"({"objects": [{"components": [{"type": "LoaderProbe", "config": "configs/WrongType"}]}]})",
         "assets/scenes/Test.json: /objects/0/components/0/config: \"configs/WrongType\" is an asset of type "
         "SomethingElse, expected LoaderConfig"},
        {R"({"objects": [{"components": [{"type": "LoaderProbe", "config": "configs/NoType"}]}]})",
         "assets/configs/NoType.json: /: expected an asset of \"type\": \"LoaderConfig\""},
        {R"({"objects": [{"id": "a", "components": [{"type": "LoaderProbe",
             "onHit": [{"target": "#a", "component": "LoaderProbe", "call": "Jump"}]}]}]})",
         "/objects/0/components/0/onHit/0/args: LoaderProbe has no operation \"Jump\""},
        {R"({"objects": [{"id": "a", "components": [{"type": "LoaderProbe",
             "onHit": [{"target": "#a", "component": "LoaderProbe", "call": "Bump", "args": ["x"]}]}]}]})",
         "/objects/0/components/0/onHit/0/args/0: expected a whole number, got a string"},
        {R"({"objects": [{"template": "templates/Spark", "overrides": {"nope:LoaderProbe": {}}}]})",
         "/objects/0/overrides/nope:LoaderProbe: the template has no object with id \"nope\""},
        {R"({"objects": [{"template": "templates/Spark", "overrides": {"tip": {"layer": 3}}}]})",
         "/objects/0/overrides/tip/layer: an object has no key \"layer\""},
        {R"({"settings": {"gravity": 1}, "objects": []})",
         "/settings/gravity: unknown scene setting \"gravity\""},
    };
    for (const Case& c : cases) {
        const std::string error = Build(c.text);
        // The scene text is added to the failure message because every case goes through this one
        // line, which alone would not tell which case failed.
        EXPECT_NE(error.find(c.error), std::string::npos) << "for " << c.text << "\n got: " << error;
        EXPECT_TRUE(staged.roots.empty());  // nothing half-built is handed out
    }
    // Checked after all the failed builds: they must leave no roots behind in the world either,
    // not just an empty staged scene.
    EXPECT_TRUE(world.SceneRoots().empty());
}

// A key names one asset of one type: asked for as another type it is a load
// error, whether or not it was loaded before and wherever it is asked for.
TEST_F(LoaderTest, AnAssetAskedForAsAnotherTypeIsALoadErrorNamingKeyAndBothTypes) {
    // The two messages are shared by the scene cases and the direct request at the end, so the
    // wording must be the same on both routes; only the place put in front of it differs.
    const std::string configAsTemplate =
        "\"configs/Strong\" is an asset of type LoaderConfig, expected Template";
    const std::string templateAsConfig =
        "\"templates/Spark\" is an asset of type Template, expected LoaderConfig";
    // The last case is an inline asset. It has no key to quote, so its message differs and the
    // path ends at the "type" entry itself.
    const std::pair<const char*, std::string> cases[] = {
        {R"({"objects": [{"components": [{"type": "LoaderProbe", "effect": "configs/Strong"}]}]})",
         "/objects/0/components/0/effect: " + configAsTemplate},
        {R"({"objects": [{"template": "configs/Strong"}]})", "/objects/0/template: " + configAsTemplate},
        {R"({"objects": [{"components": [{"type": "LoaderProbe", "config": "templates/Spark"}]}]})",
         "/objects/0/components/0/config: " + templateAsConfig},
        {R"({"objects": [{"components": [{"type": "LoaderProbe", "config": {"type": "Template"}}]}]})",
         "/objects/0/components/0/config/type: an inline asset of type Template, expected LoaderConfig"},
    };
    // The pass without a cache has to come first. The build inside the loop fills the cache of the
    // one database the whole test uses, so the first-load cases could not be checked after it.
    for (const bool cached : {false, true}) {
        if (cached) {  // both keys now sit in the cache under their own types
            ASSERT_EQ(
                Build(R"({"objects": [{"components": [{"type": "LoaderProbe", "config": "configs/Strong",
                "effect": "templates/Spark"}]}]})"),
                "");
        }
        for (const auto& [text, message] : cases) {
            const std::string error = Build(text);
            // Compares the whole text, unlike the substring checks above, so the message may
            // neither gain nor lose anything between a first load and a cached one.
            EXPECT_EQ(error, "assets/scenes/Test.json: " + message)
                << (cached ? "cached: " : "first load: ") << text;
        }
    }
    // The right type still comes from the cache.
    std::string error;
    EXPECT_TRUE(assets.Get<LoaderConfig>("configs/Strong", &world, error)) << error;
    // There is no scene behind this request, so the error names the asset's own file and its root
    // path "/".
    EXPECT_FALSE(assets.Get<Template>("configs/Strong", &world, error));
    EXPECT_EQ(error, "assets/configs/Strong.json: /: " + configAsTemplate);
}

TEST_F(LoaderTest, AnAssetKeepsItsKeyWhileItLivesAndLendsItToNothingAfter) {
    temp.Write("configs/Pinned", R"({"type": "PinnedAsset"})");
    std::shared_ptr<const PinnedAsset> kept;
    {
        // The inner scope ends the database while kept still holds the asset, so the key checked
        // afterwards cannot depend on the database being alive.
        AssetDatabase first(temp.Root());
        std::string error;
        kept = first.Get<PinnedAsset>("configs/Pinned", &world, error);
        ASSERT_TRUE(kept) << error;
    }
    EXPECT_EQ(AssetDatabase::KeyOf(kept), "configs/Pinned");  // its database is gone, it is not
    // Taken before the reset, because it is needed for comparison once the pointer no longer holds
    // it.
    const void* address = kept.get();
    kept.reset();
    LoadContext ctx(&world, &assets, "assets/scenes/Test.json");
    // Reads the asset from an empty JSON object instead of a named file, so it has no key of its
    // own. PinnedAsset returns the same static object again.
    const auto unnamed = codec::ReadAsset(Json::object(), TypeRegistry::Instance().Of<PinnedAsset>(), ctx);
    // The test proves something only if the address really is reused. With that given, the empty
    // key shows that a lookup by address alone would not do: it would find the old
    // "configs/Pinned".
    ASSERT_EQ(unnamed.get(), address);
    EXPECT_EQ(AssetDatabase::KeyOf(unnamed), "");
}

// A scene of `levels` objects each the only child of the one before.
std::string NestedScene(int levels) {
    // Object n lies at level 2n + 1 and its child list at 2n + 2, counting the scene as 1 and its
    // list as 2. With 60 objects the last list is at 122, below the limit of 128.
    std::string text = R"({"objects": [)";
    for (int i = 0; i < levels; ++i)
        text += R"({"name": "Level", "position": [0, 1, 0], "children": [)";
    // Closes one child list and one object per level, innermost first. The last "]}" closes the
    // object list and the scene.
    for (int i = 0; i < levels; ++i)
        text += "]}";
    return text + "]}";
}

TEST_F(LoaderTest, NestingIsBoundedWithAnErrorAtTheFirstLevelTooDeep) {
    ASSERT_EQ(Build(NestedScene(60)), "");  // near the bound: lists nest 122 deep, shipped scenes 14
    const SceneObject* deepest = staged.roots[0].get();
    // Starts at 1 because deepest already is the first object, so 59 steps lead to the sixtieth.
    for (int i = 1; i < 60; ++i)
        deepest = deepest->Children()[0].get();
    // Every level is 1 above its parent, so 60 of them add up to a height of 60.
    EXPECT_NEAR(deepest->GetNode().WorldPosition().y, 60.0f, 1e-3f);

    // The scene is level 1, its list 2, the first object 3, and so on: the
    // object at level 129 is the first one too deep.
    std::string path = "/objects/0";
    // Each child adds two levels, its list and itself. Depth runs from 3 to 127, which is 63
    // rounds, and the path then points at level 3 + 2 × 63 = 129.
    for (int depth = 3; depth < 129; depth += 2)
        path += "/children/0";
    // The text goes on for thousands of levels more, yet the error names level 129: checking has
    // to stop at the first level past the limit.
    EXPECT_EQ(Build(NestedScene(20000)),
              "assets/scenes/Test.json: " + path + ": lists and objects nested deeper than 128 levels");
    // Plain lists in a field count too. The path leads down into the brackets, so the depth is
    // reported and not the wrong shape of "position".
    EXPECT_NE(Build(R"({"objects": [{"name": "A", "position": )" + std::string(200, '[') +
                    std::string(200, ']') + "}]}")
                  .find("assets/scenes/Test.json: /objects/0/position/0/0/0/"),
              std::string::npos);
}

// The error must carry the template's file and the path inside it, since that is where the mistake
// is written; the scene only names the template.
TEST_F(LoaderTest, ABrokenTemplateFailsTheSceneThatUsesIt) {
    temp.Write("templates/Broken", R"({"type": "Template", "object": {"components": [{"type": "LoaderProbe",
        "speed": true}]}})");
    const std::string error = Build(R"({"objects": [{"template": "templates/Broken"}]})");
    EXPECT_NE(error.find("assets/templates/Broken.json: /object/components/0/speed: expected a number"),
              std::string::npos)
        << error;
}

}  // namespace
}  // namespace ff
