/*
 * Stores the last value set on each voice and logs play and stop calls as text. An id is the index
 * into voices_ plus one, and DestroyVoice only marks the entry dead, so later voices get new ids.
 * Calls on a voice go through Find or GetVoice, which turn away 0, unknown and destroyed ids.
 */
#include "platform/audio/AudioSystem.hpp"

namespace ff {

VoiceId RecordingAudio::CreateVoice() {
    voices_.emplace_back();
    return static_cast<VoiceId>(voices_.size());
}

RecordingAudio::Voice* RecordingAudio::Find(VoiceId voice) {
    // The tests run in this order so that voice - 1 neither wraps for 0 nor indexes past the end.
    if (voice == 0 || voice > voices_.size() || !voices_[voice - 1].alive) return nullptr;
    return &voices_[voice - 1];
}

const RecordingAudio::Voice* RecordingAudio::GetVoice(VoiceId voice) const {
    if (voice == 0 || voice > voices_.size() || !voices_[voice - 1].alive) return nullptr;
    return &voices_[voice - 1];
}

std::string RecordingAudio::ClipName(VoiceId voice) {
    const Voice* v = Find(voice);
    return v && v->clip ? v->clip->name : std::string("(no clip)");
}

void RecordingAudio::DestroyVoice(VoiceId voice) {
    if (Voice* v = Find(voice)) v->alive = false;
}
void RecordingAudio::SetClip(VoiceId voice, std::shared_ptr<const SoundClip> clip) {
    if (Voice* v = Find(voice)) v->clip = std::move(clip);
}
void RecordingAudio::SetVolume(VoiceId voice, float volume) {
    if (Voice* v = Find(voice)) v->volume = volume;
}
void RecordingAudio::SetPitch(VoiceId voice, float pitch) {
    if (Voice* v = Find(voice)) v->pitch = pitch;
}
void RecordingAudio::SetLoop(VoiceId voice, bool loop) {
    if (Voice* v = Find(voice)) v->loop = loop;
}
void RecordingAudio::Play(VoiceId voice) {
    if (Voice* v = Find(voice)) {
        // Set even without a clip; the log line then reads "play (no clip)".
        v->playing = true;
        calls_.push_back("play " + ClipName(voice));
    }
}
void RecordingAudio::Stop(VoiceId voice) {
    if (Voice* v = Find(voice)) {
        v->playing = false;
        calls_.push_back("stop " + ClipName(voice));
    }
}
bool RecordingAudio::IsPlaying(VoiceId voice) const {
    const Voice* v = GetVoice(voice);
    return v && v->playing;
}

}  // namespace ff
