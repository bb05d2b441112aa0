#pragma once
// A named, tagged object in the scene. It owns its components; the first one is always its Transform.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;
class SpatialIndex;

class GameObject : public Object {
 public:
  GameObject(Scene& scene, std::string name);
  ~GameObject() override;

  std::string name;

  Scene& scene() const { return *_scene; }
  Transform* transform() const { return _transform; }

  const std::string& tag() const { return _tag; }
  void SetTag(std::string_view tag);  // keeps the scene's tag index up to date
  bool CompareTag(std::string_view tag) const { return _tag == tag; }

  void SetActive(bool active);
  bool activeSelf() const { return _activeSelf; }
  bool activeInHierarchy() const { return _activeInHierarchy; }

  // Adds a component; it wakes at once when the object is active. Adding a Transform subtype (a
  // RectTransform) replaces the object's transform and keeps its place in the hierarchy.
  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    auto component = Component::Make<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    if constexpr (std::is_base_of_v<Transform, T>) {
      ReplaceTransform(std::move(component));
    } else {
      Attach(std::move(component));
    }
    return raw;
  }
  Component* AddComponent(std::unique_ptr<Component> component);

  template <typename T>
  T* GetComponent() const {
    // Most lookups name a component's own registered class: its type name is one pointer to compare, far
    // cheaper than a cast, which stays for base classes and interfaces.
    if constexpr (NamesItsOwnType<T>()) {
      // The Transform always comes first: a type that is none need not read it.
      const size_t first = std::is_base_of_v<Transform, T> ? 0 : 1;
      for (size_t i = first; i < _components.size(); ++i) {
        if (_components[i]->TypeName() == T::kTypeName) return static_cast<T*>(_components[i].get());
      }
    }
    for (const auto& component : _components) {
      if (auto* match = dynamic_cast<T*>(component.get()); match) return match;
    }
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (const auto& component : _components) {
      if (auto* match = dynamic_cast<T*>(component.get()); match) found.push_back(match);
    }
    return found;
  }
  // Depth first, this object first.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (Transform* child : _transform->children()) {
      if (T* found = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> found;
    CollectInChildren(found, includeInactive);
    return found;
  }
  // Fills `found` (cleared first) the same way, without allocating once it has room.
  template <typename T>
  void GetComponentsInChildren(std::vector<T*>& found, bool includeInactive = false) const {
    found.clear();
    CollectInChildren(found, includeInactive);
  }
  template <typename T>
  T* GetComponentInParent() const {
    for (Transform* at = _transform; at != nullptr; at = at->parent()) {
      if (T* found = at->gameObject()->GetComponent<T>()) return found;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return _components; }
  // Changes whenever a component is added, removed or replaced, so other layers may keep what they found
  // among the components until then.
  uint64_t componentsVersion() const { return _componentsVersion; }

  // The path from the root, "/Canvas/InGame/Grid".
  std::string Path() const;
  bool IsDestroyQueued() const { return _destroyQueued; }

  // Scene-wide lookups on the current scene.
  static GameObject* Find(std::string_view nameOrPath);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

 private:
  friend class Scene;
  friend class Transform;
  friend class Component;
  friend class SpatialIndex;

  template <typename T>
  void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return;
    for (const auto& component : _components) {
      if (auto* match = dynamic_cast<T*>(component.get()); match) found.push_back(match);
    }
    for (Transform* child : _transform->children())
      child->gameObject()->CollectInChildren(found, includeInactive);
  }
  void Attach(std::unique_ptr<Component> component);
  void ReplaceTransform(std::unique_ptr<Transform> transform);
  // A component class that declares its own kTypeName and TypeName: an object answering that name is one.
  template <typename T>
  static constexpr bool NamesItsOwnType() {
    if constexpr (std::is_base_of_v<Component, T> && requires { T::kTypeName; }) {
      return std::is_same_v<decltype(&T::TypeName), const char* (T::*)() const>;
    } else {
      return false;
    }
  }
  // Recomputes activeInHierarchy here and below, sending OnEnable/OnDisable where it changed.
  void RefreshActivation(bool parentActive);
  void Activate(Component& component);
  void Deactivate(Component& component);
  void RemoveComponent(Component& component);

  Scene* _scene;
  Transform* _transform = nullptr;
  std::vector<std::unique_ptr<Component>> _components;
  std::string _tag = "Untagged";
  bool _activeSelf = true;
  bool _activeInHierarchy = false;  // becomes true when the scene wakes the object
  bool _destroyQueued = false;
  bool _underConstruction = false;  // built by a template: wakes when the whole tree exists
  size_t _sceneIndex = 0;           // position in the scene's object list
  size_t _tagIndex = 0;             // position in the scene's list for this tag
  uint64_t _componentsVersion = 0;

  SpatialIndex* _spatialIndex = nullptr;  // the grid of its tag, when the scene keeps one
  uint32_t _spatialEntry = 0;             // its place in that grid
};

}  // namespace engine
