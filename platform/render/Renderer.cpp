/*
 * Draws one frame of a world with OpenGL and avoids the work that the frame before has already
 * done. Frame collects the scene on the CPU, compares its digests with those of the last pictures,
 * and then shows the kept picture, redraws the changed rectangles of it, or draws the whole scene
 * again. A full draw bakes pitch surfaces and fills the shadow map before it binds a target for
 * the camera views, because those steps bind framebuffers of their own. The interface, when built
 * in, is painted on the CPU early in the frame and sent to GL last, over the scene. GL resources
 * live in Impl, so calls that touch them need the window's context current.
 */
#include "render/Renderer.h"

#include <epoxy/gl.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "render/DirtyRegion.h"
#include "render/MeshBuilder.h"
#include "render/MeshRenderer.h"
#include "render/ProceduralTextures.h"
#include "render/RenderSelection.h"
#include "render/StillCasters.h"
#include "render/Window.h"
#include "runtime/Camera.h"
#include "runtime/World.h"
#include "src/GlProgram.h"
#include "src/GlTextures.h"
#include "src/SceneShaders.h"
#include "src/TextureDrawings.h"

#ifdef TG_RENDER_HAS_UI
#include "src/GlUiPainter.h"
#include "ui/UISystem.h"
#endif

namespace tg {

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// A power of 2.2 stands in for the sRGB curve: 0.5 becomes about 0.218. The clamp keeps negative
// input away from pow, which would give NaN; brightness above 1 has to come from an intensity
// multiplied in afterwards.
float ToLinear(float c) {
    return std::pow(std::clamp(c, 0.f, 1.f), 2.2f);
}
Vec3 ToLinear(const Color& c) {
    return {ToLinear(c.r), ToLinear(c.g), ToLinear(c.b)};
}

// Zero names mean that nothing is held, which is what Release tests. The indices are 32-bit, as
// the draw calls assume.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei indexCount = 0;
};

// The size of a moving scene's picture at low quality, against the window's.
constexpr float kLowMovingScale = 0.6f;

// An offscreen colour and depth target, multisampled or not.
struct RenderTarget {
    // Either all three names are set and w and h give the storage's size, or all are zero.
    GLuint fbo = 0, color = 0, depth = 0;
    int w = 0, h = 0;

    // Makes (or resizes) the target; false, with nothing left behind, when the GL refuses it.
    bool Ensure(int width, int height, int samples) {
        // The sample count is not compared, so one target must keep to one count for as long as it
        // holds storage. Here msaaTarget takes the renderer's samples, the others 0.
        if (fbo && width == w && height == h) return true;
        if (!fbo) {
            glGenFramebuffers(1, &fbo);
            glGenRenderbuffers(1, &color);
            glGenRenderbuffers(1, &depth);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        // On a resize the same names get new storage and the old pixels are lost. With 0 samples
        // this is ordinary single-sampled storage, so one path serves both kinds.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        // Leaves the window's framebuffer bound, so a caller has to bind its own target after
        // Ensure and not before.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!ok) {
            Release();
            return false;
        }
        w = width;
        h = height;
        return true;
    }
    void Release() {
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (color) glDeleteRenderbuffers(1, &color);
        if (depth) glDeleteRenderbuffers(1, &depth);
        fbo = color = depth = 0;
        w = h = 0;
    }
};

// Uniform locations of one variant of the scene program.
struct ScenePass {
    GlProgram program;
    int model = -1, normalMatrix = -1, viewProj = -1, tiling = -1, color = -1, texMode = -1, tex = -1;
    int roughness = -1, metallic = -1, receiveShadows = -1, eye = -1, toSun = -1, sunColor = -1, sky = -1;
    int ground = -1, exposure = -1, shadowOn = -1, shadowMap = -1, shadowMatrix = -1, shadowTexel = -1;
    int shadowNormalBias = -1, shadowStrength = -1, pitchSize = -1, pitchTex = -1, specular = -1;
    int cutoff = -1;
    // Compared with Impl::viewStamp, which DrawView raises before drawing; 0 therefore matches no
    // view and the first use sets the uniforms.
    uint64_t viewStamp = 0;  // the view whose uniforms are set

    // Has to follow a successful Build, since locations belong to one linked program and may
    // change with the next link.
    void Locate() {
        const GlProgram& p = program;
        model = p.Uniform("uModel");
        normalMatrix = p.Uniform("uNormalMatrix");
        viewProj = p.Uniform("uViewProj");
        tiling = p.Uniform("uTiling");
        color = p.Uniform("uColor");
        texMode = p.Uniform("uTexMode");
        tex = p.Uniform("uTex");
        roughness = p.Uniform("uRoughness");
        metallic = p.Uniform("uMetallic");
        receiveShadows = p.Uniform("uReceiveShadows");
        eye = p.Uniform("uEye");
        toSun = p.Uniform("uToSun");
        sunColor = p.Uniform("uSunColor");
        sky = p.Uniform("uSky");
        ground = p.Uniform("uGround");
        exposure = p.Uniform("uExposure");
        shadowOn = p.Uniform("uShadowOn");
        shadowMap = p.Uniform("uShadowMap");
        shadowMatrix = p.Uniform("uShadowMatrix");
        shadowTexel = p.Uniform("uShadowTexel");
        shadowNormalBias = p.Uniform("uShadowNormalBias");
        shadowStrength = p.Uniform("uShadowStrength");
        pitchSize = p.Uniform("uPitchSize");
        pitchTex = p.Uniform("uPitchTex");
        specular = p.Uniform("uSpecular");
        cutoff = p.Uniform("uCutoff");
    }
};

}  // namespace

// Comes to life in two steps: Init makes what an interface needs, InitScene the rest at the first
// frame with a camera. Destroy undoes both and copes with a start that stopped halfway.
struct Renderer::Impl {
    RendererOptions options;
    Window* window = nullptr;
    // Set after a complete Init; Frame, FinishGpu and Screenshot refuse to touch GL without it.
    bool ready = false;
    std::function<void(std::string_view)> log;

    std::array<GpuMesh, kMeshKindCount> meshes{};
    // Spheres in three levels of detail, chosen by their size on screen: balls are everywhere.
    GpuMesh sphereHigh, sphereLow;
    bool softwareGl = false;  // a CPU rasteriser (llvmpipe, softpipe)
    bool low = false;         // drawn at GraphicsQuality::Low
    ScenePass lit, cutout, pitch, unlit;
    GlProgram contactProgram;
    GlProgram bakeProgram;
    GlProgram skyProgram;
    int skyInvViewProj = -1, skyHorizon = -1, skyClouds = -1;
    int bakePitchSize = -1;
    // The pitch surfaces baked so far, by world size (a scene normally has one).
    struct PitchBake {
        Vec2 size{0.f};
        GLuint texture = 0;
        uint64_t lastUse = 0;
    };
    std::vector<PitchBake> pitchBakes;
    // Counts the frames whose scene was really drawn, not the reused ones. It serves as the clock
    // for dropping pitch surfaces.
    uint64_t frameNumber = 0;
    int contactViewProj = -1, contactBlobs = -1, contactLift = -1, contactStrength = -1;
    // A core profile refuses to draw with no vertex array bound, so draws that take no vertex data
    // bind this one.
    GLuint emptyVao = 0;
    // Filled afresh by DrawContacts; being contiguous, each array goes to its uniform in one call.
    std::array<Vec4, RenderSelection::kMaxContactShadows> blobs{};
    std::array<float, RenderSelection::kMaxContactShadows> lifts{};
    GlProgram shadowProgram;
    int shadowModel = -1, shadowLightViewProj = -1;
    // The textures' pixels outlive the GL resources: drawing them needs no context. Made at first use,
    // when the game has added its pictures.
    std::unique_ptr<TextureDrawings> drawings;
    TextureDrawings& Drawings() {
        if (!drawings) drawings = std::make_unique<TextureDrawings>();
        return *drawings;
    }
    std::unique_ptr<GlTextures> textures;

