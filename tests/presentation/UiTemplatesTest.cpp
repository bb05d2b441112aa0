/*
 * Builds the UI panels from their templates and checks that the expected components are on them
 * and work when frames run. The first test goes through a table of template paths, the second
 * drives a context menu through its own button.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "game/inventory/CharacterScreen.h"
#include "game/inventory/ContextMenu.h"
#include "game/inventory/InventoryCommon.h"
#include "game/presentation/ButtonPressMover.h"
#include "game/presentation/FPSCounter.h"
#include "game/presentation/MainHUD.h"
#include "game/presentation/TextSizer.h"
#include "game/presentation/Tooltip.h"
#include "game/presentation/UIBackground.h"
#include "tests/support/InventoryFixture.h"

using testing_support::InventoryFixture;

namespace {

class UiTemplatesTest : public InventoryFixture {};

TEST_F(UiTemplatesTest, EveryPanelTemplateBuildsWithItsComponents) {
  // Pairs a template with its check. The lambdas capture nothing, so they convert to plain
  // function pointers.
  struct Case {
    const char* path;
    bool (*has)(engine::GameObject&);
  };
  const Case cases[] = {
      {"Prefabs/UI/ContextMenu",
       [](engine::GameObject& o) { return o.GetComponent<ContextMenu>() != nullptr; }},
      {"Prefabs/UI/CharacterScreen",
       [](engine::GameObject& o) {
         return o.GetComponentInChildren<CharacterScreen>(true) && o.GetComponentInChildren<UIBackground>();
       }},
      {"Prefabs/UI/Tooltip",
       [](engine::GameObject& o) { return o.GetComponent<Tooltip>() && o.GetComponent<TextSizer>(); }},
      {"Prefabs/UI/FPSCounter",
       [](engine::GameObject& o) { return o.GetComponent<FPSCounter>() != nullptr; }},
      {"Prefabs/UI/HUD", [](engine::GameObject& o) { return o.GetComponent<MainHUD>() != nullptr; }},
      {"Prefabs/UI/PressButton",
       [](engine::GameObject& o) { return o.GetComponent<ButtonPressMover>() != nullptr; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    engine::GameObject* object = FromTemplate(c.path, canvas);
    // Fatal, unlike the check after it, because the next line dereferences the object.
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(c.has(*object));
  }
  // Building alone does not run the components' frame code; these frames do, with all the panels
  // present, so that errors logged there are counted too.
  StepFrames(2);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(UiTemplatesTest, TheContextMenusControlsRunItsActions) {
  Inventory* grid = MakeGrid(3, 3);
  engine::GameObject* object = FromTemplate("Prefabs/UI/ContextMenu", canvas);
  auto* menu = object->GetComponent<ContextMenu>();
  menu->inventory = grid;
  StepFrames(1);
  // After its first frame the menu is reachable through the shared contextMenu and has hidden its
  // object, so being registered does not depend on being visible.
  EXPECT_EQ(InventoryCommon::contextMenu.Get(), menu);
  EXPECT_FALSE(object->activeSelf());
  InventoryItem* item = Place(*grid, "warrior_bow_rare", {0, 0});
  menu->Show(*item);
  ASSERT_TRUE(menu->detailsButton);
  // Raises the click event directly, so no pointer or raycast is needed. The handler must select
  // the item that Show was given and close the menu.
  menu->detailsButton->onClick.Invoke();
  ASSERT_NE(grid->SelectedItem(), nullptr);
  EXPECT_EQ(grid->SelectedItem()->id_s, "warrior_bow_rare");
  EXPECT_FALSE(object->activeSelf());
}

}  // namespace
