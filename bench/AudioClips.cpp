// The synthesised sound clips and the mixer, measured. Prints `name: value`
// lines: per clip its length, peak, RMS, DC, spectral centroid and how the
// ends meet silence; then the mixer's cost per audio block.
// Usage: bench-AudioClips [wav-dir]  (also writes <wav-dir>/<clip>.wav)

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/audio/AudioAnalysis.hpp"
#include "platform/audio/Mixer.hpp"
#include "platform/audio/SoundSynth.hpp"

namespace {

// The order matters: the sequence at the end of main picks clips by index, 0 to 4, and gives
// indices 3 and 4 a voice of their own.
const char* const kClips[] = {"Hit1", "Hit2", "Hit3", "Hands1", "Click"};

// Builds the clip from the "synth" member of the sound's JSON file. Each failure is printed to
// stderr and returns false with `clip` left as it was; it is assigned only after the whole recipe
// has been read.
bool LoadClip(const std::string& name, ff::SoundClip& clip) {
    const std::string path = std::string(FF_ASSET_DIR) + "/sounds/" + name + ".json";
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "cannot open %s\n", path.c_str());
        return false;
    }
    // With exceptions off, a syntax error gives a discarded value instead of a throw, so the test
    // below has to come before any use of it.
    const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    ff::SynthRecipe recipe;
    std::string error;
    // The order of the tests counts: indexing a const json object with a missing key is undefined,
    // so contains() must pass first. When either of the first two tests fails, `error` is still
    // empty and "bad JSON" is printed.
    if (json.is_discarded() || !json.contains("synth") ||
        !ff::SynthRecipeFromJson(json["synth"], recipe, error)) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), error.empty() ? "bad JSON" : error.c_str());
        return false;
    }
    clip = ff::Synthesize(recipe, name);
    return true;
}

}  // namespace

// Prints each clip's figures as soon as it is loaded and keeps the clips for the pair correlations
// and the mixer. The first clip that cannot be loaded or written ends the run with 1, after the
// lines of the clips before it.
int main(int argc, char** argv) {
    const std::string wavDir = argc > 1 ? argv[1] : "";
    std::vector<std::shared_ptr<const ff::SoundClip>> clips;
    for (const char* name : kClips) {
        ff::SoundClip clip;
        if (!LoadClip(name, clip)) return 1;
        const ff::SignalStats st = ff::Analyze(clip.samples, clip.sampleRate);
        std::printf("%s.length_s: %.4f\n", name, st.seconds);
        std::printf("%s.peak: %.4f\n", name, st.peak);
        std::printf("%s.rms: %.4f\n", name, st.rms);
        // Decibels against an amplitude of 1.0: an RMS of 0.1 prints -20.0.
        std::printf("%s.rms_db: %.1f\n", name, 20.0 * std::log10(st.rms));
        std::printf("%s.crest_db: %.1f\n", name, 20.0 * std::log10(st.peak / st.rms));
        std::printf("%s.dc: %.2e\n", name, st.mean);
        std::printf("%s.centroid_hz: %.0f\n", name, st.centroidHz);
        std::printf("%s.energy_below_250hz_percent: %.1f\n", name, st.lowShare * 100.0);
        std::printf("%s.energy_above_2khz_percent: %.1f\n", name, st.highShare * 100.0);
        std::printf("%s.peak_time_ms: %.2f\n", name, st.peakTime * 1000.0);
        std::printf("%s.first_last: %.2e %.2e\n", name, st.first, st.last);
        std::printf("%s.max_step: %.4f\n", name, st.maxStep);
        if (!wavDir.empty()) {
            std::string error;
            if (!ff::WriteWav(wavDir + "/" + name + ".wav", clip.samples, 1, clip.sampleRate, error)) {
                std::fprintf(stderr, "%s\n", error.c_str());
                return 1;
            }
        }
        // Moving empties `clip`, so this comes after the analysis and the WAV file.
        clips.push_back(std::make_shared<const ff::SoundClip>(std::move(clip)));
    }
    // Visits each pair once, without a clip against itself: five clips give 4 + 3 + 2 + 1 = 10
    // lines.
    for (size_t i = 0; i < clips.size(); ++i) {
        for (size_t j = i + 1; j < clips.size(); ++j) {
            std::printf("correlation.%s_%s: %.3f\n", clips[i]->name.c_str(), clips[j]->name.c_str(),
                        ff::Correlation(clips[i]->samples, clips[j]->samples));
        }
    }

    // Mixer cost: 32 looping voices at assorted pitches, 512-frame blocks.
    ff::Mixer mixer(44100);
    for (int v = 0; v < 32; ++v) {
        const ff::VoiceId id = mixer.CreateVoice();
        mixer.SetClip(id, clips[static_cast<size_t>(v) % clips.size()]);
        // The 2000 blocks are about 23 s of audio; a voice that ran out of clip before that would
        // make the later blocks cheaper and the mean too low.
        mixer.SetLoop(id, true);
        mixer.SetVolume(id, 0.05f);
        // Pitches run from 0.70 to 1.32 in steps of 0.02.
        mixer.SetPitch(id, 0.7f + 0.02f * static_cast<float>(v));
        mixer.Play(id);
    }
    constexpr int kFrames = 512;
    constexpr int kBlocks = 2000;
    std::vector<float> block(2 * kFrames);
    const auto start = std::chrono::steady_clock::now();
    for (int b = 0; b < kBlocks; ++b)
        mixer.Mix(block.data(), kFrames);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double perBlockUs = seconds / kBlocks * 1e6;
    std::printf("mix.32_voices_512_frames_us: %.1f\n", perBlockUs);
    // A block lasts 512 / 44100 s, about 11610 us, so a mixing cost of 116.1 us prints as 1.00
    // percent.
    std::printf("mix.realtime_share_percent: %.2f\n", perBlockUs / (kFrames / 44100.0 * 1e6) * 100.0);
    if (!wavDir.empty()) {
        // A short sequence as the game would play it, through the mixer.
        ff::Mixer seq(44100);
        const ff::VoiceId a = seq.CreateVoice();
        const ff::VoiceId b = seq.CreateVoice();
        std::vector<float> out;
        std::vector<float> chunk(2 * 4410);
        // Appends `s` seconds in chunks of 4410 frames, a tenth of a second each: 0.4 gives four
        // chunks. A remainder below a tenth is dropped.
        auto run = [&](double s) {
            for (int i = 0; i < static_cast<int>(s * 10); ++i) {
                seq.Mix(chunk.data(), 4410);
                out.insert(out.end(), chunk.begin(), chunk.end());
            }
        };
        const size_t order[] = {4, 0, 1, 2, 3, 0, 3, 2};
        for (size_t k : order) {
            // Clips 3 and 4 go to the second voice, so starting one of them does not replace the
            // clip set on the first.
            const ff::VoiceId id = (k == 3 || k == 4) ? b : a;
            seq.SetClip(id, clips[k]);
            seq.Play(id);
            run(0.4);
        }
        std::string error;
        if (!ff::WriteWav(wavDir + "/sequence.wav", out, 2, 44100, error))
            std::fprintf(stderr, "%s\n", error.c_str());
    }
    return 0;
}
