/*
 * Holds the GLSL text for the renderer's passes as vertex and fragment pairs, which meet through
 * matching in/out names. No string has a #version line, so one must be put in front, followed by
 * the defines that choose a scene variant. Two passes feed the scene shader and must run before
 * it: the pitch bake, whose colour channels it reads through uPitchTex, and the shadow pass, whose
 * depth it compares through uShadowMap. The sky, contact shadow and interface pairs each work on
 * their own.
 */
#include "src/SceneShaders.h"

namespace tg::shaders {

// The normal has its own matrix, so it stays perpendicular under uneven scaling if that matrix is
// the inverse transpose of uModel; it is normalised later, per fragment. Two texture coordinates
// go out because the grass or material repeats by uTiling, while the baked pitch texture has to
// cover the mesh exactly once.
const char* const kSceneVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;

uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
uniform vec2 uTiling;

out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec2 vMeshUv;

void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv * uTiling;
    vMeshUv = aUv;
    gl_Position = uViewProj * world;
}
)";

// Lighting is done in linear colour, then tone mapped and encoded; UNLIT only encodes. In tint
// mode the texture's alpha picks where uColor applies: 0 keeps the texture's colour, 1 multiplies
// it fully. CUTOUT sharpens alpha around 0.5 by its change per pixel: with w = 0.2, an alpha of
// 0.45 gives coverage 0.25 and 0.6 gives 1. Points outside the shadow map count as lit, so the map
// need not cover the whole scene. Back faces flip their normal, so thin meshes are lit from both
// sides. PITCH takes line coverage from the baked green channel and ignores the texture modes.
const char* const kSceneFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec2 vMeshUv;

uniform vec4 uColor;          // linear rgb, alpha
uniform int uTexMode;         // -1 none, 0 multiply, 1 tint mask, 2 cutout
uniform sampler2D uTex;
uniform float uRoughness;
uniform float uMetallic;
uniform float uSpecular;      // 0 for matte materials: no highlight or reflection work
uniform int uReceiveShadows;

uniform vec3 uEye;
uniform vec3 uToSun;          // unit, towards the sun
uniform vec3 uSunColor;       // linear, times intensity
uniform vec3 uSky;            // linear ambient from above, times intensity
uniform vec3 uGround;         // linear ambient from below
uniform float uExposure;

uniform int uShadowOn;
uniform sampler2DShadow uShadowMap;
uniform mat4 uShadowMatrix;   // world -> shadow map [0, 1]^3
uniform float uShadowTexel;   // one texel of the map in its [0, 1] coordinates
uniform float uShadowNormalBias;  // world units
uniform float uShadowStrength;

uniform vec2 uPitchSize;      // PITCH: world length (x) and width (z)
uniform float uCutoff;        // cutout coverage below which a fragment is dropped

out vec4 fragColor;

const float PI = 3.14159265;

vec3 ToneMap(vec3 x) {
    // A filmic curve with a soft shoulder, so sunlit white stays white without clipping to flat.
    x *= uExposure;
    vec3 a = x * (2.51 * x + 0.03);
    vec3 b = x * (2.43 * x + 0.59) + 0.14;
    return clamp(a / b, 0.0, 1.0);
}

vec3 Encode(vec3 linear) { return pow(max(linear, vec3(0.0)), vec3(1.0 / 2.2)); }

float ShadowLit(vec3 N) {
    if (uShadowOn == 0 || uReceiveShadows == 0) return 1.0;


    vec3 p = (uShadowMatrix * vec4(vWorld + N * uShadowNormalBias, 1.0)).xyz;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
#ifdef FAST_SHADOWS
    // Two hardware-filtered taps: softer than one, half the price of four (CPU rasterisers).
    vec2 o = vec2(0.7, 0.7) * uShadowTexel;
    return 0.5 * (texture(uShadowMap, vec3(p.xy + o, p.z)) + texture(uShadowMap, vec3(p.xy - o, p.z)));
#endif
    // Four hardware-filtered taps in a rotated square: a soft edge about three texels wide.
    vec2 o1 = vec2(0.6, 1.4) * uShadowTexel, o2 = vec2(-1.4, 0.6) * uShadowTexel;
    float sum = texture(uShadowMap, vec3(p.xy + o1, p.z)) + texture(uShadowMap, vec3(p.xy - o1, p.z)) +
                texture(uShadowMap, vec3(p.xy + o2, p.z)) + texture(uShadowMap, vec3(p.xy - o2, p.z));
    return sum * 0.25;
}

