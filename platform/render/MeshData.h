// Triangle meshes as plain arrays, made on the CPU (MeshBuilder.h) and uploaded once by the renderer.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/Math.h"

namespace tg {

struct MeshVertex {
    Vec3 position{0.f};
    Vec3 normal{0.f, 1.f, 0.f};  // unit length
    Vec2 uv{0.f};                // texture coordinates, v up
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;  // counter-clockwise triangles seen from outside

    size_t triangleCount() const { return indices.size() / 3; }
};

}  // namespace tg
