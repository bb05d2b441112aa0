/*
 * Turns template JSON into documents with every "extends" resolved, and turns those documents into
 * live objects. Parsing loads a base, resolves it fully, lays the extending document over it and
 * then does the same for children, so the builder sees one plain tree. Templates loaded by
 * resource path are kept in a process-wide cache. Copying a live object takes the same road: it is
 * first captured as a document, then built like a parsed one. Building reports bad input as
 * TemplateError, which the Instantiate functions log and InstantiateOrThrow lets through.
 */
#include "engine/data/Template.h"

#include <algorithm>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/JsonParse.h"
#include "engine/data/Resources.h"
#include "engine/data/TemplateBuilder.h"
#include "engine/data/TemplateFields.h"

namespace engine {

using nlohmann::ordered_json;

namespace {

// Counts bases of bases and children that extend, but not plain child nesting. A template that
// extends itself is loaded 16 times, at depths 0 to 15, and throws at depth 16.
constexpr int kMaxExtendsDepth = 16;

// `taken` runs parallel to `list` and marks entries already matched, so repeated keys pair up in
// order: with base types A, B, A, two overriding A entries meet index 0 and then index 2.
const ordered_json* FindByKey(const ordered_json& list, const char* key, const ordered_json& value,
                              std::vector<bool>& taken) {
  for (size_t i = 0; i < list.size(); ++i) {
    if (!taken[i] && list[i].is_object() && list[i].value(key, ordered_json()) == value) {
      taken[i] = true;
      return &list[i];
    }
  }
  return nullptr;
}

ordered_json MergeObject(const ordered_json& base, const ordered_json& over);

// Entries of `over` merge into the base entry with the same key value (first unmatched), or are appended.
ordered_json MergeList(const ordered_json& base, const ordered_json& over, const char* key) {
  // When either side is not a list, `over` is kept as it stands; TemplateBuilder rejects a wrong
  // kind when the tree is built.
  if (!base.is_array() || !over.is_array()) return over;
  ordered_json merged = base;
  std::vector<bool> taken(merged.size(), false);
  for (const auto& entry : over) {
    const ordered_json* match =
        entry.is_object() && entry.contains(key) ? FindByKey(merged, key, entry[key], taken) : nullptr;
    if (match != nullptr) {
      // `match` points into `merged`, whose elements lie in one contiguous array, so the
      // subtraction gives its index. The pointer must not be kept past this round, as push_back
      // may move the elements.
      const size_t index = static_cast<size_t>(match - &merged[0]);
      merged[index] = MergeObject(merged[index], entry);
    } else {
      merged.push_back(entry);
      // Keeps `taken` as long as `merged`, and marks the new entry as used: two new children both
      // named "Coin" stay two instead of the second merging into the first.
      taken.push_back(true);
    }
  }
  return merged;
}

// Merges whole objects, component entries and transforms alike. Other members are replaced
// outright, arrays included: a base transform with position [1, 0, 0] and scale [2, 2, 2] under an
// override of position [5, 0, 0] keeps its scale and takes the new position whole.
ordered_json MergeObject(const ordered_json& base, const ordered_json& over) {
  if (!base.is_object() || !over.is_object()) return over;
  ordered_json merged = base;
  for (const auto& [key, value] : over.items()) {
    if (key == "components") {
      merged[key] = MergeList(base.value(key, ordered_json::array()), value, "type");
    } else if (key == "children") {
      merged[key] = MergeList(base.value(key, ordered_json::array()), value, "name");
    } else if (key == "transform") {
      merged[key] = MergeObject(base.value(key, ordered_json::object()), value);
    } else {
      merged[key] = value;
    }
  }
  return merged;
}

ordered_json ResolveExtends(ordered_json document, const std::string& source, const TextLoader& load,
                            int depth, int& budget);

// Children that extend a template, at any depth below `node`, become that template merged with what they
// say themselves. The budget bounds the whole document, so that a few templates naming each other cannot
// multiply into millions of objects.
void ResolveChildExtends(ordered_json& node, const std::string& source, const TextLoader& load, int depth,
                         int& budget) {
  const auto children = node.find("children");
  if (children == node.end() || !children->is_array()) return;
  for (ordered_json& child : *children) {
    if (!child.is_object()) continue;
    if (!child.contains("extends")) {
      ResolveChildExtends(child, source, load, depth, budget);
      continue;
    }
    // Only children spend the budget; a chain of bases is held by the depth limit instead. The
    // counter is passed by reference through all nested templates, so the 257th extending child
    // throws wherever it sits.
    if (--budget < 0)
      throw TemplateError(source + ": more than " + std::to_string(Template::kMaxExtends) + " \"extends\"");
    child = ResolveExtends(std::move(child), source, load, depth + 1, budget);
    child[kTemplateLocalRootKey] = true;
  }
}

ordered_json ResolveExtends(ordered_json document, const std::string& source, const TextLoader& load,
                            int depth, int& budget) {
  if (document.is_object() && document.contains("extends")) {
    if (depth >= kMaxExtendsDepth) throw TemplateError(source + ": \"extends\" chain is too long (a cycle?)");
    // Copied because the erase destroys the member. The key has to go before the merge, or it
    // would end up in the finished document, where the builder refuses it as unknown.
    const ordered_json base = document["extends"];
    document.erase("extends");
    if (!base.is_string()) throw TemplateError(source + ".extends: expected a resource path");
    const std::string basePath = base.get<std::string>();
    const std::optional<std::string> text = load ? load(basePath) : std::nullopt;
    if (!text) throw TemplateError(source + ".extends: template '" + basePath + "' not found");
    // The base comes back with no "extends" left, and errors inside it name its own path rather
    // than the extending one.
    ordered_json baseDocument =
        ResolveExtends(ParseTemplateText(*text, basePath), basePath, load, depth + 1, budget);
    document = MergeObject(baseDocument, document);
  }
  // Runs after the merge, so a child given "extends" by this document already holds the fields of
  // the base child it matched, and lays both over its own template.
  if (document.is_object()) ResolveChildExtends(document, source, load, depth, budget);
  return document;
}

// Leaves out a tag or transform type equal to the fallback TemplateBuilder uses for an absent key.
// `root` stays the captured top object through the recursion, since it decides which references
// lie inside the tree.
void CaptureObject(const GameObject& object, const GameObject& root, ordered_json& out) {
  out["name"] = object.name;
  if (object.tag() != "Untagged") out["tag"] = object.tag();
  if (!object.activeSelf()) out["active"] = false;
  ordered_json transform = ordered_json::object();
  if (std::string(object.transform()->TypeName()) != "Transform")
    transform["type"] = object.transform()->TypeName();
  TemplateFieldWriter transformWriter(transform, &root, TemplateFieldWriter::Foreign::LiveHandle);
  object.transform()->Fields(transformWriter);
  out["transform"] = std::move(transform);
  ordered_json components = ordered_json::array();
  for (const auto& component : object.components()) {
    // The transform is also among the components. It is already written under "transform", and the
    // builder refuses one in this list.
    if (component.get() == object.transform()) continue;
    ordered_json entry = {{"type", component->TypeName()}};
    TemplateFieldWriter writer(entry, &root, TemplateFieldWriter::Foreign::LiveHandle);
    component->Fields(writer);
    components.push_back(std::move(entry));
  }
  if (!components.empty()) out["components"] = std::move(components);
  ordered_json children = ordered_json::array();
  for (const Transform* child : object.transform()->children()) {
    ordered_json entry;
    CaptureObject(*child->gameObject(), root, entry);
    children.push_back(std::move(entry));
  }
  if (!children.empty()) out["children"] = std::move(children);
}

// Position and rotation are set before Finish, which wakes the objects, so Awake already sees the
// final placement. A null pointer keeps what the template says. If anything throws, the builder
// removes what it made.
GameObject* Build(const Template& original, Transform* parent, const Vec3* position, const Vec3* rotation) {
  TemplateBuilder builder(Scene::Current(), original.source());
  GameObject* root = builder.Build(original.document(), parent);
  if (position != nullptr) root->transform()->SetPosition(*position);
  if (rotation != nullptr) root->transform()->SetEulerAngles(*rotation);
  builder.Finish();
  return root;
}

GameObject* BuildOrLog(const Template& original, Transform* parent, const Vec3* position,
                       const Vec3* rotation) {
  try {
    return Build(original, parent, position, rotation);
  } catch (const TemplateError& error) {
    Log::Error("{}", error.what());
    return nullptr;
  }
}

}  // namespace

ordered_json ParseTemplateText(std::string_view text, const std::string& source) {
  try {
    return ParseJson(text, source);
  } catch (const JsonParseError& error) {
    // Callers then have one exception type to catch for bad text and bad structure.
    throw TemplateError(error.what());
  }
}

std::shared_ptr<const Template> Template::Parse(std::string_view text, std::string source,
                                                const TextLoader& load) {
  int budget = kMaxExtends;
  ordered_json document = ResolveExtends(ParseTemplateText(text, source), source, load, 0, budget);
  // Text that is valid JSON but not an object passes through ResolveExtends untouched and is
  // refused here.
  if (!document.is_object()) throw TemplateError(source + ": a template is one object");
  // The constructor is private, so make_shared could not reach it.
  return std::shared_ptr<const Template>(new Template(std::move(source), std::move(document)));
}

namespace {

// Parsed templates by resource path. The battle loads a projectile's template for every shot, so a load
// must not read and parse the file each time; a template is immutable once parsed, so sharing it is safe.
// Pointing Resources at another root empties the cache, as it does the image and font caches. Failures are
// not kept: each one is reported again.
class TemplateCache {
 public:
  // Must run before Add, which does not look at the root itself: this check is what keeps entries
  // of two roots apart.
  std::shared_ptr<const Template> Find(std::string_view resourcePath) {
    if (_root != Resources::Root().native()) {
      // Templates still held by callers live on through their shared_ptr.
      _entries.clear();
      _root = Resources::Root().native();
    }
    auto found = _entries.find(resourcePath);
    return found == _entries.end() ? nullptr : found->second;
  }
  void Add(std::string resourcePath, std::shared_ptr<const Template> parsed) {
    _entries.emplace(std::move(resourcePath), std::move(parsed));
  }

