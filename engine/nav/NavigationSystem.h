#pragma once
// Advances the navigation crowd once a frame (Advance phase, after tweens and animators) and writes the
// agents' positions back to their transforms. Agents and the surface register themselves when enabled;
// agents enabled before a surface exists join its crowd once it does.
#include <vector>

#include "engine/core/Scene.h"

namespace engine {

class NavMeshAgent;
class NavMeshSurface;

class NavigationSystem : public SceneSystem {
 public:
  FramePhase Phase() const override { return FramePhase::Advance; }
  int Order() const override { return 2; }
  void Run(Scene& scene) override;

  // The surface agents walk on; null until one is enabled. Only one surface at a time is used.
  NavMeshSurface* surface() const { return _surface; }
  const std::vector<NavMeshAgent*>& agents() const { return _agents; }

 private:
  friend class NavMeshAgent;
  friend class NavMeshSurface;
  void AddAgent(NavMeshAgent& agent);
  void RemoveAgent(NavMeshAgent& agent);
  void SetSurface(NavMeshSurface& surface);
  void ClearSurface(NavMeshSurface& surface);
  void DetachAllAgents();  // the crowd is going away; agents rejoin the next one
  void JoinAllAgents();
  // Which agent holds a crowd slot, so agents can look at their crowd neighbours.
  NavMeshAgent* AgentInSlot(int slot) const {
    return slot >= 0 && slot < static_cast<int>(_bySlot.size()) ? _bySlot[slot] : nullptr;
  }
  void SetSlot(int slot, NavMeshAgent* agent);

  NavMeshSurface* _surface = nullptr;
  std::vector<NavMeshAgent*> _agents;  // enabled agents, in or waiting for the crowd
  std::vector<NavMeshAgent*> _bySlot;  // crowd slot -> agent; sized once per crowd
};

}  // namespace engine
