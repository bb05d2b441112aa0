/*
 * Exercises the inventory's context menu, from direct calls up to pointer input. The first tests
 * invoke the controls or actions themselves and look at the grid, the selection and the world. The
 * next feed presses frame by frame to check the delayed close, and the last open the menu through
 * ContextMenuOpener and check where it stands. Each fixture builds on the one before, and MakeMenu
 * has to run before a test uses the menu, details or drop.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Time.h"
#include "engine/input/InputFeed.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScreenSpace.h"
#include "game/inventory/ContextMenu.h"
#include "game/inventory/ContextMenuOpener.h"
#include "game/inventory/InventoryCommon.h"
#include "tests/support/InventoryFixture.h"

using testing_support::InventoryFixture;
using testing_support::kStep;

namespace {

class ContextMenuTest : public InventoryFixture {
 protected:
  // A menu over the grid, first active (so it has hidden itself), with a details and a drop control.
  ContextMenu* MakeMenu(Inventory& grid) {
    engine::GameObject* object = Create("ContextMenu", canvas);
    object->SetActive(false);  // wired up first, as a template would be, so that waking binds the controls
    object->AddComponent<engine::RectTransform>();
    // The controls sit 60 apart and are 40 tall, which leaves a gap of 20, so a pointer at the
    // centre of one is not on the other.
    details = MakeControl("Details", object, {0, 0});
    drop = MakeControl("Drop", object, {0, -60});
    auto* menu = object->AddComponent<ContextMenu>();
    menu->inventory = &grid;
    menu->detailsButton = details;
    menu->dropButton = drop;
    object->SetActive(true);
    StepFrames(1);
    return menu;
  }

  engine::Button* MakeControl(const char* name, engine::GameObject* parent, engine::Vec2 position) {
    engine::GameObject* object = Create(name, parent);
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta({100, 40});
    rect->SetAnchoredPosition(position);
    object->AddComponent<engine::Image>();
    return object->AddComponent<engine::Button>();
  }

  // Both are null until MakeMenu runs, and each call replaces them, so they belong to the menu
  // made last.
  engine::Button* details = nullptr;
  engine::Button* drop = nullptr;
};

TEST_F(ContextMenuTest, RegistersItselfAndStartsHidden) {
  Inventory* grid = MakeGrid(3, 3);
  ContextMenu* menu = MakeMenu(*grid);
  EXPECT_EQ(InventoryCommon::contextMenu.Get(), menu);
  EXPECT_FALSE(menu->gameObject()->activeSelf());
}

TEST_F(ContextMenuTest, ShowDetailsSelectsTheItemsRecordAndHides) {
  Inventory* grid = MakeGrid(3, 3);
  ContextMenu* menu = MakeMenu(*grid);
  InventoryItem* item = Place(*grid, "warrior_bow_rare", {0, 0});
  menu->Show(*item);
  EXPECT_TRUE(menu->gameObject()->activeSelf());
  // Invoking the click event runs its listeners directly, so this fixture needs no pointer or
  // event system.
  details->onClick.Invoke();
  ASSERT_NE(grid->SelectedItem(), nullptr);
  EXPECT_EQ(grid->SelectedItem()->id_s, "warrior_bow_rare");
  EXPECT_FALSE(menu->gameObject()->activeSelf());
}

TEST_F(ContextMenuTest, DropPutsTheItemIntoTheWorldAndHides) {
  Inventory* grid = MakeGrid(3, 3);
  ContextMenu* menu = MakeMenu(*grid);
  Create("Player")->SetTag("Player");
  InventoryItem* item = Place(*grid, "warrior_bow_rare", {0, 0});
  // The template's name is what the test later looks up in the scene to tell that the drop created
  // an object.
  item->representedItem = engine::Template::Parse(R"({"name": "DroppedBow"})", "Prefabs/Test", {});
  menu->Show(*item);
  drop->onClick.Invoke();
  EXPECT_FALSE(menu->gameObject()->activeSelf());
  EXPECT_TRUE(grid->items.empty());
  EXPECT_NE(scene().Find("DroppedBow"), nullptr);
}

TEST_F(ContextMenuTest, DropOfAnItemWithNoWorldTemplateKeepsItInTheGrid) {
  Inventory* grid = MakeGrid(3, 3);
  ContextMenu* menu = MakeMenu(*grid);
  Create("Player")->SetTag("Player");
  InventoryItem* item = Place(*grid, "warrior_bow_rare", {0, 0});
  item->representedItem = nullptr;
  menu->Show(*item);
  menu->Drop();
  EXPECT_FALSE(menu->gameObject()->activeSelf());
  // Fatal, because the next line reads the first element.
  ASSERT_EQ(grid->items.size(), 1u);
  EXPECT_EQ(grid->items[0].Get(), item->gameObject());
}

// With no item, or one that is gone or on its way out, both actions leave the grid alone and only hide.
TEST_F(ContextMenuTest, ActionsWithoutALiveItemOnlyHide) {
  // None clears the menu's reference, Destroyed removes the item at once, and DestroyQueued only
  // requests its removal, with no frame stepped before the menu acts on it.
  enum class ItemState { None, Destroyed, DestroyQueued };
  struct Case {
    const char* name;
    ItemState state;
    bool drop;
  };
  const Case cases[] = {
      {"details, no item", ItemState::None, false},         {"drop, no item", ItemState::None, true},
      {"details, destroyed", ItemState::Destroyed, false},  {"drop, destroyed", ItemState::Destroyed, true},
      {"details, queued", ItemState::DestroyQueued, false}, {"drop, queued", ItemState::DestroyQueued, true},
  };
  Inventory* grid = MakeGrid(3, 3);
  ContextMenu* menu = MakeMenu(*grid);
  // A player and a world template are both supplied, so their absence cannot be the reason why
  // nothing is dropped.
  Create("Player")->SetTag("Player");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InventoryItem* item = Place(*grid, "warrior_bow_rare", {0, 0});
    item->representedItem = engine::Template::Parse(R"({"name": "DroppedBow"})", "Prefabs/Test", {});
    menu->Show(*item);
    // Clears the selection beforehand, so a record selected afterwards could only come from the
    // action under test.
    grid->SelectItem(nullptr);
    if (c.state == ItemState::None) menu->item = nullptr;
    if (c.state == ItemState::Destroyed) scene().DestroyImmediate(item->gameObject());
    if (c.state == ItemState::DestroyQueued) scene().Destroy(item->gameObject());
    // Counted after the item's state is set, so whatever destroying it did to the list is not
    // blamed on the menu.
    const size_t itemsBefore = grid->items.size();
    if (c.drop) {
      menu->Drop();
    } else {
      menu->ShowDetails();
    }
    EXPECT_FALSE(menu->gameObject()->activeSelf());
    EXPECT_EQ(grid->SelectedItem(), nullptr);
    EXPECT_EQ(grid->items.size(), itemsBefore);
    EXPECT_EQ(scene().Find("DroppedBow"), nullptr);
    // Frees cell (0, 0) for the next case, and the step lets queued destruction finish before
    // another item is placed there.
    grid->ClearInventory();
    StepFrames(1);
  }
}

// Adds the input and event systems, so that events from InputFeed reach the menu and its controls
// as frames are stepped.
class ContextMenuPressTest : public ContextMenuTest {
 protected:
  ContextMenuPressTest() {
    scene().GetSystem<engine::InputSystem>();
    scene().GetSystem<engine::EventSystem>();
  }

  // Steps until the menu is hidden; the game time at which that happened, or -1.
  float TimeHidden(ContextMenu& menu, const std::function<void(int frame)>& perFrame = {}) {
    // The limit of 60 frames makes a menu that never closes return -1 instead of hanging the test.
    // The callback runs before the step, so what it feeds takes effect in that same step.
    for (int frame = 0; frame < 60; ++frame) {
      if (perFrame) perFrame(frame);
      StepFrames(1);
      if (!menu.gameObject()->activeSelf()) return engine::Time::time();
    }
    return -1;
  }
};

TEST_F(ContextMenuPressTest, EveryPressClosesTheMenuATenthOfASecondLater) {
  Inventory* grid = MakeGrid(3, 3);
  ContextMenu* menu = MakeMenu(*grid);
  InventoryItem* item = Place(*grid, "warrior_bow_rare", {0, 0});
  menu->Show(*item);
  engine::InputFeed::MovePointer({500, 900});  // away from the menu's controls
  StepFrames(1);
  engine::InputFeed::PressPointer();
  engine::InputFeed::ReleasePointer();
  StepFrames(1);
  // The press has been processed by now, yet the menu must still be showing, since the close is
  // delayed.
  ASSERT_TRUE(menu->gameObject()->activeSelf());
  const float firstPress = engine::Time::time();
  // A second press 0.05 s later starts its own close, which cannot keep the first one from closing.
  const float hiddenAt = TimeHidden(*menu, [](int frame) {
    // Frames count from 0, so this press takes effect in the third step after the first one.
    if (frame == 2) {
      engine::InputFeed::PressPointer();
      engine::InputFeed::ReleasePointer();
    }
  });
  // The tolerance is one step because hiding is only noticed at the end of a frame. If the second
  // press restarted the delay, the menu would hide after about 0.15 s instead of 0.1 s and this
  // would fail.
  EXPECT_NEAR(hiddenAt - firstPress, ContextMenu::kHideDelay, kStep + 1e-4f);
}

// A control acts on release, so it acts only when released before the press has closed the menu.
TEST_F(ContextMenuPressTest, AControlActsOnlyWhenReleasedWithinTheTenth) {
  // Three frames last about 0.05 s, inside the delay of a tenth, so the control acts. Nine last
  // about 0.15 s, by which time the menu has hidden and the release does nothing.
  for (const int holdFrames : {3, 9}) {
    SCOPED_TRACE(holdFrames);
    Inventory* grid = MakeGrid(3, 3);
    ContextMenu* menu = MakeMenu(*grid);
    InventoryItem* item = Place(*grid, "warrior_bow_rare", {0, 0});
    menu->Show(*item);
    StepFrames(1);
    engine::Vec3 corners[4];
    details->gameObject()->GetComponent<engine::RectTransform>()->GetWorldCorners(corners);
    // Corners 0 and 2 are diagonally opposite, so their midpoint is the control's centre whatever
    // its pivot.
    engine::InputFeed::MovePointer(engine::ScreenSpace::WorldToScreen((corners[0] + corners[2]) * 0.5f));
    StepFrames(1);
    engine::InputFeed::PressPointer();
    StepFrames(holdFrames);
    engine::InputFeed::ReleasePointer();
    // Twelve more frames, about 0.2 s, outlast the delay for the short hold as well.
    StepFrames(12);
    EXPECT_FALSE(menu->gameObject()->activeSelf());
    EXPECT_EQ(grid->SelectedItem() != nullptr, holdFrames * kStep < ContextMenu::kHideDelay);
    // The next pass builds its own grid and menu, so this pair must be gone before then or the old
    // objects would still be there under the pointer.
    scene().DestroyImmediate(grid->gameObject());
    scene().DestroyImmediate(menu->gameObject());
  }
}

// Adds the component that opens the menu, so these tests press on items rather than calling Show,
// except where only the placement matters.
class ContextMenuOpenerTest : public ContextMenuPressTest {
 protected:
  ContextMenuOpenerTest() { Create("HUD")->AddComponent<ContextMenuOpener>(); }

  static engine::Vec2 CentreOf(const InventoryItem& item) {
    engine::Vec3 corners[4];
    item.gameObject()->GetComponent<engine::RectTransform>()->GetWorldCorners(corners);
    return engine::ScreenSpace::WorldToScreen((corners[0] + corners[2]) * 0.5f);
  }
  // Press and release go into separate frames, and the pointer moves in the same frame as the
  // press. Two frames are shorter than the hide delay, so a menu opened by the press can still be
  // examined afterwards.
  void PressAt(engine::Vec2 point, int button) {
    engine::InputFeed::MovePointer(point);
    engine::InputFeed::PressPointer(button);
    StepFrames(1);
    engine::InputFeed::ReleasePointer(button);
    StepFrames(1);
  }
  static engine::Vec2 MenuTopLeft(const ContextMenu& menu) {
    engine::Vec3 corners[4];
    menu.gameObject()->GetComponent<engine::RectTransform>()->GetWorldCorners(corners);
    // Corner 1 is the top-left one, which lies on the pointer when the pivot is (0, 1) and the
    // menu has not been shifted to fit.
    return engine::ScreenSpace::WorldToScreen(corners[1]);
  }
};

TEST_F(ContextMenuOpenerTest, TheRightButtonOnAnItemInTheGridOrBesideItOpensTheMenuForItAtThePointer) {
  Inventory* grid = MakeGrid(3, 3, 1);
  ContextMenu* menu = MakeMenu(*grid);
  auto* rect = menu->gameObject()->GetComponent<engine::RectTransform>();
  rect->SetPivot({0, 1});  // the top-left corner at the pointer, as the scene's menu
  InventoryItem* placed = Place(*grid, "warrior_catapult_rare", {0, 0});
  // Stands the slot away from the placed item, so a press at either item's centre can only mean
  // that item.
  grid->NonInventoryItemSlots()[0]->SetPosition(grid->transform()->TransformPoint({200, -40, 0}));
  InventoryItem* beside = grid->AddItemOutSide("warrior_potion_common");
  StepFrames(30);  // its glide into the slot

  PressAt(CentreOf(*placed), 0);  // the left button opens nothing
  EXPECT_FALSE(menu->gameObject()->activeSelf());
  for (InventoryItem* item : {placed, beside}) {
    PressAt(CentreOf(*item), ContextMenuOpener::kMenuButton);
    EXPECT_TRUE(menu->gameObject()->activeSelf());
    EXPECT_EQ(menu->item.Get(), item);
    const engine::Vec2 corner = MenuTopLeft(*menu);
    EXPECT_NEAR(corner.x, CentreOf(*item).x, 0.5f);
    EXPECT_NEAR(corner.y, CentreOf(*item).y, 0.5f);
    // Hides it so that the next pass has to open it again, and so that the press on nothing after
    // the loop starts from a hidden menu.
    menu->Hide();
  }
  PressAt({5, 5}, ContextMenuOpener::kMenuButton);  // on nothing
  EXPECT_FALSE(menu->gameObject()->activeSelf());
}

TEST_F(ContextMenuOpenerTest, OpenedAtTheScreensEdgesTheMenuStaysInsideTheScreen) {
  Inventory* grid = MakeGrid(3, 3);
  ContextMenu* menu = MakeMenu(*grid);
  auto* rect = menu->gameObject()->GetComponent<engine::RectTransform>();
  rect->SetPivot({0, 1});
  // Large enough to overflow: with its left edge at the pointer, 2 from the right of the screen, a
  // menu 300 wide would reach about 298 beyond it at a scale of one.
  rect->SetSizeDelta({300, 200});
  InventoryItem* item = Place(*grid, "warrior_bow_rare", {0, 0});
  const engine::Vec2 screen = engine::ScreenSpace::screenSize();
  for (const engine::Vec2 pointer :
       {engine::Vec2{screen.x - 2, 2}, engine::Vec2{screen.x - 2, screen.y - 2}, engine::Vec2{2, 2}}) {
    SCOPED_TRACE(testing::Message() << pointer.x << ", " << pointer.y);
    engine::InputFeed::MovePointer(pointer);
    // A fed move takes effect only in the next frame, so the step must come before Show, which
    // places the menu by the pointer.
    StepFrames(1);
    menu->Show(*item);
    engine::Vec3 corners[4];
    rect->GetWorldCorners(corners);
    for (const engine::Vec3& corner : corners) {
      const engine::Vec2 at = engine::ScreenSpace::WorldToScreen(corner);
      // The 0.01 of slack absorbs rounding in the conversion from world to screen, since a menu
      // pushed back inside may lie exactly on the edge.
      EXPECT_GE(at.x, -0.01f);
      EXPECT_LE(at.x, screen.x + 0.01f);
      EXPECT_GE(at.y, -0.01f);
      EXPECT_LE(at.y, screen.y + 0.01f);
    }
  }
}

}  // namespace
