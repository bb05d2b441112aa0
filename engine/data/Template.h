#pragma once
// Templates: object trees described in JSON, built into live objects by Instantiate. Scenes use the same
// format (see SceneFile.h).
//
//   {
//     "name": "Warrior", "tag": "Warrior", "active": true,
//     "extends": "Prefabs/Warriors/Base",               // optional: start from another template
//     "transform": {"position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1]},
//     "components": [{"type": "SpriteRenderer", "sortingOrder": 3}, ...],
//     "children": [{"name": "Muzzle", ...}]
//   }
//
// "transform" may name a Transform subtype ("type": "RectTransform") and carries its fields. A field that
// is a reference holds a path inside the same file: "Muzzle" or "HPBar/Filler" from the top object,
// "/Canvas/InGame/Grid" from a top-level object named by its first segment, "." for the top object itself.
// `extends` merges this template over its base: top-level values replace the base's, components merge by
// type (in order), children merge by name; what the base lacks is appended.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

class GameObject;
class Transform;

// A template or scene that cannot be built; the message names the file and the place inside it.
class TemplateError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Template or scene text as a tree, through ParseJson. Throws TemplateError naming the file and position.
nlohmann::ordered_json ParseTemplateText(std::string_view text, const std::string& source);

using TextLoader = std::function<std::optional<std::string>(std::string_view resourcePath)>;

// Set by the parser on a child object that `extends` a template of its own (a scene placing a screen kept
// in its own template): the child's relative references resolve from the child, as they did in its
// template. Documents never write it.
inline constexpr const char* kTemplateLocalRootKey = "$localRoot";

class Template {
 public:
  // Parses a document and resolves its `extends` chain through `load`, and those of child objects that
  // extend a template too (at most kMaxExtends in one document). Throws TemplateError.
  static constexpr int kMaxExtends = 256;
  static std::shared_ptr<const Template> Parse(std::string_view text, std::string source,
                                               const TextLoader& load);
  // A template of a live object and everything below it. References into the tree become paths; references
  // to objects outside it keep pointing at those objects.
  static std::shared_ptr<const Template> Capture(const GameObject& original);

  const std::string& source() const { return _source; }
  const nlohmann::ordered_json& document() const { return _document; }

 private:
  Template(std::string source, nlohmann::ordered_json document)
      : _source(std::move(source)), _document(std::move(document)) {}
  std::string _source;
  nlohmann::ordered_json _document;
};

// Builds an independent live copy in the current scene. Awake runs once every object of the copy exists and
// its references are resolved; OnEnable follows. On failure logs the error and returns null, leaving nothing
// behind. A live object is never copied into itself or below itself.
GameObject* Instantiate(const Template& original, Transform* parent = nullptr);
GameObject* Instantiate(const Template& original, Vec3 position, Vec3 rotation);
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
// As Instantiate, but throws TemplateError instead of logging.
GameObject* InstantiateOrThrow(const Template& original, Transform* parent = nullptr);

}  // namespace engine
