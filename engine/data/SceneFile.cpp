/*
 * Turns scene text into objects: parses the JSON, resolves and builds each entry of "objects"
 * through one shared TemplateBuilder, then calls Finish once. Load fetches the text, passes it to
 * Build and turns a TemplateError into a logged failure. Other exceptions pass through to the
 * caller.
 */
#include "engine/data/SceneFile.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"
#include "engine/data/TemplateBuilder.h"

namespace engine {

std::vector<GameObject*> SceneFile::Build(Scene& scene, std::string_view text, const std::string& source) {
  const auto loader = [](std::string_view path) { return Resources::LoadText(path); };
  const nlohmann::ordered_json document = ParseTemplateText(text, source);
  if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array())
    throw TemplateError(source + ": a scene is {\"objects\": [...]}");
  TemplateBuilder builder(scene, source);
  std::vector<GameObject*> tops;
  for (size_t i = 0; i < document["objects"].size(); ++i) {
    // Each top-level object may extend a template of its own.
    const auto& node = document["objects"][i];
    // With source "Scenes/Sandbox", the third object is reported as "Scenes/Sandbox.objects[2]".
    const std::string place = source + ".objects[" + std::to_string(i) + "]";
    auto resolved = Template::Parse(node.dump(), place, loader);
    tops.push_back(builder.Build(resolved->document(), nullptr));
  }
  // Finish waits until the loop is over because a reference may name an object later in the list.
  builder.Finish();
  return tops;
}

bool SceneFile::Load(Scene& scene, std::string_view resourcePath) {
  const std::optional<std::string> text = Resources::LoadText(resourcePath);
  if (!text) {
    Log::Error("Scene '{}' not found", std::string(resourcePath));
    return false;
  }
  try {
    Build(scene, *text, std::string(resourcePath));
    return true;
  } catch (const TemplateError& error) {
    Log::Error("{}", error.what());
    return false;
  }
}

}  // namespace engine
