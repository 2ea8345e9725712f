#include "platform/render/gl/GlShaders.hpp"

namespace ff::shaders {

// Soft look that reads on a small screen: sky/ground hemisphere light, a
// wrapped key light, a little specular, a rim that separates shapes from the
// background, and fog into the clear colour far away. Lighting is done on
// linear colour, so shaded sides stay clean instead of going muddy. Shared by
// the per-pixel and the per-vertex mesh programs, so both light alike.
const char* const kLighting = R"(
uniform vec3 uCameraPos;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uRimColor;
uniform vec3 uFogColor;
uniform vec2 uFog;
vec3 ToLinear(vec3 c) { return pow(c, vec3(2.2)); }
vec3 ToDisplay(vec3 c) { return pow(c, vec3(1.0 / 2.2)); }
float FogAmount(float dist) { return smoothstep(uFog.x, uFog.y, dist); }
// base: linear colour; n, v: unit normal and direction to the eye;
// surface: rim strength, emission (1 shows the base colour unlit).
vec3 Shade(vec3 base, vec3 n, vec3 v, vec2 surface) {
    vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
    float wrapped = max((dot(n, uToLight) + 0.3) / 1.3, 0.0);
    float specular = pow(max(dot(n, normalize(uToLight + v)), 0.0), 48.0) * 0.18;
    float rim = pow(1.0 - max(dot(n, v), 0.0), 2.5) * surface.x;
    vec3 lit = base * (ambient + wrapped * uLightColor) + specular * uLightColor + rim * uRimColor;
    return mix(lit, base, clamp(surface.y, 0.0, 1.0));
}
)";

// Every program hands its fragment stage the same three vec4 slots, each read
// in full: a software renderer builds (and compiles) one triangle set-up per
// layout of fragment inputs, so one layout costs one build at start-up
// instead of one per program. Two slots vary across a triangle, the third is
// the same all over it (flat: cheaper to fill a pixel with). The linker drops
// an output it can work out ahead (a constant) or that equals another one, so
// the parts a program has no use for are filled with Unused, and the fragment
// stage reads them through WithUnused, times a uniform that is never set and
// so stays 0.
const char* const kSlotsOut = R"(
out vec4 vSlot0;
out vec4 vSlot1;
flat out vec4 vSlot2;
// Stand-ins from a varying position, a different one for each n >= 2.
vec4 Unused(vec2 p, float n) { return vec4(p, p.yx) * vec4(n, n + 0.25, n + 0.5, n + 0.75); }
)";

const char* const kSlotsIn = R"(
in vec4 vSlot0;
in vec4 vSlot1;
flat in vec4 vSlot2;
uniform float uUnused;
vec4 WithUnused(vec4 color, vec4 unused) { return color + uUnused * unused; }
)";

// Instanced shapes: the model matrix and the surface ride on the instance.
// Normals use the model matrix divided by the squared column lengths: the
// inverse transpose of a rotation-and-scale matrix, without inverting per vertex.
// The per-pixel program's slots: the world position and rim strength, the
// world normal and emission, the linear base colour and alpha (flat).
const char* const kMeshInputs = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec2 aSurface;
uniform mat4 uViewProj;
vec3 WorldNormal(mat4 model) {
    vec3 scale2 = vec3(dot(aModel0.xyz, aModel0.xyz), dot(aModel1.xyz, aModel1.xyz), dot(aModel2.xyz, aModel2.xyz));
    return mat3(model) * (aNormal / max(scale2, vec3(1e-8)));
}
vec4 MeshSlots(mat4 model, vec4 world) {
    vSlot0 = vec4(world.xyz, aSurface.x);
    vSlot1 = vec4(WorldNormal(model), aSurface.y);
    vSlot2 = vec4(ToLinear(aColor.rgb), aColor.a);
    return uViewProj * world;
}
)";

// Round shapes, lit per pixel; the linear base colour is worked out per vertex.
const char* const kMeshVertex = R"(
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    gl_Position = MeshSlots(model, model * vec4(aPosition, 1.0));
}
)";

const char* const kMeshFragment = R"(
layout(location = 0) out vec4 fragColor;
void main() {
    vec3 toEye = uCameraPos - vSlot0.xyz;
    vec3 n = normalize(vSlot1.xyz);
    vec3 shaded = Shade(vSlot2.rgb, n, normalize(toEye), vec2(vSlot0.w, vSlot1.w));
    vec3 color = mix(shaded, uFogColor, FogAmount(length(toEye)));
    fragColor = vec4(ToDisplay(color), vSlot2.a);
}
)";

// Flat shapes (floor, mat, walls, boxes): a face's normal is the same all over
// it, so its light is too; only rim, specular and fog follow the view, and the
// shape's finely divided faces carry those well enough from the vertices. The
// pixel only takes the colour (slot 0): the large surfaces that cover the
// screen cost little to fill.
const char* const kFlatVertex = R"(
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vec3 toEye = uCameraPos - world.xyz;
    float dist = length(toEye);
    vec3 color = Shade(ToLinear(aColor.rgb), normalize(WorldNormal(model)), toEye / max(dist, 1e-5), aSurface);
    vSlot0 = vec4(ToDisplay(mix(color, uFogColor, FogAmount(dist))), aColor.a);
    vec4 clip = uViewProj * world;
    vSlot1 = Unused(clip.xy, 2.0);
    vSlot2 = Unused(clip.xy, 3.0);
    gl_Position = clip;
}
)";

