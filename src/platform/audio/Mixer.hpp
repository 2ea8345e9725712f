#pragma once
// The software mixer behind every real AudioSystem: a set of voices (one per
// sound channel) summed into interleaved stereo float at a fixed output rate.
// Pure and deterministic, no device and no threads: the SDL backend calls Mix
// from its audio callback under the device lock, tests call it directly.
//
// - Pitch and the clip-rate to output-rate conversion share one resampler:
//   the read position advances by pitch * clipRate / outputRate per output
//   frame and samples are linearly interpolated.
// - A looping voice interpolates across the loop point (last sample to the
//   first), so a clip that is a whole number of periods loops without a seam.
// - Play restarts from the first sample; Stop, a restart while audible,
//   SetClip while audible and DestroyVoice while audible all hand the old
//   sound to a short linear fade-out tail (kFadeSeconds) instead of cutting
//   it, so none of them clicks.
// - Volume and master volume changes are slewed over kGainRampSeconds.
// - The sum goes through a peak limiter (fast attack, slow release) and a
//   soft-knee clipper: a mix whose peaks stay at or below kLimiterThreshold
//   passes bit for bit, and the output never goes beyond kClipCeiling.
// - Mix and Skip never allocate; all allocation happens in CreateVoice.
// - Voice ids are slot + generation handles. A destroyed voice's id is never
//   handed out again (a slot whose generation counter runs out is retired),
//   and every call with a stale id or id 0 does nothing.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioSystem.hpp"

namespace ff {

class Mixer {
  public:
    static constexpr double kFadeSeconds = 0.004;
    static constexpr double kGainRampSeconds = 0.005;
    static constexpr float kLimiterThreshold = 0.9f;
    static constexpr float kClipCeiling = 0.99f;  // the soft clip's asymptote
    static constexpr float kMinPitch = 1.0f / 16.0f;
    static constexpr float kMaxPitch = 16.0f;

    explicit Mixer(int outputRate = 44100);

    int OutputRate() const { return outputRate_; }
    // For an output whose rate is known only after the mixer is in use (a
    // browser's sound starts after the first frame): voices playing carry on
    // at their pitch from where they are. Rates of 0 and below are ignored.
    void SetOutputRate(int outputRate);

    // Returns 0 (no voice) only when 65535 voices are alive at once, or once
    // all 65535 x 65535 ids have been handed out.
    VoiceId CreateVoice();
    void DestroyVoice(VoiceId voice);
    // A clip with no samples or no sample rate counts as no clip. Replacing
    // the clip of a playing voice plays the new clip from its start (the old
    // one fades out); the same clip again changes nothing.
    void SetClip(VoiceId voice, std::shared_ptr<const SoundClip> clip);
    // Negative volumes count as 0. NaN is ignored.
    void SetVolume(VoiceId voice, float volume);
    // Clamped to [kMinPitch, kMaxPitch]; NaN is ignored.
    void SetPitch(VoiceId voice, float pitch);
    void SetLoop(VoiceId voice, bool loop);
    // Starts from the first sample, also when already playing. Without a clip
    // nothing plays and IsPlaying stays false.
    void Play(VoiceId voice);
    void Stop(VoiceId voice);
    // True from Play until Stop or until a non-looping clip has played out.
    bool IsPlaying(VoiceId voice) const;
    void SetMasterVolume(float volume);
    float MasterVolume() const { return masterTarget_; }

    // Overwrites `frames` frames of interleaved stereo (L, R) at OutputRate().
    void Mix(float* interleavedStereo, int frames);
    // Advances every voice by `frames` frames as if mixed, without producing
    // samples (for a muted game, so one-shots still end on time). Gain ramps,
    // fades and the limiter jump to their settled state.
    void Skip(int64_t frames);

    // Voices currently alive (created and not destroyed).
    int VoiceCount() const { return liveVoices_; }

  private:
    struct Playhead {
        const SoundClip* clip = nullptr;  // owned by the voice's shared_ptr
        double position = 0.0;            // in clip samples
        double increment = 0.0;           // clip samples per output frame
        bool loop = false;
    };

    struct Voice {
        uint16_t generation = 1;
        bool alive = false;
        bool retired = false;

        std::shared_ptr<const SoundClip> clip;
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;

        bool playing = false;
        Playhead head;
        float gain = 1.0f;  // slews towards volume while playing

        // The fading remainder of the last sound cut off on this voice. Its
        // clip reference is dropped on the game thread (never in Mix).
        std::shared_ptr<const SoundClip> tailClip;
        Playhead tail;
        float tailGain = 0.0f;
        float tailStep = 0.0f;
        bool tailActive = false;
    };

    // Linear interpolation at the read position; past the last sample a
    // looping head interpolates towards the first one, a one-shot towards 0.
    static float SampleAt(const Playhead& head);
    // Moves one output frame on; false when a one-shot has run out.
    static bool Advance(Playhead& head);
    static bool Advance(Playhead& head, int64_t frames);

    Voice* Find(VoiceId voice);
    const Voice* Find(VoiceId voice) const;
    double IncrementFor(const Voice& v) const;
    void StartTail(Voice& v);
    void ReleaseFinishedTails();
    void SetRateConstants();

    int outputRate_;
    float gainSlew_ = 0.0f;  // maximum gain change per output frame
    std::vector<Voice> voices_;
    std::vector<uint16_t> freeSlots_;
    int liveVoices_ = 0;

    float masterTarget_ = 1.0f;
    float masterGain_ = 1.0f;
    float limiterGain_ = 1.0f;
    float limiterLevel_ = 0.0f;
    int limiterHold_ = 0;
    float limiterAttack_ = 0.0f;
    float limiterRelease_ = 0.0f;  // per-frame factor on the level after the hold
    int limiterHoldFrames_ = 0;
};

}  // namespace ff
