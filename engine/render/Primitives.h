// Meshes of the basic shapes: plane, box, sphere, capsule, quad.
#pragma once

#include "engine/render/Mesh.h"

#include <utility>
#include <vector>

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
// A crowd unit's body: a capsule of `radius` and `height` squashed a little (wider across x,
// shallower along z, lower), standing on the origin (feet at y = 0, not centred) and facing
// +z, where UnitRenderer paints its eyes. 96 triangles.
MeshPtr UnitBody(float radius, float height);
// The shared body of the game's unit size (radius 0.2, height 0.6), made once per run.
const MeshPtr& UnitBody();
// Several meshes in one, each placed by its matrix (normals follow; no mirroring matrices,
// they would turn the faces inside out): track stripes, kerbs and
// other repeated static pieces drawn as one mesh instead of an object each.
MeshPtr Merge(const std::string& name, const std::vector<std::pair<MeshPtr, Mat4>>& parts);

// Shared unit-sized shapes (plane and quad 1 x 1, box 1, sphere of diameter 1, capsule of
// radius 0.5 and height 2), made once per run.
MeshPtr Get(PrimitiveType type);

}  // namespace Primitives

}  // namespace Eng
