// The procedural meshes the renderer can draw. Every mesh is centred on its object and, unscaled, fits a
// 1 x 1 x 1 box (the capsule is 1 wide and 2 tall), so the object's scale gives its size in world units:
//   Sphere    diameter 1.
//   Box       1 x 1 x 1.
//   Cylinder  diameter 1, height 1 along the object's y axis, with caps.
//   Cone      base diameter 1 at y = -0.5, tip at y = +0.5, with a base cap.
//   Capsule   diameter 1, height 2 along y (a cylinder with half-sphere ends).
//   Plane     1 x 1 in the object's x-z plane, facing +y.
//   Pitch     the playing surface: a Plane drawn with grass, mowing stripes and the white markings of a
//             football pitch, laid out for the object's world size (length along x, width along z, goals
//             at the -x and +x ends). Scale it to the table's size; the markings keep their proportions.
#pragma once

#include <cstdint>

namespace tg {

enum class MeshKind : uint8_t { Sphere, Box, Cylinder, Cone, Capsule, Plane, Pitch };

inline constexpr int kMeshKindCount = 7;

const char* MeshKindName(MeshKind kind);

}  // namespace tg