#ifdef PITCH
uniform sampler2D uPitchTex;  // baked: stripe shade, line coverage, edge shade
#endif

void main() {
    vec4 base = uColor;
    vec3 albedo = base.rgb;
    float alpha = base.a;
#ifdef PITCH
    vec4 baked = texture(uPitchTex, vMeshUv);
    vec3 grassTex = vec3(1.0);
    if (uTexMode >= 0) grassTex = texture(uTex, vUv * vec2(uPitchSize.x / max(uPitchSize.y, 1e-4), 1.0) * 6.0).rgb;
    albedo = mix(albedo * grassTex * baked.r, vec3(0.88), baked.g * 0.92);
#else
    if (uTexMode >= 0) {
        vec4 t = texture(uTex, vUv);
        if (uTexMode == 0) {
            albedo *= t.rgb;
            alpha *= t.a;
        } else if (uTexMode == 1) {
            albedo = mix(t.rgb, t.rgb * base.rgb, t.a);
        }
#ifdef CUTOUT
        albedo = base.rgb * t.rgb;
        // Coverage from the texture; with multisampling it becomes soft-edged holes.
        float w = max(fwidth(t.a), 1e-4);
        alpha = clamp((t.a - 0.5) / w + 0.5, 0.0, 1.0) * base.a;
        if (alpha < uCutoff) discard;
#endif
    }
#endif

#ifdef UNLIT
    fragColor = vec4(Encode(albedo), alpha);
#else
    vec3 N = normalize(vNormal);
    if (!gl_FrontFacing) N = -N;
    vec3 V = normalize(uEye - vWorld);
    vec3 L = uToSun;
    float NdL = max(dot(N, L), 0.0);
    float NdV = max(dot(N, V), 1e-4);
    float rough = clamp(uRoughness, 0.04, 1.0);
    vec3 F0 = mix(vec3(0.04), albedo, uMetallic);
    vec3 specular = vec3(0.0);
    if (uSpecular > 0.5) {
        // GGX highlight with Schlick's Fresnel and a cheap visibility term.
        vec3 H = normalize(L + V);
        float NdH = max(dot(N, H), 0.0);
        float a = rough * rough;
        float a2 = a * a;
        float dd = NdH * NdH * (a2 - 1.0) + 1.0;
        float D = a2 / (PI * dd * dd);
        float LdH = max(dot(L, H), 0.0);
        vec3 F = F0 + (1.0 - F0) * pow(1.0 - LdH, 5.0);
        float vis = 0.25 / max(LdH * LdH * (1.0 - a2 * 0.5) + a2 * 0.5, 0.05);
        specular = D * F * vis;
    }
    vec3 diffuse = albedo * (1.0 - uMetallic);

    float lit = ShadowLit(N);
    float shadow = mix(1.0, lit, uShadowStrength);
    float ao = 1.0;
#ifdef PITCH
    ao *= baked.b;  // the grass darkens a little where it meets the cushions
#endif

    vec3 direct = (diffuse + specular) * uSunColor * NdL * shadow;
    float up = N.y * 0.5 + 0.5;
    vec3 ambient = diffuse * mix(uGround, uSky, up) * ao;
    // Reflections of a simple sky: glossy surfaces pick up the horizon and a soft sun glow.
    vec3 reflection = vec3(0.0);
    if (uSpecular > 0.5) {
        vec3 R = reflect(-V, N);
        vec3 env = mix(uGround, uSky * 1.25, smoothstep(-0.25, 0.55, R.y));
        env += uSunColor * 0.35 * pow(max(dot(R, L), 0.0), 24.0);
        vec3 Fr = F0 + (max(vec3(1.0 - rough), F0) - F0) * pow(1.0 - NdV, 5.0);
        // Metals are all reflection: keep them bright even when a little rough.
        float gloss = mix((1.0 - rough) * (1.0 - rough), 1.0 - rough * 0.5, uMetallic);
        reflection = env * Fr * gloss * mix(0.55, 1.0, lit) * ao;
    }

    vec3 color = direct + ambient + reflection;
    fragColor = vec4(Encode(ToneMap(color)), alpha);
#endif
}
)";