 private:
  std::string _root;
  std::map<std::string, std::shared_ptr<const Template>, std::less<>> _entries;
};

TemplateCache& Cache() {
  static TemplateCache cache;
  return cache;
}

std::shared_ptr<const Template> ReadTemplate(const std::string& source) {
  const std::optional<std::string> text = Resources::LoadText(source);
  if (!text) {
    Log::Error("Template '{}' not found", source);
    return nullptr;
  }
  try {
    // Bases come through this loader as text and are merged in, so they get no cache entries of
    // their own.
    return Template::Parse(*text, source, [](std::string_view path) { return Resources::LoadText(path); });
  } catch (const TemplateError& error) {
    Log::Error("{}", error.what());
    return nullptr;
  }
}

}  // namespace

std::shared_ptr<const Template> Resources::LoadTemplate(std::string_view resourcePath) {
  if (auto cached = Cache().Find(resourcePath)) return cached;
  std::string source(resourcePath);
  auto parsed = ReadTemplate(source);
  if (parsed) Cache().Add(std::move(source), parsed);
  return parsed;
}

// The object's name serves as the source, so errors while building the copy begin with it.
std::shared_ptr<const Template> Template::Capture(const GameObject& original) {
  ordered_json document;
  CaptureObject(original, original, document);
  return std::shared_ptr<const Template>(new Template(original.name, std::move(document)));
}

GameObject* Instantiate(const Template& original, Transform* parent) {
  return BuildOrLog(original, parent, nullptr, nullptr);
}

GameObject* Instantiate(const Template& original, Vec3 position, Vec3 rotation) {
  return BuildOrLog(original, nullptr, &position, &rotation);
}

GameObject* Instantiate(const GameObject& original, Transform* parent) {
  // A copy placed inside its own original would be copied along with it by anything that copies the
  // original again (a grid whose square is the grid), growing without end.
  if (parent != nullptr && parent->IsChildOf(original.transform())) {
    Log::Error("Cannot copy {} into itself or one of its children", original.Path());
    return nullptr;
  }
  // The temporary template lives until this statement ends, which covers the whole build.
  return Instantiate(*Template::Capture(original), parent);
}

GameObject* InstantiateOrThrow(const Template& original, Transform* parent) {
  return Build(original, parent, nullptr, nullptr);
}

}  // namespace engine
