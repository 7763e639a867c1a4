// What one frame draws, worked out without GL so it can be tested headless: the active cameras in draw
// order, the active mesh renderers with their world transforms and bounds, for each camera the meshes
// inside its view in the order they are drawn, the sun, the area its shadow map covers, and the spheres
// that throw soft contact shadows. Reuses its arrays, so a steady scene allocates nothing per frame.
#pragma once

#include <cstdint>
#include <vector>

#include "render/Light.h"
#include "render/MeshKind.h"
#include "runtime/Math.h"

namespace tg {

class Camera;
class MeshRenderer;
class World;

struct DrawItem {
    const MeshRenderer* renderer = nullptr;
    Mat4 model{1.f};
    Vec3 worldScale{1.f};
    Vec3 center{0.f};  // bounding sphere in world space
    float radius = 0.f;
    MeshKind kind = MeshKind::Box;
    bool blended = false;  // material alpha below 1: drawn after the opaque meshes, far to near
    uint64_t digest = 0;   // everything this mesh's pixels depend on (its transform, material, flags)
};

struct ViewSelection {
    Camera* camera = nullptr;
    Mat4 view{1.f};
    Mat4 projection{1.f};
    Mat4 viewProjection{1.f};
    Vec3 eye{0.f};
    Color clearColor;
    float clouds = 0.f;  // the sky's cloud cover (CameraDef::clouds)
    // Indexes into RenderSelection::items(): opaque meshes near to far, then blended ones far to near.
    std::vector<uint32_t> draws;
    uint32_t opaqueCount = 0;
};

// A soft dark patch on the pitch under a ball: the ambient light the ball blocks.
struct ContactShadow {
    Vec3 ground{0.f};    // the point of the pitch under the ball's centre
    float radius = 0.f;  // the ball's radius
    float height = 0.f;  // gap between the bottom of the ball and the pitch
};

struct ShadowArea {
    bool enabled = false;
    Vec3 center{0.f};
    float radius = 1.f;
};

class RenderSelection {
  public:
    static constexpr int kMaxContactShadows = 32;

    // Gathers the frame for a screen of the given aspect (width / height).
    void Collect(const World& world, float aspect);

    const std::vector<DrawItem>& items() const { return items_; }
    // The active cameras, lowest depth first (equal depths: the older camera first).
    size_t viewCount() const { return viewCount_; }
    const ViewSelection& view(size_t i) const { return views_[i]; }
    // The first light on an active object, or the default sun.
    const LightDef& light() const { return *light_; }
    Vec3 lightDirection() const { return lightDirection_; }
    const ShadowArea& shadowArea() const { return shadow_; }
    // Indexes of the items that cast into the shadow map.
    const std::vector<uint32_t>& shadowCasters() const { return casters_; }
    // The contact shadows of the spheres over a pitch (at most kMaxContactShadows).
    const std::vector<ContactShadow>& contactShadows() const { return contacts_; }

    // A digest of everything the scene's pixels depend on (meshes, materials, transforms, cameras, the
    // light, the screen's aspect): equal digests on two frames mean the same picture, so the renderer
    // can reuse the last one.
    uint64_t signature() const { return signature_; }
    // The part of the digest that is not any one mesh's: the light, the cameras, the aspect. Equal
    // from one frame to the next, only the meshes whose own digests changed look different.
    uint64_t viewSignature() const { return viewSignature_; }

    // True when a sphere touches the view volume of `viewProjection` (a GL-style clip space).
    static bool SphereInView(const Mat4& viewProjection, Vec3 center, float radius);

  private:
    void AddContact(const DrawItem& ball);

    std::vector<DrawItem> items_;
    std::vector<ViewSelection> views_;  // never shrunk, so the draw lists keep their storage
    size_t viewCount_ = 0;
    std::vector<Camera*> cameras_;
    std::vector<uint32_t> casters_;
    std::vector<ContactShadow> contacts_;
    const LightDef* light_ = &Light::Default();
    Vec3 lightDirection_ = Light::DefaultDirection();
    ShadowArea shadow_;
    uint64_t signature_ = 0;
    uint64_t viewSignature_ = 0;
};

}  // namespace tg
