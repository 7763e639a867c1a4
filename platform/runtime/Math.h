// Vectors, rotations and the Euler-degree helpers the game uses.
//
// Conventions: right-handed, y up, the table lies in the x-z plane. Euler angles are in degrees and are
// applied in the order z, x, y (roll, then pitch, then yaw), so (0, yaw, 90) is a level cue turned to
// `yaw` and rolled 90 degrees about its own axis. "Forward" is +z in an object's own frame.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace tg {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr Vec3 kForward{0.f, 0.f, 1.f};
inline constexpr Vec3 kUp{0.f, 1.f, 0.f};
inline constexpr Vec3 kRight{1.f, 0.f, 0.f};

// Rotation from Euler angles in degrees (x pitch, y yaw, z roll), applied z, then x, then y.
Quat QuatFromEuler(Vec3 degrees);
// Euler angles in degrees of a rotation, each in [0, 360), inverse of QuatFromEuler.
Vec3 EulerFromQuat(const Quat& q);
// Rotation whose forward (+z) points along `direction`, keeping `up` as close to up as possible.
Quat LookRotation(Vec3 direction, Vec3 up = kUp);

// An RGBA colour with float channels in [0, 1].
struct Color {
    float r = 1.f, g = 1.f, b = 1.f, a = 1.f;
    friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace tg
