#include "engine/render/MeshFilter.h"

#include <cmath>

#include "engine/core/FieldVisitor.h"

namespace engine {

void MeshFilter::Fields(FieldVisitor& visitor) {
  Component::Fields(visitor);
  visitor.Field("vertices", vertices);
  visitor.Field("triangles", triangles);
}

void MeshFilter::Awake() {
  if (vertices.empty() && triangles.empty()) return;
  auto mesh = std::make_shared<Mesh>();
  for (size_t i = 0; i + 2 < vertices.size(); i += 3)
    mesh->vertices.push_back({vertices[i], vertices[i + 1], vertices[i + 2]});
  for (float index : triangles) {
    // An index that names no vertex becomes -1, so its triangle is skipped and the rest keep their triples.
    const bool valid =
        index >= 0 && index < static_cast<float>(mesh->vertices.size()) && index == std::floor(index);
    mesh->triangles.push_back(valid ? static_cast<int32_t>(index) : -1);
  }
  mesh->RecalculateBounds();
  mesh->RecalculateNormals();
  _mesh = std::move(mesh);
}

}  // namespace engine
