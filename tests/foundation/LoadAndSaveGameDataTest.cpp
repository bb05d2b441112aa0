/*
 * Tests the scene component that connects the game's life cycle to the static settings. Adding it
 * loads nothing yet; its first active frame does. Its save method then passes the static values on
 * to the current store. A separate test checks that the game's components can be created by name.
 */
#include "game/foundation/LoadAndSaveGameData.h"

#include <gtest/gtest.h>

#include "engine/data/ComponentRegistry.h"
#include "engine/data/SettingsStore.h"
#include "game/Components.h"
#include "game/foundation/GlobalVars.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TempDirectory.h"

using namespace BrindlewoodGames;

namespace {

class LoadAndSaveGameDataTest : public testing_support::SceneFixture {
 protected:
  LoadAndSaveGameDataTest() : store(folder.Path()) {
    GlobalVars::RestoreInitialValues();
    engine::SettingsStore::SetCurrent(&store);
  }
  ~LoadAndSaveGameDataTest() override {
    // The store is a member and the settings are static, so the pointer is cleared before the
    // store dies and the values are reset for later tests.
    engine::SettingsStore::SetCurrent(nullptr);
    GlobalVars::RestoreInitialValues();
  }
  testing_support::TempDirectory folder;
  engine::SettingsStore store;
};

TEST_F(LoadAndSaveGameDataTest, LoadsWhenFirstActiveAndForwardsSaves) {
  store.SetString("qualitySettings", "High");
  auto* settings = Create("Settings")->AddComponent<LoadAndSaveGameData>();
  EXPECT_FALSE(GlobalVars::localSaveLoaded);
  StepFrames(1);
  EXPECT_TRUE(GlobalVars::localSaveLoaded);
  EXPECT_EQ(GlobalVars::qualitySettings, QualitySettingsModes::High);

  GlobalVars::screenScalePercent = 70;
  settings->saveGameData();
  EXPECT_EQ(store.GetInt("screenScalePercentSaved"), 70);
  settings->deleteGameData();  // must not wipe anything
  // The five keys come from the save just before; a wipe without a new save would have left none.
  EXPECT_EQ(store.Entries().size(), 5u);
}

TEST(GameComponentsTest, EveryGameComponentIsRegisteredByItsTypeName) {
  RegisterGameComponents();
  for (const char* name : {"LoadAndSaveGameData", "ItemPool", "VantorController"}) {
    SCOPED_TRACE(name);
    std::unique_ptr<engine::Component> component = engine::ComponentRegistry::Create(name);
    ASSERT_NE(component, nullptr);
    // The name used for creation and the one reported by the object must agree.
    EXPECT_STREQ(component->TypeName(), name);
  }
}

}  // namespace
