// The script reader: any text is refused with a message or read into steps that play on an empty scene.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "app/ScriptRunner.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetEcho(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  std::optional<ScriptRunner> script = ScriptRunner::Parse(text, "fuzz", error);
  if (!script) {
    if (!error.starts_with("fuzz: ")) std::abort();  // every refusal names its source
    return 0;
  }
  engine::Scene scene;
  for (int frame = 0; frame < 100 && !script->Finished(); ++frame) {
    script->BeforeFrame(scene, [](const std::string&) { return false; });
    scene.Tick(1.0f / 60.0f);
  }
  return 0;
}
