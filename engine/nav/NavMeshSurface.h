#pragma once
// The walkable ground of the battlefield as a Detour navigation mesh, with the query and the crowd that
// every NavMeshAgent walks in.
//
// The ground is given as axis-aligned rectangles in world units, `walkableRects` = x, y, width, height
// quadruples (x, y the lower-left corner). Their union is cut into a grid at every rectangle edge, and the
// covered cells are merged into as few rectangles as Detour's polygons can carry: each polygon takes the
// corners of its neighbours that lie on its sides (up to six vertices in all), so touching or overlapping
// rectangles share whole edges and connect.
// The battlefield's (x, y) is Detour's (x, z); the mesh lies at Detour height 0.
//
// The mesh is built when the NavigationSystem first runs with this surface enabled, or at once by
// BuildNavMesh() (for instance after changing the rectangles); rebuilding drops every agent from the old
// crowd and they rejoin the new one at their current positions.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/nav/CrowdSettings.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;
class dtQueryFilter;

namespace engine {

class NavigationSystem;
class NavMeshAgent;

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
  // The crowd's places when the mesh is built: room for 2,000 units a side. A crowd that fills up grows to
  // twice its size (with a warning) so no agent is left standing.
  int maxAgents = 4096;
  float maxAgentRadius = 1.0f;  // the largest agent radius the crowd plans for, world units
  // How hard agents steer around each other; read when the mesh is built. Good is the cheapest at which a
  // group sent to one point settles instead of jostling; high costs more for no visible gain.
  AvoidanceQuality avoidanceQuality = AvoidanceQuality::Good;

  // Builds the mesh, query and crowd from walkableRects. False (with a logged error) when the rectangles
  // cover no area or Detour refuses the data; the surface then has no mesh.
  bool BuildNavMesh();
  bool isBuilt() const { return _crowd != nullptr; }

  // The nearest point of the mesh to `point` (any distance away) and its polygon; false without a mesh.
  bool ClosestPoint(Vec2 point, Vec2& onMesh, unsigned int& polyRef) const;
  // Names the mesh the surface holds now: a new number for every mesh built in the process, 0 for none. Two
  // answers of ClosestPoint under the same number agree.
  uint64_t meshId() const { return _meshId; }

  dtCrowd* crowd() const { return _crowd; }
  // The quality the crowd was built with (avoidanceQuality, kept within the presets).
  AvoidanceQuality BuiltAvoidanceQuality() const { return _builtQuality; }
  const dtNavMeshQuery* query() const { return _query; }
  int polygonCount() const { return _polygonCount; }

 private:
  friend class NavigationSystem;
  friend class NavMeshAgent;  // a full crowd is grown when an agent cannot join it
  void Release();
  dtCrowd* MakeCrowd(int capacity) const;
  // Replaces a full crowd by one twice its size and moves every agent over; false when it cannot.
  bool GrowCrowd();
  bool FindNearest(Vec2 point, Vec2 halfExtents, Vec2& onMesh, unsigned int& polyRef) const;

  dtNavMesh* _navMesh = nullptr;
  dtNavMeshQuery* _query = nullptr;
  dtCrowd* _crowd = nullptr;
  std::unique_ptr<dtQueryFilter> _filter;
  Vec2 _centre, _halfSize;  // of the mesh's bounds
  int _polygonCount = 0;
  uint64_t _meshId = 0;
  AvoidanceQuality _builtQuality = AvoidanceQuality::Good;
  bool _buildAttempted = false;         // the system builds once by itself; later builds are asked for
  NavigationSystem* _system = nullptr;  // set while enabled
};

}  // namespace engine
