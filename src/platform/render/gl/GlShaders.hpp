#pragma once
// Shader bodies, without the version line (GlProgram adds it). Every program
// is put together from parts: kSlotsOut comes first in each vertex stage,
// kSlotsIn in each fragment stage; kLighting and then kMeshInputs come before
// the mesh vertex bodies, kLighting before the per-pixel fragment body.

namespace ff::shaders {

extern const char* const kSlotsOut;
extern const char* const kSlotsIn;
extern const char* const kLighting;
extern const char* const kMeshInputs;
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kFlatVertex;
extern const char* const kFlatFragment;
extern const char* const kEffectVertex;
extern const char* const kEffectFragment;
extern const char* const kUiVertex;
extern const char* const kUiShapeFragment;
extern const char* const kUiTextFragment;

// Fragment styles of the effect batch (EffectVertex::style).
inline constexpr float kStyleBlob = 0.0f;      // ground shadow: soft dark disc
inline constexpr float kStyleTube = 1.0f;      // lines: solid, rounded shading
inline constexpr float kStyleTrail = 2.0f;     // trails: soft across the width
inline constexpr float kStyleParticle = 3.0f;  // particles: soft round dot

}  // namespace ff::shaders
