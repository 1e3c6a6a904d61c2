/*
 * Holds the GLSL sources for the scene, shadow, sky, UI and upscale passes, and the code that
 * names and configures scene variants. A complete source is a prelude, then any defines, then a
 * body: the version line has to come first, and the defines must precede the #if lines that test
 * them. Scene and sky both end in the same tone mapping, so they meet without a seam in
 * brightness. The sky needs no vertex buffer: gl_VertexID 0, 1 and 2 give the corners (-1,-1),
 * (3,-1) and (-1,3), one triangle that covers the screen.
 */
#include "platform/render/gl/shaders.h"

namespace platform::gl::shaders {

// The bodies below are written in the common ground of GLSL 3.30 and GLSL ES 3.00; only the
// version line and ES's precision statements differ. ES has no default precision for shadow
// samplers, and high precision keeps the shadow and fog maths as on the desktop.
#ifdef __EMSCRIPTEN__
const char* const kVertexPrelude = "#version 300 es\n";
// The precision statements must stand before the first declaration that uses a float or a shadow
// sampler. The vertex prelude does without them because ES vertex shaders already default to high
// precision for float and int.
const char* const kFragmentPrelude =
    "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n";
#else
const char* const kVertexPrelude = "#version 330 core\n";
const char* const kFragmentPrelude = "#version 330 core\n";
#endif

// The scene shaders are built in variants (shaders::sceneDefines): a software rasteriser runs
// both sides of every branch, so what a material or a quality level does not use is left out
// of the program, not skipped at run time.
const char* const kSceneVertex = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
uniform mat4 uViewProj;
uniform mat4 uShadowViewProj;      // world to the shadow map's 0..1 square and depth
uniform float uShadowNormalOffset; // metres along the normal: keeps thin casters in contact without acne
uniform vec3 uSunDir;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
#if SHADOW_TAPS > 0
out vec3 vShadow; // where the pixel falls on the shadow map, and its depth there less the bias
#endif
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    // The cofactor matrix is the inverse transpose times the determinant: the same direction
    // for a fraction of inverse()'s cost, turned round for mirrored instances.
    vec3 a = aModel[0].xyz, b = aModel[1].xyz, c = aModel[2].xyz;
    vec3 ca = cross(b, c);
    mat3 cofactor = mat3(ca, cross(c, a), cross(a, b));
    vNormal = cofactor * aNormal * sign(dot(a, ca));
    vUv = aUv;
#if SHADOW_TAPS > 0
    // The sun's projection is orthographic: what it gives is linear across a triangle, so the
    // look-up point and the bias for the face's slope are worked out here, not per pixel.
    vec3 n = normalize(vNormal);
    vec3 s = (uShadowViewProj * vec4(world.xyz + n * uShadowNormalOffset, 1.0)).xyz;
    float slope = clamp(1.0 - abs(dot(n, uSunDir)), 0.0, 1.0);
    vShadow = vec3(s.xy, s.z - (0.0002 + 0.0006 * slope));
#endif
    gl_Position = uViewProj * world;
}
)";

// Light gathers from ambient, sun and local lights, then multiplies albedo; highlights are added
// on top. Reflection, mask glow and emission follow, and fog comes last before tone mapping so
// that it covers them all. UNLIT skips lighting and reflection but keeps glow and fog. LIGHTS
// below 0 loops to uLightCount, 0 drops the loop, and a positive value fixes its length, at most
// 16 to fit the arrays. Falloff reaches zero at the range: halfway it is (1 - 0.25) squared, about
// 0.56. Fog starting at 100 with factor 0.005 is half strength at 200.
const char* const kSceneFragment = R"(in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
#if SHADOW_TAPS > 0
in vec3 vShadow;
#endif
out vec4 fragColor;

uniform vec4 uColor;
uniform vec3 uEmission;   // linear
uniform float uGlow;
uniform sampler2D uTexture;
uniform float uReflect;   // glass and chrome: share of the sky mirrored at grazing angles
uniform vec3 uMaskGlow;   // emitted where the texture's alpha is 0 (lit windows at night)
uniform vec3 uSkyColor;   // linear, for reflections

uniform vec3 uCameraPos;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;

uniform int uLightCount;
uniform vec4 uLightPos[16];   // xyz, range
uniform vec4 uLightColor[16]; // rgb * intensity, 1 for spot
uniform vec4 uLightDir[16];   // xyz, cos of the outer half angle

