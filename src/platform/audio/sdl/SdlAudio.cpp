/*
 * Opens SDL's default output device, lets its callback pull samples from the mixer, and forwards
 * the game's voice and volume calls to that same mixer. Open brings up the subsystem, then the
 * device, then starts playback, and the destructor undoes this in reverse. Each forwarded call
 * builds a Lock first, so the mixer changes only between two callbacks.
 */
#include "platform/audio/sdl/SdlAudio.hpp"

#include <SDL.h>

namespace ff {

std::unique_ptr<SdlAudio> SdlAudio::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("SDL audio init failed: ") + SDL_GetError();
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<SdlAudio> audio(new SdlAudio());
    const char* driver = SDL_GetCurrentAudioDriver();
    audio->driver_ = driver ? driver : "";

    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kBufferFrames;
    want.callback = &SdlAudio::Callback;
    // SDL keeps this raw pointer for every callback, so the object must stay at this address until
    // the device is closed.
    want.userdata = audio.get();
    SDL_AudioSpec have;
    // No allowed changes: SDL converts if the hardware wants something else,
    // so the callback always sees float32 stereo at kSampleRate.
    audio->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (audio->device_ == 0) {
        error = "no audio device (driver \"" + audio->driver_ + "\"): " + SDL_GetError();
        audio.reset();  // nothing opened, so the destructor only quits the subsystem
        return nullptr;
    }
    // SDL opens devices paused, so no callback runs until this line.
    SDL_PauseAudioDevice(audio->device_, 0);
    return audio;
}

SdlAudio::~SdlAudio() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);  // waits for the callback to finish
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::Callback(void* self, Uint8* stream, int bytes) {
    auto* audio = static_cast<SdlAudio*>(self);
    // A stereo float frame is 8 bytes, so a 4096-byte buffer holds 512 frames.
    const int frames = bytes / static_cast<int>(2 * sizeof(float));
    // SDL hands out a byte buffer allocated for float samples.
    audio->mixer_.Mix(reinterpret_cast<float*>(stream), frames);
}

VoiceId SdlAudio::CreateVoice() {
    Lock lock(device_);
    return mixer_.CreateVoice();
}

void SdlAudio::DestroyVoice(VoiceId voice) {
    Lock lock(device_);
    mixer_.DestroyVoice(voice);
}

void SdlAudio::SetClip(VoiceId voice, std::shared_ptr<const SoundClip> clip) {
    Lock lock(device_);
    mixer_.SetClip(voice, std::move(clip));
}

void SdlAudio::SetVolume(VoiceId voice, float volume) {
    Lock lock(device_);
    mixer_.SetVolume(voice, volume);
}

void SdlAudio::SetPitch(VoiceId voice, float pitch) {
    Lock lock(device_);
    mixer_.SetPitch(voice, pitch);
}

void SdlAudio::SetLoop(VoiceId voice, bool loop) {
    Lock lock(device_);
    mixer_.SetLoop(voice, loop);
}

void SdlAudio::Play(VoiceId voice) {
    Lock lock(device_);
    mixer_.Play(voice);
}

void SdlAudio::Stop(VoiceId voice) {
    Lock lock(device_);
    mixer_.Stop(voice);
}

bool SdlAudio::IsPlaying(VoiceId voice) const {
    // The lock outlives the return expression, so the answer is read before the device is
    // unlocked.
    Lock lock(device_);
    return mixer_.IsPlaying(voice);
}

void SdlAudio::SetMasterVolume(float volume) {
    Lock lock(device_);
    mixer_.SetMasterVolume(volume);
}

}  // namespace ff