// Needs a draw of three vertices and no vertex attributes. Vertex numbers 0, 1 and 2 give p =
// (0,0), (2,0) and (0,2), which land at (-1,-1), (3,-1) and (-1,3). The parts beyond the target
// are clipped, and one triangle leaves no diagonal seam where derivatives could differ.
const char* const kPitchBakeVertex = R"(
// A triangle covering the target; vUv runs 0..1 over it.
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Markings() folds the point by abs(), so one quarter describes all four. It keeps the smallest
// distance to a line's centre in x and the signed distance to the spots in y. Circles use the
// smaller of the two scales and stay round on a pitch of other proportions: for 2 x 1 units the
// margin is 0.0525, kx is 0.0180, kz is 0.0132, and the centre circle's radius is 0.120. The
// stripe coordinate t runs from 0 to 9, a dark and a light band per unit, with half a light band
// at either end. Edge widths come from t before fract(), which would make derivatives jump.
const char* const kPitchBakeFragment = R"(
// The pitch's surface for a pitch of uPitchSize world units: r = mowing stripe shade, g = white line
// coverage, b = shade near the cushions.
in vec2 vUv;
uniform vec2 uPitchSize;
out vec4 fragColor;

// Distance (world units) from p to the nearest white marking, and the distance to the filled spots.
vec2 Markings(vec2 p, out float lineHalf) {
    float L = uPitchSize.x, W = uPitchSize.y;
    float margin = 0.035 * min(L, W * 1.5);
    vec2 h = vec2(L, W) * 0.5 - vec2(margin);
    float kx = 2.0 * h.x / 105.0;         // world units per metre of a real pitch along the length
    float kz = 2.0 * h.y / 68.0;          // ... and across
    float k = min(kx, kz);
    lineHalf = max(0.0032 * L, 0.0001);

    vec2 q = abs(p);
    // Outline.
    vec2 e = q - h;
    float d = abs(length(max(e, 0.0)) + min(max(e.x, e.y), 0.0));
    // Halfway line.
    d = min(d, max(q.x, q.y - h.y));
    // Centre circle.
    float rc = 9.15 * k;
    d = min(d, abs(length(p) - rc));
    // Penalty and goal areas of both ends (mirrored by |x|).
    vec2 pa = vec2(16.5 * kx, 20.15 * kz);
    vec2 e1 = vec2(abs(q.x - (h.x - pa.x * 0.5)), q.y) - vec2(pa.x * 0.5, pa.y);
    d = min(d, abs(length(max(e1, 0.0)) + min(max(e1.x, e1.y), 0.0)));
    vec2 ga = vec2(5.5 * kx, 9.16 * kz);
    vec2 e2 = vec2(abs(q.x - (h.x - ga.x * 0.5)), q.y) - vec2(ga.x * 0.5, ga.y);
    d = min(d, abs(length(max(e2, 0.0)) + min(max(e2.x, e2.y), 0.0)));
    // Penalty arc outside the area.
    vec2 spot = vec2(h.x - 11.0 * kx, 0.0);
    d = min(d, max(abs(length(q - spot) - rc), q.x - (h.x - pa.x)));
    // Corner arcs.
    float rcorner = 1.2 * k;
    d = min(d, max(abs(length(q - h) - rcorner), max(e.x, e.y)));
    // Spots.
    float spotR = max(lineHalf * 2.2, 0.35 * k);
    float s = min(length(p) - spotR, length(q - spot) - spotR);
    return vec2(d, s);
}

