// A camera component: looks along its object's forward (+z) with a perspective (vertical field of view
// in degrees) or orthographic projection. Only cameras on active objects draw; with several active,
// lower `depth` draws first. Screen points are in pixels, origin at the top left, y down.
//
// The view is right-handed (as OpenGL's): a camera looking along world +z shows world +x on the LEFT of
// the screen, one looking along -z shows it on the right. Scenes place their cameras accordingly.
#pragma once

#include <optional>

#include "Component.h"
#include "Math.h"

namespace tg {

class World;

struct Ray {
    Vec3 origin{0.f};
    Vec3 direction{0.f, 0.f, 1.f};  // unit length
};

struct CameraDef {
    float fieldOfView = 60.f;  // degrees, vertical
    float nearClip = 0.1f;
    float farClip = 500.f;
    bool orthographic = false;
    float orthographicSize = 5.f;  // half the view height in world units
    int depth = 0;
    Color clearColor{0.05f, 0.09f, 0.06f, 1.f};  // also the sky at the horizon, deeper overhead
    float clouds = 0.f;                          // the sky's cloud cover: 0 clear ... 1 overcast
};

class Camera : public Component {
  public:
    explicit Camera(const CameraDef& def = {}) : def_(def) {}

    const CameraDef& def() const { return def_; }
    CameraDef& def() { return def_; }

    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix(float aspect) const;
    // The ray from the camera through a screen point of a screen of `screenSize` pixels.
    Ray ScreenPointToRay(Vec2 screenPoint, Vec2 screenSize) const;
    // Where a world point shows on the screen, or nothing when it is behind the camera.
    std::optional<Vec2> WorldToScreenPoint(Vec3 world, Vec2 screenSize) const;

    // The main camera: the first active camera whose object is tagged "MainCamera", else the first
    // active camera; nullptr when none is active.
    static Camera* Main(const World& world);
    void DumpState(nlohmann::json& entry) const override;

  private:
    CameraDef def_;
};

}  // namespace tg
