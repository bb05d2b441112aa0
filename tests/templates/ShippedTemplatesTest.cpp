// Every template shipped under assets/Prefabs builds, with its extends chain, into a live object.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/EngineComponents.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"
#include "game/Components.h"
#include "tests/support/SceneFixture.h"
#include "tests/templates/PendingEffectComponents.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

using ShippedTemplatesTest = testing_support::SceneFixture;

// Instantiating with the throwing variant lets a broken template fail the test with its own error,
// and the trace names the resource.
TEST_F(ShippedTemplatesTest, EveryTemplateBuilds) {
  engine::RegisterEngineComponents();
  RegisterGameComponents();
  testing_support::RegisterPendingEffectComponents();
  const fs::path assets = fs::path(SATCHEL_SOURCE_DIR) / "assets";
  Resources::SetRoot(assets);
  int built = 0;
  for (const auto& entry : fs::recursive_directory_iterator(assets / "Prefabs")) {
    if (entry.path().extension() != ".json") continue;
    // Turns a file path into a resource name: assets/Prefabs/X.json becomes Prefabs/X.
    const std::string resource = fs::relative(entry.path(), assets).replace_extension().string();
    SCOPED_TRACE(resource);
    const auto prefab = Resources::LoadTemplate(resource);
    ASSERT_NE(prefab, nullptr);
    GameObject* object = InstantiateOrThrow(*prefab);
    EXPECT_NE(object, nullptr);
    scene().DestroyImmediate(object);
    ++built;
  }
  // Without a minimum, an empty or misplaced Prefabs directory would pass with nothing built.
  EXPECT_GE(built, 16);
  Resources::SetRoot({});
}

}  // namespace