    // Multisampled scene target.
    RenderTarget msaaTarget;
    // 0 means no multisampling, either as asked or after the driver refused the target.
    int samples = 0;
    int frameW = 0, frameH = 0;      // size of the frame being drawn
    bool frameMultisampled = false;  // drawn into the multisampled target
    // The last finished scene picture (single-sampled), shown again while nothing changes.
    RenderTarget cacheTarget;
    // True while cacheTarget holds the last scene picture drawn. A frame drawn straight to the
    // window clears it, since the kept picture is then out of date.
    bool cacheValid = false;
    // A partly redrawn picture is not multisampled, so once the scene settles it still has to be
    // drawn again at full quality; this flag tells the two apart.
    bool cacheMultisampled = false;
    uint64_t cachedSignature = 0;
    // Shadow map.
    GLuint shadowFbo = 0, shadowTex = 0;
    // The casters that stood still since the frame before, in a depth map of their own (StillCasters).
    GLuint stillFbo = 0, stillTex = 0;
    bool stillValid = false;
    uint64_t stillDrawn = 0;  // the signature of what stillTex holds
    StillCasters stillCasters;
    void DrawCasters(const std::vector<uint32_t>& casters);
    // Width and height of both depth maps in texels; 0 when shadows are off.
    int shadowSize = 0;
    // World to the light's clip space, used to fill the map. shadowMatrix goes on to texture
    // coordinates from 0 to 1, used to read it.
    Mat4 shadowViewProj{1.f};
    Mat4 shadowMatrix{1.f};
    float shadowTexel = 0.f, shadowNormalBias = 0.f;
    bool shadowValid = false;

    RenderSelection selection;
    FrameTimings timings;
    // Raised for each DrawView call, so a pass can tell whether its uniforms belong to the view
    // being drawn.
    uint64_t viewStamp = 0;

#ifdef TG_RENDER_HAS_UI
    std::unique_ptr<GlUiPainter> painter;
#endif

    // The interface's program and the shared resources; the scene's programs and shadow map wait for
    // the first frame with a camera (a menu never needs them, and compiling them is start-up time).
    bool Init();
    bool InitScene();
    // Failed is kept until Destroy, so broken shaders are compiled and logged once and not on each
    // frame.
    enum class SceneState { NotYet, Ready, Failed } sceneState = SceneState::NotYet;
    void Destroy();
    void UploadMeshes();
    bool EnsureTarget(int w, int h);
    bool EnsureCache(int w, int h);
    void ShadowPass();
    // Draws one camera's view; with `clip`, only the meshes whose footprints reach into it (the caller
    // scissors to it).
    void DrawView(const ViewSelection& view, int w, int h, const PixelRect* clip = nullptr);
    // Every mesh's footprint on the window this frame, in the order of selection.items().
    void CollectFootprints(int w, int h);
    std::vector<DirtyRegion::Footprint> footprints;
    DirtyRegion dirty;
    uint64_t cachedView = 0;  // the view signature of the kept picture
    void SetViewUniforms(ScenePass& pass, const ViewSelection& view);
    void DrawContacts(const ViewSelection& view);
    void DrawSky(const ViewSelection& view);
    // The baked surface of a pitch of this world size, made on first use.
    GLuint PitchTexture(Vec2 size);
    void BakePitches();
    void DrawMesh(ScenePass& pass, const ViewSelection& view, const DrawItem& item);
    // One frame; with `onlyIfChanged`, nothing is drawn (false) when it would equal the last one drawn.
    bool Frame(World& world, bool onlyIfChanged);
    bool forceNext = true;       // the next frame is drawn whatever it shows
    uint64_t lastSignature = 0;  // the scene of the frame before
    bool msaaMoving = false;     // moving frames are multisampled too
    float movingScale = 1.f;     // size of a moving scene's picture, against the window's
    bool cacheFailed = false;    // the kept picture's framebuffer was refused
    RenderTarget smallTarget;    // a moving scene drawn smaller
    int drawnW = 0, drawnH = 0;  // size of the last frame drawn
    bool drawnClear = false;     // the last frame drawn had no camera (a plain clear)
};

// Returns false when the interface's program fails; Renderer::Init then calls Destroy to free what
// was made up to there.
bool Renderer::Impl::Init() {
    std::string error;
    const char* rendererName = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string_view rn = rendererName ? rendererName : "";
    softwareGl = rn.find("llvmpipe") != std::string_view::npos ||
                 rn.find("softpipe") != std::string_view::npos ||
                 rn.find("SwiftShader") != std::string_view::npos;
    // Auto means low on a CPU rasteriser and high elsewhere; an explicit choice wins over the
    // detection.
    low = options.quality == GraphicsQuality::Low || (options.quality == GraphicsQuality::Auto && softwareGl);
    // A negative option means that the quality decides: for both settings here, low quality draws
    // moving scenes without multisampling and at 0.6 of the size. A given scale is held between
    // 0.25 and 1, so 0.1 becomes 0.25.
    msaaMoving = options.msaaWhileMoving < 0 ? !low : options.msaaWhileMoving > 0;
    movingScale = options.movingScale < 0.f ? (low ? kLowMovingScale : 1.f)
                                            : std::clamp(options.movingScale, 0.25f, 1.f);
    glGenVertexArrays(1, &emptyVao);
    UploadMeshes();
    textures = std::make_unique<GlTextures>(Drawings(), log, !low);

    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // A wish for 8 samples on a driver that allows 4 gives 4. One sample smooths nothing, so it
    // counts as none and saves the extra target and its resolve.
    samples = std::clamp(options.msaaSamples, 0, int(maxSamples));
    if (samples == 1) samples = 0;

#ifdef TG_RENDER_HAS_UI
    painter = std::make_unique<GlUiPainter>(*textures, log);
    if (!painter->Init(error)) {
        log("render: interface program failed: " + error);
        return false;
    }
#endif
    return true;
}

