#include "render/RenderSelection.h"

#include <algorithm>
#include <cmath>

#include "render/MeshBuilder.h"
#include "render/MeshRenderer.h"
#include "render/ProceduralTextures.h"
#include "render/RenderRegistry.h"
#include "runtime/Camera.h"
#include "runtime/GameObject.h"
#include "runtime/World.h"

namespace tg {

namespace {

bool Shown(const GameObject& o) {
    return o.alive() && o.activeInHierarchy();
}

// FNV-1a over raw bytes: a frame digest, not a security hash.
struct Digest {
    uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 1099511628211ull;
        }
    }
    // Hashes the raw bytes of the value, so it suits plain types without padding: padding bytes
    // are unspecified and could make equal values digest differently.
    template <class T>
    void Add(const T& v) {
        Bytes(&v, sizeof v);
    }
};

float MaxAbs(Vec3 v) {
    return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

}  // namespace

// Rejects the sphere once its centre lies more than r outside one plane. This errs on the side of
// drawing: a sphere just off a corner of the volume can pass all six tests, which costs a draw but
// loses no picture.
bool RenderSelection::SphereInView(const Mat4& m, Vec3 c, float r) {
    // Planes of the clip volume from the rows of the matrix: w +- x, w +- y, w +- z >= 0.
    const Vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const Vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const Vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const Vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    const Vec4 planes[6] = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
    const Vec4 p(c, 1.f);
    for (const Vec4& pl : planes) {
        const float len = glm::length(Vec3(pl));
        // A plane without a direction, such as the far plane of an infinite perspective, cannot
        // exclude anything.
        if (len < 1e-12f) continue;
        // The normals are not unit length, so the radius is scaled instead: with len 2, r 1 and a
        // centre 1.5 outside, -3 < -2 rejects the sphere.
        if (glm::dot(pl, p) < -r * len) return false;
    }
    return true;
}

// Tests the ball's centre in the space of each pitch, where the surface spans -0.5 to 0.5 in x and
// z at y = 0. The first pitch under the centre takes the patch and ends the search, so overlapping
// pitches do not darken twice.
void RenderSelection::AddContact(const DrawItem& ball) {
    for (const DrawItem& p : items_) {
        if (p.kind != MeshKind::Pitch) continue;
        const Vec3 local = Vec3(glm::inverse(p.model) * Vec4(ball.center, 1.f));
        if (std::abs(local.x) > 0.5f || std::abs(local.z) > 0.5f || local.y < 0.f) continue;
        const Vec3 ground = Vec3(p.model * Vec4(local.x, 0.f, local.z, 1.f));
        // The gap is measured along world y: a centre at 1.2 with radius 0.5 over ground 0 gives
        // 0.7, and a ball sunk into the surface gives 0.
        contacts_.push_back({ground, ball.radius, std::max(ball.center.y - ball.radius - ground.y, 0.f)});
        return;
    }
}

