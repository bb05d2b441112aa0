#pragma once
// Holds the mesh of its object. `sharedMesh` may be shared between objects; editing code first gives the
// filter a copy of its own with SetMesh(Copy of sharedMesh) so that the others stay as they are. A scene
// gives the mesh as flat lists: "vertices" [x, y, z, x, y, z, ...] and "triangles" [i, j, k, ...].
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshFilter : public Component {
 public:
  static constexpr const char* kTypeName = "MeshFilter";
  const char* TypeName() const override { return kTypeName; }
  void Fields(FieldVisitor& visitor) override;
  void Awake() override;

  Mesh* sharedMesh() const { return _mesh.get(); }
  void SetMesh(std::shared_ptr<Mesh> mesh) { _mesh = std::move(mesh); }

  std::vector<float> vertices;   // as the scene gives them; copied into the mesh at Awake
  std::vector<float> triangles;  // whole numbers

 private:
  std::shared_ptr<Mesh> _mesh = std::make_shared<Mesh>();
};

}  // namespace engine