// Compiles and allocates once; later calls just report the outcome. It binds framebuffers and
// leaves the window's bound, so it must not run between binding a target and drawing into it.
bool Renderer::Impl::InitScene() {
    if (sceneState != SceneState::NotYet) return sceneState == SceneState::Ready;
    // Set ahead of the work so that each early return below leaves the state at Failed; the last
    // lines turn it into Ready.
    sceneState = SceneState::Failed;
    std::string error;
    // Starts with a line break because it is appended to a variant's own define, and each
    // directive needs a line to itself.
    const std::string quality = low ? "\n#define FAST_SHADOWS 1" : "";
    const struct {
        ScenePass* pass;
        std::string define;
    } variants[] = {{&lit, "#define LIT 1"},
                    {&cutout, "#define LIT 1\n#define CUTOUT 1"},
                    {&pitch, "#define PITCH 1"},
                    {&unlit, "#define UNLIT 1"}};
    for (const auto& v : variants) {
        if (!v.pass->program.Build(v.define + quality, shaders::kSceneVertex, shaders::kSceneFragment,
                                   error)) {
            log("render: scene program failed: " + error);
            return false;
        }
        v.pass->Locate();
    }
    if (!shadowProgram.Build("", shaders::kShadowVertex, shaders::kShadowFragment, error)) {
        log("render: shadow program failed: " + error);
        return false;
    }
    shadowModel = shadowProgram.Uniform("uModel");
    if (!contactProgram.Build("", shaders::kContactVertex, shaders::kContactFragment, error)) {
        log("render: contact shadow program failed: " + error);
        return false;
    }
    contactViewProj = contactProgram.Uniform("uViewProj");
    contactBlobs = contactProgram.Uniform("uBlobs");
    contactLift = contactProgram.Uniform("uLift");
    contactStrength = contactProgram.Uniform("uStrength");
    if (!bakeProgram.Build("", shaders::kPitchBakeVertex, shaders::kPitchBakeFragment, error)) {
        log("render: pitch program failed: " + error);
        return false;
    }
    bakePitchSize = bakeProgram.Uniform("uPitchSize");
    if (!skyProgram.Build("", shaders::kSkyVertex, shaders::kSkyFragment, error)) {
        log("render: sky program failed: " + error);
        return false;
    }
    skyInvViewProj = skyProgram.Uniform("uInvViewProj");
    skyHorizon = skyProgram.Uniform("uHorizon");
    skyClouds = skyProgram.Uniform("uClouds");
    shadowLightViewProj = shadowProgram.Uniform("uLightViewProj");

    // Negative picks the size by quality, 0 turns shadows off, and anything else is capped at
    // 8192.
    shadowSize = options.shadowMapSize < 0 ? (low ? 1024 : 2048) : std::clamp(options.shadowMapSize, 0, 8192);
    // A depth texture of the map's size and its framebuffer; false (nothing left) when refused.
    auto depthMap = [this](GLuint& tex, GLuint& fbo) {
        glGenTextures(1, &tex);
        glBindTexture(GL_TEXTURE_2D, tex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize, shadowSize, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // With comparison on, a shadow sampler returns the result of the depth test and not the
        // depth. Linear filtering then blends neighbouring results, which softens the edge.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, tex, 0);
        // The framebuffer has no colour attachment, so drawing to and reading from colour are
        // switched off; some drivers call it incomplete otherwise.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!ok) {
            glDeleteFramebuffers(1, &fbo);
            glDeleteTextures(1, &tex);
            fbo = tex = 0;
        }
        return ok;
    };
    // Losing the shadow map is not fatal: the scene goes on without shadows, and the size of 0
    // also keeps the second map from being made.
    if (shadowSize > 0 && !depthMap(shadowTex, shadowFbo)) {
        log("render: shadow map framebuffer incomplete; shadows off");
        shadowSize = 0;
    }
    // Without the still casters' map every caster is drawn every frame, as before.
    if (shadowSize > 0) depthMap(stillTex, stillFbo);
    sceneState = SceneState::Ready;
    return true;
}

