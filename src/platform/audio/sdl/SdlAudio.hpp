#pragma once
// The AudioSystem on a real SDL2 audio device: float32 stereo at 44100 Hz,
// the Mixer running in SDL's audio callback. Every call from the game thread
// takes the device lock (SDL_LockAudioDevice), so it never races the
// callback, which runs with that lock held. This class owns the SDL audio
// subsystem: Open initialises it, the destructor (or a failed Open) quits it.

#include <SDL_audio.h>

#include <memory>
#include <string>

#include "platform/audio/AudioSystem.hpp"
#include "platform/audio/Mixer.hpp"

namespace ff {

class SdlAudio final : public AudioSystem {
  public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kBufferFrames = 512;  // about 12 ms per callback

    // The default output device, playing. Null with the reason in `error`
    // when SDL has no usable audio driver or device; the game then carries
    // on silently with MixerAudio.
    static std::unique_ptr<SdlAudio> Open(std::string& error);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    VoiceId CreateVoice() override;
    void DestroyVoice(VoiceId voice) override;
    void SetClip(VoiceId voice, std::shared_ptr<const SoundClip> clip) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetPitch(VoiceId voice, float pitch) override;
    void SetLoop(VoiceId voice, bool loop) override;
    void Play(VoiceId voice) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void SetMasterVolume(float volume) override;

    // The SDL driver in use ("pulseaudio", "alsa", "disk", "dummy", ...).
    const std::string& DriverName() const { return driver_; }

  private:
    SdlAudio() : mixer_(kSampleRate) {}
    static void Callback(void* self, Uint8* stream, int bytes);

    // Holds the device lock for one call from the game thread.
    class Lock {
      public:
        explicit Lock(SDL_AudioDeviceID device) : device_(device) { SDL_LockAudioDevice(device_); }
        ~Lock() { SDL_UnlockAudioDevice(device_); }
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

      private:
        SDL_AudioDeviceID device_;
    };

    Mixer mixer_;
    SDL_AudioDeviceID device_ = 0;
    std::string driver_;
};

}  // namespace ff
