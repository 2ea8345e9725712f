/*
 * Builds short sound clips from recipes, and recipes from JSON. SynthRecipeFromJson starts from
 * the defaults of the given kind, overwrites them key by key and runs ValidateSynthRecipe before
 * handing anything back, while Synthesize puts its input through Clamped instead of rejecting it.
 * The reader, the validator and Clamped take their float limits from one table. Rendering is a
 * fixed chain of stages in double precision, in which later stages count on the peak level or the
 * zero ends left by earlier ones. No state outlives a call, so equal recipes give equal samples.
 */
#include "platform/audio/SoundSynth.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <nlohmann/json.hpp>
#include <numbers>
#include <sstream>

namespace ff {

namespace {

// One row serves Clamped, ValidateSynthRecipe, the JSON reader and the key list in its error text.
// The member pointer lets a loop reach the field as recipe.*member, so a new float setting needs a
// field, a row here and a use in Synthesize.
struct FloatKey {
    const char* name;
    float SynthRecipe::*member;
    float min;
    float max;
    const char* unit;
};

// Every number in a recipe except sampleRate, seed and partials.
constexpr FloatKey kFloatKeys[] = {
    {"duration", &SynthRecipe::duration, 0.005f, 5.0f, "s"},
    {"frequency", &SynthRecipe::frequency, 20.0f, 16000.0f, "Hz"},
    {"sweep", &SynthRecipe::sweep, -4.0f, 6.0f, "octaves"},
    {"sweepTime", &SynthRecipe::sweepTime, 0.0005f, 2.0f, "s"},
    {"attack", &SynthRecipe::attack, 0.0001f, 0.5f, "s"},
    {"decay", &SynthRecipe::decay, 0.0005f, 10.0f, "s"},
    {"partialFalloff", &SynthRecipe::partialFalloff, 0.0f, 1.0f, ""},
    {"partialDamping", &SynthRecipe::partialDamping, 0.0f, 4.0f, ""},
    {"noise", &SynthRecipe::noise, 0.0f, 10.0f, ""},
    {"noiseFrequency", &SynthRecipe::noiseFrequency, 20.0f, 20000.0f, "Hz"},
    {"noiseQ", &SynthRecipe::noiseQ, 0.1f, 20.0f, ""},
    {"noiseDecay", &SynthRecipe::noiseDecay, 0.0005f, 10.0f, "s"},
    {"drive", &SynthRecipe::drive, 0.0f, 20.0f, ""},
    {"lowpass", &SynthRecipe::lowpass, 0.0f, 20000.0f, "Hz"},
    {"gain", &SynthRecipe::gain, 0.01f, 1.0f, ""},
};
constexpr int kMinSampleRate = 8000;
constexpr int kMaxSampleRate = 192000;
constexpr size_t kMaxPartials = 8;
constexpr float kMinPartialRatio = 0.1f;
constexpr float kMaxPartialRatio = 32.0f;
constexpr float kMinLowpass = 100.0f;  // or exactly 0 for "off"

// These names only feed the error text; parsing compares against ToString. A new kind has to be
// added here, in ToString, in SynthDefaults and in the list inside SynthKindFromString.
constexpr const char* kKinds[] = {"thump", "metal", "click"};

std::string KindList() {
    std::string s;
    for (const char* k : kKinds) {
        if (!s.empty()) s += ", ";
        s += k;
    }
    return s;
}

std::string KeyList() {
    // The first four keys are typed out because the reader handles them in branches of their own;
    // the rest follow the table.
    std::string s = "kind, sampleRate, seed, partials";
    for (const FloatKey& k : kFloatKeys) {
        s += ", ";
        s += k.name;
    }
    return s;
}

std::string Number(double v) {
    // A stream prints up to six significant digits and drops trailing zeros, so the limit 0.005f,
    // slightly below 0.005 once widened to double, still reads as 0.005.
    std::ostringstream out;
    out << v;
    return out.str();
}

std::string RangeError(const std::string& key, double value, double min, double max, const char* unit) {
    std::string text =
        "\"" + key + "\": " + Number(value) + " is out of range [" + Number(min) + ", " + Number(max) + "]";
    if (unit && *unit) text += std::string(" ") + unit;
    return text;
}

const char* JsonTypeName(const nlohmann::json& j) {
    if (j.is_boolean()) return "a boolean";
    if (j.is_number()) return "a number";
    if (j.is_string()) return "a string";
    if (j.is_array()) return "an array";
    if (j.is_object()) return "an object";
    if (j.is_null()) return "null";
    return "something else";
}

// Integer and fractional JSON numbers both pass. The finite test is for values built in code,
// since a json object can hold a NaN or infinity that JSON text cannot spell. `out` may be
// overwritten even on failure, so callers use it only after true.
bool ReadNumber(const nlohmann::json& j, const std::string& key, double& out, std::string& error) {
    if (!j.is_number()) {
        error = "\"" + key + "\": expected a number, got " + JsonTypeName(j);
        return false;
    }
    out = j.get<double>();
    if (!std::isfinite(out)) {
        error = "\"" + key + "\": expected a finite number";
        return false;
    }
    return true;
}

// 44100.0 counts as whole, 0.5 does not. Callers cast the result to int or uint32_t, which is
// defined only because the range is checked first; a double holds whole numbers up to 4294967295
// exactly.
bool ReadWholeNumber(const nlohmann::json& j, const std::string& key, double min, double max, double& out,
                     std::string& error) {
    if (!ReadNumber(j, key, out, error)) return false;
    if (out != std::floor(out)) {
        error = "\"" + key + "\": expected a whole number, got " + Number(out);
        return false;
    }
    if (out < min || out > max) {
        error = RangeError(key, out, min, max, "");
        return false;
    }
    return true;
}

// ---- Signal helpers --------------------------------------------------------

// PCG32 (O'Neill): a small, well-distributed generator owned by one call.
class Pcg32 {
  public:
    // Both outputs are dropped. The second step multiplies the added seed through the state, so
    // neighbouring seeds are far apart by the time the first number is drawn.
    explicit Pcg32(uint64_t seed) {
        Next();
        state_ += seed;
        Next();
    }
    // Advances the state by a multiply and add that wrap modulo 2^64, and derives the output from
    // the old state: its high bits are folded down, then rotated by its top five bits. The & 31
    // turns the left shift for rot 0 into 0, as shifting a 32-bit value by 32 is undefined.
    uint32_t Next() {
        const uint64_t old = state_;
        state_ = old * 6364136223846793005ULL + 1442695040888963407ULL;
        const uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
        const uint32_t rot = static_cast<uint32_t>(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    }
    // Uniform in [-1, 1).
    double Bipolar() { return static_cast<double>(Next() >> 8) * (2.0 / 16777216.0) - 1.0; }

  private:
    uint64_t state_ = 0x853c49e6748fea9bULL;
};

// State-variable filter in the topology-preserving form (Zavalishin):
// stable at every cutoff below Nyquist.
class Svf {
  public:
    // tan grows without bound as the cutoff nears half the sample rate, hence the cap: 20000 Hz at
    // a rate of 8000 becomes 3920 Hz. q must be above 0. The coefficients stay fixed for the
    // object's life.
    Svf(double cutoff, double q, double sampleRate) {
        const double fc = std::min(cutoff, 0.49 * sampleRate);
        g_ = std::tan(std::numbers::pi * fc / sampleRate);
        k_ = 1.0 / q;
        a1_ = 1.0 / (1.0 + g_ * (g_ + k_));
        a2_ = g_ * a1_;
        a3_ = g_ * a2_;
    }
    // Takes one sample; Band and Low then hold the outputs for it. v1 and v2 are both computed
    // from the old ic1_ and ic2_, the filter's memory, so those two may be updated only
    // afterwards.
    void Process(double x) {
        const double v3 = x - ic2_;
        const double v1 = a1_ * ic1_ + a2_ * v3;
        const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2.0 * v1 - ic1_;
        ic2_ = 2.0 * v2 - ic2_;
        band_ = v1;
        low_ = v2;
    }
    double Band() const { return band_; }
    double Low() const { return low_; }

