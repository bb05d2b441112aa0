/*
 * Feeds key taps to the HUD and the player's item keys and checks what they change: whether the
 * character screen is open, whether the catalogue is loaded and what the grid holds. A tap goes
 * through InputFeed and is followed by one stepped frame, in which the components react to it.
 * Tests that tap keys first step a frame, so the components have started before input arrives.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/InputFeed.h"
#include "engine/input/InputSystem.h"
#include "game/inventory/CharacterScreen.h"
#include "game/presentation/MainHUD.h"
#include "game/presentation/PlayerExample.h"
#include "tests/support/InventoryFixture.h"

using engine::InputFeed;
using engine::KeyCode;
using testing_support::InventoryFixture;

namespace {

class HudKeysTest : public InventoryFixture {
 protected:
  // The returned system is not needed here; asking for it makes sure the scene has an input system
  // before the first tap.
  HudKeysTest() { scene().GetSystem<engine::InputSystem>(); }

  void Tap(KeyCode key) {
    InputFeed::TapKey(key);
    StepFrames(1);
  }
};

TEST_F(HudKeysTest, EAndIToggleTheCharacterScreen) {
  engine::GameObject* panel = Create("CharacterPanel");
  auto* screen = panel->AddComponent<CharacterScreen>();
  panel->SetActive(false);
  auto* hud = Create("HUD")->AddComponent<MainHUD>();
  hud->SetCharacterScreen(screen);
  StepFrames(1);
  Tap(KeyCode::E);
  EXPECT_TRUE(screen->IsOpen());
  EXPECT_TRUE(panel->activeSelf());
  Tap(KeyCode::I);
  EXPECT_FALSE(screen->IsOpen());
  EXPECT_FALSE(panel->activeSelf());
  Tap(KeyCode::I);
  EXPECT_TRUE(screen->IsOpen());
  Tap(KeyCode::R);  // any other key leaves it alone
  EXPECT_TRUE(screen->IsOpen());
}

TEST_F(HudKeysTest, TheHudLoadsTheCatalogue) {
  // Emptied first, so records left from earlier cannot satisfy the check. No frame is stepped
  // afterwards, so the catalogue has to be loaded while the component is being added.
  ItemList::Clear();
  Create("HUD")->AddComponent<MainHUD>();
  EXPECT_FALSE(ItemList::items.empty());
}

// Keys 1 to 3 add the records with ids 0 to 2; the catalogue has no id 0, so key 1 takes its first record.
TEST_F(HudKeysTest, KeysOneToThreeAddCatalogueItemsToTheGrid) {
  Inventory* grid = MakeGrid(4, 4);
  Create("Player")->AddComponent<PlayerExample>();
  StepFrames(1);
  for (const KeyCode key : {KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3}) Tap(key);
  std::vector<std::string> added;
  for (const InventoryItem* item : grid->InventoryItems()) added.push_back(item->M_item()->id_s);
  const std::vector<std::string> expected{ItemList::FindOrFirst(0)->id_s, ItemList::FindOrFirst(1)->id_s,
                                          ItemList::FindOrFirst(2)->id_s};
  EXPECT_EQ(added, expected);
  Tap(KeyCode::Alpha4);
  EXPECT_EQ(grid->items.size(), 3u);
}

TEST_F(HudKeysTest, ItemKeysWithoutAGridDoNothing) {
  Create("Player")->AddComponent<PlayerExample>();
  StepFrames(1);
  // Counted after the start-up frame, so only the key press can account for a difference.
  const int before = LiveItemObjects();
  Tap(KeyCode::Alpha1);
  EXPECT_EQ(LiveItemObjects(), before);
}

}  // namespace
