/*
 * Creates objects, runs their components and the scene's systems each frame, finds objects by name
 * or tag, and destroys them. A new object enters the object list, the tag index and its sibling
 * list before it is activated. Destroy only queues, and RunTeardown drains the queues at the end
 * of Tick, while DestroyImmediate tears down on the spot. Callbacks may change the component lists
 * during a walk, so a removal leaves a null slot, which CompactComponents closes after the walks
 * are over. Objects and components store their own positions in these lists, so code that moves an
 * entry must update the stored position too.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <cassert>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
// Every scene that lives, oldest first; the current scene is the newest. Scenes may die in any order, so
// the current one is always looked up among the living rather than remembered from when it was made.
std::vector<Scene*>& LivingScenes() {
  // Built on first use, so a scene made during static initialization still finds the list ready.
  static std::vector<Scene*> scenes;
  return scenes;
}
}  // namespace

Scene::Scene() {
  LivingScenes().push_back(this);
  Time::Reset();
}

Scene::~Scene() {
  // Tear down what is left, roots last to first, so OnDisable and OnDestroy run as for any destruction.
  while (!_roots.empty()) TearDown(*_roots.back()->gameObject());
  // Systems go after the objects, so OnDisable and OnDestroy can still reach them. The scene
  // itself leaves the living list last, so it can still be found through Current() until then.
  _systems.clear();
  _systemsByType.clear();
  _ownedSystems.clear();
  std::erase(LivingScenes(), this);
}

// Needs a living scene: with NDEBUG the assert is gone and back() on an empty list is undefined.
// Ask HasCurrent() where there may be none.
Scene& Scene::Current() {
  assert(!LivingScenes().empty() && "no scene exists");
  return *LivingScenes().back();
}

bool Scene::HasCurrent() {
  return !LivingScenes().empty();
}

void Scene::Tick(float deltaTime) {
  Time::Advance(deltaTime);
  // Marked once the clock has moved, so an observer of this step already reads the new time; the
  // other steps are marked before their work.
  Mark(FrameStep::Time);
  Mark(FrameStep::Input);
  RunSystems(FramePhase::Input);
  Mark(FrameStep::Update);
  // Comes before the updates so that a component started here gets its first Update in the same
  // frame.
  RunStarts();
  RunUpdates(false);
  Mark(FrameStep::Routines);
  _routines.ResumeDue();
  Mark(FrameStep::Advance);
  RunSystems(FramePhase::Advance);
  Mark(FrameStep::LateUpdate);
  RunUpdates(true);
  Mark(FrameStep::Render);
  RunSystems(FramePhase::Render);
  Mark(FrameStep::EndOfFrame);
  _routines.ResumeEndOfFrame();
  Mark(FrameStep::Teardown);
  // Checked before the queues are drained, so an object whose delay has run out dies in this frame
  // and not the next.
  QueueDueDelayedDestroys();
  RunTeardown();
}

// --- Creation ---

void Scene::Register(GameObject& object) {
  // The size is the slot the object is about to take, so the caller must push it onto _objects
  // before anything else is added or removed.
  object._sceneIndex = _objects.size();
  ++_objectCount;
  IndexTag(object);
}

GameObject* Scene::CreateGameObject(std::string name, Transform* parent) {
  auto owned = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* object = owned.get();
  Register(*object);
  _objects.push_back(std::move(owned));
  Transform* transform = object->transform();
  transform->_parent = parent;
  transform->JoinSiblings();
  HierarchyChanged();
  // Activation comes last because it can run game code, which must find the object already in the
  // lists and under its parent. A root has no parent to hold it inactive, so null counts as
  // active.
  object->RefreshActivation(parent == nullptr || parent->gameObject()->activeInHierarchy());
  return object;
}

// Takes the same steps as CreateGameObject but leaves out the activation, which waits for
// FinishConstruction on the root of the tree.
GameObject* Scene::CreateUnderConstruction(std::string name, Transform* parent) {
  auto owned = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* object = owned.get();
  object->_underConstruction = true;
  Register(*object);
  _objects.push_back(std::move(owned));
  Transform* transform = object->transform();
  transform->_parent = parent;
  transform->JoinSiblings();
  HierarchyChanged();
  return object;
}

void Scene::FinishConstruction(GameObject& root) {
  std::vector<Transform*>& pending = _constructionWalk;
  pending.assign(1, root.transform());
  while (!pending.empty()) {
    Transform* at = pending.back();
    pending.pop_back();
    // An object that is not under construction ends the walk on its branch: its children are not
    // looked at.
    if (!at->gameObject()->_underConstruction) continue;
    at->gameObject()->_underConstruction = false;
    for (Transform* child : at->children()) pending.push_back(child);
  }
  Transform* parent = root.transform()->parent();
  // Runs after the whole tree is unmarked, so no part of it still counts as under construction
  // when the first callback comes. The shared walk list is no longer in use by then, so a callback
  // may build and finish another tree.
  root.RefreshActivation(parent == nullptr || parent->gameObject()->activeInHierarchy());
}

// --- Tags and finding ---

void Scene::IndexTag(GameObject& object) {
  auto& list = _tagIndex[object._tag];
  object._tagIndex = list.size();
  list.push_back(&object);
  if (!_spatialIndexes.empty()) AddToSpatialIndex(object);
}

void Scene::AddToSpatialIndex(GameObject& object) {
  auto found = _spatialIndexes.find(object._tag);
  if (found != _spatialIndexes.end()) found->second->Insert(object);
}

SpatialIndex& Scene::SpatialIndexOf(std::string_view tag) {
  auto found = _spatialIndexes.find(tag);
  if (found != _spatialIndexes.end()) return *found->second;
  SpatialIndex& index =
      *_spatialIndexes.emplace(std::string(tag), std::make_unique<SpatialIndex>()).first->second;
  // Objects tagged before the grid existed are added here, inactive ones included; later ones come
  // in through IndexTag.
  if (auto list = _tagIndex.find(tag); list != _tagIndex.end()) {
    for (GameObject* object : list->second) index.Insert(*object);
  }
  return index;
}

// Finds the list by the object's current tag, so it must run before the tag is changed. The last
// entry fills the gap: removing A from [A, B, C] gives [C, B] and C's index becomes 0. The order
// of a tag's objects is therefore not creation order once one has left.
void Scene::UnindexTag(GameObject& object) {
  if (object._spatialIndex != nullptr) object._spatialIndex->Remove(object);
  auto found = _tagIndex.find(object._tag);
  if (found == _tagIndex.end()) return;
  auto& list = found->second;
  const size_t index = object._tagIndex;
  // An object whose stored index does not lead back to itself is not in this list, and removing by
  // that index would drop another one.
  if (index >= list.size() || list[index] != &object) return;
  list[index] = list.back();
  list[index]->_tagIndex = index;
  list.pop_back();
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
  auto found = _tagIndex.find(tag);
  if (found == _tagIndex.end()) return nullptr;
  for (GameObject* object : found->second) {
    if (object->activeInHierarchy()) return object;
  }
  return nullptr;
}

void Scene::FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
  out.clear();
  auto found = _tagIndex.find(tag);
  if (found == _tagIndex.end()) return;
  for (GameObject* object : found->second) {
    if (object->activeInHierarchy()) out.push_back(object);
  }
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> found;
  FindGameObjectsWithTag(tag, found);
  return found;
}

GameObject* Scene::Find(std::string_view nameOrPath) const {
  if (nameOrPath.find('/') != std::string_view::npos) {
    std::string_view path = nameOrPath;
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    // For "/A/B/C" the leading slash is gone by now, so rootName is "A" and rest is "B/C". Without
    // a further slash rest stays empty and the root itself is the answer.
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (Transform* root : _roots) {
      if (root->gameObject()->name != rootName) continue;
      Transform* found = rest.empty() ? root : root->Find(rest);
      // Roots may share a name, so a missing or inactive result moves on to the next root instead
      // of ending the search.
      if (found != nullptr && found->gameObject()->activeInHierarchy()) return found->gameObject();
    }
    return nullptr;
  }
  GameObject* match = nullptr;
  // The stack is filled in reverse, here and for the children, so the first sibling is popped
  // first and the match is the first in hierarchy order.
  std::vector<Transform*> pending(_roots.rbegin(), _roots.rend());
  while (!pending.empty() && match == nullptr) {
    Transform* at = pending.back();
    pending.pop_back();
    GameObject* object = at->gameObject();
    // Skips the children as well, since nothing below an inactive object is active in the
    // hierarchy.
    if (!object->activeInHierarchy()) continue;
    if (object->name == nameOrPath) match = object;
    for (auto child = at->children().rbegin(); child != at->children().rend(); ++child)
      pending.push_back(*child);
  }
  return match;
}

void Scene::NumberHierarchy() {
  // The versions start at 1 and 0, so the first call always numbers. TearDown does not bump the
  // version: a removal leaves gaps in the numbers but keeps their order.
  if (_numberedVersion == _hierarchyVersion) return;
  _numberedVersion = _hierarchyVersion;
  int next = 0;
  for (Transform* root : _roots) NumberFrom(*root, next);
}

void Scene::NumberFrom(Transform& at, int& next) {
  // A parent is numbered before its children: roots A (with child B) and C get 0, 1 and 2.
  at._hierarchyOrder = next++;
  for (Transform* child : at._children) NumberFrom(*child, next);
}

void Scene::ForEachObject(const std::function<void(GameObject&)>& visit) const {
  std::vector<Transform*> pending(_roots.rbegin(), _roots.rend());
  while (!pending.empty()) {
    Transform* at = pending.back();
    pending.pop_back();
    // The children are read after the visit, so those it adds are visited too. The stack holds
    // plain pointers, so a visit must not use DestroyImmediate; Destroy only queues and leaves
    // them valid.
    visit(*at->gameObject());
    for (auto child = at->children().rbegin(); child != at->children().rend(); ++child)
      pending.push_back(*child);
  }
}

// --- The frame's steps ---

void Scene::RunStarts() {
  // Swapped out so that components queued by a Start go into the other list and wait for the next
  // frame; the loop's own list stays unchanged.
  _startBatch.swap(_pendingStart);
  for (const Ref<Component>& ref : _startBatch) {
    Component* component = ref.Get();
    // Passes over components that died, were queued twice or are disabled now. The batch is
    // cleared afterwards, so a disabled one starts only if it is queued again.
    if (component == nullptr || component->_started || !component->_onEnableCalled) continue;
    component->_started = true;
    component->Start();
  }
  _startBatch.clear();
}

void Scene::IndexFrameHooks(Component& component) {
  if ((component._frameHooks & Component::kUpdateHook) != 0) {
    component._updateIndex = static_cast<uint32_t>(_updates.size());
    _updates.push_back(&component);
  }
  if ((component._frameHooks & Component::kLateUpdateHook) != 0) {
    component._lateUpdateIndex = static_cast<uint32_t>(_lateUpdates.size());
    _lateUpdates.push_back(&component);
  }
}

// Writes null instead of erasing, so a walk in progress keeps its place. The check of the slot
// makes this harmless for a component that has no such hook and was never listed.
void Scene::UnindexFrameHooks(Component& component) {
  if (component._updateIndex < _updates.size() && _updates[component._updateIndex] == &component)
    _updates[component._updateIndex] = nullptr;
  if (component._lateUpdateIndex < _lateUpdates.size() &&
      _lateUpdates[component._lateUpdateIndex] == &component)
    _lateUpdates[component._lateUpdateIndex] = nullptr;
}

void Scene::RunUpdates(bool late) {
  if (late) {
    Walk(_lateUpdates, &Component::LateUpdate);
  } else {
    Walk(_updates, &Component::Update);
  }
}

void Scene::Walk(const std::vector<Component*>& walked, void (Component::*hook)()) {
  // Components added during this walk sit beyond `count` and wait for the next frame.
  const size_t count = walked.size();
  // Goes by index because a hook may add components and make the vector reallocate. Each slot is
  // read just before its call, so a component removed earlier in the walk is seen as null.
  for (size_t i = 0; i < count; ++i) {
    Component* component = walked[i];
    if (component != nullptr && component->_started && component->_onEnableCalled) (component->*hook)();
  }
}

void Scene::AddSystem(std::unique_ptr<SceneSystem> system, std::type_index type) {
  SceneSystem* raw = system.get();
  // A type has at most one system, so an earlier one of the same type is destroyed before the new
  // one goes in.
  RemoveSystem(type);
  _ownedSystems.push_back(std::move(system));
  _systemsByType[type] = raw;
  // upper_bound places the system after its equals, so ties run in the order they were added: a
  // new 0 among orders [0, 5] of its phase gives [0, new 0, 5].
  auto position = std::upper_bound(_systems.begin(), _systems.end(), raw, [](SceneSystem* a, SceneSystem* b) {
    if (a->Phase() != b->Phase()) return a->Phase() < b->Phase();
    return a->Order() < b->Order();
  });
  _systems.insert(position, raw);
}

void Scene::RemoveSystem(std::type_index type) {
  auto found = _systemsByType.find(type);
  if (found == _systemsByType.end()) return;
  SceneSystem* raw = found->second;
  _systemsByType.erase(found);
  // The plain pointer leaves the run list before the owner is erased below, which destroys the
  // system.
  _systems.erase(std::remove(_systems.begin(), _systems.end(), raw), _systems.end());
  _ownedSystems.erase(
      std::remove_if(_ownedSystems.begin(), _ownedSystems.end(),
                     [&](const std::unique_ptr<SceneSystem>& owned) { return owned.get() == raw; }),
      _ownedSystems.end());
}

void Scene::RunSystems(FramePhase phase) {
  for (size_t i = 0; i < _systems.size(); ++i) {
    if (_systems[i]->Phase() == phase) _systems[i]->Run(*this);
  }
}

void Scene::SetApplicationPaused(bool paused) {
  const size_t count = _components.size();
  for (size_t i = 0; i < count; ++i) {
    Component* component = _components[i];
    // Only the object has to be active; whether the component is enabled is not checked.
    // Components added by a callback are beyond count and are not told.
    if (component != nullptr && component->gameObject()->activeInHierarchy())
      component->OnApplicationPause(paused);
  }
}

// --- Destruction ---

void Scene::Destroy(GameObject* object, float delaySeconds) {
  if (object == nullptr || object->_destroyQueued) return;
  if (delaySeconds > 0) {
    // The object is not marked as queued yet, so it can still be destroyed sooner. Several delays
    // for one object may coexist: the earliest takes effect and the entries left over are dropped
    // once their reference is empty.
    _delayedDestroys.push_back({object, Time::timeAsDouble() + delaySeconds});
    return;
  }
  object->_destroyQueued = true;
  _destroyQueue.push_back(object);
}

void Scene::Destroy(Component* component) {
  if (component == nullptr || component->_destroyQueued) return;
  if (component == component->gameObject()->transform()) {
    Log::Warning("Destroying the Transform of '{}' is not allowed; destroy the object instead.",
                 component->gameObject()->name);
    return;
  }
  component->_destroyQueued = true;
  _componentDestroyQueue.push_back(component);
}

void Scene::DestroyImmediate(GameObject* object) {
  if (object != nullptr) TearDown(*object);
}

void Scene::DestroyImmediate(Component* component) {
  if (component == nullptr || component == component->gameObject()->transform()) return;
  TearDownComponent(*component);
}

void Scene::QueueDueDelayedDestroys() {
  if (_delayedDestroys.empty()) return;
  const double now = Time::timeAsDouble();
  // The small tolerance keeps rounding from costing a frame: at 2.4999999999 an entry due at 2.5
  // already counts.
  auto due = [&](const DelayedDestroy& entry) { return !entry.object || entry.due <= now + 1e-9; };
  for (const DelayedDestroy& entry : _delayedDestroys) {
    if (entry.object && entry.due <= now + 1e-9) Destroy(entry.object.Get());
  }
  _delayedDestroys.erase(std::remove_if(_delayedDestroys.begin(), _delayedDestroys.end(), due),
                         _delayedDestroys.end());
}

void Scene::RunTeardown() {
  // OnDestroy may destroy more; keep going until nothing is queued.
  std::vector<Ref<GameObject>>& objects = _teardownBatch;
  std::vector<Ref<Component>>& components = _componentTeardownBatch;
  while (!_destroyQueue.empty() || !_componentDestroyQueue.empty()) {
    // The batch is empty here, so the swap leaves an empty queue for what OnDestroy adds and hands
    // back the storage of the last round. Components go before objects, so one queued along with
    // its object is torn down on its own first.
    components.swap(_componentDestroyQueue);
    for (const Ref<Component>& ref : components) {
      if (Component* component = ref.Get()) TearDownComponent(*component);
    }
    components.clear();
    objects.swap(_destroyQueue);
    for (const Ref<GameObject>& ref : objects) {
      // An object that died with its parent earlier in the batch reads as null here and is passed
      // over.
      if (GameObject* object = ref.Get()) TearDown(*object);
    }
    objects.clear();
  }
  // Called even if nothing was queued, because DestroyImmediate leaves holes as well.
  CompactComponents();
}

void Scene::TearDown(GameObject& object) {
  // Marked first, so a Destroy of this object from its own OnDisable or OnDestroy is ignored.
  object._destroyQueued = true;
  Transform* parent = object.transform()->parent();
  object.RefreshActivation(parent == nullptr ||
                           parent->gameObject()->activeInHierarchy());  // OnDisable below
  // The whole tree hears OnDestroy, then gives its buffers back, and only then does Unlink free
  // anything, so these callbacks can still reach the rest of the tree.
  SendDestroy(object);
  GiveBuffersBack(object);
  // Looked for from the end: the effects that die all battle long were made after the units, among the
  // scene's roots, and a list holds each transform once.
  auto& siblings = object.transform()->SiblingList();
  // A reverse iterator's base() is one element further on, hence the next(): with B found in [A,
  // B, C], at.base() is C and next(at).base() is B.
  if (auto at = std::find(siblings.rbegin(), siblings.rend(), object.transform()); at != siblings.rend())
    siblings.erase(std::next(at).base());
  object.transform()->_parent = nullptr;
  Unlink(object);
}

void Scene::SendDestroy(GameObject& object) {
  for (size_t i = 0; i < object._components.size(); ++i) {
    Component& component = *object._components[i];
    if (component._destroyed) continue;
    // Set before the callback, so a component is not sent OnDestroy twice. One that never awoke
    // gets none.
    component._destroyed = true;
    component._destroyQueued = true;
    if (component._awoken) component.OnDestroy();
    // Follows OnDestroy so that routines started there are dropped too.
    _routines.DropAll(&component);
  }
  ForEachChildOf(*object.transform(), [&](Transform& child) { SendDestroy(*child.gameObject()); });
}

// After every OnDestroy of the tree, while all of it still lives: a component's Fields may reach its
// object's other parts.
void Scene::GiveBuffersBack(GameObject& object) {
  for (const auto& component : object._components) {
    if (component.get() != object.transform()) component->GiveBuffersBack();
  }
  ForEachChildOf(*object.transform(), [&](Transform& child) { GiveBuffersBack(*child.gameObject()); });
}

void Scene::Unlink(GameObject& object) {
  // Children are freed before their parent, whose transform holds the list that leads to them.
  ForEachChildOf(*object.transform(), [&](Transform& child) { Unlink(*child.gameObject()); });
  UnindexTag(object);
  for (const auto& component : object._components) {
    // A component already taken out no longer holds its slot, so it is not counted as a hole
    // twice.
    if (component->_sceneIndex < _components.size() &&
        _components[component->_sceneIndex] == component.get()) {
      _components[component->_sceneIndex] = nullptr;
      ++_componentHoles;
      UnindexType(*component);
      UnindexFrameHooks(*component);
    }
  }
  // Read only after the children are gone, because removing a child can move this object to
  // another slot. The last object fills the gap: taking index 1 out of four moves index 3 to 1.
  const size_t index = object._sceneIndex;
  std::unique_ptr<GameObject> owned = std::move(_objects[index]);
  if (index + 1 != _objects.size()) {
    _objects[index] = std::move(_objects.back());
    _objects[index]->_sceneIndex = index;
  }
  _objects.pop_back();
  --_objectCount;
  // Freed last, when the scene's lists no longer name the object.
  owned.reset();
}

void Scene::TearDownComponent(Component& component) {
  if (component._destroyed) return;
  GameObject& object = *component.gameObject();
  component._destroyQueued = true;
  object.Deactivate(component);
  component._destroyed = true;
  if (component._awoken) component.OnDestroy();
  _routines.DropAll(&component);
  if (component._sceneIndex < _components.size() && _components[component._sceneIndex] == &component) {
    _components[component._sceneIndex] = nullptr;
    ++_componentHoles;
    UnindexType(component);
    UnindexFrameHooks(component);
  }
  component.GiveBuffersBack();
  // Comes last because the object owns the component, and the steps above still use it.
  object.RemoveComponent(component);
}

// Members keep creation order, and scene indices grow with it (compaction keeps their order), so the
// component is found by a binary search.
void Scene::UnindexType(const Component& component) {
  // A component can be listed under several types, such as its own and a base, so each index is
  // searched. For members at 2, 5 and 9, a component at 6 that is not listed lands on 9, and the
  // pointer check leaves that one alone.
  for (auto& [type, index] : _typeIndex) {
    auto& members = index.members;
    auto at = std::lower_bound(
        members.begin(), members.end(), component._sceneIndex,
        [](const Component* member, size_t sceneIndex) { return member->_sceneIndex < sceneIndex; });
    if (at != members.end() && *at == &component) members.erase(at);
  }
}

// Every walk passes over holes, so closing them can wait until they are an eighth of the list: a battle
// that destroys a few effects every frame no longer rewrites the place of every component every frame.
void Scene::CompactComponents() {
  // With 80 components, 9 holes give 72 and wait, while 10 give 80 and are closed.
  if (_componentHoles == 0 || _componentHoles * 8 < _components.size()) return;
  _componentHoles = 0;
  size_t kept = 0;
  for (Component* component : _components) {
    if (component == nullptr) continue;
    component->_sceneIndex = kept;
    // The write position never passes the read position, so nothing unread is overwritten: [A,
    // null, B] becomes [A, B] with indices 0 and 1.
    _components[kept++] = component;
  }
  _components.resize(kept);
  CompactWalk(_updates, &Component::_updateIndex);
  CompactWalk(_lateUpdates, &Component::_lateUpdateIndex);
}

// Moves entries, so it must not run during a walk over the same list. The member pointer picks
// which stored index is renewed.
void Scene::CompactWalk(std::vector<Component*>& walk, uint32_t Component::*index) {
  size_t kept = 0;
  for (Component* component : walk) {
    if (component == nullptr) continue;
    component->*index = static_cast<uint32_t>(kept);
    walk[kept++] = component;
  }
  walk.resize(kept);
}

}  // namespace engine