namespace {

// The vertex array records the attribute layout and the index buffer, so drawing needs nothing but
// the array bound. Attributes 0, 1 and 2 are position, normal and texture coordinates, and the
// shaders must use the same numbers.
GpuMesh Upload(const MeshData& data) {
    GpuMesh m;
    {
        glGenVertexArrays(1, &m.vao);
        glBindVertexArray(m.vao);
        glGenBuffers(1, &m.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &m.ebo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(uint32_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
        m.indexCount = GLsizei(data.indices.size());
    }
    // Unbound so that a later index buffer binding cannot replace the one recorded in this mesh.
    glBindVertexArray(0);
    return m;
}

// Clears the names too, so a second call on the same mesh deletes nothing.
void Release(GpuMesh& m) {
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.ebo) glDeleteBuffers(1, &m.ebo);
    m = {};
}

}  // namespace

void Renderer::Impl::UploadMeshes() {
    // The array is indexed by the value of MeshKind, which DrawMesh and DrawCasters rely on.
    for (int k = 0; k < kMeshKindCount; ++k) meshes[size_t(k)] = Upload(MeshBuilder::ForKind(MeshKind(k)));
    sphereHigh = Upload(MeshBuilder::Sphere(56, 36));
    sphereLow = Upload(MeshBuilder::Sphere(16, 10));
}

// False means draw without multisampling. A refusal sets samples to 0, so the log line appears
// once and the target is not tried again until the next Init.
bool Renderer::Impl::EnsureTarget(int w, int h) {
    if (samples <= 0) return false;
    if (msaaTarget.Ensure(w, h, samples)) return true;
    log("render: multisampled framebuffer incomplete; antialiasing off");
    samples = 0;
    return false;
}

bool Renderer::Impl::EnsureCache(int w, int h) {
    if (cacheFailed) return false;
    // Must come before Ensure, which replaces the storage: after a resize the kept picture is
    // gone, and showing it would show undefined pixels.
    if (cacheTarget.w != w || cacheTarget.h != h) cacheValid = false;
    if (cacheTarget.Ensure(w, h, 0)) return true;
    if (!cacheFailed) log("render: scene framebuffer incomplete; drawing straight to the window");
    cacheFailed = true;
    return false;
}

// Needs the selection of this frame and the scissor test off, as its clears and its copy have to
// reach the whole map. Leaves shadowValid false when there is no map or no area to cover, and
// SetViewUniforms passes that on to the shaders.
void Renderer::Impl::ShadowPass() {
    shadowValid = false;
    const ShadowArea& area = selection.shadowArea();
    if (!shadowFbo || !area.enabled) return;
    const Vec3 dir = selection.lightDirection();
    const float R = area.radius;
    // lookAt breaks down when up runs along the view direction. For a sun straight overhead, dir.y
    // is -1, so z takes over as up.
    const Vec3 up = std::abs(dir.y) > 0.99f ? Vec3(0.f, 0.f, 1.f) : Vec3(0.f, 1.f, 0.f);
    // The eye stands 3 radii back from the centre and the projection reaches 6 radii deep, so the
    // area sits in the middle of the depth range with room for casters between it and the sun.
    Mat4 view = glm::lookAt(area.center - dir * (R * 3.f), area.center, up);
    // Snap the centre to whole texels so the shadow edges do not crawl when the area moves.
    const float texelWorld = 2.f * R / float(shadowSize);
    // The world origin serves as a fixed mark: rounding its place in light space to whole texels
    // keeps the texel grid still in the world. With R 20 and 2048 texels a texel is about 0.0195
    // wide, so an origin at 0.05 (2.56 texels) moves to 3 texels, a shift of about 0.0086. The
    // shift stays within half a texel.
    Vec4 origin = view * Vec4(0.f, 0.f, 0.f, 1.f);
    const Vec2 snapped(std::round(origin.x / texelWorld) * texelWorld,
                       std::round(origin.y / texelWorld) * texelWorld);
    view = glm::translate(Mat4(1.f), Vec3(snapped.x - origin.x, snapped.y - origin.y, 0.f)) * view;
    const Mat4 proj = glm::ortho(-R, R, -R, R, 0.01f, R * 6.f);
    shadowViewProj = proj * view;
    // Takes -1..1 to 0..1 by halving first and adding a half after: -1 gives 0 and 1 gives 1.
    // Swapping the two matrices would break this.
    const Mat4 bias = glm::translate(Mat4(1.f), Vec3(0.5f)) * glm::scale(Mat4(1.f), Vec3(0.5f));
    shadowMatrix = bias * shadowViewProj;
    shadowTexel = 1.f / float(shadowSize);
    shadowNormalBias = texelWorld * 1.5f;

    // glClear leaves depth alone while depth writes are masked, so this has to precede the clears
    // below.
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    // Both faces are drawn, so flat meshes and mirrored ones cast a shadow whichever way they face
    // the sun.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // A positive offset stores depths slightly farther from the light, which keeps a lit surface
    // from shadowing itself. It acts on rasterised triangles and not on the copy below, so still
    // casters are offset just once.
    glPolygonOffset(1.5f, 3.f);
    shadowProgram.Use();
    glUniformMatrix4fv(shadowLightViewProj, 1, GL_FALSE, &shadowViewProj[0][0]);
    if (stillFbo) {
        // The casters that did not move are drawn again only when they are not those drawn last;
        // the moving ones go over a copy of them.
        uint64_t lightKey = 0;
        // Depths in the still map hold for one light matrix, so all 16 values go into the key by
        // their exact bits. Multiplying between steps makes the order count: two swapped values
        // give another key.
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) {
                uint32_t bits = 0;
                std::memcpy(&bits, &shadowViewProj[c][r], sizeof bits);
                lightKey = lightKey * 1099511628211ull ^ bits;
            }
        stillCasters.Sort(selection.items(), selection.shadowCasters(), lightKey);
        // The flag covers the time before the first fill, when stillDrawn matches nothing real.
        if (!stillValid || stillDrawn != stillCasters.stillSignature()) {
            glBindFramebuffer(GL_FRAMEBUFFER, stillFbo);
            glViewport(0, 0, shadowSize, shadowSize);
            glClear(GL_DEPTH_BUFFER_BIT);
            DrawCasters(stillCasters.still());
            stillDrawn = stillCasters.stillSignature();
            stillValid = true;
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, stillFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shadowFbo);
        // Copies the whole map, so shadowFbo needs no clear. GL copies depth only between equal
        // formats and with nearest filtering; both maps come from the same lambda, which keeps the
        // formats equal.
        glBlitFramebuffer(0, 0, shadowSize, shadowSize, 0, 0, shadowSize, shadowSize, GL_DEPTH_BUFFER_BIT,
                          GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glViewport(0, 0, shadowSize, shadowSize);
        DrawCasters(stillCasters.moving());
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glViewport(0, 0, shadowSize, shadowSize);
        glClear(GL_DEPTH_BUFFER_BIT);
        DrawCasters(selection.shadowCasters());
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    shadowValid = true;
}

// Expects the shadow program in use with its light matrix set, and the depth map bound with its
// viewport. Its draws count in the frame's timings along with those of the views.
void Renderer::Impl::DrawCasters(const std::vector<uint32_t>& casters) {
    const auto& items = selection.items();
    for (uint32_t i : casters) {
        const DrawItem& it = items[i];
        // Spheres are cast with the coarse mesh whatever their size on screen, unlike in DrawMesh.
        const GpuMesh& m = it.kind == MeshKind::Sphere ? sphereLow : meshes[size_t(it.kind)];
        glUniformMatrix4fv(shadowModel, 1, GL_FALSE, &it.model[0][0]);
        glBindVertexArray(m.vao);
        glDrawElements(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr);
        ++timings.drawCalls;
        timings.triangles += m.indexCount / 3;
    }
}

// The pass's program has to be in use, because glUniform writes to the current one. Programs keep
// their uniforms, so switching passes back and forth within a view sets these once for each pass.
void Renderer::Impl::SetViewUniforms(ScenePass& pass, const ViewSelection& view) {
    if (pass.viewStamp == viewStamp) return;
    pass.viewStamp = viewStamp;
    const LightDef& L = selection.light();
    // The selection's direction runs from the sun to the scene; shading wants the opposite.
    const Vec3 toSun = -selection.lightDirection();
    // Intensity multiplies the linear colour and is not clamped, so light may go above 1.
    const Vec3 sun = ToLinear(L.color) * L.intensity;
    const Vec3 sky = ToLinear(L.skyColor) * L.ambientIntensity;
    const Vec3 ground = ToLinear(L.groundColor) * L.ambientIntensity;
    glUniformMatrix4fv(pass.viewProj, 1, GL_FALSE, &view.viewProjection[0][0]);
    glUniform3fv(pass.eye, 1, &view.eye[0]);
    glUniform3fv(pass.toSun, 1, &toSun[0]);
    glUniform3fv(pass.sunColor, 1, &sun[0]);
    glUniform3fv(pass.sky, 1, &sky[0]);
    glUniform3fv(pass.ground, 1, &ground[0]);
    glUniform1f(pass.exposure, std::max(L.exposure, 0.f));
    // Texture units are fixed: 0 for the material, 1 for the shadow map, 2 for the baked pitch.
    // DrawView and DrawMesh bind by the same numbers.
    glUniform1i(pass.tex, 0);
    glUniform1i(pass.shadowMap, 1);
    glUniform1i(pass.pitchTex, 2);
    glUniform1i(pass.shadowOn, shadowValid ? 1 : 0);
    glUniformMatrix4fv(pass.shadowMatrix, 1, GL_FALSE, &shadowMatrix[0][0]);
    glUniform1f(pass.shadowTexel, shadowTexel);
    glUniform1f(pass.shadowNormalBias, shadowNormalBias);
    glUniform1f(pass.shadowStrength, std::clamp(L.shadowStrength, 0.f, 1.f));
    // Under multisampling DrawMesh lets alpha choose how many samples a cutout covers, so faint
    // pixels may stay and the threshold is near zero. With one sample a pixel is in or out, and
    // the threshold is one half.
    glUniform1f(pass.cutoff, frameMultisampled ? 0.02f : 0.5f);
}

// Expects the pass's program in use and its view uniforms set. It sets culling, winding and
// coverage afresh for each mesh, so nothing carries over from the mesh before.
void Renderer::Impl::DrawMesh(ScenePass& pass, const ViewSelection& view, const DrawItem& item) {
    const MeshRenderer& r = *item.renderer;
    const Material& mat = r.material();
    const Vec3 lin = ToLinear(mat.color);
    // The two alphas multiply: 0.5 in the colour and 0.5 on the material give 0.25.
    const float alpha = std::clamp(mat.color.a * mat.alpha, 0.f, 1.f);
    glUniform4f(pass.color, lin.x, lin.y, lin.z, alpha);
    glUniform2f(pass.tiling, mat.tiling.x, mat.tiling.y);
    glUniform1f(pass.roughness, std::clamp(mat.roughness, 0.f, 1.f));
    glUniform1f(pass.metallic, std::clamp(mat.metallic, 0.f, 1.f));
    glUniform1i(pass.receiveShadows, r.receiveShadows ? 1 : 0);
    glUniformMatrix4fv(pass.model, 1, GL_FALSE, &item.model[0][0]);
    // The inverse transpose keeps normals at right angles to a surface scaled unevenly. With a
    // scale of 2 along x, positions stretch by 2 while the normal's x shrinks to a half; the model
    // matrix itself would tilt slopes the wrong way.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
    glUniformMatrix3fv(pass.normalMatrix, 1, GL_FALSE, &normalMatrix[0][0]);

    const std::string_view texName = (item.kind == MeshKind::Pitch && mat.mainTexture.empty())
                                         ? std::string_view("grass")
                                         : mat.mainTexture;
    // A null result draws with the white texture and mode -1, so an unknown name leaves the mesh
    // in its plain colour.
    const GlTexture* tex = textures->Material(texName);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex ? tex->id : textures->white());
    glUniform1i(pass.texMode, tex ? int(tex->blend) : -1);
    if (item.kind == MeshKind::Pitch) {
        // Worked out exactly as in BakePitches, so the lookup finds the surface baked there.
        // Change one and the other must follow.
        const Vec2 size(std::max(std::abs(item.worldScale.x), 1e-3f),
                        std::max(std::abs(item.worldScale.z), 1e-3f));
        glUniform2f(pass.pitchSize, size.x, size.y);
        glActiveTexture(GL_TEXTURE2);
        // Just a lookup: baking here would switch framebuffer, viewport and program in the middle
        // of a view.
        const GLuint baked = PitchTexture(size);
        glBindTexture(GL_TEXTURE_2D, baked ? baked : textures->white());
        glActiveTexture(GL_TEXTURE0);
    }
    // Highlights are asked for when roughness is below 0.8 or there is some metal; a material with
    // 0.9 and no metal goes without.
    const bool glossy = mat.roughness < 0.8f || mat.metallic > 0.f;
    glUniform1f(pass.specular, glossy ? 1.f : 0.f);

    const bool cutout = tex && tex->blend == TextureBlend::Cutout;
    // The back of these can be seen: through holes, through a see-through surface, or because a
    // plane has no thickness.
    const bool twoSided = cutout || item.blended || item.kind == MeshKind::Plane;
    if (twoSided)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
    // A mirrored transform turns the triangles around.
    const bool mirrored = glm::determinant(glm::mat3(item.model)) < 0.f;
    glFrontFace(mirrored ? GL_CW : GL_CCW);
    if (cutout && frameMultisampled)
        glEnable(GL_SAMPLE_ALPHA_TO_COVERAGE);
    else
        glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);

