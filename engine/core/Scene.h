#pragma once
// The scene owns every GameObject and runs the frame.
//
// One Tick(deltaTime) is one frame, always in this order:
//   1. Time advances (time, deltaTime, frameCount; realtimeSinceStartup follows the wall clock).
//   2. Input systems run: the EventSystem turns this frame's input into pointer events.
//   3. Start for components that have not started yet; then Update of every active, enabled component, in
//      creation order. Objects created during this step get their first Start and Update next frame.
//   4. Routines resume (one-frame waits, game-time and wall-clock waits that are over, awaited routines that
//      have finished, predicates that now hold); then delayed Invoke calls that are due run.
//   5. Advancing systems run in their order: tweens, animators, the navigation crowd.
//   6. LateUpdate of every active, enabled component.
//   7. Rendering systems run (headless runs attach none).
//   8. Routines waiting for the end of the frame resume.
//   9. Delayed destructions that are due are queued; every queued object or component is torn down
//      (OnDisable, OnDestroy) and removed, and Refs to it read as false from here on.
// A frame recorder (SetFrameObserver) sees each step begin, which the tests use to check this order.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SpatialIndex.h"

namespace engine {

enum class FramePhase { Input, Advance, Render };

// A per-scene service that the frame drives (event system, tweens, animators, navigation, a renderer).
class SceneSystem {
 public:
  virtual ~SceneSystem() = default;
  virtual FramePhase Phase() const = 0;
  virtual int Order() const { return 0; }  // lower runs first within a phase
  virtual void Run(Scene& scene) = 0;
};

enum class FrameStep { Time, Input, Update, Routines, Advance, LateUpdate, Render, EndOfFrame, Teardown };

class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // The scene game code reaches through static calls: the most recently created one that still lives.
  static Scene& Current();
  static bool HasCurrent();

  void Tick(float deltaTime);

  // --- Objects ---
  // A new, active object with only a Transform.
  GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
  // Template builders create a tree first and wake it as a whole (Awake sees resolved references).
  GameObject* CreateUnderConstruction(std::string name, Transform* parent);
  void FinishConstruction(GameObject& root);

  void Destroy(GameObject* object, float delaySeconds = 0);
  void Destroy(Component* component);
  void DestroyImmediate(GameObject* object);
  void DestroyImmediate(Component* component);

  GameObject* Find(std::string_view nameOrPath) const;  // active objects only; "/A/B" or "A/B" is a path
  GameObject* FindWithTag(std::string_view tag) const;  // first active object with the tag
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  // Fills `out` (cleared first) with the active objects carrying the tag; no allocation once `out` has room.
  void FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
  // The grid over the tag's objects, for nearest and within-reach searches that give what a walk of
  // FindGameObjectsWithTag would. Made at the first request and kept, with the tag index, from then on.
  SpatialIndex& SpatialIndexOf(std::string_view tag);

