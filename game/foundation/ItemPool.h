#pragma once
// Hands out instances of one template, reusing those that have become inactive, and switches each
// handed-out instance off again after InstanceLifetime seconds of game time.
//   auto* effect = pool->GetFreeInstance<ParticleSystem>();   // then position and play it
//
// Each switch-off timer belongs to one hand-out: an instance switched off early and handed out again keeps
// its new full lifetime. Instances destroyed elsewhere are skipped; the pool itself never destroys any.
#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace BrindlewoodGames {

class ItemPool : public engine::Component {
 public:
  std::string Prefab;             // resource path of the template every instance is built from
  float InstanceLifetime = 5.0f;  // seconds a handed-out instance stays active

  static constexpr const char* kTypeName = "ItemPool";

  const char* TypeName() const override { return kTypeName; }
  void Fields(engine::FieldVisitor& v) override;

  // The component T of a free (inactive) instance, switched on, or of a new one; with poolChild a new
  // instance becomes a child of the pool. Null, with a warning, when the instance has no T; null when no
  // instance could be built.
  template <typename T>
  T* GetFreeInstance(bool poolChild = true) {
    engine::GameObject* instance = HandOut(poolChild);
    if (instance == nullptr) return nullptr;
    T* component = instance->GetComponent<T>();
    if (component == nullptr) WarnMissingComponent(typeid(T));
    return component;
  }

  // Waits `time` seconds of game time, then switches the instance off, unless the pool has handed it out
  // again meanwhile or it no longer exists.
  engine::Routine DeactivateAfterTime(engine::Ref<engine::GameObject> instance, float time);

  // Every instance created so far, in creation order (destroyed ones read as null).
  const std::vector<engine::Ref<engine::GameObject>>& SpawnedInstances() const { return _spawnedInstances; }

 private:
  engine::GameObject* HandOut(bool poolChild);
  int FindFree() const;
  int Spawn(bool poolChild);
  int IndexOf(const engine::GameObject* instance) const;
  static void WarnMissingComponent(const std::type_info& type);

  std::vector<engine::Ref<engine::GameObject>> _spawnedInstances;
  std::vector<uint32_t> _handOutCounts;  // per instance: how often it was handed out, to tell timers apart
};

}  // namespace BrindlewoodGames