uniform vec3 uFogColor;   // linear
uniform vec2 uFogRange;   // start, 1 / (end - start)
uniform float uExposure;

// Gamma 2 instead of 2.2: nearly the same look for a fraction of the cost on a software rasteriser.
vec3 toLinear(vec3 c) { return c * c; }
// A filmic shoulder (a rational fit of a film curve): sunlit white stays below clipping and
// lamps roll off instead of burning out.
vec3 toneMap(vec3 c) {
    c *= uExposure;
    return clamp(c * (2.51 * c + 0.03) / (c * (2.43 * c + 0.59) + 0.14), 0.0, 1.0);
}
vec3 toDisplay(vec3 c) { return sqrt(toneMap(max(c, vec3(0.0)))); }

#if SHADOW_TAPS > 0
float sunShadow() {
    vec3 p = vShadow;
#if SHADOW_TAPS > 1
    float t = uShadowTexel;
    float s = (texture(uShadowMap, vec3(p.xy + vec2(-0.5, -0.5) * t, p.z))
             + texture(uShadowMap, vec3(p.xy + vec2(0.5, -0.5) * t, p.z))
             + texture(uShadowMap, vec3(p.xy + vec2(-0.5, 0.5) * t, p.z))
             + texture(uShadowMap, vec3(p.xy + vec2(0.5, 0.5) * t, p.z))) * 0.25;
#else
    float s = texture(uShadowMap, p); // one filtered 2x2 comparison
#endif
    // Fade out towards the edge of the shadowed area instead of a hard border; nothing beyond
    // the map's far side is shadowed.
    vec2 edge = min(p.xy, 1.0 - p.xy);
    float fade = clamp(min(edge.x, edge.y) * 12.0, 0.0, 1.0) * step(p.z, 1.0);
    return mix(1.0, s, fade);
}
#endif

// The specular lobe, ^32 without pow.
float lobe(float x) {
    x = max(x, 0.0);
    x *= x; x *= x; x *= x; x *= x; x *= x;
    return x;
}

void main() {
#if TEXTURED
    vec4 tex = texture(uTexture, vUv);
#else
    vec4 tex = vec4(1.0);
#endif
    vec4 base = uColor * tex;
    vec3 albedo = toLinear(base.rgb);
#if UNLIT
    vec3 color = albedo;
#else
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 v = normalize(uCameraPos - vWorld);
    vec3 light = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
#if SHADOW_TAPS > 0
    float sh = sunShadow();
#else
    float sh = 1.0;
#endif
    float ndl = max(dot(n, -uSunDir), 0.0);
    light += uSunColor * (ndl * sh);
    // No highlight on faces turned from the sun.
    vec3 specular = uSunColor * (lobe(dot(n, normalize(v - uSunDir))) * 0.18 * sh * step(0.0001, ndl));
#if LIGHTS != 0
#if LIGHTS < 0
    for (int i = 0; i < uLightCount; ++i) {
#else
    for (int i = 0; i < LIGHTS; ++i) {
#endif
        vec3 d = uLightPos[i].xyz - vWorld;
        float dist = length(d);
        vec3 l = d / max(dist, 1e-4);
        float x = min(dist / uLightPos[i].w, 1.0);
        float att = 1.0 - x * x;
        att *= att;
        if (uLightColor[i].w > 0.5) {
            float outer = uLightDir[i].w;
            att *= smoothstep(outer, mix(outer, 1.0, 0.25), dot(-l, uLightDir[i].xyz));
        }
        light += uLightColor[i].rgb * (max(dot(n, l), 0.0) * att);
        specular += uLightColor[i].rgb * (lobe(dot(n, normalize(v + l))) * 0.15 * att);
    }
#endif
    vec3 color = albedo * light + specular;
#if REFLECT
    vec3 r = reflect(-v, n);
    float k = 1.0 - max(dot(n, v), 0.0);
    float fresnel = 0.04 + 0.96 * k * k * k * k * k;
    vec3 env = mix(uAmbientGround * 1.5, uSkyColor, smoothstep(-0.2, 0.6, r.y));
    color = mix(color, env, clamp(fresnel * 1.6, 0.0, 1.0) * uReflect);
#endif
#endif
#if TEXTURED && MASK
    color += uMaskGlow * (1.0 - tex.a);
#endif
#if GLOW
    color += uEmission + albedo * uGlow;
#endif
#if FOG
    float f = clamp((length(vWorld - uCameraPos) - uFogRange.x) * uFogRange.y, 0.0, 1.0);
    color = mix(color, uFogColor, f);
#endif
    fragColor = vec4(toDisplay(color), base.a);
}
)";

