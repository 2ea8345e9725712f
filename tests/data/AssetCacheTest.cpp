/*
 * Checks what several asset databases share when they are built on one cache, using small files in
 * a temporary folder. The cache's parse count shows whether a file was parsed again, and pointer
 * comparisons show whether an asset was reused or made anew. Tests that rewrite a file then open
 * another database on the same root and cache.
 */
#include <gtest/gtest.h>

#include "ai/AIConfig.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/data/AssetDatabase.hpp"
#include "platform/scene/World.hpp"
#include "support/TempAssets.hpp"

namespace ff {
namespace {

// The two clips differ only in duration, so the number of samples tells which text was used.
constexpr const char* kClip = R"({"type": "SoundClip", "synth": {"kind": "click", "duration": 0.05}})";
constexpr const char* kLongerClip = R"({"type": "SoundClip", "synth": {"kind": "click", "duration": 0.1}})";

class AssetCacheTest : public ::testing::Test {
  protected:
    AssetCacheTest() {
        temp.Write("sounds/Tick", kClip);
        temp.Write("configs/ai/Probe", R"({"type": "AIConfig"})");
    }
    // Uses EXPECT because ASSERT cannot return from a function with a result; a failed load
    // reports its error and hands back null.
    template <typename T>
    std::shared_ptr<const T> Load(AssetDatabase& db, const char* key) {
        std::string error;
        auto asset = db.Get<T>(key, &world, error);
        EXPECT_TRUE(asset) << error;
        return asset;
    }

    test::TempAssets temp;
    std::shared_ptr<AssetCache> cache = std::make_shared<AssetCache>();
    World world{{}};
};

TEST_F(AssetCacheTest, DatabasesShareParsedFilesAndClipsButEachMakesItsOwnRecords) {
    AssetDatabase first(temp.Root(), cache);
    AssetDatabase second(temp.Root(), cache);
    const auto clip = Load<SoundClip>(first, "sounds/Tick");
    const auto config = Load<AIConfig>(first, "configs/ai/Probe");
    EXPECT_EQ(cache->Parses(), 2);

    EXPECT_EQ(Load<SoundClip>(second, "sounds/Tick"), clip);  // synthesised once
    const auto otherConfig = Load<AIConfig>(second, "configs/ai/Probe");
    EXPECT_NE(otherConfig, config);  // records may refer to other assets: read per database
    EXPECT_EQ(cache->Parses(), 2);
    EXPECT_EQ(clip->name, "Tick");
}

TEST_F(AssetCacheTest, AFileChangedOnDiskIsParsedAndMadeAfresh) {
    // The database ends with the lambda, but the clip stays held. Its address therefore cannot be
    // reused, which makes the later pointer comparison meaningful.
    const auto before = [&] {
        AssetDatabase db(temp.Root(), cache);
        return Load<SoundClip>(db, "sounds/Tick");
    }();
    temp.Write("sounds/Tick", kLongerClip);
    AssetDatabase db(temp.Root(), cache);
    const auto after = Load<SoundClip>(db, "sounds/Tick");
    EXPECT_EQ(cache->Parses(), 2);
    ASSERT_NE(after, before);
    EXPECT_GT(after->samples.size(), before->samples.size());

    // Written back as it was: the same text is the same entry again, parsed anew.
    temp.Write("sounds/Tick", kClip);
    AssetDatabase third(temp.Root(), cache);
    // Compares sizes rather than pointers: equal content is required here, not the same object.
    EXPECT_EQ(Load<SoundClip>(third, "sounds/Tick")->samples.size(), before->samples.size());
}

TEST_F(AssetCacheTest, UnreadableOrBrokenFilesFailEveryTimeAndKeepNothingStale) {
    AssetDatabase db(temp.Root(), cache);
    std::string error;
    EXPECT_FALSE(db.ReadFile("sounds/Missing", error));
    EXPECT_EQ(error, "assets/sounds/Missing.json: no such asset");

    ASSERT_TRUE(db.ReadFile("sounds/Tick", error));
    temp.Write("sounds/Tick", "{\"type\": \"SoundClip\", ");
    // The second attempt shows that a failure is not remembered as a success and that the good
    // text read earlier is not served instead. Clearing the error ties the message to its own
    // attempt.
    for (int attempt = 0; attempt < 2; ++attempt) {
        error.clear();
        EXPECT_FALSE(db.ReadFile("sounds/Tick", error));
        EXPECT_NE(error.find("assets/sounds/Tick.json: not valid JSON"), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace ff
