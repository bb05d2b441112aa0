/*
 * Owns an object's components and drives their activation. The component list starts with the
 * transform, made in the constructor and swapped in place when another Transform is added. Other
 * components are attached, registered with the scene and, on an active object past construction,
 * activated at once. Activation changes run from parent to children and call hooks on the way, so
 * a hook may re-enter these methods; flags are therefore set before the hooks they guard.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/SpareBuffers.h"
#include "engine/core/SpatialIndex.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string objectName)
    : name(std::move(objectName)),
      _scene(&scene),
      _components(SpareBuffers<std::vector<std::unique_ptr<Component>>>::Take()) {
  auto transform = std::make_unique<Transform>();
  transform->_gameObject = this;
  _transform = transform.get();
  transform->_transform = _transform;
  _components.push_back(std::move(transform));
}

GameObject::~GameObject() {
  _components.clear();  // the components go first: they may still read the object's name
  SpareBuffers<std::vector<std::unique_ptr<Component>>>::Give(_components);
  SpareBuffers<std::string>::Give(name);
  SpareBuffers<std::string>::Give(_tag);
}

void GameObject::SetTag(std::string_view tag) {
  if (tag == _tag) return;
  // Leaves the index while the old tag is still readable, and enters it again once the new one is
  // set.
  _scene->UnindexTag(*this);
  if (_tag.capacity() < tag.size()) _tag = SpareBuffers<std::string>::Take(tag.size());
  _tag.assign(tag);
  _scene->IndexTag(*this);
}

void GameObject::SetActive(bool active) {
  if (_activeSelf == active) return;
  _activeSelf = active;
  // During construction only the flag is recorded; no hooks run from here.
  if (_underConstruction) return;
  Transform* parent = _transform->parent();
  RefreshActivation(parent == nullptr || parent->gameObject()->activeInHierarchy());
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  if (auto* transform = dynamic_cast<Transform*>(raw)) {
    // Ownership passes to a pointer of the derived type. The component itself does not move, so
    // `raw` stays valid.
    component.release();
    ReplaceTransform(std::unique_ptr<Transform>(transform));
  } else {
    Attach(std::move(component));
  }
  return raw;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component& raw = *component;
  raw._gameObject = this;
  raw._transform = _transform;
  _components.push_back(std::move(component));
  ++_componentsVersion;
  _scene->RegisterComponent(raw);
  // Comes last because Awake may run here and needs the back pointers set and the component
  // registered.
  if (_activeInHierarchy && !_underConstruction) Activate(raw);
}

// Takes over the old transform's local values, parent, children and sibling slot, so the tree
// keeps its shape and order. Overwriting the front element destroys the old transform, so
// everything needed from it is read before that.
void GameObject::ReplaceTransform(std::unique_ptr<Transform> replacement) {
  Transform* old = _transform;
  replacement->_gameObject = this;
  replacement->_localPosition = old->_localPosition;
  replacement->_localEuler = old->_localEuler;
  replacement->_localScale = old->_localScale;
  replacement->_parent = old->_parent;
  replacement->_indexedInSubtree = old->_indexedInSubtree;
  replacement->_children = std::move(old->_children);
  for (Transform* child : replacement->_children) child->_parent = replacement.get();
  auto& siblings = old->SiblingList();
  std::replace(siblings.begin(), siblings.end(), old, replacement.get());
  _scene->HierarchyChanged();  // the replacement has no number yet
  _transform = replacement.get();
  _components.front() = std::move(replacement);
  for (const auto& component : _components) component->_transform = _transform;
  ++_componentsVersion;
  _transform->NotifyChanged();  // the children's world matrices now stand on the new local matrix
}

std::string GameObject::Path() const {
  std::string path;
  // Climbs to the root, putting each name in front: for C under B under A the path grows from "/C"
  // to "/B/C" to "/A/B/C".
  for (const Transform* at = _transform; at != nullptr; at = at->parent())
    path.insert(0, "/" + at->gameObject()->name);
  return path;
}

void GameObject::RefreshActivation(bool parentActive) {
  const bool active = parentActive && _activeSelf && !_destroyQueued;
  // Children depend on this result, so when it has not changed the walk need not go down.
  if (active == _activeInHierarchy) return;
  _activeInHierarchy = active;
  // Hooks may add components or change activation again: walk by index and re-check as we go.
  for (size_t i = 0; i < _components.size(); ++i) {
    Component& component = *_components[i];
    if (active) {
      // A hook has deactivated the object again, and that nested call has already dealt with its
      // components, so the remaining ones are not woken.
      if (!_activeInHierarchy) break;
      Activate(component);
    } else {
      _scene->routines().StopAll(&component);
      Deactivate(component);
    }
  }
  // Passes the member, not the local `active`, so children follow whatever state the hooks left
  // behind.
  _scene->ForEachChildOf(
      *_transform, [&](Transform& child) { child.gameObject()->RefreshActivation(_activeInHierarchy); });
}

void GameObject::Activate(Component& component) {
  if (component._destroyQueued) return;
  if (!component._awoken) {
    // Set before the call, so a nested activation from within Awake cannot run it twice.
    component._awoken = true;
    component.Awake();
  }
  // Checked after Awake, which may have disabled the component, deactivated the object or already
  // caused OnEnable.
  if (!_activeInHierarchy || !component._enabled || component._onEnableCalled) return;
  component._onEnableCalled = true;
  component.OnEnable();
  if (!component._started) _scene->QueueStart(component);
}

void GameObject::Deactivate(Component& component) {
  // Pairs each OnDisable with an earlier OnEnable; a component that was never enabled gets
  // neither.
  if (!component._onEnableCalled) return;
  component._onEnableCalled = false;
  component.OnDisable();
}

void GameObject::RemoveComponent(Component& component) {
  auto found =
      std::find_if(_components.begin(), _components.end(),
                   [&](const std::unique_ptr<Component>& owned) { return owned.get() == &component; });
  if (found == _components.end()) return;
  // Destroys the component, so the caller's reference dangles from here on.
  _components.erase(found);
  ++_componentsVersion;
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
  return Scene::Current().Find(nameOrPath);
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  return Scene::Current().FindWithTag(tag);
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  return Scene::Current().FindGameObjectsWithTag(tag);
}

}  // namespace engine
