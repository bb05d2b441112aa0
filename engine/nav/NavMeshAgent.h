#pragma once
// A walking unit in the surface's crowd. The agent moves its object's transform: after each crowd step the
// system writes the agent's position to the transform's x and y (z is kept). When game code moves the
// transform itself (a spawn placement), the agent is warped there on the next crowd step.
//
// Disabling the component takes the agent out of the crowd; enabling it puts it back at its transform's
// position. An agent enabled before any surface exists joins the crowd once one is built.
//
// Arrival: an agent rests (the crowd drops its target) once it has slowed within 0.05 of its destination,
// or within stoppingDistance when that is set. Agents sent to one point settle around it: one touching an
// agent already resting at the same destination rests too, so the group stops instead of jostling.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class NavigationSystem;
class NavMeshSurface;

class NavMeshAgent : public Component {
 public:
  static constexpr const char* kTypeName = "NavMeshAgent";
  const char* TypeName() const override { return kTypeName; }
  void Fields(FieldVisitor& visitor) override;
  void OnEnable() override;
  void OnDisable() override;

  float speed = 3.5f;             // top speed, world units per second
  float acceleration = 8.0f;      // world units per second squared
  float radius = 0.5f;            // world units; agents keep this far from each other and from edges
  float stoppingDistance = 0.0f;  // the agent brakes once its remaining path is this short
  bool updateRotation = true;     // turn the object (about z) to face where it walks
  bool updateUpAxis = true;       // the flat battlefield has no up axis to align; kept for configuration
  bool isStopped = false;         // holds the agent in place while keeping its destination

  // Sends the agent to the point of the mesh nearest to `target` (a point off the mesh is clamped onto it).
  // False when there is no mesh to walk on yet; the destination is still kept and requested when the agent
  // joins a crowd.
  bool SetDestination(Vec3 target);
  // The point the agent is walking to, clamped onto the mesh once it is in a crowd.
  Vec3 destination() const { return _destination; }
  bool hasDestination() const { return _hasDestination; }
  // Moves the agent to the mesh point nearest `position` without walking; the destination is kept. False
  // when there is no mesh.
  bool Warp(Vec3 position);
  // Current velocity in world units per second (zero while out of a crowd).
  Vec3 velocity() const;
  // Length of the path still ahead: along its next corners, then straight to the destination. Zero
  // without a destination.
  float remainingDistance() const;
  bool isOnNavMesh() const { return _crowdIndex >= 0; }

 private:
  friend class NavigationSystem;
  // Called by the system each frame around the crowd update.
  void JoinCrowd(NavMeshSurface& surface);
  void LeaveCrowd();
  void BeforeCrowdUpdate(NavMeshSurface& surface);
  void AfterCrowdUpdate(NavMeshSurface& surface);
  void ApplyParameters(NavMeshSurface& surface);
  void UpdateBraking(NavMeshSurface& surface);
  bool TouchesAgentWithSameGoal(NavMeshSurface& surface, bool restingOnly) const;
  bool RequestDestination(NavMeshSurface& surface);
  bool RequestMoveTo(NavMeshSurface& surface, Vec2 onMesh, unsigned int polyRef);
  void PlaceTransform(Vec2 point);
  NavMeshSurface* Surface() const;

  Vec3 _destination;
  bool _hasDestination = false;
  bool _braking = false;      // arrived (or inside stoppingDistance): the crowd holds no target
  bool _joinRefused = false;  // the crowd was full and could not grow; warned once
  int _crowdIndex = -1;
  Vec2 _lastWritten;  // where the agent last put its transform
  // What the crowd was last told, so unchanged settings cost nothing per frame.
  float _appliedSpeed = -1, _appliedAcceleration = -1, _appliedRadius = -1;
  NavigationSystem* _system = nullptr;  // set while enabled

  // The point SetDestination last looked up on the mesh, and the answer: units send the same point frame
  // after frame (their own place while they fight, a foe standing still), and the mesh does not change
  // under one meshId.
  struct MeshLookup {
    uint64_t meshId = 0;
    Vec2 point;
    Vec2 onMesh;
    unsigned int polyRef = 0;
    bool found = false;
  };
  bool ClosestPoint(const NavMeshSurface& surface, Vec2 point, Vec2& onMesh, unsigned int& polyRef);
  MeshLookup _lastLookup;
};

}  // namespace engine
