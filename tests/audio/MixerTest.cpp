/*
 * Plays small made-up clips through a Mixer and compares the samples that come out with values
 * worked out by hand, then checks MixerAudio in the same way and measures the clips that
 * SoundSynth makes from JSON recipes. In the mixer tests PlayingVoice sets up and starts a voice,
 * and MixLeft moves time on and returns one channel. The frame counts are therefore part of the
 * tests: they place a voice just before or just after an end, a loop point or a fade, and
 * IsPlaying is asked there.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "audio/AllocationCounter.hpp"
#include "platform/audio/AudioAnalysis.hpp"
#include "platform/audio/Mixer.hpp"
#include "platform/audio/MixerAudio.hpp"
#include "platform/audio/SoundSynth.hpp"

namespace ff {
namespace {

constexpr int kRate = 44100;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Frames after which a Stop's fade-out, or a volume ramp, has surely settled.
const int kSettled =
    static_cast<int>(std::ceil(std::max(Mixer::kFadeSeconds, Mixer::kGainRampSeconds) * kRate)) + 2;

// The default rate equals the mixers' output rate, so at pitch 1 one output frame consumes exactly
// one clip sample unless a test passes another rate.
std::shared_ptr<const SoundClip> MakeClip(std::vector<float> samples, int rate = kRate,
                                          std::string name = "clip") {
    auto clip = std::make_shared<SoundClip>();
    clip->name = std::move(name);
    clip->sampleRate = rate;
    clip->samples = std::move(samples);
    return clip;
}

// `count` samples of a sine with the given period in samples.
std::vector<float> Sine(size_t count, double period, float amplitude) {
    std::vector<float> s(count);
    for (size_t i = 0; i < count; ++i)
        s[i] = amplitude * static_cast<float>(std::sin(kTwoPi * i / period));
    return s;
}

// The value of a ramp tells its position: with step 1e-4 an output of 0.05 means clip sample 500,
// so a test can read the playback place from the sound.
std::vector<float> Ramp(size_t count, float step) {
    std::vector<float> s(count);
    for (size_t i = 0; i < count; ++i)
        s[i] = step * static_cast<float>(i);
    return s;
}

// Mixes `frames` frames and returns the left channel, checking that the right
// one is the same (voices are mono).
std::vector<float> MixLeft(Mixer& mixer, int frames) {
    // Prefilled with 123 so that a frame Mix leaves unwritten, or adds to instead of overwriting,
    // stands out. Zeros would pass for silence.
    std::vector<float> stereo(2 * static_cast<size_t>(frames), 123.0f);
    mixer.Mix(stereo.data(), frames);
    std::vector<float> left(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        left[i] = stereo[2 * i];
        EXPECT_EQ(stereo[2 * i], stereo[2 * i + 1]) << "frame " << i;
    }
    return left;
}

// The largest jump between neighbouring samples. `before` is the last sample of the previous
// block, so a click right at the block boundary counts too; an empty block gives 0.
double MaxStep(const std::vector<float>& x, float before) {
    double m = 0.0;
    float prev = before;
    for (float v : x) {
        m = std::max(m, static_cast<double>(std::fabs(v - prev)));
        prev = v;
    }
    return m;
}

// Loop and pitch are set before Play, so the first frame already uses them. Volume is left at its
// default, and tests that expect the clip's own values rely on that being 1.
VoiceId PlayingVoice(Mixer& mixer, std::shared_ptr<const SoundClip> clip, bool loop = false,
                     float pitch = 1.0f) {
    const VoiceId v = mixer.CreateVoice();
    mixer.SetClip(v, std::move(clip));
    mixer.SetLoop(v, loop);
    mixer.SetPitch(v, pitch);
    mixer.Play(v);
    return v;
}

// ---- Mixer ------------------------------------------------------------------

TEST(Mixer, PitchTwoPlaysTwiceAsFast) {
    // 441 Hz: a period of exactly 100 samples, 4410 samples = 0.1 s.
    Mixer mixer(kRate);
    const VoiceId v = PlayingVoice(mixer, MakeClip(Sine(4410, 100.0, 0.5f)), false, 2.0f);
    const std::vector<float> out = MixLeft(mixer, 2200);
    for (int i = 0; i < 2200; ++i) {
        // Every output frame lands on an even clip sample: exact, at 882 Hz.
        ASSERT_NEAR(out[i], 0.5 * std::sin(kTwoPi * 882.0 * i / kRate), 1e-6) << "frame " << i;
    }
    // 2200 frames at two samples each reach sample 4400, ten short of the end.
    EXPECT_TRUE(mixer.IsPlaying(v));
    MixLeft(mixer, 5);  // 2205 frames x 2 = all 4410 samples
    EXPECT_FALSE(mixer.IsPlaying(v));

    // The same clip at pitch 1 takes the full 4410 frames.
    Mixer normal(kRate);
    const VoiceId w = PlayingVoice(normal, MakeClip(Sine(4410, 100.0, 0.5f)));
    MixLeft(normal, 4400);
    EXPECT_TRUE(normal.IsPlaying(w));
    MixLeft(normal, 10);
    EXPECT_FALSE(normal.IsPlaying(w));
}

// Half a sample per frame puts even frames on clip samples and odd ones midway: frame 3 is (0.4 -
// 0.2) / 2 = 0.1. After the last sample the neighbour is silence, so frame 7 is 0.6 / 2 = 0.3.
TEST(Mixer, FractionalPitchInterpolatesLinearly) {
    Mixer mixer(kRate);
    PlayingVoice(mixer, MakeClip({0.0f, 0.4f, -0.2f, 0.6f}), false, 0.5f);
    const std::vector<float> out = MixLeft(mixer, 8);
    const float expected[] = {0.0f, 0.2f, 0.4f, 0.1f, -0.2f, 0.2f, 0.6f, 0.3f};  // last: towards silence
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(out[i], expected[i], 1e-6f) << "frame " << i;
}

TEST(Mixer, ClipRateIsConvertedToTheOutputRate) {
    Mixer mixer(kRate);
    const VoiceId v = PlayingVoice(mixer, MakeClip(Ramp(1000, 1e-4f), 22050));
    const std::vector<float> out = MixLeft(mixer, 1998);
    // Frame 2k is clip sample k and frame 2k + 1 lies halfway to the next one. The last pair
    // checked is k = 998, because sample 999 has no successor to interpolate towards.
    for (int k = 0; k < 999; ++k) {
        ASSERT_NEAR(out[2 * k], 1e-4f * k, 1e-6f);
        ASSERT_NEAR(out[2 * k + 1], 1e-4f * (k + 0.5f), 1e-6f);
    }
    EXPECT_TRUE(mixer.IsPlaying(v));
    MixLeft(mixer, 2);
    EXPECT_FALSE(mixer.IsPlaying(v));  // 1000 samples at 22050 Hz = 2000 frames at 44100 Hz
}

TEST(Mixer, LoopWrapsWithoutASeam) {
    // One period of a sine, looped at an awkward pitch, is a continuous sine:
    // the only error left is the interpolation's, also across the loop point.
    Mixer mixer(kRate);
    const float pitch = 0.73f;
    const VoiceId v = PlayingVoice(mixer, MakeClip(Sine(100, 100.0, 0.5f)), true, pitch);
    std::vector<float> out;
    // The ten blocks read about 7278 samples, so the loop point is crossed 72 times at varying
    // places in a block. The fractional position has to survive both the wrap and the end of a
    // block.
    for (int block = 0; block < 10; ++block) {
        const std::vector<float> part = MixLeft(mixer, 997);
        out.insert(out.end(), part.begin(), part.end());
    }
    EXPECT_TRUE(mixer.IsPlaying(v));
    double maxError = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double expected =
            0.5 * std::sin(kTwoPi * static_cast<double>(pitch) * static_cast<double>(i) / 100.0);
        maxError = std::max(maxError, std::fabs(out[i] - expected));
    }
    EXPECT_LT(maxError, 1e-3);  // 0.5 * (2 pi / 100)^2 / 8 = 2.5e-4 for linear interpolation
    // The steepest slope of this sine is about 0.0229 per frame; a bigger step, beyond one percent
    // of slack, would be a jump at the seam.
    EXPECT_LE(MaxStep(out, 0.0f), 0.5 * kTwoPi * pitch / 100.0 * 1.01);
}

// Frame 7 is at position 3.5, between the last sample 0.8 and the first 0.2, which gives 0.5.
// Interpolating towards silence, as at the end of a one-shot, would give 0.4.
TEST(Mixer, LoopInterpolatesFromTheLastSampleToTheFirst) {
    Mixer mixer(kRate);
    PlayingVoice(mixer, MakeClip({0.2f, 0.4f, 0.6f, 0.8f}), true, 0.5f);
    const std::vector<float> out = MixLeft(mixer, 10);
    const float expected[] = {0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.5f, 0.2f, 0.3f};
    for (int i = 0; i < 10; ++i)
        EXPECT_NEAR(out[i], expected[i], 1e-6f) << "frame " << i;
}

// One frame passes the whole clip more than five times. Taking the length off once would leave
// position 13, still outside the clip, so the wrap has to remove all whole passes.
TEST(Mixer, PitchAboveTheClipLengthStillWraps) {
    Mixer mixer(kRate);
    PlayingVoice(mixer, MakeClip({0.1f, 0.2f, 0.3f}), true, 16.0f);  // 16 samples per frame over 3
    const std::vector<float> out = MixLeft(mixer, 4);
    // Positions 0, 16 % 3 = 1, 32 % 3 = 2, 48 % 3 = 0.
    EXPECT_NEAR(out[0], 0.1f, 1e-6f);
    EXPECT_NEAR(out[1], 0.2f, 1e-6f);
    EXPECT_NEAR(out[2], 0.3f, 1e-6f);
    EXPECT_NEAR(out[3], 0.1f, 1e-6f);
}

TEST(Mixer, PlayRestartsFromTheStartWithoutAClick) {
    Mixer mixer(kRate);
    const VoiceId v = PlayingVoice(mixer, MakeClip(Ramp(4000, 1e-4f)));
    const std::vector<float> before = MixLeft(mixer, 1000);
    EXPECT_NEAR(before[999], 0.0999f, 1e-6f);

    mixer.Play(v);
    EXPECT_TRUE(mixer.IsPlaying(v));
    // The step allowed below is a level of about 0.1 spread over the fade, plus 2e-4 as room for
    // the old and the new ramp, which each rise 1e-4 per frame.
    const std::vector<float> after = MixLeft(mixer, 1000);
    // The cut-off sound fades out instead of jumping to the new start...
    EXPECT_LT(MaxStep(after, before.back()), 0.1f / (Mixer::kFadeSeconds * kRate) + 2e-4f);
    // ...and once it has faded, the clip is playing again from sample 0.
    for (int k = kSettled; k < 1000; ++k)
        ASSERT_NEAR(after[k], 1e-4f * k, 1e-6f) << "frame " << k;
}

TEST(Mixer, PlayAfterTheEndPlaysAgain) {
    Mixer mixer(kRate);
    const VoiceId v = PlayingVoice(mixer, MakeClip({0.5f, 0.5f, 0.5f}));
    MixLeft(mixer, 10);
    EXPECT_FALSE(mixer.IsPlaying(v));
    mixer.Play(v);
    EXPECT_TRUE(mixer.IsPlaying(v));
    // Three frames at 0.5 and then silence show that Play rewinds to sample 0; going on from the
    // old position would be silent at once.
    const std::vector<float> out = MixLeft(mixer, 4);
    EXPECT_NEAR(out[0], 0.5f, 1e-6f);
    EXPECT_NEAR(out[2], 0.5f, 1e-6f);
    EXPECT_NEAR(out[3], 0.0f, 1e-6f);
}

TEST(Mixer, StopSilencesAfterAShortFade) {
    Mixer mixer(kRate);
    const VoiceId v = PlayingVoice(mixer, MakeClip(Sine(100, 100.0, 0.5f)), true);
    // 1025 frames leave the loop at sample 25, the crest of the sine. Stopping there is the
    // hardest case, as a plain cut would jump by almost 0.5.
    const std::vector<float> before = MixLeft(mixer, 1025);
    mixer.Stop(v);
    EXPECT_FALSE(mixer.IsPlaying(v));
    const std::vector<float> after = MixLeft(mixer, 1000);

    // It fades from where it was: no jump, and the level only goes down.
    EXPECT_LT(MaxStep(after, before.back()), 0.5 * kTwoPi / 100.0 * 1.05);
    const double fade = Mixer::kFadeSeconds * kRate;
    const int fadeFrames = static_cast<int>(fade);
    // The limit is a straight line from 0.5 down to 0 over the fade. The sine may keep moving
    // beneath it, so the magnitude is bounded rather than compared with exact values.
    for (int k = 0; k < fadeFrames; ++k) {
        const double envelope = 0.5 * (1.0 - static_cast<double>(k) / fade) + 1e-6;
        ASSERT_LE(std::fabs(after[k]), envelope) << "frame " << k;
    }
    // Starts one frame later because the fade need not last a whole number of frames. From there
    // on the output must be exactly zero, not just very quiet.
    for (int k = fadeFrames + 1; k < 1000; ++k)
        ASSERT_EQ(after[k], 0.0f) << "frame " << k;

    // Stopping a stopped voice, or one that never played, changes nothing.
    mixer.Stop(v);
    const VoiceId idle = mixer.CreateVoice();
    mixer.Stop(idle);
    for (float x : MixLeft(mixer, 100))
        ASSERT_EQ(x, 0.0f);
}

TEST(Mixer, OutputIsVolumeTimesMasterVolume) {
    Mixer mixer(kRate);
    const VoiceId v = mixer.CreateVoice();
    mixer.SetClip(v, MakeClip(std::vector<float>(64, 0.5f)));
    mixer.SetLoop(v, true);
    mixer.SetVolume(v, 0.5f);
    // Clip level, voice volume and master volume multiply: 0.5 * 0.5 * 0.4 = 0.1. With the voice
    // volume raised to 1 below, the result is 0.2.
    mixer.SetMasterVolume(0.4f);
    EXPECT_FLOAT_EQ(mixer.MasterVolume(), 0.4f);
    mixer.Play(v);
    std::vector<float> out = MixLeft(mixer, 2000);
    for (int k = kSettled; k < 2000; ++k)
        ASSERT_FLOAT_EQ(out[k], 0.1f) << "frame " << k;

    // A change while playing glides there within the ramp time, in small steps.
    mixer.SetVolume(v, 1.0f);
    out = MixLeft(mixer, 2000);
    // The limit is the slope of a ramp that covers a whole unit of volume in the ramp time, 0.5 *
    // 0.4 = 0.2 of output. The change here is half a unit, so it fits even if it moves at that
    // full rate.
    EXPECT_LT(MaxStep(out, 0.1f), 0.5 * 0.4 / (Mixer::kGainRampSeconds * kRate) * 1.01);
    for (int k = kSettled; k < 2000; ++k)
        ASSERT_FLOAT_EQ(out[k], 0.2f) << "frame " << k;

    // The ramp has to arrive at zero itself and not merely approach it, hence the exact
    // comparison.
    mixer.SetMasterVolume(0.0f);
    out = MixLeft(mixer, 2000);
    for (int k = kSettled; k < 2000; ++k)
        ASSERT_EQ(out[k], 0.0f) << "frame " << k;
}

// 0.25 - 0.125 + 0.5 = 0.625, a sum low enough to pass the limiter unchanged. The three values are
// also exact in binary, so rounding plays no part.
TEST(Mixer, VoicesAddUp) {
    Mixer mixer(kRate);
    PlayingVoice(mixer, MakeClip(std::vector<float>(100, 0.25f)));
    PlayingVoice(mixer, MakeClip(std::vector<float>(100, -0.125f)));
    PlayingVoice(mixer, MakeClip(std::vector<float>(100, 0.5f)));
    for (float x : MixLeft(mixer, 50))
        ASSERT_FLOAT_EQ(x, 0.625f);
}

TEST(Mixer, ALoudSumIsLimitedSmoothlyAndNeverClips) {
    Mixer mixer(kRate);
    // Full-scale sines with periods from 40 to 131 samples drift in and out of step, so the sum
    // can come near 8 and the reduction it needs keeps changing.
    for (int i = 0; i < 8; ++i)
        PlayingVoice(mixer, MakeClip(Sine(4410, 40.0 + 13.0 * i, 1.0f)), true);
    std::vector<float> out = MixLeft(mixer, 22050);
    double peak = 0.0;
    for (float x : out) {
        ASSERT_TRUE(std::isfinite(x));
        peak = std::max(peak, static_cast<double>(std::fabs(x)));
    }
    EXPECT_LE(peak, Mixer::kClipCeiling);
    EXPECT_GT(peak, 0.8);  // limited, not muted

    // Once the din is gone, quiet sound passes untouched again.
    Mixer quiet(kRate);
    std::vector<VoiceId> loud;
    // Four constant loops at 0.9 add up to 3.6, which keeps the limiter at work for the tenth of a
    // second mixed next.
    for (int i = 0; i < 4; ++i)
        loud.push_back(PlayingVoice(quiet, MakeClip(std::vector<float>(64, 0.9f)), true));
    MixLeft(quiet, 4410);
    for (VoiceId v : loud)
        quiet.Stop(v);
    PlayingVoice(quiet, MakeClip(std::vector<float>(64, 0.3f)), true);
    out = MixLeft(quiet, kRate);  // the limiter's hold and release are well under a second
    // The check covers the last 1000 frames of the second, when the stopped voices have faded and
    // the limiter's gain must be back at 1.
    for (int k = kRate - 1000; k < kRate; ++k)
        ASSERT_FLOAT_EQ(out[k], 0.3f) << "frame " << k;
}

TEST(Mixer, ADestroyedVoiceIdIsInert) {
    Mixer mixer(kRate);
    const auto clip = MakeClip(std::vector<float>(1000, 0.25f));
    const VoiceId old = mixer.CreateVoice();
    mixer.DestroyVoice(old);
    const VoiceId fresh = mixer.CreateVoice();  // reuses the slot
    EXPECT_NE(fresh, old);
    EXPECT_NE(fresh, 0u);
    EXPECT_EQ(mixer.VoiceCount(), 1);

    // Calls with the stale id must neither start a sound nor reach the voice that now lives in the
    // same slot.
    mixer.SetClip(old, clip);
    mixer.Play(old);
    EXPECT_FALSE(mixer.IsPlaying(old));
    EXPECT_FALSE(mixer.IsPlaying(fresh));
    for (float x : MixLeft(mixer, 100))
        ASSERT_EQ(x, 0.0f);

    // Now the other way round: while the new voice plays, stale volume, stop and destroy calls
    // must leave its level, its state and the voice count alone.
    mixer.SetClip(fresh, clip);
    mixer.Play(fresh);
    mixer.SetVolume(old, 0.0f);
    mixer.Stop(old);
    mixer.DestroyVoice(old);
    EXPECT_TRUE(mixer.IsPlaying(fresh));
    for (float x : MixLeft(mixer, 100))
        ASSERT_FLOAT_EQ(x, 0.25f);
    EXPECT_EQ(mixer.VoiceCount(), 1);

    // Id 0 is never a voice.
    mixer.Play(0);
    mixer.DestroyVoice(0);
    EXPECT_FALSE(mixer.IsPlaying(0));
    EXPECT_EQ(mixer.VoiceCount(), 1);
}

TEST(Mixer, IdsAreNeverHandedOutTwice) {
    // More create/destroy cycles than one slot has generations.
    Mixer mixer(kRate);
    std::set<VoiceId> seen;
    // Destroying before the next create lets one slot serve again and again. When its generations
    // run out, the mixer must still not give out an id seen before; insert reports a repeat by
    // returning false in `second`.
    for (int i = 0; i < 70000; ++i) {
        const VoiceId v = mixer.CreateVoice();
        ASSERT_NE(v, 0u);
        ASSERT_TRUE(seen.insert(v).second) << "id " << v << " came back after " << i << " cycles";
        mixer.DestroyVoice(v);
    }
    EXPECT_EQ(mixer.VoiceCount(), 0);
}

TEST(Mixer, DestroyingAPlayingVoiceFadesItOut) {
    Mixer mixer(kRate);
    const VoiceId v = PlayingVoice(mixer, MakeClip(std::vector<float>(10000, 0.5f)));
    MixLeft(mixer, 100);
    // The id dies at once but the sound must outlast it. The test holds no pointer to the clip, so
    // the fading tail can't count on the caller to keep the samples alive. As the clip is
    // constant, a change in the output is the fade itself.
    mixer.DestroyVoice(v);
    const std::vector<float> out = MixLeft(mixer, 1000);
    EXPECT_GT(out[0], 0.45f);
    EXPECT_LT(MaxStep(out, 0.5f), 0.5 / (Mixer::kFadeSeconds * kRate) * 1.01);
    EXPECT_EQ(out[999], 0.0f);
}

TEST(Mixer, SetClipWhilePlayingSwitchesToTheNewClipFromItsStart) {
    Mixer mixer(kRate);
    const VoiceId v = PlayingVoice(mixer, MakeClip(std::vector<float>(10000, 0.5f)));
    MixLeft(mixer, 100);
    // No second Play is needed. The first frame is near 0.5 - 0.25 = 0.25, because the old sound
    // is still almost at full level while the new one enters without a fade-in.
    mixer.SetClip(v, MakeClip(std::vector<float>(10000, -0.25f)));
    EXPECT_TRUE(mixer.IsPlaying(v));
    const std::vector<float> out = MixLeft(mixer, 1000);
    EXPECT_NEAR(out[0], 0.25f, 0.01f);  // old fading out + new
    for (int k = kSettled; k < 1000; ++k)
        ASSERT_FLOAT_EQ(out[k], -0.25f);

    // Removing the clip ends playback, and Play without samples must not mark the voice as
    // playing, since it would have no end to reach.
    mixer.SetClip(v, nullptr);
    EXPECT_FALSE(mixer.IsPlaying(v));
    mixer.Play(v);  // no clip: nothing to play
    EXPECT_FALSE(mixer.IsPlaying(v));
    mixer.SetClip(v, MakeClip({}));  // an empty clip counts as none
    mixer.Play(v);
    EXPECT_FALSE(mixer.IsPlaying(v));
}

// The clip is constant, so a pitch replaced by some other valid one would not show. What would
// show is a NaN that reached the position or a gain, as it would spoil the frames from then on.
TEST(Mixer, BadParametersAreTamed) {
    Mixer mixer(kRate);
    const VoiceId v = PlayingVoice(mixer, MakeClip(std::vector<float>(1000, 0.25f)), true);
    mixer.SetPitch(v, -3.0f);
    mixer.SetPitch(v, std::nanf(""));
    mixer.SetVolume(v, std::nanf(""));
    mixer.SetMasterVolume(std::nanf(""));
    for (float x : MixLeft(mixer, 1000))
        ASSERT_FLOAT_EQ(x, 0.25f);
    // A negative volume counts as zero instead of turning the waveform upside down; the last frame
    // is read, after the ramp has run out.
    mixer.SetVolume(v, -1.0f);
    const std::vector<float> out = MixLeft(mixer, 1000);
    EXPECT_EQ(out.back(), 0.0f);
    // Passing here means returning without touching the null buffer, also for a negative frame
    // count.
    mixer.Mix(nullptr, 100);
    mixer.Mix(nullptr, -1);
}

TEST(Mixer, MixDoesNotAllocate) {
    Mixer mixer(kRate);
    std::vector<VoiceId> voices;
    // Even voices loop and odd ones play once, at pitches from 0.5 to 2, so that different paths
    // through the mixing code run together.
    for (int i = 0; i < 16; ++i) {
        voices.push_back(
            PlayingVoice(mixer, MakeClip(Sine(500, 50.0 + i, 0.2f)), i % 2 == 0, 0.5f + 0.1f * i));
    }
    // These leave a fade-out and a restart under way, so that both also run while allocations are
    // counted.
    mixer.Stop(voices[3]);
    mixer.Play(voices[4]);
    // The buffer is made before the counter, which starts from the tally at its own construction,
    // so the setup's allocations stay out of the count.
    std::vector<float> out(2 * 512);
    test::AllocationCounter counter;
    // 25600 frames in all. The one-shots are 500 samples long and the slowest runs at pitch 0.6,
    // about 834 frames, so the voices that end do so inside the counted stretch.
    for (int block = 0; block < 50; ++block)
        mixer.Mix(out.data(), 512);
    mixer.Skip(10000);
    EXPECT_EQ(counter.Count(), 0u);
}

TEST(Mixer, SkipAdvancesLikeMix) {
    Mixer mixer(kRate);
    const VoiceId shot = PlayingVoice(mixer, MakeClip(std::vector<float>(4410, 0.1f)));
    const VoiceId loop = PlayingVoice(mixer, MakeClip(Ramp(1000, 1e-4f)), true);
    mixer.Skip(4000);
    EXPECT_TRUE(mixer.IsPlaying(shot));
    EXPECT_TRUE(mixer.IsPlaying(loop));
    const std::vector<float> out = MixLeft(mixer, 10);
    EXPECT_NEAR(out[0], 0.1f, 1e-6f);  // the loop is at 4000 % 1000 = sample 0
    // 4000 + 10 + 500 = 4510 frames is past the 4410 samples of the one-shot, so skipping alone
    // has to end it, while the loop goes on.
    mixer.Skip(500);
    EXPECT_FALSE(mixer.IsPlaying(shot));
    EXPECT_TRUE(mixer.IsPlaying(loop));
}

TEST(Mixer, ARateChangeKeepsWhatPlaysAtItsPitchPlaceAndFade) {
    Mixer mixer(kRate);
    const VoiceId v = PlayingVoice(mixer, MakeClip(Ramp(1000, 1e-4f)));
    const VoiceId held = PlayingVoice(mixer, MakeClip(std::vector<float>(kRate, 0.25f)));
    MixLeft(mixer, 500);
    // Stopped just before the rate change, so its fade is still to run when the length of a frame
    // changes.
    mixer.Stop(held);
    mixer.SetOutputRate(kRate / 2);
    mixer.SetOutputRate(0);  // ignored
    EXPECT_EQ(mixer.OutputRate(), kRate / 2);
    // The fade of the stopped voice takes its time at the new rate.
    const int fade = static_cast<int>(std::ceil(Mixer::kFadeSeconds * kRate / 2)) + 1;
    // At half the rate one frame covers two clip samples, so frame k is sample 500 + 2k; a step
    // left at its old size would give 500 + k. These 249 frames end at sample 998, two short of
    // the end.
    const std::vector<float> out = MixLeft(mixer, 249);
    for (int k = fade; k < 249; ++k)
        ASSERT_NEAR(out[k], 1e-4f * (500 + 2 * k), 1e-6f) << "frame " << k;
    EXPECT_TRUE(mixer.IsPlaying(v));
    MixLeft(mixer, 1);
    EXPECT_FALSE(mixer.IsPlaying(v));  // the other 500 samples in 250 frames at half the rate
}

// ---- MixerAudio ---------------------------------------------------------------

TEST(MixerAudio, RendersOfflineAndAdvancesWhenMuted) {
    MixerAudio audio(kRate);
    AudioSystem& system = audio;
    const VoiceId v = system.CreateVoice();
    system.SetClip(v, MakeClip(std::vector<float>(4410, 0.5f)));
    system.SetVolume(v, 0.5f);
    system.Play(v);
    // 0.05 s at 44100 Hz is 2205 frames of two values each, half of the clip.
    const std::vector<float> out = audio.Render(0.05);
    ASSERT_EQ(out.size(), 2u * 2205u);
    // 0.5 * 0.5 already in the first frame: a volume set before Play applies in full, without a
    // ramp.
    EXPECT_FLOAT_EQ(out[0], 0.25f);
    EXPECT_FLOAT_EQ(out.back(), 0.25f);

    // Muted: nobody renders, but time still ends the one-shot.
    for (int frame = 0; frame < 2; ++frame)
        audio.Advance(1.0 / 60.0);
    // Two sixtieths of a second add 1470 frames, which makes 3675 of 4410. The next 0.02 s adds
    // 882 and passes the end.
    EXPECT_TRUE(system.IsPlaying(v));
    audio.Advance(0.02);
    EXPECT_FALSE(system.IsPlaying(v));
}

// ---- SoundSynth ----------------------------------------------------------------

const char* const kShippedClips[] = {"Hit1", "Hit2", "Hit3", "Hands1", "Click"};

// Builds the clip from its JSON recipe, as there are no recorded samples to load. The checks are
// EXPECT because the ASSERT macros work only in functions that return void.
SoundClip LoadShipped(const std::string& name) {
    const std::string path = std::string(FF_ASSET_DIR) + "/sounds/" + name + ".json";
    std::ifstream in(path);
    EXPECT_TRUE(in.good()) << path;
    // The last argument turns exceptions off, so malformed text gives a discarded value that the
    // next line can report along with the path.
    const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    EXPECT_FALSE(json.is_discarded()) << path;
    EXPECT_EQ(json.value("type", ""), "SoundClip") << path;
    SynthRecipe recipe;
    std::string error;
    // The order matters: operator[] on a const json is undefined for a missing key, so contains
    // has to come first.
    EXPECT_TRUE(json.contains("synth") && SynthRecipeFromJson(json["synth"], recipe, error))
        << path << ": " << error;
    return Synthesize(recipe, name);
}

TEST(SoundSynth, IsDeterministic) {
    for (const char* name : kShippedClips) {
        const SoundClip a = LoadShipped(name);
        const SoundClip b = LoadShipped(name);
        EXPECT_EQ(a.name, name);
        EXPECT_EQ(a.samples, b.samples) << name;
    }
    SynthRecipe recipe = SynthDefaults(SynthKind::Thump);
    const SoundClip a = Synthesize(recipe, "a");
    // Only the seed differs between the two recipes, so the lengths must agree while the samples
    // must not. This needs a default seed other than 2.
    recipe.seed = 2;
    const SoundClip b = Synthesize(recipe, "b");
    ASSERT_EQ(a.samples.size(), b.samples.size());
    EXPECT_NE(a.samples, b.samples);  // the seed changes the noise
}

TEST(SoundSynth, ShippedClipsAreShortCleanAndUnclipped) {
    for (const char* name : kShippedClips) {
        const SoundClip clip = LoadShipped(name);
        const SignalStats st = Analyze(clip.samples, clip.sampleRate);
        SCOPED_TRACE(name);
        EXPECT_EQ(clip.sampleRate, 44100);
        EXPECT_GE(st.seconds, 0.02);
        EXPECT_LE(st.seconds, 0.35);
        EXPECT_LE(st.peak, 0.9);  // below the mixer's limiter on its own
        EXPECT_GE(st.peak, 0.2);
        EXPECT_GT(st.rms, 0.02);
        EXPECT_LT(std::fabs(st.mean), 1e-6);  // no DC
        EXPECT_EQ(st.first, 0.0);             // starts and ends at silence: no click
        EXPECT_EQ(st.last, 0.0);
        // It eases in from silence (however sharp the attack, the first steps
        // are small) and fades out over the last milliseconds.
        EXPECT_LT(std::fabs(clip.samples[1]), 0.05 * st.peak);
        EXPECT_LT(std::fabs(clip.samples[2]), 0.1 * st.peak);
        // A quarter of a millisecond is 44100 / 4000 = 11 samples. Counted back from the end, each
        // must stay below one percent of the clip's own peak, so quiet clips are held to the same
        // shape as loud ones.
        const size_t quarterMs = static_cast<size_t>(clip.sampleRate / 4000);
        for (size_t i = 0; i < quarterMs; ++i) {
            EXPECT_LT(std::fabs(clip.samples[clip.samples.size() - 1 - i]), 0.01 * st.peak);
        }
    }
}

TEST(SoundSynth, ShippedClipsSoundDistinct) {
    std::vector<SoundClip> clips;
    std::vector<SignalStats> stats;
    for (const char* name : kShippedClips) {
        clips.push_back(LoadShipped(name));
        stats.push_back(Analyze(clips.back().samples, clips.back().sampleRate));
    }
    // The indices follow the order of kShippedClips: 0 to 2 are the hits, 3 is Hands1 and 4 is
    // Click. Reordering that list would compare the wrong clips.
    const SignalStats& hands = stats[3];
    const SignalStats& click = stats[4];
    for (int h = 0; h < 3; ++h) {
        SCOPED_TRACE(kShippedClips[h]);
        EXPECT_GE(stats[h].seconds, 0.15);  // hits: a body that thumps...
        EXPECT_GT(stats[h].lowShare, 0.6);
        EXPECT_GT(stats[h].highShare, 0.005);  // ...and a crack on top
        // Each hit is compared with those after it, so the margins build up: Hit3 ends at least
        // 1.15 * 1.15, about 1.32 times, above Hit1.
        for (int o = h + 1; o < 3; ++o) {
            // Each hit has its own colour: further up, brighter.
            EXPECT_GT(stats[o].centroidHz, stats[h].centroidHz * 1.15) << kShippedClips[o];
            EXPECT_LT(stats[o].lowShare, stats[h].lowShare) << kShippedClips[o];
        }
    }
    EXPECT_LT(hands.lowShare, 0.01);  // the clink is all bright ring
    EXPECT_GT(hands.highShare, 0.2);
    EXPECT_GT(hands.centroidHz, stats[2].centroidHz);
    EXPECT_LT(click.seconds, 0.06);  // the click is short and soft
    EXPECT_LT(click.peak, 0.5);
    EXPECT_LT(click.rms, stats[0].rms);
    // Goes over each pair once. The absolute value is taken because a clip and its inverted copy
    // correlate at -1 yet sound alike.
    for (size_t i = 0; i < clips.size(); ++i) {
        for (size_t j = i + 1; j < clips.size(); ++j) {
            EXPECT_LT(std::fabs(Correlation(clips[i].samples, clips[j].samples)), 0.5)
                << kShippedClips[i] << " vs " << kShippedClips[j];
        }
    }
}

TEST(SoundSynth, AKindAloneMakesAUsableClip) {
    for (const char* kind : {"thump", "metal", "click"}) {
        SynthRecipe recipe;
        std::string error;
        ASSERT_TRUE(SynthRecipeFromJson(nlohmann::json{{"kind", kind}}, recipe, error)) << error;
        EXPECT_STREQ(ToString(recipe.kind), kind);
        const SoundClip clip = Synthesize(recipe, kind);
        const SignalStats st = Analyze(clip.samples, clip.sampleRate);
        // The finished clip is scaled so that its loudest sample equals the gain, whatever the
        // kind.
        EXPECT_NEAR(st.peak, recipe.gain, 1e-6) << kind;
        EXPECT_EQ(st.first, 0.0);
        EXPECT_EQ(st.last, 0.0);
    }
}

TEST(SoundSynth, JsonOverridesTheKindsDefaults) {
    SynthRecipe recipe;
    std::string error;
    // The seed is beyond the range of a signed 32-bit integer, so it must not pass through one. A
    // lowpass of 0 is accepted, although the next test has 50 refused as too low.
    const auto json = nlohmann::json::parse(R"({"kind": "metal", "frequency": 1234.5, "partials": [1, 3],
        "seed": 4000000000, "sampleRate": 22050, "lowpass": 0})");
    ASSERT_TRUE(SynthRecipeFromJson(json, recipe, error)) << error;
    EXPECT_EQ(recipe.kind, SynthKind::Metal);
    EXPECT_FLOAT_EQ(recipe.frequency, 1234.5f);
    EXPECT_EQ(recipe.partials, (std::vector<float>{1.0f, 3.0f}));
    EXPECT_EQ(recipe.seed, 4000000000u);
    EXPECT_EQ(recipe.sampleRate, 22050);
    // The JSON gives no decay, so the value must come from the defaults of the kind it names.
    EXPECT_FLOAT_EQ(recipe.decay, SynthDefaults(SynthKind::Metal).decay);
    EXPECT_EQ(Synthesize(recipe, "m").sampleRate, 22050);
}

TEST(SoundSynth, BadJsonGivesAnErrorNamingTheKey) {
    struct Case {
        const char* json;
        const char* expected;  // must appear in the error
    };
    // Each text holds one mistake, so the error can only be about that. Array positions count from
    // zero: "partials[2]" is the third ratio. 1e300 fits a double but not a float, so its range
    // has to be checked before it is narrowed.
    const Case cases[] = {
        {R"([1, 2])", "expected an object"},
        {R"({"frequency": 80})", "missing key \"kind\""},
        {R"({"kind": 3})", "\"kind\": expected a string"},
        {R"({"kind": "boom"})", "unknown kind \"boom\" (one of: thump, metal, click)"},
        {R"({"kind": "thump", "decy": 0.1})", "unknown key \"decy\""},
        {R"({"kind": "thump", "decay": "long"})", "\"decay\": expected a number, got a string"},
        {R"({"kind": "thump", "noise": true})", "\"noise\": expected a number, got a boolean"},
        {R"({"kind": "thump", "duration": 12})", "\"duration\": 12 is out of range [0.005, 5] s"},
        {R"({"kind": "thump", "frequency": -5})", "\"frequency\": -5 is out of range"},
        {R"({"kind": "thump", "gain": 1.5})", "\"gain\": 1.5 is out of range [0.01, 1]"},
        {R"({"kind": "thump", "lowpass": 50})", "\"lowpass\": 50 Hz is too low"},
        {R"({"kind": "thump", "seed": -1})", "\"seed\": -1 is out of range"},
        {R"({"kind": "thump", "seed": 1.5})", "\"seed\": expected a whole number"},
        {R"({"kind": "thump", "sampleRate": 1000})", "\"sampleRate\": 1000 is out of range"},
        {R"({"kind": "metal", "partials": 2})", "\"partials\": expected an array"},
        {R"({"kind": "metal", "partials": []})", "\"partials\": expected 1 to 8 ratios, got 0"},
        {R"({"kind": "metal", "partials": [1, 2, "x"]})", "\"partials[2]\": expected a number"},
        {R"({"kind": "metal", "partials": [1, 100]})", "\"partials[1]\": 100 is out of range"},
        {R"({"kind": "thump", "attack": 1e300})", "\"attack\": 1e+300 is out of range"},
    };
    for (const Case& c : cases) {
        // Preset to Click, a kind that none of the texts name, so a parse that stored the kind
        // before failing would be noticed.
        SynthRecipe recipe = SynthDefaults(SynthKind::Click);
        std::string error;
        EXPECT_FALSE(SynthRecipeFromJson(nlohmann::json::parse(c.json), recipe, error)) << c.json;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.json << "\n  gave: " << error;
        EXPECT_EQ(recipe.kind, SynthKind::Click) << "a failed parse leaves the recipe alone: " << c.json;
    }
}

// Validation refuses this recipe, yet Synthesize must still cope when handed it directly. NaN is
// the awkward value: comparisons with it are false, so a plain clamp lets it through. A sample
// rate of 0 has to be raised to a usable one, and a gain of 7 must not push the peak above 1.
TEST(SoundSynth, AnySpecGivesAFiniteCleanClip) {
    SynthRecipe recipe = SynthDefaults(SynthKind::Metal);
    recipe.duration = -1.0f;
    recipe.frequency = std::nanf("");
    recipe.decay = 1e9f;
    recipe.gain = 7.0f;
    recipe.partials = {};
    recipe.sampleRate = 0;
    std::string error;
    EXPECT_FALSE(ValidateSynthRecipe(recipe, error));
    EXPECT_FALSE(error.empty());
    const SoundClip clip = Synthesize(recipe, "odd");
    ASSERT_FALSE(clip.samples.empty());
    EXPECT_GE(clip.sampleRate, 8000);
    for (float x : clip.samples)
        ASSERT_TRUE(std::isfinite(x));
    EXPECT_LE(Analyze(clip.samples, clip.sampleRate).peak, 1.0);
}

}  // namespace
}  // namespace ff
