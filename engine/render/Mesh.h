#pragma once
// A triangle mesh: vertex positions in the owner's local space, triangles as index triples, and the
// normals and bounds derived from them (recomputed on request, after the vertices change).
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Mesh {
 public:
  std::vector<Vec3> vertices;
  std::vector<int32_t> triangles;  // three vertex indices per triangle, counter-clockwise seen from +z

  const std::vector<Vec3>& normals() const { return _normals; }
  const Bounds& bounds() const { return _bounds; }

  // The box around every vertex; an empty box at the origin without vertices.
  void RecalculateBounds();
  // Each vertex's normal: the normalised sum of its triangles' face normals. Triangles with an index out
  // of range are skipped; a vertex on no triangle faces -z (towards the camera).
  void RecalculateNormals();

 private:
  std::vector<Vec3> _normals;
  Bounds _bounds;
};

}  // namespace engine
