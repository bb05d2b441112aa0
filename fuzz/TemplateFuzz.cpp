// The template and scene reader: any text is either refused with a TemplateError or built into live objects
// that wake and are torn down again, with every engine and game component type available.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/EngineComponents.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneFile.h"
#include "engine/data/Template.h"
#include "game/Components.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetEcho(false);
  // `extends` may name the shipped templates; Resources keeps every path inside this folder.
  engine::Resources::SetRoot(SATCHEL_SOURCE_DIR "/assets");
  engine::RegisterEngineComponents();
  RegisterGameComponents();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::Scene scene;
  try {
    engine::SceneFile::Build(scene, text, "fuzz");
  } catch (const engine::TemplateError&) {
  }
  try {
    const auto loaded = engine::Template::Parse(
        text, "fuzz", [](std::string_view path) { return engine::Resources::LoadText(path); });
    (void)engine::Instantiate(*loaded);
  } catch (const engine::TemplateError&) {
  }
  return 0;
}