    const GpuMesh* m = &meshes[size_t(item.kind)];
    if (item.kind == MeshKind::Sphere) {
        // Radius in pixels: clip w is the distance along the view (1 for orthographic cameras).
        const float w = std::max((view.viewProjection * Vec4(item.center, 1.f)).w, 1e-4f);
        // Radius 0.5 at distance 10, with a 60 degree view (projection term 1.732) and 1080 rows,
        // gives about 47 pixels: the middle mesh. At distance 5 it is about 94 and gets the fine
        // one, at 50 about 9 and gets the coarse one. frameH is the height of the picture being
        // drawn, so a reduced picture picks coarser spheres.
        const float px = item.radius * std::abs(view.projection[1][1]) * float(frameH) * 0.5f / w;
        m = px > 60.f ? &sphereHigh : (px < 10.f ? &sphereLow : m);
    }
    glBindVertexArray(m->vao);
    glDrawElements(GL_TRIANGLES, m->indexCount, GL_UNSIGNED_INT, nullptr);
    ++timings.drawCalls;
    timings.triangles += m->indexCount / 3;
}

// A footprint has to cover whatever pixels a mesh can affect, not just its own, or a partial
// redraw would leave old shadow behind. DrawView looks footprints up by item index, so the order
// must stay that of the items.
void Renderer::Impl::CollectFootprints(int w, int h) {
    const auto& items = selection.items();
    footprints.resize(items.size());
    const Vec3 toGround = selection.lightDirection();
    const ShadowArea& area = selection.shadowArea();
    for (size_t i = 0; i < items.size(); ++i) {
        const DrawItem& it = items[i];
        DirtyRegion::Footprint& f = footprints[i];
        f.id = it.renderer;
        f.digest = it.digest;
        f.rect = {};
        // The mesh, the shadow it throws down to the shadowed area's ground and the patch under a ball.
        Vec3 shadowEnd = it.center;
        // With no shadowed area, the bottom of the bounding sphere stands in for the ground.
        const float ground = area.enabled ? area.center.y : it.center.y - it.radius;
        // Light that runs level or upwards throws nothing on the ground, and the threshold also
        // keeps the division below away from zero.
        if (area.enabled && it.renderer->castShadows && toGround.y < -1e-3f) {
            // Follows the light until the top of the sphere has come down to the ground. Centre at
            // height 2, radius 0.5 and ground 0 give a drop of 2.5; with a light direction y of
            // -0.5 that is 5 units along the ray. The cap of two area radii stops a low sun from
            // stretching it without end.
            const float drop = std::max(it.center.y - ground + it.radius, 0.f);
            shadowEnd += toGround * std::min(drop / -toGround.y, area.radius * 2.f);
        }
        const Vec3 patch(it.center.x, ground, it.center.z);
        // One rectangle covers the mesh in all the views together.
        for (size_t v = 0; v < selection.viewCount(); ++v) {
            const Mat4& vp = selection.view(v).viewProjection;
            f.rect = f.rect.Union(DirtyRegion::SphereRect(vp, it.center, it.radius, w, h));
            if (shadowEnd != it.center)
                f.rect = f.rect.Union(DirtyRegion::SphereRect(vp, shadowEnd, it.radius, w, h));
            // The contact patch spreads wider than the ball, hence the larger radius.
            if (it.kind == MeshKind::Sphere)
                f.rect = f.rect.Union(DirtyRegion::SphereRect(vp, patch, it.radius * 1.8f, w, h));
        }
    }
}

