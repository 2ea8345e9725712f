#pragma once
// An AudioSystem on the software mixer with no device behind it: the game's
// sound output when no audio device opens or when started with --mute, and
// the way tests render what the game would have played.
//
// Nothing pulls samples on its own. Call Render to get them, or Advance with
// the frame time when muted, so one-shot voices still finish and IsPlaying
// answers as it would with a device.

#include <cstdint>
#include <vector>

#include "platform/audio/AudioSystem.hpp"
#include "platform/audio/Mixer.hpp"

namespace ff {

class MixerAudio final : public AudioSystem {
  public:
    explicit MixerAudio(int outputRate = 44100) : mixer_(outputRate) {}

    VoiceId CreateVoice() override { return mixer_.CreateVoice(); }
    void DestroyVoice(VoiceId voice) override { mixer_.DestroyVoice(voice); }
    void SetClip(VoiceId voice, std::shared_ptr<const SoundClip> clip) override {
        mixer_.SetClip(voice, std::move(clip));
    }
    void SetVolume(VoiceId voice, float volume) override { mixer_.SetVolume(voice, volume); }
    void SetPitch(VoiceId voice, float pitch) override { mixer_.SetPitch(voice, pitch); }
    void SetLoop(VoiceId voice, bool loop) override { mixer_.SetLoop(voice, loop); }
    void Play(VoiceId voice) override { mixer_.Play(voice); }
    void Stop(VoiceId voice) override { mixer_.Stop(voice); }
    bool IsPlaying(VoiceId voice) const override { return mixer_.IsPlaying(voice); }
    void SetMasterVolume(float volume) override { mixer_.SetMasterVolume(volume); }

    int SampleRate() const { return mixer_.OutputRate(); }
    // See Mixer::SetOutputRate.
    void SetSampleRate(int rate);

    // Mixes the next `frames` frames of interleaved stereo into `out`.
    void Render(float* interleavedStereo, int frames) { mixer_.Mix(interleavedStereo, frames); }
    // Convenience for tests and tools: the next `seconds` of output.
    std::vector<float> Render(double seconds);
    // Moves time on without producing samples (fractions of a frame carry over).
    void Advance(double seconds);

    Mixer& GetMixer() { return mixer_; }
    const Mixer& GetMixer() const { return mixer_; }

  private:
    Mixer mixer_;
    double pendingFrames_ = 0.0;
};

}  // namespace ff