  // Creation order. The first query for a type indexes the scene's components of that type (derived ones
  // included); from then on the index follows additions and removals, so a query costs no scan.
  template <typename T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (Component* component : MembersOfType<T>()) {
      if (includeInactive || component->gameObject()->activeInHierarchy()) return CastTo<T>(component);
    }
    return nullptr;
  }
  template <typename T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> found;
    for (Component* component : MembersOfType<T>()) {
      if (includeInactive || component->gameObject()->activeInHierarchy())
        found.push_back(CastTo<T>(component));
    }
    return found;
  }

  // Fills `out` (cleared first) the same way, without allocating once it has room.
  template <typename T>
  void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
    out.clear();
    for (Component* component : MembersOfType<T>()) {
      if (includeInactive || component->gameObject()->activeInHierarchy())
        out.push_back(CastTo<T>(component));
    }
  }
  // Numbers every transform in hierarchy order (roots first, depth first, siblings in order; see
  // Transform::hierarchyOrder) if the hierarchy changed since the last call. For systems that sort by it.
  void NumberHierarchy();

  const std::vector<Transform*>& roots() const { return _roots; }
  size_t ObjectCount() const { return _objectCount; }
  // Calls `visit` for every object, roots first then depth first in sibling order.
  void ForEachObject(const std::function<void(GameObject&)>& visit) const;

  // --- Services ---
  RoutineScheduler& routines() { return _routines; }
  template <typename T>
  T& GetSystem() {
    auto found = _systemsByType.find(typeid(T));
    if (found != _systemsByType.end()) return static_cast<T&>(*found->second);
    auto system = std::make_unique<T>();
    T& raw = *system;
    AddSystem(std::move(system), typeid(T));
    return raw;
  }
  template <typename T>
  T* FindSystem() const {
    auto found = _systemsByType.find(typeid(T));
    return found == _systemsByType.end() ? nullptr : static_cast<T*>(found->second);
  }
  void AddSystem(std::unique_ptr<SceneSystem> system, std::type_index type);
  void RemoveSystem(std::type_index type);

  // Sends OnApplicationPause to every component (focus lost: true, regained: false).
  void SetApplicationPaused(bool paused);
  void SetFrameObserver(std::function<void(FrameStep)> observer) { _observer = std::move(observer); }

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;

  void Register(GameObject& object);
  // Calls `visit` for each child `parent` has now, even if the visits change its children (as a copy of the
  // list would), without allocating: the copies share one stack.
  template <typename Visit>
  void ForEachChildOf(const Transform& parent, Visit&& visit) {
    const size_t begin = _childWalk.size();
    _childWalk.insert(_childWalk.end(), parent.children().begin(), parent.children().end());
    const size_t end = _childWalk.size();
    for (size_t i = begin; i < end; ++i) visit(*_childWalk[i]);
    _childWalk.resize(begin);
  }
  void RegisterComponent(Component& component) {
    component._sceneIndex = _components.size();
    _components.push_back(&component);
    for (auto& [type, index] : _typeIndex) {
      if (index.matches(component)) index.members.push_back(&component);
    }
    IndexFrameHooks(component);
  }
  void UnindexType(const Component& component);
  void HierarchyChanged() { ++_hierarchyVersion; }
  static void NumberFrom(Transform& at, int& next);

  struct TypeIndex {
    bool (*matches)(const Component&);
    std::vector<Component*> members;  // creation order, as in _components
  };
  template <typename T>
  const std::vector<Component*>& MembersOfType() const {
    auto found = _typeIndex.find(typeid(T));
    if (found != _typeIndex.end()) return found->second.members;
    TypeIndex index{[](const Component& component) { return dynamic_cast<const T*>(&component) != nullptr; },
                    {}};
    for (Component* component : _components) {
      if (component != nullptr && index.matches(*component)) index.members.push_back(component);
    }
    return _typeIndex.emplace(typeid(T), std::move(index)).first->second.members;
  }
  template <typename T>
  static T* CastTo(Component* component) {
    if constexpr (std::is_base_of_v<Component, T>) {
      return static_cast<T*>(component);
    } else {
      return dynamic_cast<T*>(component);  // an interface the component implements
    }
  }
  void IndexFrameHooks(Component& component);
  void UnindexFrameHooks(Component& component);
  void QueueStart(Component& component) { _pendingStart.push_back(&component); }
  void IndexTag(GameObject& object);
  void UnindexTag(GameObject& object);
  void AddToSpatialIndex(GameObject& object);
  void RunStarts();
  void RunUpdates(bool late);
  static void Walk(const std::vector<Component*>& walked, void (Component::*hook)());
  void RunSystems(FramePhase phase);
  void RunTeardown();
  void QueueDueDelayedDestroys();
  void TearDown(GameObject& object);
  void TearDownComponent(Component& component);
  void SendDestroy(GameObject& object);
  void GiveBuffersBack(GameObject& object);
  void Unlink(GameObject& object);
  void CompactComponents();
  static void CompactWalk(std::vector<Component*>& walk, uint32_t Component::*index);
  void Mark(FrameStep step) {
    if (_observer) _observer(step);
  }

  std::vector<std::unique_ptr<GameObject>> _objects;  // unordered; each object knows its index
  size_t _objectCount = 0;
  std::vector<Transform*> _roots;        // root sibling order
  std::vector<Component*> _components;   // creation order; null where removed
  std::vector<Component*> _updates;      // those with an Update, creation order; null where removed
  std::vector<Component*> _lateUpdates;  // those with a LateUpdate, likewise
  mutable std::unordered_map<std::type_index, TypeIndex> _typeIndex;  // filled by the first query per type
  std::vector<Ref<Component>> _pendingStart;
  std::vector<Ref<Component>> _startBatch;
  struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  std::unordered_map<std::string, std::vector<GameObject*>, StringHash, std::equal_to<>> _tagIndex;
  std::unordered_map<std::string, std::unique_ptr<SpatialIndex>, StringHash, std::equal_to<>> _spatialIndexes;
  std::vector<Transform*> _childWalk;  // the stack of ForEachChildOf
  std::vector<Transform*> _constructionWalk;
  std::vector<Ref<GameObject>> _destroyQueue;
  std::vector<Ref<GameObject>> _teardownBatch;
  std::vector<Ref<Component>> _componentTeardownBatch;
  std::vector<Ref<Component>> _componentDestroyQueue;
  struct DelayedDestroy {
    Ref<GameObject> object;
    double due;
  };
  std::vector<DelayedDestroy> _delayedDestroys;
  size_t _componentHoles = 0;      // removed components whose places in the lists are not closed yet
  uint64_t _hierarchyVersion = 1;  // bumped when an object is added, moved or reordered
  uint64_t _numberedVersion = 0;   // the version NumberHierarchy last numbered

  RoutineScheduler _routines;
  std::vector<SceneSystem*> _systems;  // sorted by phase and order
  std::unordered_map<std::type_index, SceneSystem*> _systemsByType;
  std::vector<std::unique_ptr<SceneSystem>> _ownedSystems;
  std::function<void(FrameStep)> _observer;
};

}  // namespace engine
