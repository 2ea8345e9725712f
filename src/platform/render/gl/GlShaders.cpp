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

// Instanced shapes: the model matrix and the surface ride on the instance.
// Normals use the model matrix divided by the squared column lengths: the
// inverse transpose of a rotation-and-scale matrix, without inverting per vertex.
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
)";

// Round shapes, lit per pixel. What varies slowly across a triangle (the
// linear base colour, the fog) is worked out per vertex.
const char* const kMeshVertex = R"(
out vec3 vWorld;
out vec3 vNormal;
out vec4 vBase;
out vec3 vSurfaceFog;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vNormal = WorldNormal(model);
    vWorld = world.xyz;
    vBase = vec4(ToLinear(aColor.rgb), aColor.a);
    vSurfaceFog = vec3(aSurface, FogAmount(length(uCameraPos - world.xyz)));
    gl_Position = uViewProj * world;
}
)";

const char* const kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vBase;
in vec3 vSurfaceFog;
layout(location = 0) out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    vec3 v = normalize(uCameraPos - vWorld);
    vec3 color = mix(Shade(vBase.rgb, n, v, vSurfaceFog.xy), uFogColor, vSurfaceFog.z);
    fragColor = vec4(ToDisplay(color), vBase.a);
}
)";

// Flat shapes (floor, mat, walls, boxes): a face's normal is the same all over
// it, so its light is too; only rim, specular and fog follow the view, and the
// shape's finely divided faces carry those well enough from the vertices. The
// pixel only takes the colour: the large surfaces that cover the screen cost
// next to nothing to fill.
const char* const kFlatVertex = R"(
out vec4 vColor;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vec3 toEye = uCameraPos - world.xyz;
    float dist = length(toEye);
    vec3 color = Shade(ToLinear(aColor.rgb), normalize(WorldNormal(model)), toEye / max(dist, 1e-5), aSurface);
    vColor = vec4(ToDisplay(mix(color, uFogColor, FogAmount(dist))), aColor.a);
    gl_Position = uViewProj * world;
}
)";

const char* const kFlatFragment = R"(
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

// Camera-facing ribbons, discs and dots, built on the CPU each frame.
const char* const kEffectVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aShape;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vShape;
out vec4 vColor;
void main() {
    vShape = aShape;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// vShape.xy runs -1..1 over the item (x across lines and ribbons, y along
// them, 0 on ribbons), z is the style.
const char* const kEffectFragment = R"(
in vec3 vShape;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
    float r = length(vShape.xy);
    float style = vShape.z;
    vec4 c = vColor;
    if (style < 0.5) {
        float f = clamp(1.0 - r * r, 0.0, 1.0);
        c.a *= f * f;
    } else if (style < 1.5) {
        // Round outline, but shaded by the distance across the line only, so
        // joint discs and ribbons match wherever they overlap.
        float aa = max(fwidth(r) * 1.5, 1e-3);
        c.a *= 1.0 - smoothstep(1.0 - aa, 1.0, r);
        float across = min(abs(vShape.x), 1.0);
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
    fragColor = c;
}
)";

// Screen pixels from the bottom-left. Rectangles carry their local position,
// half size and corner radius; glyphs their atlas coordinates.
const char* const kUiVertex = R"(
layout(location = 0) in vec4 aPosLocal;
layout(location = 1) in vec4 aShape;
layout(location = 2) in vec4 aColor;
uniform vec2 uViewport;
out vec2 vLocal;
out vec4 vShape;
out vec4 vColor;
void main() {
    vLocal = aPosLocal.zw;
    vShape = aShape;
    vColor = aColor;
    gl_Position = vec4(aPosLocal.xy / uViewport * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Rounded rectangles from a signed distance (one pixel of anti-aliasing);
// text from a signed-distance glyph atlas, sharp at any size. Glyphs take four
// samples per pixel so thin strokes of small text do not fall between pixels.
const char* const kUiFragment = R"(
in vec2 vLocal;
in vec4 vShape;
in vec4 vColor;
uniform sampler2D uAtlas;
layout(location = 0) out vec4 fragColor;
float Ink(vec2 uv, float w) {
    float edge = 0.502 - vShape.x;
    return smoothstep(edge - w, edge + w, texture(uAtlas, uv).r);
}
void main() {
    float alpha;
    if (vShape.w < 0.5) {
        vec2 halfSize = vShape.xy;
        float radius = vShape.z;
        vec2 q = abs(vLocal) - (halfSize - vec2(radius));
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
        alpha = clamp(0.5 - d, 0.0, 1.0);
    } else {
        float w = max(fwidth(texture(uAtlas, vLocal).r) * 0.5, 1e-3);
        vec2 dx = dFdx(vLocal) * 0.25;
        vec2 dy = dFdy(vLocal) * 0.25;
        alpha = 0.25 * (Ink(vLocal + dx + dy, w) + Ink(vLocal + dx - dy, w) + Ink(vLocal - dx + dy, w) +
                        Ink(vLocal - dx - dy, w));
    }
    alpha *= vColor.a;
    if (alpha < 0.004) discard;
    fragColor = vec4(vColor.rgb, alpha);
}
)";

}  // namespace ff::shaders