void RenderSelection::Collect(const World& world, float aspect) {
    if (!(aspect > 0.f) || !std::isfinite(aspect)) aspect = 16.f / 9.f;
    items_.clear();
    casters_.clear();
    contacts_.clear();
    cameras_.clear();

    // Cameras of active objects, by depth; creation order breaks ties.
    for (GameObject* o : world.objects()) {
        if (!Shown(*o)) continue;
        if (auto* cam = o->GetComponent<Camera>()) cameras_.push_back(cam);
    }
    // (std::sort with the creation order as tie-break: stable_sort would allocate every frame.)
    std::sort(cameras_.begin(), cameras_.end(), [](const Camera* a, const Camera* b) {
        if (a->def().depth != b->def().depth) return a->def().depth < b->def().depth;
        return a->gameObject().serial() < b->gameObject().serial();
    });

    // The sun and the meshes.
    light_ = &Light::Default();
    lightDirection_ = Light::DefaultDirection();
    const RenderRegistry* registry = world.FindSystem<RenderRegistry>();
    if (registry) {
        for (const Light* l : registry->lights())
            if (Shown(l->gameObject())) {
                light_ = &l->def();
                lightDirection_ = l->direction();
                break;
            }
        for (const MeshRenderer* r : registry->renderers()) {
            const GameObject& o = r->gameObject();
            if (!Shown(o)) continue;
            DrawItem item;
            item.renderer = r;
            item.kind = r->kind();
            item.model = o.localToWorld();
            item.worldScale = o.lossyScale();
            item.center = Vec3(item.model[3]);
            item.radius = MeshBuilder::BoundingRadius(item.kind) * MaxAbs(item.worldScale);
            item.blended = r->material().alpha < 0.999f;
            if (item.radius <= 0.f || !std::isfinite(item.radius)) continue;  // zero scale draws nothing
            items_.push_back(item);
        }
    }

    // The shadow map covers the pitch (or, with no pitch, every caster), unless the light says where.
    shadow_ = {};
    if (light_->shadows) {
        if (light_->shadowRadius > 0.f) {
            shadow_ = {true, light_->shadowCenter, light_->shadowRadius};
        } else {
            Vec3 lo(1e30f), hi(-1e30f);
            bool pitch = false;
            for (const DrawItem& it : items_)
                if (it.kind == MeshKind::Pitch) {
                    pitch = true;
                    for (float cx : {-0.5f, 0.5f})
                        for (float cz : {-0.5f, 0.5f}) {
                            const Vec3 corner = Vec3(it.model * Vec4(cx, 0.f, cz, 1.f));
                            lo = glm::min(lo, corner);
                            hi = glm::max(hi, corner);
                        }
                }
            if (!pitch)
                for (const DrawItem& it : items_)
                    if (it.renderer->castShadows) {
                        lo = glm::min(lo, it.center - Vec3(it.radius));
                        hi = glm::max(hi, it.center + Vec3(it.radius));
                    }
            if (lo.x <= hi.x) {
                const Vec3 c = (lo + hi) * 0.5f;
                // Around the pitch's corners, with a margin for the cushions and goals at its edges.
                const float r = glm::length(hi - lo) * 0.5f * (pitch ? 1.06f : 1.f);
                shadow_ = {true, c, std::max(r, 0.01f)};
            }
        }
    }
    for (uint32_t i = 0; i < items_.size(); ++i) {
        const DrawItem& it = items_[i];
        const Material& m = it.renderer->material();
        if (!it.renderer->castShadows || it.blended || m.unlit) continue;
        // The pitch, see-through textures (nets) and anything larger than the shadowed area (the ground
        // under everything) only receive.
        const bool caster = it.kind != MeshKind::Pitch && it.radius < shadow_.radius &&
                            ProceduralTextures::BlendOf(m.mainTexture) != TextureBlend::Cutout;
        if (caster && shadow_.enabled &&
            glm::length(it.center - shadow_.center) - it.radius < shadow_.radius * 1.5f)
            casters_.push_back(i);
        if (it.kind == MeshKind::Sphere && int(contacts_.size()) < kMaxContactShadows) AddContact(it);
    }

    // The digest of this frame's picture.
    Digest dg;
    dg.Add(aspect);
    const LightDef& L = *light_;
    dg.Add(L.color);
    dg.Add(L.intensity);
    dg.Add(L.skyColor);
    dg.Add(L.groundColor);
    dg.Add(L.ambientIntensity);
    dg.Add(L.shadows);
    dg.Add(L.shadowStrength);
    dg.Add(L.shadowCenter);
    dg.Add(L.shadowRadius);
    dg.Add(L.exposure);
    dg.Add(lightDirection_);
    // Each mesh's own digest, then the frame's over all of them.
    Digest meshes;
    for (DrawItem& it : items_) {
        const MeshRenderer& r = *it.renderer;
        const Material& m = r.material();
        Digest one;
        one.Add(it.renderer);
        one.Add(it.kind);
        one.Add(it.model);
        one.Add(m.color);
        one.Add(m.tiling);
        one.Add(m.roughness);
        one.Add(m.metallic);
        one.Add(m.unlit);
        one.Add(m.alpha);
        one.Bytes(m.mainTexture.data(), m.mainTexture.size());
        const bool flags[2] = {r.castShadows, r.receiveShadows};
        one.Add(flags);
        one.Add(r.sortingOrder);
        it.digest = one.h;
        meshes.Add(it.digest);
    }

    // What each camera sees.
    viewCount_ = cameras_.size();
    if (views_.size() < viewCount_) views_.resize(viewCount_);
    for (size_t v = 0; v < viewCount_; ++v) {
        ViewSelection& view = views_[v];
        Camera* cam = cameras_[v];
        view.camera = cam;
        view.view = cam->ViewMatrix();
        view.projection = cam->ProjectionMatrix(aspect);
        view.viewProjection = view.projection * view.view;
        view.eye = cam->gameObject().position();
        view.clearColor = cam->def().clearColor;
        view.clouds = cam->def().clouds;
        view.draws.clear();
        for (uint32_t i = 0; i < items_.size(); ++i)
            if (!items_[i].blended && SphereInView(view.viewProjection, items_[i].center, items_[i].radius))
                view.draws.push_back(i);
        view.opaqueCount = uint32_t(view.draws.size());
        for (uint32_t i = 0; i < items_.size(); ++i)
            if (items_[i].blended && SphereInView(view.viewProjection, items_[i].center, items_[i].radius))
                view.draws.push_back(i);
        const Vec3 eye = view.eye;
        auto dist2 = [&](uint32_t i) {
            const Vec3 d = items_[i].center - eye;
            return glm::dot(d, d);
        };
        auto opaqueEnd = view.draws.begin() + view.opaqueCount;
        // Near to far by each mesh's farthest point, so small things in front go first and the large
        // surfaces behind them (the pitch, the ground, the stands) last: the depth test then skips the
        // hidden pixels of the expensive big surfaces.
        std::sort(view.draws.begin(), opaqueEnd, [&](uint32_t a, uint32_t b) {
            const float da = std::sqrt(dist2(a)) + items_[a].radius;
            const float db = std::sqrt(dist2(b)) + items_[b].radius;
            return da < db;
        });
        std::sort(opaqueEnd, view.draws.end(), [&](uint32_t a, uint32_t b) {
            const int oa = items_[a].renderer->sortingOrder, ob = items_[b].renderer->sortingOrder;
            if (oa != ob) return oa < ob;
            return dist2(a) > dist2(b);
        });
        dg.Add(view.viewProjection);
        dg.Add(view.eye);
        dg.Add(view.clearColor);
        dg.Add(view.clouds);
    }
    dg.Add(viewCount_);
    viewSignature_ = dg.h;
    dg.Add(meshes.h);
    signature_ = dg.h;
}

}  // namespace tg
