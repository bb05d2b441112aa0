#include "engine/data/TemplateBuilder.h"

#include <fmt/format.h>

#include "engine/core/Scene.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/JsonParse.h"
#include "engine/data/Template.h"

namespace engine {

using nlohmann::ordered_json;

namespace {
const std::vector<std::string> kObjectKeys = {"name", "tag", "active", "transform", "components", "children"};

std::string TextMember(const ordered_json& node, const char* key, const std::string& fallback,
                       const std::string& place) {
  auto found = node.find(key);
  if (found == node.end()) return fallback;
  if (!found->is_string()) throw TemplateError(place + "." + key + ": expected text");
  return found->get<std::string>();
}
}  // namespace

TemplateBuilder::TemplateBuilder(Scene& scene, std::string source)
    : _scene(scene), _source(std::move(source)) {}

TemplateBuilder::~TemplateBuilder() {
  if (!_finished) Abandon();
}

GameObject* TemplateBuilder::Build(const ordered_json& node, Transform* parent) {
  try {
    GameObject* top = BuildObject(node, parent, nullptr, _source + ": ", 1);
    _tops.push_back(top);
    return top;
  } catch (...) {
    Abandon();
    throw;
  }
}

GameObject* TemplateBuilder::BuildObject(const ordered_json& node, Transform* parent, GameObject* top,
                                         const std::string& place, int depth) {
  if (!node.is_object()) throw TemplateError(place + "expected an object");
  const std::string name = TextMember(node, "name", "GameObject", place);
  const std::string here = place + "/" + name;
  // Checked before anything is made, so no tree can grow past what the stack and the frame can carry.
  if (depth > kMaxJsonDepth)
    throw TemplateError(fmt::format("{}: objects nested deeper than {} levels", here, kMaxJsonDepth));
  if (++_objectCount > kMaxObjects)
    throw TemplateError(fmt::format("{}: more than {} objects", here, kMaxObjects));
  for (const auto& [key, value] : node.items()) {
    if (std::find(kObjectKeys.begin(), kObjectKeys.end(), key) == kObjectKeys.end())
      throw TemplateError(here + ": unknown key '" + key + "'");
  }
  GameObject* object = _scene.CreateUnderConstruction(name, parent);
  if (top == nullptr) {
    _tops.push_back(object);  // so that a failure below removes it; Build re-adds it once
    top = object;
  }
  object->SetTag(TextMember(node, "tag", "Untagged", here));
  if (auto active = node.find("active"); active != node.end()) {
    if (!active->is_boolean()) throw TemplateError(here + ".active: expected true or false");
    object->SetActive(active->get<bool>());
  }
  if (auto transform = node.find("transform"); transform != node.end())
    ApplyTransform(*object, *transform, top, here);
  if (auto components = node.find("components"); components != node.end())
    AddComponents(*object, *components, top, here);
  if (auto children = node.find("children"); children != node.end()) {
    if (!children->is_array()) throw TemplateError(here + ".children: expected a list");
    for (const auto& child : *children) BuildObject(child, object->transform(), top, here, depth + 1);
  }
  if (top == object) _tops.pop_back();
  return object;
}

void TemplateBuilder::ApplyTransform(GameObject& object, const ordered_json& node, GameObject* top,
                                     const std::string& place) {
  const std::string here = place + " [transform]";
  if (!node.is_object()) throw TemplateError(here + ": expected an object");
  const std::string type = TextMember(node, "type", "Transform", here);
  if (type != "Transform") {
    std::unique_ptr<Component> replacement = ComponentRegistry::Create(type);
    if (replacement == nullptr || dynamic_cast<Transform*>(replacement.get()) == nullptr)
      throw TemplateError(here + ": unknown transform type '" + type + "'");
    object.AddComponent(std::move(replacement));
  }
  TemplateFieldReader reader(node, here, top, _pending);
  object.transform()->Fields(reader);
  reader.RejectUnknown({"type"});
}

void TemplateBuilder::AddComponents(GameObject& object, const ordered_json& list, GameObject* top,
                                    const std::string& place) {
  if (!list.is_array()) throw TemplateError(place + ".components: expected a list");
  for (size_t i = 0; i < list.size(); ++i) {
    const ordered_json& entry = list[i];
    const std::string at = place + ".components[" + std::to_string(i) + "]";
    if (!entry.is_object()) throw TemplateError(at + ": expected an object");
    const std::string type = TextMember(entry, "type", "", at);
    std::unique_ptr<Component> component = ComponentRegistry::Create(type);
    if (component == nullptr) throw TemplateError(at + ": unknown component type '" + type + "'");
    if (dynamic_cast<Transform*>(component.get()) != nullptr)
      throw TemplateError(at + ": a transform goes under \"transform\"");
    Component* added = object.AddComponent(std::move(component));
    const std::string here = place + " [" + type + "]";
    TemplateFieldReader reader(entry, here, top, _pending);
    added->Fields(reader);
    reader.RejectUnknown({"type"});
  }
}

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

void TemplateBuilder::Finish() {
  try {
    for (const PendingReference& reference : _pending) {
      GameObject* target = ResolvePath(reference.path, reference.top);
      if (target == nullptr)
        throw TemplateError(reference.location + ": reference '" + reference.path + "' resolves to nothing");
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
  _finished = true;
  _pending.clear();
  for (GameObject* top : _tops) _scene.FinishConstruction(*top);
}

void TemplateBuilder::Abandon() {
  // Nothing has woken yet, so removal runs no game code.
  for (GameObject* top : _tops) _scene.DestroyImmediate(top);
  _tops.clear();
  _pending.clear();
  _finished = true;
}

}  // namespace engine
