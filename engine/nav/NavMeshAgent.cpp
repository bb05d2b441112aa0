#include "engine/nav/NavMeshAgent.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/nav/CrowdSettings.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavigationSystem.h"

namespace engine {

namespace {

constexpr float kMovedThreshold = 1e-4f;   // a transform this far from where the agent left it was moved
constexpr float kSameTarget = 1e-4f;       // re-sending the current destination requests no new path
constexpr float kTurningSpeed = 1e-3f;     // below this the object keeps its facing
constexpr float kArrivedDistance = 0.05f;  // closer than this to the destination the agent rests
constexpr float kRestSpeed = 0.1f;         // world units per second; slower than this counts as still
constexpr float kSameGoal = 0.1f;          // destinations this close count as one gathering point
constexpr float kTouchMargin = 0.1f;       // slack on the sum of radii for "touching"
}  // namespace

void NavMeshAgent::Fields(FieldVisitor& visitor) {
  Component::Fields(visitor);
  visitor.Field("speed", speed);
  visitor.Field("acceleration", acceleration);
  visitor.Field("radius", radius);
  visitor.Field("stoppingDistance", stoppingDistance);
  visitor.Field("updateRotation", updateRotation);
  visitor.Field("updateUpAxis", updateUpAxis);
  visitor.Field("isStopped", isStopped);
}

void NavMeshAgent::OnEnable() {
  _system = &scene().GetSystem<NavigationSystem>();
  _system->AddAgent(*this);
  _joinRefused = false;
  if (NavMeshSurface* surface = Surface()) JoinCrowd(*surface);
}

void NavMeshAgent::OnDisable() {
  if (_system != nullptr) _system->RemoveAgent(*this);
  _system = nullptr;
}

NavMeshSurface* NavMeshAgent::Surface() const {
  NavMeshSurface* surface = _system != nullptr ? _system->surface() : nullptr;
  return surface != nullptr && surface->isBuilt() ? surface : nullptr;
}

void NavMeshAgent::JoinCrowd(NavMeshSurface& surface) {
  Vec2 onMesh;
  unsigned int polyRef = 0;
  if (!surface.ClosestPoint(transform()->position().xy(), onMesh, polyRef)) return;
  _appliedSpeed = isStopped ? 0 : speed;
  _appliedAcceleration = acceleration;
  _appliedRadius = radius;
  const dtCrowdAgentParams params = MakeCrowdAgentParams(_appliedRadius, _appliedSpeed, _appliedAcceleration,
                                                         surface.BuiltAvoidanceQuality());
  const float position[3] = {onMesh.x, 0, onMesh.y};
  _crowdIndex = surface.crowd()->addAgent(position, &params);
  if (_crowdIndex < 0) {
    // The regrown crowd takes in every waiting agent, this one among them.
    if (surface.GrowCrowd()) return;
    if (!_joinRefused)
      Log::Warning(
          "NavMeshAgent '{}' left off the navigation crowd: all {} places are taken and it cannot grow",
          name(), surface.crowd()->getAgentCount());
    _joinRefused = true;
    return;
  }
  _system->SetSlot(_crowdIndex, this);
  PlaceTransform(onMesh);
  _braking = false;
  if (_hasDestination) RequestDestination(surface);
}

void NavMeshAgent::LeaveCrowd() {
  if (_crowdIndex < 0) return;
  if (NavMeshSurface* surface = Surface()) surface->crowd()->removeAgent(_crowdIndex);
  if (_system != nullptr) _system->SetSlot(_crowdIndex, nullptr);
  _crowdIndex = -1;
}

void NavMeshAgent::PlaceTransform(Vec2 point) {
  const Vec3 current = transform()->position();
  transform()->SetPosition({point.x, point.y, current.z});
  _lastWritten = point;
}

bool NavMeshAgent::RequestDestination(NavMeshSurface& surface) {
  Vec2 onMesh;
  unsigned int polyRef = 0;
  if (!surface.ClosestPoint(_destination.xy(), onMesh, polyRef)) return false;
  return RequestMoveTo(surface, onMesh, polyRef);
}

bool NavMeshAgent::RequestMoveTo(NavMeshSurface& surface, Vec2 onMesh, unsigned int polyRef) {
  _destination.x = onMesh.x;
  _destination.y = onMesh.y;
  const float target[3] = {onMesh.x, 0, onMesh.y};
  return surface.crowd()->requestMoveTarget(_crowdIndex, polyRef, target);
}

bool NavMeshAgent::SetDestination(Vec3 target) {
  if (!std::isfinite(target.x) || !std::isfinite(target.y)) return false;
  NavMeshSurface* surface = isOnNavMesh() ? Surface() : nullptr;
  Vec2 onMesh;
  unsigned int polyRef = 0;
  const bool onSurface = surface != nullptr && ClosestPoint(*surface, target.xy(), onMesh, polyRef);
  if (onSurface && _hasDestination && !_braking) {
    // Units send their destination every frame; an unchanged one keeps the path already planned.
    const dtCrowdAgent* agent = surface->crowd()->getAgent(_crowdIndex);
    const bool planned =
        agent->targetState != DT_CROWDAGENT_TARGET_NONE && agent->targetState != DT_CROWDAGENT_TARGET_FAILED;
    if (planned && Vec2::Distance(onMesh, _destination.xy()) <= kSameTarget) {
      _destination.z = target.z;
      return true;
    }
  }
  _destination = target;
  _hasDestination = true;
  _braking = false;
  if (!onSurface) return false;
  return RequestMoveTo(*surface, onMesh, polyRef);
}

// Points are told apart by their bits: a lookup of -0 may answer differently from one of +0.
bool NavMeshAgent::ClosestPoint(const NavMeshSurface& surface, Vec2 point, Vec2& onMesh,
                                unsigned int& polyRef) {
  auto bits = [](Vec2 v) { return std::pair{std::bit_cast<uint32_t>(v.x), std::bit_cast<uint32_t>(v.y)}; };
  if (_lastLookup.meshId == 0 || _lastLookup.meshId != surface.meshId() ||
      bits(_lastLookup.point) != bits(point)) {
    _lastLookup = {surface.meshId(), point, {}, 0, false};
    _lastLookup.found = surface.ClosestPoint(point, _lastLookup.onMesh, _lastLookup.polyRef);
  }
  if (!_lastLookup.found) return false;
  onMesh = _lastLookup.onMesh;
  polyRef = _lastLookup.polyRef;
  return true;
}

bool NavMeshAgent::Warp(Vec3 position) {
  NavMeshSurface* surface = isOnNavMesh() ? Surface() : nullptr;
  if (surface == nullptr || !std::isfinite(position.x) || !std::isfinite(position.y)) return false;
  // Detour has no teleport: the agent leaves the crowd and rejoins where it is put.
  LeaveCrowd();
  const Vec3 current = transform()->position();
  transform()->SetPosition({position.x, position.y, current.z});
  JoinCrowd(*surface);
  return isOnNavMesh();
}

Vec3 NavMeshAgent::velocity() const {
  NavMeshSurface* surface = isOnNavMesh() ? Surface() : nullptr;
  if (surface == nullptr) return {};
  const float* vel = surface->crowd()->getAgent(_crowdIndex)->vel;
  return {vel[0], vel[2], 0};
}

float NavMeshAgent::remainingDistance() const {
  if (!_hasDestination) return 0;
  NavMeshSurface* surface = isOnNavMesh() ? Surface() : nullptr;
  if (surface == nullptr) return Vec2::Distance(transform()->position().xy(), _destination.xy());
  const dtCrowdAgent* agent = surface->crowd()->getAgent(_crowdIndex);
  Vec2 from{agent->npos[0], agent->npos[2]};
  float distance = 0;
  if (agent->targetState == DT_CROWDAGENT_TARGET_VALID) {
    for (int i = 0; i < agent->ncorners; ++i) {
      const Vec2 corner{agent->cornerVerts[i * 3], agent->cornerVerts[i * 3 + 2]};
      distance += Vec2::Distance(from, corner);
      from = corner;
      if (agent->cornerFlags[i] & DT_STRAIGHTPATH_END) return distance;
    }
  }
  return distance + Vec2::Distance(from, _destination.xy());
}

void NavMeshAgent::BeforeCrowdUpdate(NavMeshSurface& surface) {
  const Vec2 now = transform()->position().xy();
  if (Vec2::Distance(now, _lastWritten) > kMovedThreshold) {
    Warp(now);
    if (!isOnNavMesh()) return;
  }
  ApplyParameters(surface);
  if (_hasDestination) UpdateBraking(surface);
}

void NavMeshAgent::ApplyParameters(NavMeshSurface& surface) {
  const float wantedSpeed = isStopped ? 0 : speed;
  if (wantedSpeed == _appliedSpeed && acceleration == _appliedAcceleration && radius == _appliedRadius)
    return;
  _appliedSpeed = wantedSpeed;
  _appliedAcceleration = acceleration;
  _appliedRadius = radius;
  const dtCrowdAgentParams params = MakeCrowdAgentParams(_appliedRadius, _appliedSpeed, _appliedAcceleration,
                                                         surface.BuiltAvoidanceQuality());
  surface.crowd()->updateAgentParameters(_crowdIndex, &params);
}

// Agents sent to one point cannot all stand on it. One that touches an agent already resting at the same
// destination counts as arrived too, so a group settles around the point instead of jostling for it; the
// first to rest is one that stands on the point, or within its own radius of it with a rival in contact.
bool NavMeshAgent::TouchesAgentWithSameGoal(NavMeshSurface& surface, bool restingOnly) const {
  const dtCrowdAgent* self = surface.crowd()->getAgent(_crowdIndex);
  for (int i = 0; i < self->nneis; ++i) {
    const NavMeshAgent* other = _system->AgentInSlot(self->neis[i].idx);
    if (other == nullptr || (restingOnly && !other->_braking)) continue;
    if (Vec2::Distance(other->_destination.xy(), _destination.xy()) > kSameGoal) continue;
    const float touching = radius + other->radius + kTouchMargin;
    if (self->neis[i].dist <= touching * touching) return true;  // Detour keeps squared distances
  }
  return false;
}

void NavMeshAgent::UpdateBraking(NavMeshSurface& surface) {
  const float remaining = remainingDistance();
  const float stopAt = std::max(stoppingDistance, kArrivedDistance);
  // Without a stopping distance the agent rests only once it has slowed at the point; braking on the
  // way in would coast past it.
  const bool reached = stoppingDistance > 0
                           ? remaining <= stoppingDistance
                           : (remaining <= kArrivedDistance && velocity().Magnitude() <= kRestSpeed) ||
                                 (remaining <= radius && TouchesAgentWithSameGoal(surface, false));
  if (!_braking && (reached || TouchesAgentWithSameGoal(surface, true))) {
    surface.crowd()->resetMoveTarget(_crowdIndex);
    _braking = true;
  } else if (_braking && remaining > stopAt + radius && !TouchesAgentWithSameGoal(surface, true)) {
    // Pushed well away from the goal: walk back instead of standing off.
    _braking = false;
    RequestDestination(surface);
  }
}

void NavMeshAgent::AfterCrowdUpdate(NavMeshSurface& surface) {
  const dtCrowdAgent* agent = surface.crowd()->getAgent(_crowdIndex);
  const Vec2 walked{agent->npos[0], agent->npos[2]};
  // A resting agent leaves its transform alone: nothing to write, and no world matrix to invalidate.
  if (walked != _lastWritten) PlaceTransform(walked);
  if (updateRotation && std::hypot(agent->vel[0], agent->vel[2]) > kTurningSpeed) {
    Vec3 euler = transform()->eulerAngles();
    euler.z = std::atan2(agent->vel[2], agent->vel[0]) * Mathf::Rad2Deg;
    transform()->SetEulerAngles(euler);
  }
}

}  // namespace engine
