#pragma once
// Sound clips synthesised at start-up from a few numbers, so the game ships
// no binary sound files. An asset `{"type": "SoundClip", "synth": {...}}`
// holds a SynthRecipe; the asset loader hands the `synth` object to
// SynthRecipeFromJson and the result to Synthesize.
//
// One model makes every sound: a body of sine partials whose pitch falls from
// `sweep` octaves above `frequency` towards it (optionally saturated by
// `drive`), plus a band of filtered noise (the crack or strike). The mix is
// optionally low-passed, cleaned up (DC removed, both ends at exactly zero)
// and normalised so its peak is `gain`. The `kind` picks the starting values of every other
// key, so `{"kind": "click"}` alone is already a usable sound:
//   thump  one swept sine partial + a noise crack: a punch landing
//   metal  four inharmonic (free bar) partials + a short strike: a clink
//   click  a very short high blip, low-passed: a soft UI click
// Synthesis is deterministic: the noise comes from `seed` alone.

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioSystem.hpp"

namespace ff {

enum class SynthKind { Thump, Metal, Click };

const char* ToString(SynthKind kind);
bool SynthKindFromString(std::string_view text, SynthKind& kind);

struct SynthRecipe {
    SynthKind kind = SynthKind::Thump;
    int sampleRate = 44100;
    float duration = 0.25f;             // s, length of the clip
    float frequency = 80.0f;            // Hz, where the first partial settles
    float sweep = 0.0f;                 // octaves above `frequency` the body starts at
    float sweepTime = 0.03f;            // s, the sweep falls by 1/e in this time
    float attack = 0.001f;              // s, rise from silence (raised cosine)
    float decay = 0.1f;                 // s, the body falls by 1/e in this time
    std::vector<float> partials{1.0f};  // frequency ratios of the body's partials
    float partialFalloff = 0.7f;        // partial i starts at falloff^i
    float partialDamping = 0.0f;        // partial i decays in decay / ratio^damping
    float noise = 0.0f;                 // noise band level relative to the body
    float noiseFrequency = 2000.0f;     // Hz, centre of the noise band
    float noiseQ = 0.8f;                // narrowness of the band
    float noiseDecay = 0.02f;           // s, the noise falls by 1/e in this time
    float drive = 0.0f;                 // tanh saturation of the body, 0 = clean
    float lowpass = 0.0f;               // Hz, final low-pass cutoff, 0 = off
    float gain = 0.8f;                  // peak of the finished clip
    uint32_t seed = 1;                  // noise seed
};

// The starting values for a kind (what a JSON description overrides).
SynthRecipe SynthDefaults(SynthKind kind);

// Range checks with the JSON key names; false with the reason on the first
// bad value.
bool ValidateSynthRecipe(const SynthRecipe& recipe, std::string& error);

// Reads a `synth` object: "kind" is required and sets the defaults, every
// other key is optional; unknown keys, wrong types and out-of-range values
// fail with an error naming the key. `recipe` is only written on success.
bool SynthRecipeFromJson(const nlohmann::json& json, SynthRecipe& recipe, std::string& error);

// Renders the clip (mono float at recipe.sampleRate). Out-of-range values are
// clamped, so any recipe gives a finite, clean clip.
SoundClip Synthesize(const SynthRecipe& recipe, std::string name);

}  // namespace ff
