/*
 * Turns the object's pose and the camera settings into view and projection matrices, and uses
 * their product both ways: forwards to put a world point on the screen, inverted to turn a pixel
 * into a world ray. Both directions share the same pixel convention and fallback screen size, so
 * they must be changed together.
 */
#include "Camera.h"

#include <nlohmann/json.hpp>

#include "GameObject.h"
#include "World.h"

namespace tg {

Mat4 Camera::ViewMatrix() const {
    const GameObject& o = gameObject();
    const Vec3 eye = o.position();
    // Cameras look along +z of their object; glm's lookAt builds a right-handed view looking down -z.
    return glm::lookAt(eye, eye + o.forward(), o.up());
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
    if (aspect <= 0.f) aspect = 16.f / 9.f;
    if (def_.orthographic) {
        // The size is half the height: with 5 and an aspect of 16/9 the view is 10 units high and
        // about 17.8 wide.
        const float h = def_.orthographicSize, w = h * aspect;
        return glm::ortho(-w, w, -h, h, def_.nearClip, def_.farClip);
    }
    return glm::perspective(glm::radians(def_.fieldOfView), aspect, def_.nearClip, def_.farClip);
}

Ray Camera::ScreenPointToRay(Vec2 screenPoint, Vec2 screenSize) const {
    if (screenSize.x <= 0.f || screenSize.y <= 0.f) screenSize = {1280.f, 720.f};
    // Maps pixels to -1..1 and flips y, since pixels count downwards: (320, 180) on a 1280 x 720
    // screen gives (-0.5, 0.5).
    const float ndcX = 2.f * screenPoint.x / screenSize.x - 1.f;
    const float ndcY = 1.f - 2.f * screenPoint.y / screenSize.y;
    const Mat4 inv = glm::inverse(ProjectionMatrix(screenSize.x / screenSize.y) * ViewMatrix());
    // The same pixel is unprojected at both ends of the depth range; the ray starts at the first
    // point and aims at the second.
    Vec4 nearP = inv * Vec4(ndcX, ndcY, -1.f, 1.f);
    Vec4 farP = inv * Vec4(ndcX, ndcY, 1.f, 1.f);
    nearP /= nearP.w;
    farP /= farP.w;
    Ray r;
    r.origin = Vec3(nearP);
    r.direction = glm::normalize(Vec3(farP) - Vec3(nearP));
    return r;
}

std::optional<Vec2> Camera::WorldToScreenPoint(Vec3 world, Vec2 screenSize) const {
    if (screenSize.x <= 0.f || screenSize.y <= 0.f) screenSize = {1280.f, 720.f};
    const Vec4 clip = ProjectionMatrix(screenSize.x / screenSize.y) * ViewMatrix() * Vec4(world, 1.f);
    // Dividing by a w near zero or negative would blow up or mirror the point. A point merely
    // outside the view still yields pixels beyond the screen edges.
    if (clip.w <= 1e-6f) return std::nullopt;
    const Vec3 ndc = Vec3(clip) / clip.w;
    return Vec2((ndc.x + 1.f) * 0.5f * screenSize.x, (1.f - ndc.y) * 0.5f * screenSize.y);
}

Camera* Camera::Main(const World& world) {
    Camera* first = nullptr;
    for (GameObject* o : world.objects()) {
        if (!o->alive() || !o->activeInHierarchy()) continue;
        if (auto* c = o->GetComponent<Camera>()) {
            if (o->tag() == "MainCamera") return c;
            // Remembered only as the fallback, as a tagged camera may still follow in the list.
            if (!first) first = c;
        }
    }
    return first;
}

void Camera::DumpState(nlohmann::json& entry) const {
    entry["camera"] = {{"fov", def_.fieldOfView}, {"orthographic", def_.orthographic}};
}

}  // namespace tg
