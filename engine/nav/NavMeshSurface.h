#pragma once
// The walkable ground of the battlefield as a Detour navigation mesh, with the query and the crowd that
// every NavMeshAgent walks in.
//
// The ground is given as axis-aligned rectangles in world units, `walkableRects` = x, y, width, height
// quadruples (x, y the lower-left corner). Their union is cut into a grid at every rectangle edge and each
// covered cell becomes one quad polygon, so touching or overlapping rectangles share edges and connect.
// The battlefield's (x, y) is Detour's (x, z); the mesh lies at Detour height 0.
//
// The mesh is built when the NavigationSystem first runs with this surface enabled, or at once by
// BuildNavMesh() (for instance after changing the rectangles); rebuilding drops every agent from the old
// crowd and they rejoin the new one at their current positions.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;
class dtQueryFilter;

namespace engine {

class NavigationSystem;

class NavMeshSurface : public Component {
 public:
  NavMeshSurface();
  ~NavMeshSurface() override;
  static constexpr const char* kTypeName = "NavMeshSurface";
  const char* TypeName() const override { return kTypeName; }
  void Fields(FieldVisitor& visitor) override;
  void OnEnable() override;
  void OnDisable() override;

  std::vector<float> walkableRects;  // x, y, width, height per rectangle, world units
  int maxAgents = 2048;              // crowd capacity; agents beyond it stay off the crowd with a warning
  float maxAgentRadius = 1.0f;       // the largest agent radius the crowd plans for, world units

  // Builds the mesh, query and crowd from walkableRects. False (with a logged error) when the rectangles
  // cover no area or Detour refuses the data; the surface then has no mesh.
  bool BuildNavMesh();
  bool isBuilt() const { return _crowd != nullptr; }

  // The nearest point of the mesh to `point` (any distance away) and its polygon; false without a mesh.
  bool ClosestPoint(Vec2 point, Vec2& onMesh, unsigned int& polyRef) const;

  dtCrowd* crowd() const { return _crowd; }
  const dtNavMeshQuery* query() const { return _query; }
  int polygonCount() const { return _polygonCount; }

 private:
  friend class NavigationSystem;
  void Release();

  dtNavMesh* _navMesh = nullptr;
  dtNavMeshQuery* _query = nullptr;
  dtCrowd* _crowd = nullptr;
  std::unique_ptr<dtQueryFilter> _filter;
  Vec2 _centre, _halfSize;  // of the mesh's bounds
  int _polygonCount = 0;
  bool _buildAttempted = false;         // the system builds once by itself; later builds are asked for
  NavigationSystem* _system = nullptr;  // set while enabled
};

}  // namespace engine