// The order is opaque meshes, sky, contact shadows, blended meshes; the later ones depend on the
// depth or colour left by those before. The target must already be bound.
void Renderer::Impl::DrawView(const ViewSelection& view, int w, int h, const PixelRect* clip) {
    ++viewStamp;
    // The viewport stays at full size even with a clip, so a redrawn rectangle lines up pixel for
    // pixel with the picture around it.
    glViewport(0, 0, w, h);
    const Color& c = view.clearColor;
    glClearColor(c.r, c.g, c.b, 1.f);
    glDepthMask(GL_TRUE);
    // The clear obeys the scissor, so in a partial redraw it wipes the one rectangle and keeps the
    // rest.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glActiveTexture(GL_TEXTURE1);
    // Bound once for the view, as DrawMesh uses units 0 and 2.
    glBindTexture(GL_TEXTURE_2D, shadowTex ? shadowTex : textures->white());

    const auto& items = selection.items();
    ScenePass* current = nullptr;
    for (size_t n = 0; n < view.draws.size(); ++n) {
        // Reached at the first blended mesh. The test stands before the clip test below, since
        // that mesh may be skipped and the switch to blending must happen all the same.
        if (n == view.opaqueCount) {
            DrawSky(view);
            DrawContacts(view);
            // The sky and the contacts left other programs in use, so the next mesh has to select
            // its own again.
            current = nullptr;
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            // Blended meshes are still hidden by opaque ones but write no depth, so a near one
            // cannot cut out another drawn after it.
            glDepthMask(GL_FALSE);
        }
        if (clip && !footprints[view.draws[n]].rect.Overlaps(*clip)) continue;  // nothing of it in there
        const DrawItem& it = items[view.draws[n]];
        const Material& mat = it.renderer->material();
        ScenePass* pass = &lit;
        // The first match wins: an unlit material stays unlit even on a pitch or with a cutout
        // texture.
        if (mat.unlit)
            pass = &unlit;
        else if (it.kind == MeshKind::Pitch)
            pass = &pitch;
        else if (ProceduralTextures::BlendOf(mat.mainTexture) == TextureBlend::Cutout)
            pass = &cutout;
        if (pass != current) {
            pass->program.Use();
            SetViewUniforms(*pass, view);
            current = pass;
        }
        DrawMesh(*pass, view, it);
    }
    // No blended mesh came up, or there was nothing to draw at all, so the switch inside the loop
    // was not reached and the sky and contacts are still due.
    if (view.opaqueCount == view.draws.size()) {
        DrawSky(view);
        DrawContacts(view);
    }
    // Puts back the state the next view's clear and draws expect; a masked depth buffer would not
    // be cleared.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
    glFrontFace(GL_CCW);
}

// Finds a surface whose sides match within 0.001 and returns 0 when there is none. A hit also
// marks it as used in this frame, which protects it from being dropped before older ones.
GLuint Renderer::Impl::PitchTexture(Vec2 size) {
    for (PitchBake& b : pitchBakes)
        if (std::abs(b.size.x - size.x) < 1e-3f && std::abs(b.size.y - size.y) < 1e-3f) {
            b.lastUse = frameNumber;
            return b.texture;
        }
    return 0;
}

// Runs ahead of the views, since it changes the viewport and program and leaves the window's
// framebuffer bound. Sizes that already have a surface cost just the lookup.
void Renderer::Impl::BakePitches() {
    for (const DrawItem& it : selection.items()) {
        if (it.kind != MeshKind::Pitch) continue;
        const Vec2 size(std::max(std::abs(it.worldScale.x), 1e-3f),
                        std::max(std::abs(it.worldScale.z), 1e-3f));
        if (PitchTexture(size)) continue;
        // About 2048 texels along the longer side: lines stay crisp from the top camera.
        const float aspect = size.y / size.x;
        // A pitch of 105 by 68 has an aspect of about 0.648 and gets 2048 by 1326 texels; turned
        // round, 68 by 105 gets 1326 by 2048. The floor of 16 keeps a very thin strip from ending
        // up with no texels.
        const int tw = aspect <= 1.f ? 2048 : std::clamp(int(std::lround(2048.f / aspect)), 16, 2048);
        const int th = aspect <= 1.f ? std::clamp(int(std::lround(2048.f * aspect)), 16, 2048) : 2048;
        GLuint tex = 0, fbo = 0;
        glGenTextures(1, &tex);
        glBindTexture(GL_TEXTURE_2D, tex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tw, th, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
            glViewport(0, 0, tw, th);
            glDisable(GL_DEPTH_TEST);
            glDisable(GL_BLEND);
            glDisable(GL_CULL_FACE);
            bakeProgram.Use();
            glUniform2f(bakePitchSize, size.x, size.y);
            glBindVertexArray(emptyVao);
            // There is no vertex buffer: the vertex shader has to place the three corners from the
            // vertex number.
            glDrawArrays(GL_TRIANGLES, 0, 3);
            glBindTexture(GL_TEXTURE_2D, tex);
            // Comes after the draw because the smaller levels are made from the finished one. The
            // minifying filter reads them, and GL treats a texture without them as incomplete.
            glGenerateMipmap(GL_TEXTURE_2D);
        } else {
            log("render: could not bake the pitch surface");
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &fbo);
        // Keep a few sizes; the least recently drawn goes first.
        if (pitchBakes.size() >= 4) {
            auto oldest = std::min_element(
                pitchBakes.begin(), pitchBakes.end(),
                [](const PitchBake& a, const PitchBake& b) { return a.lastUse < b.lastUse; });
            glDeleteTextures(1, &oldest->texture);
            pitchBakes.erase(oldest);
        }
        pitchBakes.push_back({size, tex, frameNumber});
    }
}

// Leaves depth writes off. The caller turns them on again, either through DrawContacts or at the
// end of DrawView.
void Renderer::Impl::DrawSky(const ViewSelection& view) {
    // After the opaque meshes, so the depth test leaves only the empty pixels to shade.
    const Mat4 inv = glm::inverse(view.viewProjection);
    skyProgram.Use();
    glUniformMatrix4fv(skyInvViewProj, 1, GL_FALSE, &inv[0][0]);
    glUniform3f(skyHorizon, view.clearColor.r, view.clearColor.g, view.clearColor.b);
    glUniform1f(skyClouds, view.clouds);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    // Less-or-equal lets a fragment at exactly the cleared depth pass; a strict test would reject
    // it.
    glDepthFunc(GL_LEQUAL);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++timings.drawCalls;
}

