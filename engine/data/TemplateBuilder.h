#pragma once
// Builds object trees from template JSON into a scene: all objects first (asleep), then references, then
// one wake-up for the whole tree. Used by Instantiate and by scene files.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/TemplateFields.h"

namespace engine {

class Scene;
class Transform;

class TemplateBuilder {
 public:
  // Most objects one build may make (a scene file counts as one build); nesting is limited to kMaxJsonDepth
  // levels of objects, the same as the JSON reader's.
  static constexpr int kMaxObjects = 10000;

  // `source` names the file in errors; it must outlive the builder.
  TemplateBuilder(Scene& scene, std::string_view source);
  ~TemplateBuilder();  // an unfinished build is removed
  TemplateBuilder(const TemplateBuilder&) = delete;
  TemplateBuilder& operator=(const TemplateBuilder&) = delete;

  // Builds one top-level object and its children. Throws TemplateError.
  GameObject* Build(const nlohmann::ordered_json& node, Transform* parent);
  // Resolves references and wakes every built tree. Throws TemplateError (and removes what was built).
  void Finish();

 private:
  GameObject* BuildObject(const nlohmann::ordered_json& node, Transform* parent, GameObject* top,
                          const TemplatePlace& place, int depth);
  void ApplyTransform(GameObject& object, const nlohmann::ordered_json& node, GameObject* top,
                      const TemplatePlace& place);
  void AddComponents(GameObject& object, const nlohmann::ordered_json& list, GameObject* top,
                     const TemplatePlace& place);
  GameObject* ResolvePath(std::string_view path, GameObject* top) const;
  void Abandon();

  Scene& _scene;
  std::string_view _source;
  std::vector<GameObject*> _tops;
  PendingReferences _pending;
  int _objectCount = 0;
  bool _finished = false;
};

}  // namespace engine
