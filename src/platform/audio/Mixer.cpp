/*
 * Mixes mono voices into interleaved stereo with the same signal on both sides. Each voice has a
 * head for the current sound and a tail that fades out the one it replaced, so stopping, replaying
 * or changing clips does not cut off abruptly. Control calls change the voices; Mix then sums
 * heads and tails and applies master gain, limiter and soft clip. Skip moves the same state on
 * without output. Nothing here takes a lock, so control calls and Mix must not overlap.
 */
#include "platform/audio/Mixer.hpp"

#include <algorithm>
#include <cmath>

namespace ff {

namespace {

// An id holds the generation in its high 16 bits and the slot number in its low 16: slot 3 of
// generation 1 is 0x00010003.
constexpr uint32_t kSlotBits = 16;
constexpr uint32_t kSlotMask = (1u << kSlotBits) - 1;
constexpr size_t kMaxSlots = kSlotMask;  // slot numbers 1..65535; 0 means "no voice"
constexpr uint16_t kLastGeneration = 0xFFFF;
constexpr float kMaxVolume = 16.0f;
constexpr double kLimiterAttackSeconds = 0.001;
constexpr double kLimiterHoldSeconds = 0.02;
constexpr double kLimiterReleaseSeconds = 0.15;

// SampleAt reads index n - 1 and Advance wraps by n, so an empty clip must not reach a playhead.
bool Usable(const SoundClip* clip) {
    return clip && clip->sampleRate > 0 && !clip->samples.empty();
}

float MoveTowards(float current, float target, float maxStep) {
    if (current < target) return std::min(current + maxStep, target);
    return std::max(current - maxStep, target);
}

// The share of the remaining gap closed per frame, which leaves about 37% of it after the given
// time. For 0.001 s at 44100 Hz it is about 0.022.
float OnePoleCoefficient(double seconds, int rate) {
    return static_cast<float>(1.0 - std::exp(-1.0 / (seconds * static_cast<double>(rate))));
}

// Identity up to the threshold, then bends smoothly (matching slope) towards
// the ceiling, which it reaches only for huge inputs (tanh rounding to 1).
float SoftClip(float x) {
    constexpr float t = Mixer::kLimiterThreshold;
    constexpr float room = Mixer::kClipCeiling - t;
    const float a = std::fabs(x);
    if (a <= t) return x;
    const float bent = t + room * std::tanh((a - t) / room);
    return x < 0.0f ? -bent : bent;
}

}  // namespace

Mixer::Mixer(int outputRate) : outputRate_(outputRate > 0 ? outputRate : 44100) {
    SetRateConstants();
}

// These are per-frame values, so they must be worked out again whenever the output rate changes.
void Mixer::SetRateConstants() {
    gainSlew_ = static_cast<float>(1.0 / (kGainRampSeconds * outputRate_));
    limiterAttack_ = OnePoleCoefficient(kLimiterAttackSeconds, outputRate_);
    limiterRelease_ = static_cast<float>(std::exp(-1.0 / (kLimiterReleaseSeconds * outputRate_)));
    limiterHoldFrames_ = static_cast<int>(kLimiterHoldSeconds * outputRate_);
}

void Mixer::SetOutputRate(int outputRate) {
    if (outputRate <= 0 || outputRate == outputRate_) return;
    // Per-frame steps scale by old / new rate, so what plays keeps its pitch
    // and its place in time.
    const double scale = static_cast<double>(outputRate_) / static_cast<double>(outputRate);
    outputRate_ = outputRate;
    SetRateConstants();
    // The hold counts frames, so it scales the other way: from 44100 to 48000 Hz, 441 frames
    // become about 480 while increments shrink by 0.91875.
    limiterHold_ = static_cast<int>(limiterHold_ / scale);
    for (Voice& v : voices_) {
        v.head.increment *= scale;
        v.tail.increment *= scale;
        v.tailStep *= static_cast<float>(scale);
    }
}

// Interpolates linearly: position 2.25 gives 0.75 of sample 2 and 0.25 of sample 3. After the last
// sample a loop blends into its first, and a one-shot into silence.
float Mixer::SampleAt(const Playhead& head) {
    const std::vector<float>& s = head.clip->samples;
    const size_t n = s.size();
    size_t i = static_cast<size_t>(head.position);
    if (i >= n) i = n - 1;  // guards rounding at the very end
    const float frac = static_cast<float>(head.position - static_cast<double>(i));
    const float s0 = s[i];
    const float s1 = i + 1 < n ? s[i + 1] : (head.loop ? s[0] : 0.0f);
    return s0 + (s1 - s0) * frac;
}

// False means a one-shot has run out; the position is then past the end and the caller must stop
// using the head.
bool Mixer::Advance(Playhead& head) {
    head.position += head.increment;
    const double n = static_cast<double>(head.clip->samples.size());
    if (head.position < n) return true;
    if (!head.loop) return false;
    // fmod rather than one subtraction, since a step may be longer than a very short clip.
    head.position = std::fmod(head.position, n);
    return true;
}

bool Mixer::Advance(Playhead& head, int64_t frames) {
    head.position += head.increment * static_cast<double>(frames);
    const double n = static_cast<double>(head.clip->samples.size());
    if (head.position < n) return true;
    if (!head.loop) return false;
    head.position = std::fmod(head.position, n);
    return true;
}

// Null for id 0, an unknown slot or an id whose voice was destroyed. The pointer goes into
// voices_, so it does not outlast a CreateVoice that grows the vector.
Mixer::Voice* Mixer::Find(VoiceId voice) {
    const uint32_t slot = voice & kSlotMask;
    const uint32_t generation = voice >> kSlotBits;
    if (slot == 0 || slot > voices_.size()) return nullptr;
    Voice& v = voices_[slot - 1];
    return v.alive && v.generation == generation ? &v : nullptr;
}

const Mixer::Voice* Mixer::Find(VoiceId voice) const {
    return const_cast<Mixer*>(this)->Find(voice);
}

// Clip samples per output frame: a 22050 Hz clip at pitch 2 on a 44100 Hz output moves by 1.0.
double Mixer::IncrementFor(const Voice& v) const {
    if (!v.clip) return 0.0;
    return static_cast<double>(v.pitch) * static_cast<double>(v.clip->sampleRate) /
           static_cast<double>(outputRate_);
}

// Turns the sounding head into a fading tail and leaves the voice stopped. A voice has one tail,
// so a new one replaces a tail still fading.
void Mixer::StartTail(Voice& v) {
    if (!v.playing) return;
    v.playing = false;
    if (v.gain <= 0.0f) return;
    // The playhead holds a bare pointer; this reference keeps the samples alive through the fade.
    v.tailClip = v.clip;
    v.tail = v.head;
    v.tailGain = v.gain;
    // The step is proportional to the gain, so loud and quiet sounds fade in the same time.
    v.tailStep = static_cast<float>(static_cast<double>(v.gain) / (kFadeSeconds * outputRate_));
    v.tailActive = true;
}

// Mix only marks a tail as finished. Its clip is let go here, when voices are created or
// destroyed, so sample memory is not freed during mixing.
void Mixer::ReleaseFinishedTails() {
    for (Voice& v : voices_) {
        if (!v.tailActive && v.tailClip) v.tailClip.reset();
    }
}

VoiceId Mixer::CreateVoice() {
    ReleaseFinishedTails();
    size_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else if (voices_.size() < kMaxSlots) {
        index = voices_.size();
        voices_.emplace_back();
    } else {
        // No slot is left, so the caller gets the id that means no voice.
        return 0;
    }
    // The tail fields are left alone: a reused slot may still be fading out its former voice.
    Voice& v = voices_[index];
    v.alive = true;
    v.clip.reset();
    v.volume = 1.0f;
    v.pitch = 1.0f;
    v.loop = false;
    v.playing = false;
    v.gain = 1.0f;
    ++liveVoices_;
    return (static_cast<uint32_t>(v.generation) << kSlotBits) | static_cast<uint32_t>(index + 1);
}

void Mixer::DestroyVoice(VoiceId voice) {
    Voice* v = Find(voice);
    if (!v) return;
    // Must come before the clip is released, because the tail takes its reference from v->clip.
    StartTail(*v);
    v->alive = false;
    v->clip.reset();
    --liveVoices_;
    if (v->generation == kLastGeneration) {
        v->retired = true;  // every id of this slot has been used: never reuse it
    } else {
        // Makes the old id fail in Find once the slot is reused.
        ++v->generation;
        freeSlots_.push_back(static_cast<uint16_t>(v - voices_.data()));
    }
    ReleaseFinishedTails();
}

void Mixer::SetClip(VoiceId voice, std::shared_ptr<const SoundClip> clip) {
    Voice* v = Find(voice);
    if (!v) return;
    // An unusable clip is treated as none, which fades out whatever is playing.
    if (!Usable(clip.get())) clip.reset();
    // Setting the same clip again does not restart it.
    if (clip == v->clip) return;
    const bool wasPlaying = v->playing;
    StartTail(*v);
    v->clip = std::move(clip);
    // A playing voice starts the new clip from the beginning while the old one fades beneath it.
    if (wasPlaying && v->clip) {
        v->head = Playhead{v->clip.get(), 0.0, IncrementFor(*v), v->loop};
        v->gain = v->volume;
        v->playing = true;
    }
}

void Mixer::SetVolume(VoiceId voice, float volume) {
    Voice* v = Find(voice);
    if (!v || std::isnan(volume)) return;
    v->volume = std::clamp(volume, 0.0f, kMaxVolume);
    // A playing voice glides to the new volume in Mix; an idle one takes it at once.
    if (!v->playing) v->gain = v->volume;
}

void Mixer::SetPitch(VoiceId voice, float pitch) {
    Voice* v = Find(voice);
    if (!v || std::isnan(pitch)) return;
    v->pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
    // The position is kept, so the sound goes on from where it is at the new speed.
    if (v->playing) v->head.increment = IncrementFor(*v);
}

void Mixer::SetLoop(VoiceId voice, bool loop) {
    Voice* v = Find(voice);
    if (!v) return;
    v->loop = loop;
    if (v->playing) v->head.loop = loop;
}

void Mixer::Play(VoiceId voice) {
    Voice* v = Find(voice);
    if (!v) return;
    StartTail(*v);
    if (!v->clip) return;
    v->head = Playhead{v->clip.get(), 0.0, IncrementFor(*v), v->loop};
    // Starts at the set volume without a ramp, so the attack is not softened.
    v->gain = v->volume;
    v->playing = true;
}

void Mixer::Stop(VoiceId voice) {
    if (Voice* v = Find(voice)) StartTail(*v);
}

bool Mixer::IsPlaying(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v && v->playing;
}

void Mixer::SetMasterVolume(float volume) {
    if (std::isnan(volume)) return;
    // Sets just the target; Mix moves the actual gain towards it frame by frame.
    masterTarget_ = std::clamp(volume, 0.0f, kMaxVolume);
}

void Mixer::Mix(float* out, int frames) {
    if (!out || frames <= 0) return;
    std::fill(out, out + 2 * static_cast<size_t>(frames), 0.0f);

    // Voices are mono: sum them into the left channel, spread at the end.
    for (Voice& v : voices_) {
        if (v.playing) {
            for (int i = 0; i < frames; ++i) {
                out[2 * i] += SampleAt(v.head) * v.gain;
                if (v.gain != v.volume) v.gain = MoveTowards(v.gain, v.volume, gainSlew_);
                // Advancing after reading makes the first frame play sample 0.
                if (!Advance(v.head)) {
                    v.playing = false;
                    break;
                }
            }
        }
        // Tested apart from playing, and for destroyed voices too, so that their fades run to the
        // end.
        if (v.tailActive) {
            for (int i = 0; i < frames; ++i) {
                out[2 * i] += SampleAt(v.tail) * v.tailGain;
                v.tailGain -= v.tailStep;
                if (v.tailGain <= 0.0f || !Advance(v.tail)) {
                    v.tailActive = false;
                    break;
                }
            }
        }
    }

    for (int i = 0; i < frames; ++i) {
        if (masterGain_ != masterTarget_) masterGain_ = MoveTowards(masterGain_, masterTarget_, gainSlew_);
        const float x = out[2 * i] * masterGain_;
        // Peak level: instant rise, held, then an exponential fall.
        const float peak = std::fabs(x);
        // An equal peak also restarts the hold, so a steady tone keeps the level from sagging.
        if (peak >= limiterLevel_) {
            limiterLevel_ = peak;
            limiterHold_ = limiterHoldFrames_;
        } else if (limiterHold_ > 0) {
            --limiterHold_;
        } else {
            limiterLevel_ *= limiterRelease_;
            if (limiterLevel_ < 1e-6f) limiterLevel_ = 0.0f;  // no denormals in long silences
        }
        // A level of twice the threshold asks for a gain of 0.5, which brings the peak back to the
        // threshold.
        const float wanted = limiterLevel_ > kLimiterThreshold ? kLimiterThreshold / limiterLevel_ : 1.0f;
        // The gain falls within about a millisecond (the soft clip catches
        // what gets through meanwhile) and follows the level back up.
        if (wanted < limiterGain_) {
            limiterGain_ += (wanted - limiterGain_) * limiterAttack_;
        } else {
            // No smoothing is needed on the way up, since the level itself falls gradually.
            limiterGain_ = wanted;
        }
        const float y = SoftClip(x * limiterGain_);
        out[2 * i] = y;
        out[2 * i + 1] = y;
    }
}

// Moves playback on as if the frames had been heard: with an increment of 0.5, 44100 frames
// advance a head by 22050 samples. Volume and master ramps jump to their targets and the limiter
// starts afresh.
void Mixer::Skip(int64_t frames) {
    if (frames <= 0) return;
    for (Voice& v : voices_) {
        if (v.playing) {
            v.gain = v.volume;
            if (!Advance(v.head, frames)) v.playing = false;
        }
        if (v.tailActive) {
            v.tailGain -= v.tailStep * static_cast<float>(frames);
            if (v.tailGain <= 0.0f || !Advance(v.tail, frames)) v.tailActive = false;
        }
    }
    masterGain_ = masterTarget_;
    limiterGain_ = 1.0f;
    limiterLevel_ = 0.0f;
    limiterHold_ = 0;
}

}  // namespace ff