// Follows the opaque meshes because it multiplies the colours already there, and it leaves the
// depth buffer unchanged for the blended meshes to test against.
void Renderer::Impl::DrawContacts(const ViewSelection& view) {
    const auto& contacts = selection.contactShadows();
    if (contacts.empty()) return;
    // Keeps the copy inside the fixed arrays, whose length is also the most the selection
    // promises.
    const size_t n = std::min(contacts.size(), blobs.size());
    for (size_t i = 0; i < n; ++i) {
        // The ground point goes in xyz and the ball's radius in w.
        blobs[i] = Vec4(contacts[i].ground, contacts[i].radius);
        lifts[i] = contacts[i].height;
    }
    contactProgram.Use();
    glUniformMatrix4fv(contactViewProj, 1, GL_FALSE, &view.viewProjection[0][0]);
    glUniform4fv(contactBlobs, GLsizei(n), &blobs[0][0]);
    glUniform1fv(contactLift, GLsizei(n), lifts.data());
    glUniform1f(contactStrength, 0.7f);
    glEnable(GL_BLEND);
    // The result is the old colour times the patch's: 0.5 under a patch of 0.8 becomes 0.4, and
    // white changes nothing. Overlapping patches multiply, so their order does not matter.
    glBlendFunc(GL_ZERO, GL_SRC_COLOR);  // darkens what is there
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // A negative offset pulls the patches towards the eye; lying level with the pitch, they would
    // otherwise flicker against it.
    glPolygonOffset(-1.f, -4.f);
    glBindVertexArray(emptyVao);
    // One four-cornered strip for each contact, all in a single draw call.
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, GLsizei(n));
    ++timings.drawCalls;
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

// Needs the GL context still current. It accepts names that are zero, so it also cleans up after
// an Init or InitScene that stopped partway. The drawings stay, since their pixels do not belong
// to GL.
void Renderer::Impl::Destroy() {
    sceneState = SceneState::NotYet;
#ifdef TG_RENDER_HAS_UI
    // Goes before the textures, which the painter was given by reference.
    painter.reset();
#endif
    textures.reset();
    if (emptyVao) glDeleteVertexArrays(1, &emptyVao);
    emptyVao = 0;
    for (GpuMesh& m : meshes) Release(m);
    Release(sphereHigh);
    Release(sphereLow);
    for (PitchBake& b : pitchBakes) glDeleteTextures(1, &b.texture);
    pitchBakes.clear();
    cacheTarget.Release();
    msaaTarget.Release();
    smallTarget.Release();
    // This flag and stillValid have to fall with their textures, or the next Init would trust
    // pictures that no longer exist.
    cacheValid = false;
    if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
    if (shadowTex) glDeleteTextures(1, &shadowTex);
    shadowFbo = shadowTex = 0;
    if (stillFbo) glDeleteFramebuffers(1, &stillFbo);
    if (stillTex) glDeleteTextures(1, &stillTex);
    stillFbo = stillTex = 0;
    stillValid = false;
}

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}

// A failed Init has already cleaned up, so ready tells whether anything is left. The window's
// context must outlive the renderer.
Renderer::~Renderer() {
    if (impl_->ready) impl_->Destroy();
}

// May be called again: the old resources go first. The window is kept by pointer and has to
// outlive its use here.
bool Renderer::Init(Window& window, const RendererOptions& options) {
    if (impl_->ready) impl_->Destroy();
    impl_->ready = false;
    impl_->options = options;
    impl_->window = &window;
    // Without a log function from the caller, lines go to stderr, so the code after this can call
    // log unchecked.
    impl_->log = options.log ? options.log : [](std::string_view line) {
        std::fprintf(stderr, "[tacogol] %.*s\n", int(line.size()), line.data());
    };
    if (!window.isOpen()) {
        impl_->log("render: the window is not open");
        return false;
    }
    impl_->ready = impl_->Init();
    if (!impl_->ready) impl_->Destroy();
    return impl_->ready;
}

bool Renderer::ready() const {
    return impl_->ready;
}

GraphicsQuality Renderer::quality() const {
    return impl_->low ? GraphicsQuality::Low : GraphicsQuality::High;
}

const FrameTimings& Renderer::timings() const {
    return impl_->timings;
}

void Renderer::SetTextCache(TextCache* cache) {
#ifdef TG_RENDER_HAS_UI
    if (impl_->painter) impl_->painter->SetTextCache(cache);
#else
    (void)cache;
#endif
}

void Renderer::Render(World& world) {
    impl_->Frame(world, false);
}

// False means that nothing was drawn, either because the picture would be the same or because the
// renderer is not ready; the caller then has no new picture to present.
bool Renderer::RenderIfChanged(World& world) {
    return impl_->Frame(world, true);
}

void Renderer::Invalidate() {
    impl_->forceNext = true;
}

