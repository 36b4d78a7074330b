// Meshes of the basic shapes: plane, box, sphere, capsule, quad.
#pragma once

#include "engine/render/Mesh.h"

namespace Eng {

enum class PrimitiveType { Plane, Box, Sphere, Capsule, Quad };

// Every shape is centred on its origin. Triangles wind so that (b - a) x (c - a) points out of
// the shape; normals point outward; uv runs 0..1 over each face.
namespace Primitives {

// In the XZ plane, facing +Y.
MeshPtr Plane(float width, float depth, int subdivisions = 1);
MeshPtr Box(const Vec3& size);
MeshPtr Sphere(float radius, int segments = 16, int rings = 12);
// Along Y; `height` is the full height including both caps (at least 2 x radius).
// `capRings` rings per half sphere. The defaults give 96 triangles, cheap enough for crowds.
MeshPtr Capsule(float radius, float height, int segments = 8, int capRings = 3);
// In the XY plane, facing -Z (towards a camera that looks along +Z).
MeshPtr Quad(float width, float height);

// Shared unit-sized shapes (plane and quad 1 x 1, box 1, sphere of diameter 1, capsule of
// radius 0.5 and height 2), made once per run.
MeshPtr Get(PrimitiveType type);

}  // namespace Primitives

}  // namespace Eng
