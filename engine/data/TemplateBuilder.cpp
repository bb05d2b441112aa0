/*
 * Builds live objects from a resolved template document in two phases. Build creates the objects
 * under construction and fills their fields, while references are collected as paths because their
 * targets may not exist yet. Finish resolves those paths once everything is built, and only then
 * lets the scene wake the objects. The list of top objects serves both for paths starting with "/"
 * and for removing everything after a failure. A builder destroyed without Finish removes what it
 * built.
 */
#include "engine/data/TemplateBuilder.h"

#include <fmt/format.h>

#include "engine/core/Scene.h"
#include "engine/core/SpareBuffers.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/JsonParse.h"
#include "engine/data/Template.h"

namespace engine {

using nlohmann::ordered_json;

namespace {
// An object with any other key is refused, so a misspelt one is reported instead of ignored.
// "extends" is absent because it must be resolved before building.
constexpr std::string_view kObjectKeys[] = {
    "name", "tag", "active", "transform", "components", "children", kTemplateLocalRootKey};

// The member's text, or `fallback` when it is absent.
std::string_view TextMember(const ordered_json& node, const char* key, std::string_view fallback,
                            const TemplatePlace& place) {
  // The result views the document's own string or the fallback, so it is valid only while that
  // lives.
  auto found = node.find(key);
  if (found == node.end()) return fallback;
  if (!found->is_string()) throw TemplateError(place.Describe() + "." + key + ": expected text");
  return found->get_ref<const std::string&>();
}
}  // namespace

// The lists keep the memory of earlier builds: a shot made every frame allocates none.
TemplateBuilder::TemplateBuilder(Scene& scene, std::string_view source)
    : _scene(scene),
      _source(source),
      _tops(SpareBuffers<std::vector<GameObject*>>::Take()),
      _pending(SpareBuffers<std::vector<PendingReference>>::Take()) {}

TemplateBuilder::~TemplateBuilder() {
  if (!_finished) Abandon();
  SpareBuffers<std::vector<GameObject*>>::Give(_tops);
  SpareBuffers<std::vector<PendingReference>>::Give(_pending);
}

// A null `top` marks the outermost object, and depth counts from 1. A failure removes the trees of
// earlier Build calls on this builder too, not just this one.
GameObject* TemplateBuilder::Build(const ordered_json& node, Transform* parent) {
  try {
    GameObject* top = BuildObject(node, parent, nullptr, TemplatePlace{nullptr, "", _source, -1, ": "}, 1);
    _tops.push_back(top);
    return top;
  } catch (...) {
    Abandon();
    throw;
  }
}

GameObject* TemplateBuilder::BuildObject(const ordered_json& node, Transform* parent, GameObject* top,
                                         const TemplatePlace& place, int depth) {
  if (!node.is_object()) throw TemplateError(place.Describe() + "expected an object");
  const std::string_view name = TextMember(node, "name", "GameObject", place);
  // Links to the caller's place by address, so it must not outlive this call.
  const TemplatePlace here{&place, "/", name};
  // Checked before anything is made, so no tree can grow past what the stack and the frame can carry.
  if (depth > kMaxJsonDepth)
    throw TemplateError(
        fmt::format("{}: objects nested deeper than {} levels", here.Describe(), kMaxJsonDepth));
  // The count runs on across all Build calls of one builder.
  if (++_objectCount > kMaxObjects)
    throw TemplateError(fmt::format("{}: more than {} objects", here.Describe(), kMaxObjects));
  for (const auto& [key, value] : node.items()) {
    if (std::find(std::begin(kObjectKeys), std::end(kObjectKeys), key) == std::end(kObjectKeys))
      throw TemplateError(here.Describe() + ": unknown key '" + key + "'");
  }
  GameObject* object = _scene.CreateUnderConstruction(SpareString(name), parent);
  if (top == nullptr) {
    _tops.push_back(object);  // so that a failure below removes it; Build re-adds it once
    top = object;
  }
  // A child built from a template of its own resolves its relative references from itself.
  GameObject* const referenceRoot = node.contains(kTemplateLocalRootKey) ? object : top;
  object->SetTag(TextMember(node, "tag", "Untagged", here));
  if (auto active = node.find("active"); active != node.end()) {
    if (!active->is_boolean()) throw TemplateError(here.Describe() + ".active: expected true or false");
    object->SetActive(active->get<bool>());
  }
  // The transform comes before the children because a named subtype takes the place of the
  // object's transform, and the children are attached to object->transform().
  if (auto transform = node.find("transform"); transform != node.end())
    ApplyTransform(*object, *transform, referenceRoot, here);
  if (auto components = node.find("components"); components != node.end())
    AddComponents(*object, *components, referenceRoot, here);
  if (auto children = node.find("children"); children != node.end()) {
    if (!children->is_array()) throw TemplateError(here.Describe() + ".children: expected a list");
    // Passing a non-null top keeps descendants out of `_tops`. Below a child with a template of
    // its own, that child is the top for relative references.
    for (const auto& child : *children)
      BuildObject(child, object->transform(), referenceRoot, here, depth + 1);
  }
  // True only for the outermost object, since a descendant's top is an object above it. Its
  // temporary entry is still the last one here.
  if (top == object) _tops.pop_back();
  return object;
}

void TemplateBuilder::ApplyTransform(GameObject& object, const ordered_json& node, GameObject* top,
                                     const TemplatePlace& place) {
  const TemplatePlace here{&place, " [transform]"};
  if (!node.is_object()) throw TemplateError(here.Describe() + ": expected an object");
  const std::string_view type = TextMember(node, "type", "Transform", here);
  // A new object already has a plain Transform, so only another type needs creating.
  if (type != "Transform") {
    std::unique_ptr<Component> replacement = ComponentRegistry::Create(type);
    if (replacement == nullptr || dynamic_cast<Transform*>(replacement.get()) == nullptr)
      throw TemplateError(here.Describe() + ": unknown transform type '" + std::string(type) + "'");
    object.AddComponent(std::move(replacement));
  }
  TemplateFieldReader reader(node, here, top, _pending);
  object.transform()->Fields(reader);
  // "type" was read above rather than by Fields, so it has to be named as known.
  reader.RejectUnknown({"type"});
}

void TemplateBuilder::AddComponents(GameObject& object, const ordered_json& list, GameObject* top,
                                    const TemplatePlace& place) {
  if (!list.is_array()) throw TemplateError(place.Describe() + ".components: expected a list");
  for (size_t i = 0; i < list.size(); ++i) {
    const ordered_json& entry = list[i];
    const TemplatePlace at{&place, ".components", "", static_cast<long>(i)};
    if (!entry.is_object()) throw TemplateError(at.Describe() + ": expected an object");
    const std::string_view type = TextMember(entry, "type", "", at);
    std::unique_ptr<Component> component = ComponentRegistry::Create(type);
    if (component == nullptr)
      throw TemplateError(at.Describe() + ": unknown component type '" + std::string(type) + "'");
    if (dynamic_cast<Transform*>(component.get()) != nullptr)
      throw TemplateError(at.Describe() + ": a transform goes under \"transform\"");
    Component* added = object.AddComponent(std::move(component));
    // With the type known, messages name the component by it instead of by its list index.
    const TemplatePlace here{&place, " [", type, -1, "]"};
    TemplateFieldReader reader(entry, here, top, _pending);
    added->Fields(reader);
    reader.RejectUnknown({"type"});
  }
}

// For "/Canvas/InGame/Grid" the second slash is at 7, so `first` is the 6 characters "Canvas" and
// "InGame/Grid" is searched below it. Top objects sharing a name are tried in build order, moving
// on when one lacks the rest of the path.
GameObject* TemplateBuilder::ResolvePath(const std::string& path, GameObject* top) const {
  if (path == ".") return top;
  if (!path.empty() && path.front() == '/') {
    const size_t slash = path.find('/', 1);
    const std::string first = path.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
    for (GameObject* candidate : _tops) {
      if (candidate->name != first) continue;
      if (slash == std::string::npos) return candidate;
      if (Transform* found = candidate->transform()->Find(path.substr(slash + 1))) return found->gameObject();
    }
    return nullptr;
  }
  Transform* found = top->transform()->Find(path);
  return found ? found->gameObject() : nullptr;
}

// Call it after the last Build, as a "/" path may name a top object built later than the
// reference. All references are set before the first object wakes.
void TemplateBuilder::Finish() {
  try {
    for (const PendingReference& reference : _pending) {
      GameObject* target = ResolvePath(reference.path, reference.top);
      if (target == nullptr)
        throw TemplateError(reference.location + ": reference '" + reference.path + "' resolves to nothing");
      // `resolve` picks from the target object what the field can hold, and gives null when the
      // object has no such thing.
      Object* value = reference.field.resolve(target);
      if (value == nullptr)
        throw TemplateError(reference.location + ": '" + reference.path +
                            "' has nothing of the referenced type");
      reference.field.set(reference.field.ref, value);
    }
  } catch (...) {
    Abandon();
    throw;
  }
  // Set before waking: should game code throw from there on, the destructor must not call Abandon,
  // which counts on nothing having woken.
  _finished = true;
  _pending.clear();
  for (GameObject* top : _tops) _scene.FinishConstruction(*top);
}

void TemplateBuilder::Abandon() {
  // Nothing has woken yet, so removal runs no game code.
  for (GameObject* top : _tops) _scene.DestroyImmediate(top);
  // Emptying the lists and setting `_finished` keeps the destructor from destroying the same
  // objects again after a failed Build or Finish.
  _tops.clear();
  _pending.clear();
  _finished = true;
}

}  // namespace engine