// Decides first and draws after: the selection, the digests and the interface settle what is
// needed, and a skipped frame leaves before any drawing. The comparisons rely on what the frame
// before stored, so the fields written near the end must describe the picture just made.
bool Renderer::Impl::Frame(World& world, bool onlyIfChanged) {
    if (!ready) return false;
    FrameTimings& t = timings;
    t = {};
    // A minimised window may report 0; at least 1 keeps the aspect from dividing by zero and the
    // targets valid.
    const int w = std::max(window->width(), 1), h = std::max(window->height(), 1);
    frameW = w;
    frameH = h;

    const auto t0 = Clock::now();
    selection.Collect(world, float(w) / float(h));
    const auto t1 = Clock::now();

    // A frame with no camera (an interface only) is a clear: it needs neither target nor programs.
    // Without the scene's programs (logged when they failed) the views are not drawn either.
    const bool anyView = selection.viewCount() > 0 && InitScene();
    const bool cache = anyView && EnsureCache(w, h);
    const bool msaaReady = anyView && EnsureTarget(w, h);
    t.cameras = int(selection.viewCount());
    t.lowQuality = low;
    // A scene that looks as it did on the frame before has settled: it is drawn once at its best
    // (multisampled, full size) into the kept picture, which the frames after show again until it
    // changes. A scene that moves is drawn straight for the window, by the quality without
    // multisampling and smaller (then stretched), since the next frame replaces it anyway.
    const uint64_t signature = selection.signature();
    // Take a scene that stops at signature A. The first frame with A differs from the last and
    // counts as moving; the second is settled and drawn into the kept picture; the third finds
    // cachedSignature equal to A and reuses it.
    const bool settled = anyView && signature == lastSignature;
    lastSignature = signature;
    const bool unchanged =
        settled && cache && options.reuseStillFrames && cacheValid && cachedSignature == signature;
    // A kept picture without multisampling is not good enough when multisampling is available, so
    // a settled scene is drawn once more before it is reused.
    t.sceneReused = unchanged && (cacheMultisampled || !msaaReady);
    const bool msaa = msaaReady && (settled || msaaMoving);
    // A moving scene drawn without multisampling over a kept picture of the same views: only what
    // changed is drawn again (a ball rolling across a still stadium).
    const bool tracked = anyView && cache && !msaaMoving && options.reuseStillFrames && !t.sceneReused;
    if (tracked) CollectFootprints(w, h);
    // After a still scene has been kept, a ball starts to roll: the views match, so just its old
    // and new places are redrawn into the kept picture, frame after frame. When it stops, msaa
    // turns on and the full scene is drawn. Compare stands last so that it runs only when the
    // other conditions hold.
    const bool partial = tracked && !msaa && cacheValid && cachedView == selection.viewSignature() &&
                         dirty.Compare(footprints, w, h);
    const bool intoCache = cache && (settled || partial);
    // A frame without a camera is only a clear: drawn at full size, it needs no target of its own.
    const float scale = !anyView || settled || msaa || partial ? 1.f : movingScale;
    t.msaaSamples = msaa ? samples : 0;
    frameMultisampled = msaa;

    // The interface is painted first (on the CPU, into the painter's batch), so that a frame whose
    // scene and interface both equal the last drawn one can be left undrawn.
#ifdef TG_RENDER_HAS_UI
    UISystem* ui = world.FindSystem<UISystem>();
    if (ui) {
        painter->Begin(w, h, ui->textShaper());
        ui->Paint(*painter);
    }
    const bool uiSame = !ui || painter->SameAsDrawn();
#else
    const bool uiSame = true;
#endif
    const auto t2 = Clock::now();
    t.sceneCpuMs = Ms(t0, t1);
    t.uiCpuMs = Ms(t1, t2);
    // With cameras, the kept picture must be reusable and the last frame must have shown a scene;
    // without, the last frame must have been a plain clear as well. A change between the two
    // forces a draw.
    const bool sameScene = anyView ? t.sceneReused && !drawnClear : drawnClear;
    if (onlyIfChanged && !forceNext && sameScene && uiSame && drawnW == w && drawnH == h) {
#ifdef TG_RENDER_HAS_UI
        // Each Begin above is closed either by Skip here or by End at the bottom.
        if (ui) painter->Skip();
#endif
        t.skipped = true;
        return false;
    }
    forceNext = false;
    drawnW = w;
    drawnH = h;
    drawnClear = !anyView;

    if (!t.sceneReused) {
        ++frameNumber;
        if (anyView) {
            // Comes before the views because DrawMesh only looks surfaces up, and before the
            // target is bound because both calls bind other framebuffers.
            BakePitches();
            ShadowPass();
        }
        // A 1920 by 1080 window at 0.6 gives 1152 by 648. If that target is refused, small is
        // false and the scene is drawn at full size instead.
        const int sw = std::max(int(std::lround(float(w) * scale)), 1),
                  sh = std::max(int(std::lround(float(h) * scale)), 1);
        const bool small = scale < 1.f && smallTarget.Ensure(sw, sh, 0);
        // 0 is the window itself, so a moving frame skips the detour through the kept picture.
        const GLuint finished = intoCache ? cacheTarget.fbo : 0;  // where the picture ends up
        glBindFramebuffer(GL_FRAMEBUFFER, msaa ? msaaTarget.fbo : (small ? smallTarget.fbo : finished));
        if (!anyView) {
            glViewport(0, 0, w, h);
            const Color c = CameraDef{}.clearColor;
            glClearColor(c.r, c.g, c.b, 1.f);
            glDepthMask(GL_TRUE);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        // DrawMesh judges the size of spheres by the height really drawn; it is set back after the
        // views.
        frameH = small ? sh : h;
        if (partial) {
            glEnable(GL_SCISSOR_TEST);
            for (const PixelRect& r : dirty.rects()) {
                // The rectangles run from x0, y0 up to but not including x1, y1, so the
                // differences are the width and height GL wants.
                glScissor(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
                for (size_t v = 0; v < selection.viewCount(); ++v) DrawView(selection.view(v), w, h, &r);
            }
            // Must be off before the copies below, because the scissor would clip them too.
            glDisable(GL_SCISSOR_TEST);
            t.dirtyRects = int(dirty.rects().size());
        } else if (anyView) {
            for (size_t v = 0; v < selection.viewCount(); ++v)
                DrawView(selection.view(v), small ? sw : w, small ? sh : h);
        }
        frameH = h;
        if (msaa || small) {
            // Resolve the samples, or stretch the small picture, into the kept picture or the window.
            glBindFramebuffer(GL_READ_FRAMEBUFFER, msaa ? msaaTarget.fbo : smallTarget.fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, finished);
            const int rw = small ? sw : w, rh = small ? sh : h;
            // GL resolves samples only between rectangles of equal size. That holds because
            // multisampling forces the scale to 1, so a picture is never both multisampled and
            // small.
            glBlitFramebuffer(0, 0, rw, rh, 0, 0, w, h, GL_COLOR_BUFFER_BIT, small ? GL_LINEAR : GL_NEAREST);
        }
        // A frame drawn straight to the window leaves the kept picture behind, so it is marked
        // unusable; the signatures stored next describe this frame and not that picture.
        cacheValid = intoCache;
        cacheMultisampled = msaa;
        cachedSignature = signature;
        cachedView = selection.viewSignature();
        // Footprints are worth keeping only when they describe the kept picture. Otherwise the
        // next comparison would start from meshes that are not in it.
        if (tracked && intoCache)
            dirty.Keep(footprints, w, h);
        else
            dirty.Forget();
    }
    // Runs for reused frames too, since the back buffer's content is undefined after a swap. A
    // picture drawn straight to the window needs no copy.
    if (cacheValid && (t.sceneReused || intoCache)) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, cacheTarget.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindVertexArray(0);
    const auto t3 = Clock::now();
    // Time spent giving GL its commands, which may return before the GPU has done the work;
    // FinishGpu is the way to wait for that.
    t.sceneGlMs = Ms(t2, t3);

#ifdef TG_RENDER_HAS_UI
    if (ui) {
        // Sends the batch painted earlier, now that the window is bound and the scene is in it.
        painter->End();
        t.uiGlMs = Ms(t3, Clock::now());
        t.drawCalls += painter->drawCalls();
    }
#endif
    return true;
}

// Works before Init as well, because the drawings need no GL context and are made on demand.
void Renderer::PrepareAhead() {
    impl_->Drawings().PrepareAhead();
}

void Renderer::PreparePictures(std::span<const std::string> names) {
    impl_->Drawings().PreparePictures(names);
}

// Blocks until the GPU has carried out all commands given so far.
void Renderer::FinishGpu() {
    if (impl_->ready) glFinish();
}

// Reads the back buffer, so it belongs after a drawn frame and before the swap. Returns false when
// there is no renderer, path or window area, or when the file cannot be written.
bool Renderer::Screenshot(const std::string& path) {
    Impl& d = *impl_;
    if (!d.ready || path.empty()) {
        // Before the first Init there is no log function, and calling an empty std::function
        // throws.
        if (d.log) d.log("render: screenshot refused (no renderer or no path)");
        return false;
    }
    const int w = d.window->width(), h = d.window->height();
    if (w <= 0 || h <= 0) return false;
    std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 3);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    // By default GL pads rows to a multiple of 4 bytes: a width of 5 takes 15 bytes but would be
    // written as 16, shifting the rows and running past the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows run bottom to top; PNG rows top to bottom.
    std::vector<uint8_t> flipped(pixels.size());
    const size_t row = size_t(w) * 3;
    // Row 0 of the file takes row h - 1 of the buffer, and the last takes row 0.
    for (int y = 0; y < h; ++y) std::copy_n(&pixels[size_t(h - 1 - y) * row], row, &flipped[size_t(y) * row]);
    if (!stbi_write_png(path.c_str(), w, h, 3, flipped.data(), int(row))) {
        d.log("render: could not write the screenshot file");
        return false;
    }
    return true;
}

}  // namespace tg