  private:
    double g_, k_, a1_, a2_, a3_;
    double ic1_ = 0.0, ic2_ = 0.0, band_ = 0.0, low_ = 0.0;
};

double Peak(const std::vector<double>& x) {
    double p = 0.0;
    for (double v : x)
        p = std::max(p, std::fabs(v));
    return p;
}

void Scale(std::vector<double>& x, double factor) {
    for (double& v : x)
        v *= factor;
}

// Silence has no peak to scale by and stays silent, which avoids a division by zero.
void NormalisePeak(std::vector<double>& x, double target) {
    const double p = Peak(x);
    if (p > 0.0) Scale(x, target / p);
}

SynthRecipe Clamped(SynthRecipe s) {
    for (const FloatKey& k : kFloatKeys) {
        float& v = s.*k.member;
        // Must come before the clamp: NaN compares false with both limits, so std::clamp would let
        // it through. Infinity also becomes the kind's default here, not the nearest limit.
        if (!std::isfinite(v)) v = SynthDefaults(s.kind).*k.member;
        v = std::clamp(v, k.min, k.max);
    }
    // Values between 0 and the minimum move up, so 50 becomes 100, while exactly 0 keeps its
    // meaning of off.
    if (s.lowpass > 0.0f && s.lowpass < kMinLowpass) s.lowpass = kMinLowpass;
    s.sampleRate = std::clamp(s.sampleRate, kMinSampleRate, kMaxSampleRate);
    if (s.partials.empty()) s.partials = {1.0f};
    if (s.partials.size() > kMaxPartials) s.partials.resize(kMaxPartials);
    for (float& r : s.partials)
        r = std::isfinite(r) ? std::clamp(r, kMinPartialRatio, kMaxPartialRatio) : 1.0f;
    return s;
}

}  // namespace

const char* ToString(SynthKind kind) {
    switch (kind) {
        case SynthKind::Thump:
            return "thump";
        case SynthKind::Metal:
            return "metal";
        case SynthKind::Click:
            return "click";
    }
    return "thump";
}

// Matching is exact and case-sensitive, and `kind` is left untouched when nothing matches.
bool SynthKindFromString(std::string_view text, SynthKind& kind) {
    for (SynthKind k : {SynthKind::Thump, SynthKind::Metal, SynthKind::Click}) {
        if (text == ToString(k)) {
            kind = k;
            return true;
        }
    }
    return false;
}

// Fields a case leaves out keep the struct's initial values, such as partialFalloff 0.7 for a
// thump that is later given more partials. Defaults have to lie within the kFloatKeys limits, or
// JSON naming just the kind would fail validation.
SynthRecipe SynthDefaults(SynthKind kind) {
    SynthRecipe s;
    s.kind = kind;
    switch (kind) {
        case SynthKind::Thump:
            s.duration = 0.25f;
            s.frequency = 80.0f;
            // The body starts at 80 * 2^1.5, about 226 Hz; after 0.025 s the sweep is down to 1.5
            // / e octaves, which gives about 117 Hz.
            s.sweep = 1.5f;
            s.sweepTime = 0.025f;
            s.attack = 0.0012f;
            s.decay = 0.07f;
            s.partials = {1.0f};
            s.noise = 0.5f;
            s.noiseFrequency = 2000.0f;
            s.noiseQ = 0.8f;
            s.noiseDecay = 0.015f;
            s.drive = 1.5f;
            s.lowpass = 0.0f;
            s.gain = 0.85f;
            break;
        case SynthKind::Metal:
            s.duration = 0.25f;
            s.frequency = 1800.0f;
            s.sweep = 0.02f;
            s.sweepTime = 0.01f;
            s.attack = 0.0004f;
            s.decay = 0.07f;
            // With 1800 Hz as the base they settle near 1800, 4961, 9727 and 16079 Hz.
            s.partials = {1.0f, 2.756f, 5.404f, 8.933f};  // free-free bar modes
            s.partialFalloff = 0.6f;
            s.partialDamping = 0.5f;
            s.noise = 0.3f;
            s.noiseFrequency = 6000.0f;
            s.noiseQ = 1.5f;
            s.noiseDecay = 0.004f;
            s.drive = 0.0f;
            s.lowpass = 0.0f;
            s.gain = 0.7f;
            break;
        case SynthKind::Click:
            s.duration = 0.04f;
            s.frequency = 1500.0f;
            s.sweep = 0.3f;
            s.sweepTime = 0.004f;
            s.attack = 0.0005f;
            s.decay = 0.006f;
            s.partials = {1.0f};
            s.noise = 0.25f;
            s.noiseFrequency = 3000.0f;
            s.noiseQ = 0.8f;
            s.noiseDecay = 0.003f;
            s.drive = 0.0f;
            s.lowpass = 6000.0f;
            s.gain = 0.4f;
            break;
    }
    return s;
}

bool ValidateSynthRecipe(const SynthRecipe& recipe, std::string& error) {
    for (const FloatKey& k : kFloatKeys) {
        const float v = recipe.*k.member;
        // Tested first because NaN would pass the range comparison below, where both tests come
        // out false.
        if (!std::isfinite(v)) {
            error = std::string("\"") + k.name + "\": expected a finite number";
            return false;
        }
        if (v < k.min || v > k.max) {
            error = RangeError(k.name, v, k.min, k.max, k.unit);
            return false;
        }
    }
    if (recipe.lowpass > 0.0f && recipe.lowpass < kMinLowpass) {
        error = "\"lowpass\": " + Number(recipe.lowpass) + " Hz is too low (0 turns it off, else at least " +
                Number(kMinLowpass) + " Hz)";
        return false;
    }
    if (recipe.sampleRate < kMinSampleRate || recipe.sampleRate > kMaxSampleRate) {
        error = RangeError("sampleRate", recipe.sampleRate, kMinSampleRate, kMaxSampleRate, "Hz");
        return false;
    }
    if (recipe.partials.empty() || recipe.partials.size() > kMaxPartials) {
        error = "\"partials\": expected 1 to " + std::to_string(kMaxPartials) + " ratios, got " +
                std::to_string(recipe.partials.size());
        return false;
    }
    for (size_t i = 0; i < recipe.partials.size(); ++i) {
        const float r = recipe.partials[i];
        if (!std::isfinite(r) || r < kMinPartialRatio || r > kMaxPartialRatio) {
            error =
                RangeError("partials[" + std::to_string(i) + "]", r, kMinPartialRatio, kMaxPartialRatio, "");
            return false;
        }
    }
    return true;
}

bool SynthRecipeFromJson(const nlohmann::json& json, SynthRecipe& recipe, std::string& error) {
    if (!json.is_object()) {
        error = std::string("synth description: expected an object, got ") + JsonTypeName(json);
        return false;
    }
    const auto kindIt = json.find("kind");
    if (kindIt == json.end()) {
        error = "missing key \"kind\" (one of: " + KindList() + ")";
        return false;
    }
    if (!kindIt->is_string()) {
        error = std::string("\"kind\": expected a string, got ") + JsonTypeName(*kindIt);
        return false;
    }
    SynthKind kind;
    if (!SynthKindFromString(kindIt->get<std::string>(), kind)) {
        error = "\"kind\": unknown kind \"" + kindIt->get<std::string>() + "\" (one of: " + KindList() + ")";
        return false;
    }

    // The defaults go in before any other key is read, so the order of keys in the object does not
    // matter.
    SynthRecipe s = SynthDefaults(kind);
    for (const auto& item : json.items()) {
        const std::string& key = item.key();
        const nlohmann::json& value = item.value();
        if (key == "kind") continue;
        if (key == "sampleRate") {
            double v;
            if (!ReadWholeNumber(value, key, kMinSampleRate, kMaxSampleRate, v, error)) return false;
            s.sampleRate = static_cast<int>(v);
            continue;
        }
        if (key == "seed") {
            double v;
            if (!ReadWholeNumber(value, key, 0.0, 4294967295.0, v, error)) return false;
            s.seed = static_cast<uint32_t>(v);
            continue;
        }
        if (key == "partials") {
            if (!value.is_array()) {
                error = std::string("\"partials\": expected an array of frequency ratios, got ") +
                        JsonTypeName(value);
                return false;
            }
            // A given list replaces the kind's partials as a whole. Only types and finiteness are
            // checked in this loop; the count and the ratio range wait for ValidateSynthRecipe.
            s.partials.clear();
            for (size_t i = 0; i < value.size(); ++i) {
                double r;
                if (!ReadNumber(value[i], "partials[" + std::to_string(i) + "]", r, error)) return false;
                s.partials.push_back(static_cast<float>(r));
            }
            continue;
        }
        const auto known = std::find_if(std::begin(kFloatKeys), std::end(kFloatKeys),
                                        [&](const FloatKey& k) { return key == k.name; });
        if (known == std::end(kFloatKeys)) {
            error = "unknown key \"" + key + "\" (known keys: " + KeyList() + ")";
            return false;
        }
        double v;
        if (!ReadNumber(value, key, v, error)) return false;
        // Range-check the double, so a huge value is not first squeezed into a float.
        if (v < known->min || v > known->max) {
            error = RangeError(key, v, known->min, known->max, known->unit);
            return false;
        }
        s.*(known->member) = static_cast<float>(v);
    }
    // Covers what the loop leaves open: the partials and a lowpass between off and its minimum.
    // The caller's recipe is assigned only after this passes.
    if (!ValidateSynthRecipe(s, error)) return false;
    recipe = std::move(s);
    return true;
}

SoundClip Synthesize(const SynthRecipe& input, std::string name) {
    const SynthRecipe s = Clamped(input);
    const double rate = s.sampleRate;
    // 0.25 s at 44100 gives 11025 samples. The window further down divides by n - 1, so n must be
    // at least 2.
    const size_t n = std::max<size_t>(2, static_cast<size_t>(std::lround(s.duration * rate)));
    const double nyquistGuard = 0.45 * rate;
    constexpr double kTwoPi = 2.0 * std::numbers::pi;

    // Body: sine partials, pitch falling exponentially from `sweep` octaves up.
    std::vector<double> body(n, 0.0);
    for (size_t p = 0; p < s.partials.size(); ++p) {
        const double ratio = s.partials[p];
        const double level = std::pow(static_cast<double>(s.partialFalloff), static_cast<double>(p));
        // Damping shortens the higher partials: with decay 0.07 and damping 0.5, ratio 2.756
        // decays in about 0.042 s and ratio 8.933 in about 0.023 s.
        const double decay = s.decay / std::pow(ratio, static_cast<double>(s.partialDamping));
        // A falloff of 0 silences all partials but the first, because pow(0, 0) is 1.
        if (level <= 0.0) continue;
        // The two exponential falls step by a constant factor per sample (no
        // exp per sample: clips are made while a scene loads).
        const double decayStep = std::exp(-1.0 / (decay * rate));
        const double sweepStep = std::exp(-1.0 / (static_cast<double>(s.sweepTime) * rate));
        const double settled = s.frequency * ratio;
        double phase = 0.0, envelope = 1.0, sweep = 1.0;
        for (size_t i = 0; i < n; ++i) {
            const double f = s.sweep > 0.0f ? settled * std::exp2(s.sweep * sweep) : settled;
            // A partial too close to half the sample rate would alias, so it is muted while it is
            // there. Its phase and envelope still advance, and it joins in once the sweep brings
            // it below the guard.
            if (f < nyquistGuard) body[i] += level * envelope * std::sin(phase);
            phase += kTwoPi * f / rate;
            // fmod instead of one subtraction, because a high ratio can put f above the sample
            // rate and turn the phase several times in one sample.
            if (phase >= kTwoPi) phase = std::fmod(phase, kTwoPi);
            envelope *= decayStep;
            sweep *= sweepStep;
        }
    }
    // Brings the summed partials to a peak of 1, the level that both the drive curve and the noise
    // amount are measured against.
    NormalisePeak(body, 1.0);

    // Drive: saturation of the body (not the noise, which would be squashed
    // where the body is loud), for a denser, punchier thump.
    if (s.drive > 0.0f) {
        const double d = s.drive;
        // Keeps a full-scale sample at 1 while lifting quieter ones: with drive 1.5, an input of
        // 0.5 comes out near 0.70.
        const double norm = 1.0 / std::tanh(d);
        for (double& v : body)
            v = std::tanh(d * v) * norm;
    }

    // Noise band: seeded white noise through a band-pass, decaying fast.
    std::vector<double> mix = std::move(body);
    if (s.noise > 0.0f) {
        std::vector<double> noise(n);
        Pcg32 rng(s.seed);
        Svf band(s.noiseFrequency, s.noiseQ, rate);
        const double decayStep = std::exp(-1.0 / (static_cast<double>(s.noiseDecay) * rate));
        double envelope = 1.0;
        for (size_t i = 0; i < n; ++i) {
            // The envelope is applied after the filter, so the filter runs on steady noise and its
            // ringing decays along with the rest.
            band.Process(rng.Bipolar());
            noise[i] = band.Band() * envelope;
            envelope *= decayStep;
        }
        // The band-pass level depends on its cutoff and Q, so the noise is scaled by its measured
        // peak: 0.5 means half the peak of the body.
        NormalisePeak(noise, s.noise);
        for (size_t i = 0; i < n; ++i)
            mix[i] += noise[i];
    }

    // Attack: a raised-cosine rise from exactly zero.
    const double attackSamples = std::max(1.0, s.attack * rate);
    // At 44100 an attack of 0.0012 s spans 52.92 samples, so indices 0 to 52 are scaled. The
    // factor is 0 at index 0, and the lower bound of one sample keeps the division defined.
    for (size_t i = 0; i < n && static_cast<double>(i) < attackSamples; ++i) {
        mix[i] *= 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / attackSamples);
    }

