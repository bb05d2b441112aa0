#pragma once
// An authoring tool: gives every vertex of the object's mesh a handle object, grouped so that vertices on
// one spot move together, and writes the handles' positions back into the mesh every frame. It is for a
// scene being edited only; in the running game it says so and switches itself off, leaving the mesh alone.
// While editing, `ShowPoints` marks every group with a red dot of radius 0.03 world units.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Mesh;
class MeshFilter;
class RenderBackend;
class Transform;
}  // namespace engine

class PaintVertices : public engine::Component {
 public:
  static constexpr const char* kTypeName = "PaintVertices";
  const char* TypeName() const override { return kTypeName; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  float DistThreshold = 0.1f;  // world units: closer vertices share one handle group
  bool ShowPoints = true;      // mark every group in the editing view
  std::string HandlePrefix = "Handle_";
  bool DestroyMe = true;  // set while editing to finish: the handles go, the edited mesh stays

 private:
  void RemoveOldHandles();
  void BuildHandles();
  void FinishEditing();
  void WriteVertices();
  void DrawGroupMarkers(engine::RenderBackend& backend) const;

  int _markerOverlay = 0;  // the render overlay drawing the group markers while editing; 0 for none

  std::vector<engine::Ref<engine::Transform>> HandlesTr;  // one per mesh vertex, by vertex index
  std::shared_ptr<engine::Mesh> m_mesh;                   // the editable copy
  std::vector<engine::Vec3> m_verts;
  engine::Vec3 m_vertPos;                                 // world position of the vertex being grouped
  std::vector<engine::Ref<engine::GameObject>> m_groups;  // one per distinct vertex position
  engine::Ref<engine::MeshFilter> m_meshFilter;
};
