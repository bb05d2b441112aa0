/*
 * Lends out instances of a template and takes each back by switching it off after a delay. HandOut
 * prefers an inactive instance, builds one through Spawn when there is none, raises that slot's
 * count and starts the timer coroutine. The instance and count vectors run in parallel and only
 * grow, so an index stays valid across the coroutine's wait.
 */
#include "game/foundation/ItemPool.h"

#include "engine/data/Resources.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/core/FieldVisitor.h"
#include "engine/data/Template.h"

namespace BrindlewoodGames {
namespace {

// The class name without its namespaces, as the log line names the missing component.
std::string ShortTypeName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle returns a buffer from malloc, hence std::free as the deleter. If it fails, the
  // raw type name is used.
  std::unique_ptr<char, decltype(&std::free)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  const size_t separator = name.rfind("::");
  return separator == std::string::npos ? name : name.substr(separator + 2);
}

}  // namespace

void ItemPool::Fields(engine::FieldVisitor& v) {
  v.Field("Prefab", Prefab);
  v.Field("InstanceLifetime", InstanceLifetime);
}

engine::GameObject* ItemPool::HandOut(bool poolChild) {
  int index = FindFree();
  if (index >= 0) {
    _spawnedInstances[index]->SetActive(true);
  } else {
    index = Spawn(poolChild);
    if (index < 0) return nullptr;
  }
  // Raised before the timer is created, so the count the timer notes already includes this
  // hand-out.
  ++_handOutCounts[index];
  engine::GameObject* instance = _spawnedInstances[index].Get();
  StartCoroutine(DeactivateAfterTime(instance, InstanceLifetime));
  return instance;
}

int ItemPool::FindFree() const {
  for (size_t i = 0; i < _spawnedInstances.size(); ++i) {
    const engine::GameObject* instance = _spawnedInstances[i].Get();
    // An instance queued for destruction is passed over, since it would vanish while lent out.
    if (instance != nullptr && !instance->IsDestroyQueued() && !instance->activeInHierarchy())
      return static_cast<int>(i);
  }
  return -1;
}

int ItemPool::Spawn(bool poolChild) {
  const std::shared_ptr<const engine::Template> prefab = engine::Resources::LoadTemplate(Prefab);
  if (!prefab) return -1;
  engine::GameObject* instance = engine::Instantiate(*prefab);
  // Both failures return before either vector grows, so a failed build leaves no slot behind.
  if (instance == nullptr) return -1;
  if (poolChild) instance->transform()->SetParent(transform(), true);
  _spawnedInstances.emplace_back(instance);
  _handOutCounts.push_back(0);
  return static_cast<int>(_spawnedInstances.size() - 1);
}

int ItemPool::IndexOf(const engine::GameObject* instance) const {
  if (instance == nullptr) return -1;
  for (size_t i = 0; i < _spawnedInstances.size(); ++i) {
    if (_spawnedInstances[i] == instance) return static_cast<int>(i);
  }
  return -1;
}

engine::Routine ItemPool::DeactivateAfterTime(engine::Ref<engine::GameObject> instance, float time) {
  // An instance from outside the pool gets -1, which skips the count check below and leaves a
  // plain timed switch-off.
  const int index = IndexOf(instance.Get());
  // Say the first hand-out notes 1, and the instance is switched off and lent again after 2 of its
  // 5 seconds. The first timer wakes at 5, finds 2 and leaves it alone; the second ends it at 7.
  const uint32_t handOut = index >= 0 ? _handOutCounts[index] : 0;
  co_await engine::WaitForSeconds(time);
  if (!instance) co_return;
  if (index >= 0 && _handOutCounts[index] != handOut) co_return;  // a later hand-out owns it now
  instance->SetActive(false);
}

void ItemPool::WarnMissingComponent(const std::type_info& type) {
  engine::Log::Warning("The instantiated object does not have a {} component attached.", ShortTypeName(type));
}

}  // namespace BrindlewoodGames
