// Every static store registers its own reset, so the fixtures need no list of them; a store that forgets
// fails here rather than in some later test that happens to run after it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/analytics/RecordingAnalytics.h"
#include "engine/core/Log.h"
#include "engine/core/StaticResets.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Resources.h"
#include "engine/data/SettingsStore.h"
#include "engine/input/Cursor.h"
#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"
#include "engine/render/FramePacing.h"
#include "engine/render/Screen.h"
#include "engine/ui/Text.h"
#include "game/data/GameData.h"
#include "game/flow/GameManagerController.h"
#include "game/flow/VantorController.h"
#include "game/foundation/GlobalVars.h"
#include "game/inventory/InventoryCommon.h"
#include "game/inventory/ItemList.h"
#include "tests/support/TempDirectory.h"

namespace {

using namespace engine;
using BrindlewoodGames::GlobalVars;

// Works in three steps: give each store a value that differs from its default, run the resets
// once, then read every store back. A check proves something only if the first step really changed
// that value, so a new store needs a line in both halves.
TEST(StaticStoresTest, RunAllPutsEveryStoreBack) {
  Log::SetEcho(false);
  // Read before SetRoot below replaces it, because the check after the resets compares against
  // this value.
  const std::filesystem::path defaultRoot = Resources::Root();
  testing_support::TempDirectory directory;
  // Declared after the directory, so it is destroyed first, while its folder still exists.
  SettingsStore store(directory.Path());
  RecordingAnalytics analytics;
  GameManagerController manager;
  VantorController bridge;
  GameData data;
  int fontRequests = 0;

  InputFeed::PressKey(KeyCode::R);
  Input::BeginFrame();
  Cursor::SetVisible(false);
  FramePacing::SetTargetFrameRate(30);
  Screen::SetSize(10, 20);
  // The resolver captures a local by reference, so it must not stay installed once the test
  // returns.
  Text::SetFontResolver([&](const std::string&, int) {
    ++fontRequests;
    return std::shared_ptr<Font>();
  });
  Resources::SetRoot(directory.Path());
  ComponentRegistry::Add("StaticStoresProbe", [] { return std::unique_ptr<Component>(); });
  SettingsStore::SetCurrent(&store);
  AnalyticsService::SetCurrent(&analytics);
  GameManagerController::instance = &manager;
  VantorController::instance = &bridge;
  GameData::SetCurrent(&data);
  GlobalVars::screenScalePercent = 10;
  GlobalVars::isPrivacyAccepted = true;
  ItemList::types = {{"Weapon", 0}};
  InventoryCommon::lockedControls = true;

  StaticResets::RunAll();

  EXPECT_FALSE(Input::GetKey(KeyCode::R));
  EXPECT_TRUE(Cursor::visible());
  EXPECT_EQ(FramePacing::targetFrameRate(), 0);
  EXPECT_EQ(Screen::width(), Screen::kDefaultWidth);
  EXPECT_EQ(Screen::height(), Screen::kDefaultHeight);
  Text::ResolveFont("Fonts/DefaultFont", 12);
  // The count shows whether the resolver is gone: had it survived, the call above would have
  // raised it to 1.
  EXPECT_EQ(fontRequests, 0);
  EXPECT_EQ(Resources::Root(), defaultRoot);
  EXPECT_FALSE(ComponentRegistry::Has("StaticStoresProbe"));
  EXPECT_EQ(SettingsStore::Current(), nullptr);
  EXPECT_EQ(AnalyticsService::Current(), nullptr);
  EXPECT_EQ(GameManagerController::instance, nullptr);
  EXPECT_EQ(VantorController::instance, nullptr);
  EXPECT_EQ(GameData::Current(), nullptr);
  // The default is 65, so a reset that merely zeroed the field would fail here.
  EXPECT_EQ(GlobalVars::screenScalePercent, 65);
  EXPECT_FALSE(GlobalVars::isPrivacyAccepted);
  EXPECT_TRUE(ItemList::types.empty());
  EXPECT_FALSE(InventoryCommon::lockedControls);
  // Undoes the SetEcho(false) at the top. The checks are EXPECT, not ASSERT, so a failed one still
  // reaches this line.
  Log::SetEcho(true);
}

}  // namespace