const char* const kFlatFragment = R"(
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = WithUnused(vSlot0, vSlot1 + vSlot2);
}
)";

// Camera-facing ribbons, discs and dots, built on the CPU each frame. Slot 0
// holds the colour, slot 1 the shape.
const char* const kEffectVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aShape;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
void main() {
    vec4 clip = uViewProj * vec4(aPosition, 1.0);
    vSlot0 = aColor;
    vSlot1 = vec4(aShape, Unused(clip.xy, 2.0).x);
    vSlot2 = Unused(clip.xy, 3.0);
    gl_Position = clip;
}
)";

// The shape's xy runs -1..1 over the item (x across lines and ribbons, y along
// them, 0 on ribbons), z is the style.
const char* const kEffectFragment = R"(
layout(location = 0) out vec4 fragColor;
void main() {
    vec3 shape = vSlot1.xyz;
    float r = length(shape.xy);
    float style = shape.z;
    vec4 c = vSlot0;
    if (style < 0.5) {
        float f = clamp(1.0 - r * r, 0.0, 1.0);
        c.a *= f * f;
    } else if (style < 1.5) {
        // Round outline, but shaded by the distance across the line only, so
        // joint discs and ribbons match wherever they overlap.
        float aa = max(fwidth(r) * 1.5, 1e-3);
        c.a *= 1.0 - smoothstep(1.0 - aa, 1.0, r);
        float across = min(abs(shape.x), 1.0);
        float profile = sqrt(1.0 - across * across);
        c.rgb *= 0.6 + 0.4 * profile;
        c.rgb += vec3(0.12) * pow(profile, 8.0);
    } else if (style < 2.5) {
        float f = clamp(1.0 - r, 0.0, 1.0);
        c.a *= f * (2.0 - f);
    } else {
        c.a *= 1.0 - smoothstep(0.35, 1.0, r);
    }
    if (c.a < 0.004) discard;
    fragColor = WithUnused(c, vSlot2 + vec4(vSlot1.w));
}
)";

// Screen pixels from the bottom-left. Rectangles carry their local position,
// half size and corner radius; glyphs their atlas coordinates. Slot 0 holds
// the colour, slot 1 the local position, slot 2 the shape (flat).
const char* const kUiVertex = R"(
layout(location = 0) in vec4 aPosLocal;
layout(location = 1) in vec4 aShape;
layout(location = 2) in vec4 aColor;
uniform vec2 uViewport;
void main() {
    vSlot0 = aColor;
    vSlot1 = vec4(aPosLocal.zw, Unused(aPosLocal.xy, 2.0).xy);
    vSlot2 = aShape;
    gl_Position = vec4(aPosLocal.xy / uViewport * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Rounded rectangles from a signed distance (one pixel of anti-aliasing).
// Apart from text: a software renderer samples the atlas for every pixel of a
// program that may, whichever branch the pixel takes.
const char* const kUiShapeFragment = R"(
layout(location = 0) out vec4 fragColor;
void main() {
    vec2 halfSize = vSlot2.xy;
    float radius = vSlot2.z;
    vec2 q = abs(vSlot1.xy) - (halfSize - vec2(radius));
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
    float alpha = clamp(0.5 - d, 0.0, 1.0) * vSlot0.a;
    if (alpha < 0.004) discard;
    fragColor = WithUnused(vec4(vSlot0.rgb, alpha), vSlot1.zwzw + vec4(vSlot2.w));
}
)";

// Text from a signed-distance glyph atlas, sharp at any size. Glyphs take four
// samples per pixel so thin strokes of small text do not fall between pixels.
const char* const kUiTextFragment = R"(
uniform sampler2D uAtlas;
layout(location = 0) out vec4 fragColor;
float Ink(vec2 uv, float w) {
    float edge = 0.502 - vSlot2.x;
    return smoothstep(edge - w, edge + w, texture(uAtlas, uv).r);
}
void main() {
    vec2 local = vSlot1.xy;
    float w = max(fwidth(texture(uAtlas, local).r) * 0.5, 1e-3);
    vec2 dx = dFdx(local) * 0.25;
    vec2 dy = dFdy(local) * 0.25;
    float alpha = 0.25 * (Ink(local + dx + dy, w) + Ink(local + dx - dy, w) + Ink(local - dx + dy, w) +
                          Ink(local - dx - dy, w));
    alpha *= vSlot0.a;
    if (alpha < 0.004) discard;
    fragColor = WithUnused(vec4(vSlot0.rgb, alpha), vSlot1.zwzw + vec4(vSlot2.yzw, 0.0));
}
)";

}  // namespace ff::shaders