// Uses the scene shader's attribute locations, 0 for position and 3 for the matrix, so the same
// vertex arrays serve both passes. The matrix takes four locations, 3 to 6, one per column; moving
// it in one shader means moving it in the other and in the attribute setup.
const char* const kShadowVertex = R"(layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 aModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * aModel * vec4(aPosition, 1.0); }
)";

// Depth is written without any shader output, so the body is empty. It still has to exist, because
// OpenGL ES does not link a program without a fragment shader.
const char* const kShadowFragment = R"(void main() {}
)";

// The view ray is linear across the screen, so it is worked out per corner, not per pixel.
const char* const kSkyVertex = R"(uniform vec3 uRight;   // camera right * tan(half fov) * aspect
uniform vec3 uUp;      // camera up * tan(half fov)
uniform vec3 uForward;
out vec3 vRay;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vRay = uForward + uRight * p.x + uUp * p.y;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(in vec3 vRay;
out vec4 fragColor;
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform float uExposure;
uniform float uTime;
// Gamma 2 instead of 2.2: nearly the same look for a fraction of the cost on a software rasteriser.
vec3 toLinear(vec3 c) { return c * c; }
vec3 toneMap(vec3 c) {
    c *= uExposure;
    return clamp(c * (2.51 * c + 0.03) / (c * (2.43 * c + 0.59) + 0.14), 0.0, 1.0);
}
vec3 toDisplay(vec3 c) { return sqrt(toneMap(max(c, vec3(0.0)))); }
float hash(vec3 p) { return fract(sin(dot(p, vec3(127.1, 311.7, 74.7))) * 43758.5453); }
// Sun 1.2 degrees across, moon 1.5: larger than life so they read on a phone.
const float kSunDiscCos = 0.99978;
const float kMoonDiscCos = 0.99966;
void main() {
    vec3 dir = normalize(vRay);
    vec3 horizon = toLinear(uHorizon);
    vec3 c;
    if (dir.y >= 0.0) c = mix(horizon, toLinear(uZenith), pow(clamp(dir.y, 0.0, 1.0), 0.55));
    else c = mix(horizon, toLinear(uGround), clamp(-dir.y * 6.0, 0.0, 1.0));
    float band = 1.0 - abs(dir.y);
    band *= band; band *= band; band *= band;
    c += horizon * 0.15 * band; // haze just above the horizon
    float s = max(dot(dir, -uSunDir), 0.0);
#if STARS
    vec3 cell = floor(dir * 220.0);
    float h = hash(cell);
    float lit = step(0.9965, h) * (0.4 + 0.6 * hash(cell + 7.0));
    // One star in eight twinkles.
    lit *= mix(1.0, 0.6 + 0.4 * sin(uTime * (3.0 + 9.0 * hash(cell + 5.0))), step(0.875, hash(cell + 3.0)));
    c += vec3(lit) * clamp((dir.y - 0.02) * 5.7, 0.0, 1.0);
    float disc = smoothstep(kMoonDiscCos - 0.00004, kMoonDiscCos + 0.00004, s);
    float g = s * s; g *= g; g *= g; g *= g; g *= g; // s^32
    c += vec3(0.82, 0.85, 0.92) * (disc * 1.6 + g * 0.08);
#else
    float disc = smoothstep(kSunDiscCos - 0.00005, kSunDiscCos + 0.00005, s);
    float s4 = s * s; s4 *= s4;
    float g = s4 * s4 * s4; // s^12
    c += uSunColor * (disc * 6.0 + g * 0.12);
#endif
    fragColor = vec4(toDisplay(c), 1.0);
}
)";