void main() {
    vec2 p = (vUv - 0.5) * uPitchSize;
    float L = uPitchSize.x;
    float lineHalf;
    vec2 m = Markings(p, lineHalf);
    float aa = length(fwidth(p)) * 0.75;
    float line = 1.0 - smoothstep(lineHalf - aa, lineHalf + aa, m.x);
    float spot = 1.0 - smoothstep(-aa, aa, m.y);
    float lineCover = max(line, spot);
    // Mowing stripes across the length: a square wave with softened edges.
    float stripes = 18.0;
    float t = (p.x / L + 0.5) * stripes * 0.5;
    float tri = abs(fract(t) - 0.5) * 2.0;
    float e = max(fwidth(t) * 2.0, 0.01);
    float shade = mix(0.80, 1.0, smoothstep(0.5 - e, 0.5 + e, tri));
    // A faint checker of the mower's second pass across the width.
    float t2 = (p.y / uPitchSize.y + 0.5) * 10.0;
    float e2 = max(fwidth(t2) * 2.0, 0.01);
    float tri2 = abs(fract(t2 * 0.5) - 0.5) * 2.0;
    shade *= 1.0 - 0.05 * smoothstep(0.5 - e2, 0.5 + e2, tri2);
    // The grass darkens a little where it meets the cushions.
    float edge = min(uPitchSize.x * 0.5 - abs(p.x), uPitchSize.y * 0.5 - abs(p.y));
    float edgeShade = mix(0.72, 1.0, smoothstep(0.0, 0.02 * uPitchSize.x, edge));
    fragColor = vec4(shade, lineCover, edgeShade, 1.0);
}

)";

// Each corner is taken back to the near and far planes and divided by w; the difference is the
// world direction through that pixel, left unnormalised so that it interpolates linearly. Depth
// comes out as exactly 1.0, so against a buffer cleared to 1 a strict less-than depth test would
// reject the sky; it needs less-or-equal. uInvViewProj has to be the inverse of the matrix the
// scene is drawn with, or the horizon drifts from the scene.
const char* const kSkyVertex = R"(
// A triangle over the whole view at the far plane: it only fills what the scene left empty.
uniform mat4 uInvViewProj;
out vec3 vRay;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 a = uInvViewProj * vec4(p, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(p, 1.0, 1.0);
    vRay = b.xyz / b.w - a.xyz / a.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Colours stay in sRGB throughout, so there is no tone mapping or encoding at the end. The ceiling
// is reached by dividing by up + 0.12, which keeps the coordinates finite at the horizon, where
// the clouds also fade out. More cloud lowers the noise threshold: at uClouds 0.5 cover rises
// between 0.5 and 0.85, at 1 between 0 and 0.55. Stars need uClouds at 0 and a horizon brightness
// under 0.25; about 1.5% of the cells pass the step at 0.985. The noise depends on direction
// alone.
const char* const kSkyFragment = R"(
// The camera's clear colour as a sky: lighter and warmer at the horizon, deeper overhead, with clouds
// (uClouds, 0 none ... 1 overcast) on a far ceiling, and stars over a dark sky. Nothing moves: a still
// screen stays still.
in vec3 vRay;
uniform vec3 uHorizon;  // sRGB
uniform float uClouds;
out vec4 fragColor;
float hash(vec2 p) {
    return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453);
}
float noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1.0, 0.0)), f.x), mix(hash(i + vec2(0.0, 1.0)), hash(i + vec2(1.0)), f.x),
               f.y);
}
void main() {
    vec3 d = normalize(vRay);
    float up = d.y;
    vec3 zenith = uHorizon * vec3(0.62, 0.72, 0.9);
    vec3 haze = mix(uHorizon, vec3(1.0), 0.35);
    vec3 c = mix(haze, uHorizon, smoothstep(-0.05, 0.12, up));
    c = mix(c, zenith, smoothstep(0.12, 0.75, up));
    if (up > 0.0) {
        vec2 q = d.xz / (up + 0.12) * 1.6;
        float light = dot(uHorizon, vec3(0.3, 0.59, 0.11));
        if (uClouds > 0.0) {
            float n = noise(q) * 0.55 + noise(q * 2.3 + 7.1) * 0.3 + noise(q * 5.1 + 3.7) * 0.15;
            float cover = smoothstep(1.0 - uClouds, 1.15 - uClouds * 0.6, n) * smoothstep(0.0, 0.18, up);
            vec3 cloud = mix(haze, vec3(1.0), 0.75) * mix(0.82, 1.0, smoothstep(0.4, 0.9, n));
            c = mix(c, cloud, cover * 0.92);
        } else if (light < 0.25) {
            vec2 cell = floor(q * 18.0);
            float star = step(0.985, hash(cell)) * smoothstep(0.08, 0.3, up);
            c += vec3(star * 0.6 * hash(cell + 3.0));
        }
    }
    fragColor = vec4(c, 1.0);
}
)";

