/*
 * Ties a component to one voice of the world's audio, and registers both the component and the
 * loader for its clips. The voice is created on first need by Voice(), which sends it the stored
 * settings; later setters store their value and pass it on. A clip reaches the voice through
 * GiveClip, which holds back one whose samples are not made until Play needs it. The fields must
 * therefore be set before Voice() is called, since a new voice is filled from them.
 */
#include "platform/audio/AudioChannel.hpp"

#include "platform/audio/DeferredClips.hpp"
#include "platform/audio/SoundSynth.hpp"
#include "platform/data/TypeRegistry.hpp"
#include "platform/scene/World.hpp"

namespace ff {

void AudioChannel::Describe(TypeBuilder<AudioChannel>& type) {
    type.Property("clip", &AudioChannel::Clip, &AudioChannel::SetClip);
    type.Property("volume", &AudioChannel::Volume, &AudioChannel::SetVolume);
    type.Property("pitch", &AudioChannel::Pitch, &AudioChannel::SetPitch);
    type.Property("loop", &AudioChannel::Loop, &AudioChannel::SetLoop);
    type.Operation("Play", &AudioChannel::Play);
    type.Operation("Stop", &AudioChannel::Stop);
    type.Operation("SetVolume", &AudioChannel::SetVolume);
    type.Operation("SetPitch", &AudioChannel::SetPitch);
}
FF_REGISTER_COMPONENT(AudioChannel)

namespace {
// {"type": "SoundClip", "synth": {...}}: sounds are made at load, not shipped as samples.
[[maybe_unused]] const bool registeredClip = [] {
    TypeInfo& info = TypeRegistry::Instance().Add(TypeInfo::Kind::Asset, "SoundClip", typeid(SoundClip));
    info.selfContained = true;  // synthesised from its recipe: once per file content, for every database
    info.loadAsset = [](const Json& document, LoadContext& ctx) -> std::shared_ptr<const void> {
        if (!document.contains("synth")) {
            ctx.Fail("expected {\"synth\": {...}}");
            return nullptr;
        }
        PathGuard guard(ctx, "synth");
        SynthRecipe recipe;
        std::string error;
        // The recipe is parsed even when synthesis is deferred, so a malformed one still fails at
        // load.
        if (!SynthRecipeFromJson(document["synth"], recipe, error)) {
            ctx.Fail(error);
            return nullptr;
        }
        std::string name = ctx.File();
        // The clip is named after its file: "sounds/Hit2.json" becomes "Hit2".
        if (const size_t slash = name.rfind('/'); slash != std::string::npos) name = name.substr(slash + 1);
        if (name.ends_with(".json")) name.resize(name.size() - 5);
        if (DeferredClips::Enabled()) {
            const int rate = recipe.sampleRate;
            // Recipe and name are captured by copy because this runs after the loader has
            // returned.
            return DeferredClips::Defer(name, rate, [recipe, name](std::vector<float>& samples) {
                samples = std::move(Synthesize(recipe, name).samples);
            });
        }
        return std::make_shared<SoundClip>(Synthesize(recipe, name));
    };
    return true;
}();
}  // namespace

AudioChannel::~AudioChannel() {
    if (voice_ && audio_) audio_->DestroyVoice(voice_);
}

// Clearing voice_ keeps the destructor from destroying the same voice again.
void AudioChannel::WhenDestroyed() {
    if (voice_ && audio_) audio_->DestroyVoice(voice_);
    voice_ = 0;
}

// audio_ and voice_ must be set before GiveClip, which uses both. An id of 0 counts as no voice,
// so the next call tries again.
VoiceId AudioChannel::Voice() {
    if (!voice_) {
        audio_ = &GetWorld().GetAudio();
        voice_ = audio_->CreateVoice();
        // Passing false avoids synthesising a clip just because a setter needed the voice.
        GiveClip(false);
        audio_->SetVolume(voice_, volume_);
        audio_->SetPitch(voice_, pitch_);
        audio_->SetLoop(voice_, loop_);
    }
    return voice_;
}

// A clip still to be made goes to the voice when it is first played (or at
// once over a sound still playing, which it replaces): the output never holds
// a clip without samples.
void AudioChannel::GiveClip(bool evenUnmade) {
    // A null clip counts as given, so that the voice drops the one it had.
    clipGiven_ = !clip_ || clip_->Made() || evenUnmade;
    if (!clipGiven_) return;
    if (clip_) clip_->Make();
    audio_->SetClip(voice_, clip_);
}

void AudioChannel::SetClip(std::shared_ptr<const SoundClip> clip) {
    clip_ = std::move(clip);
    audio_ = &GetWorld().GetAudio();
    const VoiceId voice = Voice();
    // On an idle voice an unmade clip is withheld: the voice keeps its former clip, and clipGiven_
    // stays false until Play.
    GiveClip(audio_->IsPlaying(voice));
}
void AudioChannel::SetVolume(float volume) {
    volume_ = volume;
    GetWorld().GetAudio().SetVolume(Voice(), volume);
}
void AudioChannel::SetPitch(float pitch) {
    pitch_ = pitch;
    GetWorld().GetAudio().SetPitch(Voice(), pitch);
}
void AudioChannel::SetLoop(bool loop) {
    loop_ = loop;
    GetWorld().GetAudio().SetLoop(Voice(), loop);
}
void AudioChannel::Play() {
    const VoiceId voice = Voice();
    // Makes the samples on the calling thread, or waits if another thread is making them. If they
    // were made since SetClip, this just hands the clip over.
    if (!clipGiven_) GiveClip(true);
    audio_->Play(voice);
}
void AudioChannel::Stop() {
    GetWorld().GetAudio().Stop(Voice());
}
// Unlike Stop, this does not create a voice.
bool AudioChannel::IsPlaying() const {
    return voice_ && audio_ && audio_->IsPlaying(voice_);
}

}  // namespace ff