    if (s.lowpass > 0.0f) {
        // This Q gives the flattest pass band, with no bump at the cutoff.
        Svf low(s.lowpass, std::numbers::sqrt2 / 2.0, rate);
        for (double& v : mix) {
            low.Process(v);
            v = low.Low();
        }
    }

    // DC: a first-order high-pass at 20 Hz.
    {
        const double rc = 1.0 / (kTwoPi * 20.0);
        const double a = rc / (rc + 1.0 / rate);
        double prevIn = 0.0, prevOut = 0.0;
        for (double& v : mix) {
            // A constant input cancels in v - prevIn, leaving an output that shrinks by `a` per
            // sample, about 0.9972 at 44100. prevIn has to be the unfiltered sample, so it is
            // saved before v is overwritten.
            const double out = a * (prevOut + v - prevIn);
            prevIn = v;
            prevOut = out;
            v = out;
        }
    }

    // End: a raised-cosine fade over the last 5 ms, to exactly zero.
    const size_t fade = std::min<size_t>(static_cast<size_t>(0.005 * rate), n / 4);
    // j counts back from the last sample, where the factor is 0. At 44100 the fade takes 220
    // samples; the n / 4 limit keeps it to the last quarter of a very short clip, such as 10 of 40
    // samples.
    for (size_t j = 0; j < fade; ++j) {
        const size_t i = n - 1 - j;
        mix[i] *= 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(j) / static_cast<double>(fade));
    }
    mix[0] = 0.0;
    mix[n - 1] = 0.0;

