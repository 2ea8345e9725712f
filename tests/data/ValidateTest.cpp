/*
 * Checks when a component's own validation runs and how its failure is reported. ValidatedProbe
 * rejects an empty list; the scenes give it good and bad lists, either directly or through a
 * template with overrides. Build returns the load error, or an empty string when the check passed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/data/AssetDatabase.hpp"
#include "platform/data/SceneFiles.hpp"
#include "platform/data/TypeRegistry.hpp"
#include "platform/scene/World.hpp"
#include "support/TempAssets.hpp"

namespace ff {

// A component whose list must not be empty.
class ValidatedProbe : public Component {
  public:
    std::vector<int32_t> entries;
    static void Describe(TypeBuilder<ValidatedProbe>& type) {
        type.Field("entries", &ValidatedProbe::entries);
        // The returned text is the verdict: empty means valid, anything else becomes the end of
        // the load error, after the path, component type and object.
        type.Validate([](const ValidatedProbe& p) -> std::string {
            return p.entries.empty() ? "\"entries\" is empty" : "";
        });
    }
};
FF_REGISTER_COMPONENT(ValidatedProbe)

namespace {

class ValidateTest : public ::testing::Test {
  protected:
    ValidateTest() : assets(temp.Root()) {
        temp.Write("templates/Holder", R"({"type": "Template", "object": {"name": "Holder", "id": "root",
            "components": [{"type": "ValidatedProbe", "entries": [1]}]}})");
    }
    std::string Build(const std::string& text) {
        Json doc;
        std::string error;
        // Local, so the built objects are gone when Build returns; these tests look only at the
        // error.
        StagedScene staged;
        if (!ParseJsonText(text, "assets/scenes/Test.json", doc, error)) return error;
        if (!BuildScene(world, assets, doc, "assets/scenes/Test.json", staged, error)) return error;
        return "";
    }

    test::TempAssets temp;
    AssetDatabase assets;
    World world{{}};
};

TEST_F(ValidateTest, ACheckRunsOnceEveryFieldIsInAndNamesTheComponentAndItsObject) {
    EXPECT_EQ(
        Build(R"({"objects": [{"name": "A", "components": [{"type": "ValidatedProbe", "entries": [3]}]}]})"),
        "");
    // The bad component sits on a child, so the message carries both the JSON path and the
    // object's path by name, "A/B".
    EXPECT_EQ(Build(R"({"objects": [{"name": "A", "children": [{"name": "B",
                 "components": [{"type": "ValidatedProbe", "entries": []}]}]}]})"),
              "assets/scenes/Test.json: /objects/0/children/0/components/0: ValidatedProbe on \"A/B\": "
              "\"entries\" is empty");
}

TEST_F(ValidateTest, ATemplateCopyIsCheckedAfterItsOverridesWhereTheOverrideIsWritten) {
    EXPECT_EQ(Build(R"({"objects": [{"template": "templates/Holder", "name": "Copy",
                 "overrides": {"root:ValidatedProbe": {"entries": [4, 5]}}}]})"),
              "");
    // The template's own list [1] is valid and only the override empties it. The check must
    // therefore see the values after overriding, and the path points at the override, not at the
    // template file.
    EXPECT_EQ(
        Build(R"({"objects": [{"template": "templates/Holder", "name": "Copy",
                 "overrides": {"root:ValidatedProbe": {"entries": []}}}]})"),
        "assets/scenes/Test.json: /objects/0/overrides/root:ValidatedProbe: ValidatedProbe on \"Copy\": "
        "\"entries\" is empty");
}

}  // namespace
}  // namespace ff