// Positions are pixels with y = 0 at the bottom: x = 400 on a screen 800 wide lands at clip 0.
// Size, radius and mode travel per vertex, so differing shapes can share a draw call. The fragment
// shader measures the distance to the rounded edge from aLocal, which is relative to the shape's
// centre. With half size 50 x 20 and radius 8, the point (50, 0) gives distance 0 and alpha 0.5, a
// one-pixel soft edge. Radial fill starts at +y and turns towards +x: mode 2.25 shows a quarter,
// 12.25 the same in plain colour.
const char* const kUiVertex = R"(layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aShape;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec4 vShape;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vShape = aShape;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// vShape: half width, half height, corner radius, mode. Modes: 0 picture, 1 text (alpha
// from the atlas), 2..3 radial fill of (mode - 2) of the full turn; +10 plain colour.
const char* const kUiFragment = R"(in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec4 vShape;
out vec4 fragColor;
uniform sampler2D uTexture;
void main() {
    float mode = vShape.w;
    vec4 c = vColor;
    if (mode > 0.5 && mode < 1.5) {
        c.a *= texture(uTexture, vUv).r;
        fragColor = c;
        return;
    }
    if (mode >= 9.5) mode -= 10.0; // plain colour
    else c *= texture(uTexture, vUv);
    vec2 half_ = vShape.xy;
    float r = min(vShape.z, min(half_.x, half_.y));
    vec2 q = abs(vLocal) - (half_ - vec2(r));
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    c.a *= clamp(0.5 - d, 0.0, 1.0);
    if (mode >= 1.9 && mode < 3.1) {
        float fill = mode - 2.0;
        float angle = atan(vLocal.x, vLocal.y);
        if (angle < 0.0) angle += 6.28318530718;
        if (angle > fill * 6.28318530718) c.a = 0.0;
    }
    // No discard: blending drops a transparent pixel anyway, and a software rasteriser runs a
    // slower path for shaders that may discard.
    fragColor = c;
}
)";

// The cached UI picture laid over the frame, one texel per pixel.
const char* const kUiCompositeVertex = R"(
layout(location = 0) in vec2 aPosition;
uniform vec2 uScreen;
out vec2 vUv;
void main() {
    vUv = aPosition / uScreen;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The stored alpha passes through unchanged, so the blend state set for this draw decides how the
// picture covers the frame. It must match the way colour and alpha were blended into the picture.
const char* const kUiCompositeFragment = R"(
in vec2 vUv;
out vec4 fragColor;
uniform sampler2D uTexture;
void main() { fragColor = texture(uTexture, vUv); }
)";

// The 3D view drawn smaller, scaled up with a bilinear tap over a rectangle with corners 0..1.
// Nothing but the lookup, alpha and all (neither window nor canvas shows it), so that a software
// rasteriser runs it on its copying fast path: a constant alpha leaves that path.
const char* const kUpscaleVertex = R"(layout(location = 0) in vec2 aCorner;
out vec2 vUv;
void main() {
    vUv = aCorner;
    gl_Position = vec4(aCorner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The view already holds display colours, since the scene and sky shaders end in toDisplay; tone
// mapping here would apply the curve twice.
const char* const kUpscaleFragment = R"(in vec2 vUv;
out vec4 fragColor;
uniform sampler2D uView;
void main() { fragColor = texture(uView, vUv); }
)";

// Packs the variant into one integer, so variants with equal fields share a key and can share a
// program. A new field needs its own bits here as well as a define below, or two different
// programs would get the same key.
int SceneVariant::key() const
{
    // Bits 0 to 2 hold the taps, 3 to 7 the light count plus one, and each flag has a bit from 8
    // up. Adding one lets the run-time count, -1, be stored as 0. Four taps, four lights and a
    // texture give 4 + 40 + 256 = 300. Taps above 7 or lights above 30 would wrap onto other keys.
    return (shadowTaps & 7) | ((lights + 1) & 31) << 3 | textured << 8 | unlit << 9 | reflect << 10 | fog << 11 | glow << 12 | mask << 13;
}

// Writes a define for each switch even when it is 0, because GLSL, unlike C, does not treat an
// undefined name in #if as 0.
std::string SceneVariant::defines() const
{
    // Flags print as 0 or 1, and each define ends its own line, as the preprocessor requires. The
    // last newline keeps the shader body that follows off the MASK line.
    return "#define SHADOW_TAPS " + std::to_string(shadowTaps) + "\n#define LIGHTS " + std::to_string(lights) + "\n#define TEXTURED " +
           std::to_string(textured) + "\n#define UNLIT " + std::to_string(unlit) + "\n#define REFLECT " + std::to_string(reflect) +
           "\n#define FOG " + std::to_string(fog) + "\n#define GLOW " + std::to_string(glow) + "\n#define MASK " + std::to_string(mask) + "\n";
}

} // namespace platform::gl::shaders