    // What DC the high-pass leaves in a short clip: subtract it in the shape of
    // a Hann window, so the mean is zero and the ends stay at zero.
    {
        double mean = 0.0, windowSum = 0.0;
        std::vector<double> window(n);
        // cos(step * i) by turning a unit phasor (no cos per sample).
        const double step = kTwoPi / static_cast<double>(n - 1);
        const double turnCos = std::cos(step), turnSin = std::sin(step);
        double c = 1.0, sn = 0.0;
        for (size_t i = 0; i < n; ++i) {
            mean += mix[i];
            window[i] = i + 1 == n ? 0.0 : 0.5 - 0.5 * c;  // the turned phasor ends a hair off 1
            windowSum += window[i];
            // Rotates (c, sn) by one step. Both new values need the old c, which is why it is
            // replaced last.
            const double next = c * turnCos - sn * turnSin;
            sn = sn * turnCos + c * turnSin;
            c = next;
        }
        // `mean` and windowSum are both plain sums here, so the sample count cancels out.
        // Subtracting k times the window takes exactly `mean` off the total.
        const double k = mean / windowSum;
        for (size_t i = 0; i < n; ++i)
            mix[i] -= k * window[i];
    }

    // Comes last because the filters, the fades and the DC step all change the peak. Scaling by
    // one factor keeps the zero ends and the zero mean.
    NormalisePeak(mix, s.gain);

    SoundClip clip;
    clip.name = std::move(name);
    clip.sampleRate = s.sampleRate;
    clip.samples.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const double v = mix[i];
        // Decay remainders far below hearing become exact zeros, which also keeps subnormal floats
        // out of the clip.
        clip.samples[i] = std::fabs(v) < 1e-20 ? 0.0f : static_cast<float>(v);
    }
    return clip;
}

}  // namespace ff
