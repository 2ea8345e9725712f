/*
 * Runs SdlAudio on SDL's file-writing and silent drivers, so mixing can be checked without sound
 * hardware. The tests pick a driver through environment variables and call SdlAudio::Open; where
 * that succeeds, the test thread drives voices while SDL's audio thread mixes. One test reads the
 * raw output back and compares it with the synthesised clip, and the others cover failed opens and
 * a long run of voice calls during mixing. The fixture's teardown requires the audio subsystem to
 * be down, so an SdlAudio must be destroyed before its test body ends.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <unistd.h>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "platform/audio/SoundSynth.hpp"
#include "platform/audio/sdl/SdlAudio.hpp"

namespace ff {
namespace {

std::shared_ptr<const SoundClip> LoadHit() {
    std::ifstream in(std::string(FF_ASSET_DIR) + "/sounds/Hit2.json");
    const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    SynthRecipe recipe;
    std::string error;
    // EXPECT rather than ASSERT, because a fatal gtest assertion returns void and cannot stand in
    // a function that returns a value.
    EXPECT_TRUE(SynthRecipeFromJson(json["synth"], recipe, error)) << error;
    return std::make_shared<const SoundClip>(Synthesize(recipe, "Hit2"));
}

// Takes the bytes as floats in the machine's own byte order. The division drops an incomplete
// tail: 10 bytes give 2 floats, and 8 bytes are copied.
std::vector<float> ReadFloats(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
}

// SDL reads its driver choice from the environment when the audio subsystem
// starts, so each test sets it before Open.
class SdlAudioTest : public ::testing::Test {
  protected:
    // Runs after the test body, when its local SdlAudio is already destroyed. file_ stays empty in
    // tests that never called UseDiskDriver, so nothing is removed for them.
    void TearDown() override {
        if (!file_.empty()) std::filesystem::remove(file_);
        ASSERT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "SdlAudio left the audio subsystem running";
    }
    void UseDiskDriver() {
        // The process id keeps test processes that run side by side from writing to the same file.
        file_ = std::filesystem::path(::testing::TempDir()) /
                ("ff_sdl_audio_" + std::to_string(static_cast<long>(getpid())) + ".raw");
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "0", 1);
    }
    std::filesystem::path file_;
};

TEST_F(SdlAudioTest, PlayingAHitPutsItsSamplesInTheDiskDriversFile) {
    UseDiskDriver();
    const auto hit = LoadHit();
    float clipPeak = 0.0f;
    for (float x : hit->samples)
        clipPeak = std::max(clipPeak, std::fabs(x));
    {
        std::string error;
        std::unique_ptr<SdlAudio> audio = SdlAudio::Open(error);
        ASSERT_TRUE(audio) << error;
        EXPECT_EQ(audio->DriverName(), "disk");
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), static_cast<Uint32>(SDL_INIT_AUDIO));
        const VoiceId voice = audio->CreateVoice();
        audio->SetClip(voice, hit);
        audio->Play(voice);
        EXPECT_TRUE(audio->IsPlaying(voice));
        // The disk driver without delay mixes as fast as it can.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The deadline turns a voice that never ends into a failed check below instead of a hang.
        while (audio->IsPlaying(voice) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_FALSE(audio->IsPlaying(voice)) << "the hit never finished playing";
        audio->DestroyVoice(voice);
    }  // closing the device flushes the file

    const std::vector<float> samples = ReadFloats(file_);
    // The file holds left and right values in turn, so a clip of 1000 samples needs at least 2000
    // floats.
    ASSERT_GE(samples.size(), 2 * hit->samples.size()) << "the file is shorter than the clip";
    size_t loud = 0;
    float peak = 0.0f;
    for (size_t i = 0; i + 1 < samples.size(); i += 2) {
        ASSERT_TRUE(std::isfinite(samples[i]));
        ASSERT_EQ(samples[i], samples[i + 1]) << "left and right differ at frame " << i / 2;
        if (std::fabs(samples[i]) > 1e-3f) ++loud;
        peak = std::max(peak, std::fabs(samples[i]));
    }
    EXPECT_GT(loud, hit->samples.size() / 4) << "too few non-silent frames";
    EXPECT_NEAR(peak, clipPeak, 1e-4f) << "played at unit volume, the hit should come out as it is";
}

TEST_F(SdlAudioTest, WithNoUsableDriverOpenFailsCleanly) {
    setenv("SDL_AUDIODRIVER", "ff_no_such_driver", 1);
    std::string error;
    std::unique_ptr<SdlAudio> audio = SdlAudio::Open(error);
    EXPECT_FALSE(audio);
    EXPECT_NE(error.find("SDL audio init failed"), std::string::npos) << error;
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);

    // Nothing is left behind: a later Open with a working driver succeeds.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    audio = SdlAudio::Open(error);
    ASSERT_TRUE(audio) << error;
    EXPECT_EQ(audio->DriverName(), "dummy");
    audio.reset();
}

TEST_F(SdlAudioTest, ADeviceThatWillNotOpenFailsCleanly) {
    // The disk driver starts, but its output file cannot be created.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/nonexistent-dir/ff/out.raw", 1);
    std::string error;
    // The driver has already started when the device fails to open, so Open has to shut the
    // subsystem down again before it returns null.
    EXPECT_FALSE(SdlAudio::Open(error));
    EXPECT_NE(error.find("no audio device (driver \"disk\")"), std::string::npos) << error;
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

TEST_F(SdlAudioTest, GameThreadCallsAreSafeWhileTheCallbackRuns) {
    UseDiskDriver();
    std::string error;
    std::unique_ptr<SdlAudio> audio = SdlAudio::Open(error);
    ASSERT_TRUE(audio) << error;
    const auto hit = LoadHit();
    // Hammer the voice table while the audio thread mixes as fast as it can
    // (the ASan build catches races that corrupt memory).
    for (int round = 0; round < 2000; ++round) {
        // The remainders mix the cases: pitch runs from 0.5 to 2.0 and even rounds loop. Every
        // fifth round keeps its voice, so round 10 leaves one looping that is neither stopped nor
        // destroyed.
        const VoiceId v = audio->CreateVoice();
        audio->SetClip(v, hit);
        audio->SetPitch(v, 0.5f + static_cast<float>(round % 7) * 0.25f);
        audio->SetVolume(v, 0.3f);
        audio->SetLoop(v, round % 2 == 0);
        audio->Play(v);
        if (round % 3 == 0) audio->Stop(v);
        if (round % 5 != 0) audio->DestroyVoice(v);
        audio->SetMasterVolume(static_cast<float>(round % 10) / 10.0f);
    }
    // Closes the device while voices from the kept rounds still exist, so shutting down in the
    // middle of mixing is covered too.
    audio.reset();
}

}  // namespace
}  // namespace ff
