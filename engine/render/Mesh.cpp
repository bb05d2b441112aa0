/*
 * Derives bounds and normals from the public vertex and triangle lists; both results go stale
 * until recalculated.
 */
#include "engine/render/Mesh.h"

#include <limits>

namespace engine {

namespace {

Vec3 Cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

}  // namespace

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    _bounds = {};
    return;
  }
  Vec3 low = vertices.front();
  Vec3 high = vertices.front();
  for (const Vec3& v : vertices) {
    low = {std::min(low.x, v.x), std::min(low.y, v.y), std::min(low.z, v.z)};
    high = {std::max(high.x, v.x), std::max(high.y, v.y), std::max(high.z, v.z)};
  }
  // Stored as centre and half size: x from 2 to 6 gives 4 and 2.
  _bounds = {(low + high) / 2, (high - low) / 2};
}

void Mesh::RecalculateNormals() {
  _normals.assign(vertices.size(), Vec3{});
  const auto count = static_cast<int32_t>(vertices.size());
  for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const int32_t a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
    // The cross product's length is twice the triangle's area, so larger triangles weigh more in
    // the sum.
    const Vec3 face = Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    for (int32_t index : {a, b, c}) _normals[index] += face;
  }
  for (Vec3& normal : _normals) {
    const Vec3 unit = normal.Normalized();
    // Faces that cancel each other out also end here, not just vertices without a triangle.
    normal = unit == Vec3{} ? Vec3{0, 0, -1} : unit;
  }
}

}  // namespace engine
