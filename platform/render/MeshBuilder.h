// Builds the procedural meshes of MeshKind.h (sizes documented there). Texture coordinates: spheres and
// capsules wrap u once around the y axis (u = 0 at -z, increasing towards +x) with v from the bottom
// (0) to the top (1); boxes map each face to the whole texture; planes map x to u and z to v.
#pragma once

#include "render/MeshData.h"
#include "render/MeshKind.h"

namespace tg {

class MeshBuilder {
  public:
    // segments around the axis (>= 3), rings from pole to pole (>= 2); counts are clamped.
    static MeshData Sphere(int segments = 48, int rings = 32);
    static MeshData Box();
    static MeshData Cylinder(int segments = 32);
    static MeshData Cone(int segments = 32);
    static MeshData Capsule(int segments = 32, int ringsPerCap = 8);
    // A square split into `divisions` x `divisions` cells (>= 1).
    static MeshData Plane(int divisions = 1);
    // The mesh the renderer uses for a kind, at its default detail.
    static MeshData ForKind(MeshKind kind);
    // Radius of the smallest sphere around the origin that holds the unscaled mesh.
    static float BoundingRadius(MeshKind kind);
};

}  // namespace tg