// Expects four vertices per instance as a triangle strip: numbers 0 to 3 give the corners (-1,-1),
// (1,-1), (-1,1) and (1,1). At most 32 instances fit, the length of both arrays, and entry i of
// uBlobs and uLift must describe the same ball. The quad lies flat in x and z, reaching 1.7 radii
// from the ground point. A gap of half a radius gives a fade of 0.5, a full radius 0.2.
const char* const kContactVertex = R"(
// One quad per contact shadow, made from the vertex and instance numbers (no vertex buffer).
uniform mat4 uViewProj;
uniform vec4 uBlobs[32];    // ground point, ball radius
uniform float uLift[32];    // gap under the ball
out vec2 vLocal;
out float vFade;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1)) * 2.0 - 1.0;
    vec4 b = uBlobs[gl_InstanceID];
    float size = b.w * 1.7;
    vLocal = corner;
    // Higher balls leave a fainter, wider patch.
    float h = uLift[gl_InstanceID] / max(b.w, 1e-4);
    vFade = 1.0 / (1.0 + h * h * 4.0);
    gl_Position = uViewProj * vec4(b.xyz + vec3(corner.x * size, 0.0, corner.y * size), 1.0);
}
)";

// The output is a grey factor for multiplying what is already there, so the pass needs
// multiplicative blending; alpha carries nothing. At a distance of 1 the factor is exactly 1,
// which hides the quad's corners. With uStrength 0.5 and a fade of 0.2 the centre gives 0.9, and
// halfway out, where k is 0.5, it gives 0.975.
const char* const kContactFragment = R"(
in vec2 vLocal;
in float vFade;
uniform float uStrength;
out vec4 fragColor;
void main() {
    float d = length(vLocal);
    float k = 1.0 - smoothstep(0.0, 1.0, d);
    float dark = k * k * uStrength * vFade;
    fragColor = vec4(vec3(1.0 - dark), 1.0);
}
)";

// Places the mesh as the light sees it, with the same uModel as the scene pass so that shadows
// line up with their casters. The scene's uShadowMatrix must be this uLightViewProj followed by
// the step from [-1, 1] to [0, 1]. Only the position at location 0 is read.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * uModel * vec4(aPos, 1.0); }
)";

// Depth is written by the rasteriser, so there is no colour to output. Nothing is discarded
// either, so a cutout mesh drawn with this pair casts a solid shadow without its holes.
const char* const kShadowFragment = R"(
void main() {}
)";

// The five attributes follow the field order of GlUiPainter::Vertex, so a change to either side
// must be made in both. The y axis is flipped because GL's points up: on an 800 x 600 screen,
// pixel (0, 0) becomes (-1, 1) and (800, 600) becomes (1, -1). uScreen must not be zero in either
// component.
const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPos;      // pixels, origin top left
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;    // straight alpha, sRGB
layout(location = 3) in vec4 aRect;     // local position inside the shape (px), half size (px)
layout(location = 4) in vec2 aShape;    // corner radius (px), mode
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec4 vRect;
out vec2 vShape;
void main() {
    vUv = aUv;
    vColor = aColor;
    vRect = aRect;
    vShape = aShape;
    vec2 ndc = vec2(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0);
    gl_Position = vec4(ndc, 0.0, 1.0);
}
)";

// A point on the outline has distance 0 and coverage 0.5; half a pixel further in it is 1, half a
// pixel out it is 0. For a half size of (50, 20) and radius 8, the point (50, 0) gives q = (8,
// -12) and d = 0. The mode travels as an interpolated float, so 0.5 is added before truncating to
// absorb rounding. Text takes only the texture's alpha, leaving the label's colour to the
// vertices. Alpha is not premultiplied, so blending must scale the colour by it.
const char* const kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vRect;
in vec2 vShape;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
    // Rounded rectangle coverage from its signed distance, one pixel of antialiasing.
    vec2 q = abs(vRect.xy) - vRect.zw + vec2(vShape.x);
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.x;
    float cover = clamp(0.5 - d, 0.0, 1.0);
    vec4 c = vColor;
    int mode = int(vShape.y + 0.5);
    if (mode == 1) {            // picture: colour times texture
        c *= texture(uTex, vUv);
    } else if (mode == 2) {     // text: white glyphs with coverage in alpha
        c.a *= texture(uTex, vUv).a;
    }
    c.a *= cover;
    fragColor = c;
}
)";

}  // namespace tg::shaders
