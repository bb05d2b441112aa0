#pragma once
// Scene files: {"objects": [<object>, ...]} with objects in the template format (Template.h). References
// may cross between the top-level objects ("/Canvas/InGame/Grid").
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Scene;

class SceneFile {
 public:
  // Builds every top-level object into `scene` and wakes them together. Throws TemplateError.
  static std::vector<GameObject*> Build(Scene& scene, std::string_view text, const std::string& source);
  // Loads through Resources ("Scenes/Sandbox"); on failure logs the reason and returns false.
  static bool Load(Scene& scene, std::string_view resourcePath);
};

}  // namespace engine
