/*
 * Steps one navigation crowd per frame for the registered agents. Run builds the surface's mesh if
 * needed, lets agents prepare or join, advances the simulation, then hands control back to the
 * agents in the crowd. The surface calls back into the detach and join methods whenever its crowd
 * is replaced.
 */
#include "engine/nav/NavigationSystem.h"

#include <DetourCrowd.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"

namespace engine {

void NavigationSystem::Run(Scene& /*scene*/) {
  if (_surface == nullptr) return;
  if (!_surface->isBuilt()) {
    if (_surface->_buildAttempted) return;  // a failed build is not retried every frame
    _surface->BuildNavMesh();
    if (!_surface->isBuilt()) return;
  }
  NavMeshSurface& surface = *_surface;
  for (NavMeshAgent* agent : _agents) {
    if (agent->isOnNavMesh()) {
      agent->BeforeCrowdUpdate(surface);
    } else {
      agent->JoinCrowd(surface);
    }
  }
  const float deltaTime = Time::deltaTime();
  // The crowd is fetched only here because GrowCrowd can replace it while agents join. A zero
  // delta skips the step, but AfterCrowdUpdate still runs.
  if (deltaTime > 0) surface.crowd()->update(deltaTime, nullptr);
  for (NavMeshAgent* agent : _agents) {
    if (agent->isOnNavMesh()) agent->AfterCrowdUpdate(surface);
  }
}

void NavigationSystem::AddAgent(NavMeshAgent& agent) {
  if (std::find(_agents.begin(), _agents.end(), &agent) == _agents.end()) _agents.push_back(&agent);
}

void NavigationSystem::RemoveAgent(NavMeshAgent& agent) {
  agent.LeaveCrowd();
  std::erase(_agents, &agent);
}

void NavigationSystem::SetSurface(NavMeshSurface& surface) {
  if (_surface == &surface) return;
  if (_surface != nullptr) {
    Log::Warning("NavMeshSurface on '{}' ignored: '{}' already provides the navigation mesh", surface.name(),
                 _surface->name());
    return;
  }
  _surface = &surface;
}

void NavigationSystem::ClearSurface(NavMeshSurface& surface) {
  // A surface that SetSurface turned down also arrives here when disabled, and must not detach
  // agents from the active one.
  if (_surface != &surface) return;
  DetachAllAgents();
  _surface = nullptr;
}

void NavigationSystem::DetachAllAgents() {
  for (NavMeshAgent* agent : _agents) agent->LeaveCrowd();
}

void NavigationSystem::JoinAllAgents() {
  if (_surface == nullptr || !_surface->isBuilt()) return;
  for (NavMeshAgent* agent : _agents)
    if (!agent->isOnNavMesh()) agent->JoinCrowd(*_surface);
}

void NavigationSystem::SetSlot(int slot, NavMeshAgent* agent) {
  if (slot < 0) return;
  // Slot 5 in an empty table makes six entries, 0 to 4 null.
  if (slot >= static_cast<int>(_bySlot.size())) _bySlot.resize(slot + 1, nullptr);
  _bySlot[slot] = agent;
}

}  // namespace engine
