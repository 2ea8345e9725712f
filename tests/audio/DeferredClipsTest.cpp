#include "platform/audio/DeferredClips.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioChannel.hpp"
#include "platform/data/AssetDatabase.hpp"
#include "platform/testing/TestWorld.hpp"

namespace ff {
namespace {

const char* const kShipped[] = {"Click", "Denied", "Hands1", "Hit1", "Hit2", "Hit3"};

class DeferredClipsTest : public ::testing::Test {
  protected:
    DeferredClipsTest() {
        while (DeferredClips::MakeNext()) {
        }
    }
    ~DeferredClipsTest() override { DeferredClips::SetEnabled(false); }

    // Through a cache of its own, so a clip made earlier at load is not simply handed back.
    std::shared_ptr<const SoundClip> Load(const std::string& name, bool deferred) {
        DeferredClips::SetEnabled(deferred);
        AssetDatabase db(FF_ASSET_DIR, std::make_shared<AssetCache>());
        std::string error;
        auto clip = db.Get<SoundClip>("sounds/" + name, &world.GetWorld(), error);
        EXPECT_TRUE(clip) << error;
        DeferredClips::SetEnabled(false);
        return clip;
    }

    // Whether any live voice of the recorded output holds a clip without its samples.
    bool OutputHoldsAnUnmadeClip() {
        for (VoiceId v = 1; v < 64; ++v) {
            const RecordingAudio::Voice* voice = world.Audio().GetVoice(v);
            if (voice && voice->clip && (!voice->clip->Made() || voice->clip->samples.empty())) return true;
        }
        return false;
    }

    TestWorld world;
};

TEST_F(DeferredClipsTest, AClipMadeOnFirstUseIsTheClipMadeAtLoadSampleForSample) {
    for (const char* name : kShipped) {
        const auto eager = Load(name, false);
        const auto deferred = Load(name, true);
        ASSERT_TRUE(eager && deferred);
        EXPECT_TRUE(eager->Made());
        EXPECT_FALSE(deferred->Made()) << name;
        EXPECT_TRUE(deferred->samples.empty()) << name;
        deferred->Make();
        ASSERT_TRUE(deferred->Made());
        EXPECT_EQ(deferred->name, eager->name);
        EXPECT_EQ(deferred->sampleRate, eager->sampleRate);
        EXPECT_EQ(deferred->samples, eager->samples) << name;
    }
}

TEST_F(DeferredClipsTest, AChannelGivesItsClipToTheOutputOnlyOnceMadeAndPlaysItThen) {
    const auto clip = Load("Hit1", true);
    const auto other = Load("Hit2", true);
    auto object = world->CreateDetached("Speaker");
    auto& channel = object->AddComponent<AudioChannel>();
    channel.SetClip(clip);
    channel.SetVolume(0.5f);
    EXPECT_FALSE(clip->Made());
    EXPECT_FALSE(OutputHoldsAnUnmadeClip());
    EXPECT_FALSE(channel.IsPlaying());

    channel.Play();  // makes it first: nothing plays before its clip exists
    EXPECT_TRUE(clip->Made());
    EXPECT_TRUE(channel.IsPlaying());
    EXPECT_EQ(world.Audio().Calls(), (std::vector<std::string>{"play Hit1"}));

    // A new clip over a sound still playing replaces it at once, made.
    channel.SetClip(other);
    EXPECT_TRUE(other->Made());
    EXPECT_FALSE(OutputHoldsAnUnmadeClip());
    channel.Play();
    EXPECT_EQ(world.Audio().Calls().back(), "play Hit2");
}

TEST_F(DeferredClipsTest, AMakingThreadMakesClipsAsTheyComeBesideAPlayThatNeedsOneNow) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the browser build runs on one thread: the page makes its clips as they are needed";
#endif
    std::atomic<bool> stop{false};
    std::thread maker([&] {
        while (!stop.load()) {
            if (!DeferredClips::MakeNext()) DeferredClips::WaitForClips(stop);
        }
    });
    // Loaded while the thread waits: each wakes it.
    std::vector<std::shared_ptr<const SoundClip>> clips;
    for (const char* name : kShipped)
        clips.push_back(Load(name, true));
    clips.back()->Make();  // the game thread's play, maybe while the other thread makes it
    for (const auto& clip : clips) {
        while (!clip->Made())
            std::this_thread::yield();
    }
    stop.store(true);
    DeferredClips::Wake();
    maker.join();

    for (size_t i = 0; i < clips.size(); ++i)
        EXPECT_EQ(clips[i]->samples, Load(kShipped[i], false)->samples) << kShipped[i];
    auto dropped = Load("Click", true);
    dropped.reset();  // nobody uses it any more: skipped, never made
    EXPECT_FALSE(DeferredClips::MakeNext());
}

}  // namespace
}  // namespace ff
