/*
 * Converts between Euler angles in degrees, quaternions and look directions. Both Euler functions
 * assume the same order, roll about z, then pitch about x, then yaw about y, and must change
 * together.
 */
#include "Math.h"

#include <algorithm>
#include <cmath>

namespace tg {

namespace {
constexpr float kDeg = 3.14159265358979323846f / 180.f;

float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.f);
    if (d < 0.f) d += 360.f;
    // A tiny negative angle plus 360 can round to exactly 360, which this turns into 0.
    if (d >= 360.f) d -= 360.f;
    return d;
}
}  // namespace

Quat QuatFromEuler(Vec3 degrees) {
    const Quat qx = glm::angleAxis(degrees.x * kDeg, kRight);
    const Quat qy = glm::angleAxis(degrees.y * kDeg, kUp);
    const Quat qz = glm::angleAxis(degrees.z * kDeg, kForward);
    return glm::normalize(qy * qx * qz);
}

Vec3 EulerFromQuat(const Quat& q) {
    // R = Ry(yaw) * Rx(pitch) * Rz(roll); glm matrices are indexed [column][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    auto R = [&](int row, int col) { return m[col][row]; };
    // Rounding can push the value just past 1, where asin gives NaN.
    const float sinPitch = std::clamp(-R(1, 2), -1.f, 1.f);
    const float pitch = std::asin(sinPitch);
    float yaw, roll;
    // Beyond about 89.7 degrees of pitch the terms used for yaw and roll nearly vanish.
    if (std::abs(sinPitch) < 0.99999f) {
        yaw = std::atan2(R(0, 2), R(2, 2));
        roll = std::atan2(R(1, 0), R(1, 1));
    } else {  // looking straight up or down: roll folds into yaw
        yaw = std::atan2(-R(2, 0), R(0, 0));
        roll = 0.f;
    }
    return {Wrap360(pitch / kDeg), Wrap360(yaw / kDeg), Wrap360(roll / kDeg)};
}

Quat LookRotation(Vec3 direction, Vec3 up) {
    const float len = glm::length(direction);
    if (len < 1e-6f) return glm::identity<Quat>();
    const Vec3 z = direction / len;
    Vec3 x = glm::cross(up, z);
    // When up is parallel to the direction the cross product vanishes, so another axis stands in:
    // forward when looking nearly straight up or down.
    if (glm::length(x) < 1e-6f) x = glm::cross(std::abs(z.y) < 0.9f ? kUp : kForward, z);
    x = glm::normalize(x);
    const Vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

}  // namespace tg
