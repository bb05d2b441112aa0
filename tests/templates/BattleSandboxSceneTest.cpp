// The battle sandbox scene: it loads quietly, every scene field of the run's pieces is wired, and the
// battlefield is laid out the way the march and the waves expect (tower left, enemies entering from the
// right, everything the units walk to on the navigation surface).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/EngineComponents.h"
#include "engine/analytics/RecordingAnalytics.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneFile.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Components.h"
#include "game/battle/EnemySpawnerController.h"
#include "game/battle/WarriorsTowerController.h"
#include "game/flow/GameManagerController.h"
#include "game/foundation/ItemPool.h"
#include "game/inventory/Inventory.h"
#include "game/inventory/InventoryItem.h"
#include "game/menus/CoinsInGameBarController.h"
#include "game/menus/GameOverPopUpController.h"
#include "game/menus/InGameMenuController.h"
#include "game/presentation/RollingBackground.h"
#include "tests/support/SceneFixture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class BattleSandboxSceneTest : public testing_support::SceneFixture {
 protected:
  void SetUp() override {
    RegisterEngineComponents();
    RegisterGameComponents();
    engine::AnalyticsService::SetCurrent(&analytics);  // the scene's mission bridge reports to it
    // The build's copy: it holds the sprites drawn from the sprite list, which the tiles are measured by.
    Resources::SetRoot(fs::path(SATCHEL_BINARY_DIR) / "assets");
    // A fatal failure in SetUp skips the test body, so no test runs against a scene that did not
    // load. TearDown still runs and puts the globals back.
    ASSERT_TRUE(SceneFile::Load(scene(), "Scenes/BattleSandbox"));
    StepFrames(3);
    manager = GameObject::Find("GameManager")->GetComponent<GameManagerController>();
    ASSERT_NE(manager, nullptr);
  }
  void TearDown() override {
    Resources::SetRoot({});
    // The recorder is a member of this class and dies before the base class destroys the scene.
    // Clearing the pointer here keeps the scene's teardown from reaching a dead object.
    engine::AnalyticsService::SetCurrent(nullptr);
  }

  // Each line above Info becomes a test failure with its own text, so the report shows what was
  // logged and not just a count. Calling this is therefore enough to fail a test, even if the
  // result is ignored.
  int Problems() const {
    for (const LogLine& line : log.Lines()) {
      if (line.level != LogLevel::Info) ADD_FAILURE() << line.text;
    }
    return log.Count(LogLevel::Warning) + log.Count(LogLevel::Error);
  }
  // By path from the canvas, so that controls on screens that are closed are found too.
  static std::vector<std::string> CallsOf(std::string_view path) {
    const Transform* found = GameObject::Find("Canvas")->transform()->Find(path);
    // A wrong path comes back as a one-entry list, so the caller's comparison fails and prints the
    // path instead of dereferencing null.
    if (found == nullptr) return {"no object at " + std::string(path)};
    return found->gameObject()->GetComponent<Button>()->onClickCalls;
  }

  engine::RecordingAnalytics analytics;
  GameManagerController* manager = nullptr;
};

TEST_F(BattleSandboxSceneTest, LoadsQuietlyWithEverySceneFieldWired) {
  EXPECT_EQ(Problems(), 0);
  const GameManagerController& m = *manager;
  EXPECT_TRUE(m.MainMenuHolder && m.MainMenuHolder->GetComponent<CanvasGroup>());
  EXPECT_TRUE(m.InGameMenuHolder && m.InGameMenuHolder->GetComponent<CanvasGroup>() &&
              m.InGameMenuHolder->GetComponent<InGameMenuController>());
  EXPECT_TRUE(m.InGameMainHolder);
  // ASSERT is used for the references that later lines dereference. The others use EXPECT, so one
  // run reports every unwired field it can reach.
  ASSERT_TRUE(m.Inventory);
  EXPECT_TRUE(m.Inventory->gameObject()->GetComponent<Animator>()) << "the grid slides in on \"isShow\"";
  ASSERT_TRUE(m.enemySpawnerControllerInst);
  ASSERT_TRUE(m.warriorsTowerControllerInst);
  EXPECT_TRUE(m.gameOverPopUpControllerInst && m.gameOverPopUpControllerInst->gameplayCoinsText);
  EXPECT_TRUE(m.spawnPointWarrior);
  EXPECT_TRUE(m.coinsInGameBarControllerInst && m.coinsInGameBarControllerInst->targetUIElement);
  EXPECT_TRUE(m.battleButton && m.rollButton);
  EXPECT_TRUE(m.moveScreenTarget);
  EXPECT_TRUE(m.RollingBackground && !m.RollingBackground->tiles.empty());
  EXPECT_TRUE(m.PlayerChestCartAnimator);
  EXPECT_TRUE(m.currentFoodText && m.rollPriceFoodText);

  const auto* menu = m.InGameMenuHolder->GetComponent<InGameMenuController>();
  // The pause pop-up must be wired and also start closed, so both halves are checked together.
  EXPECT_TRUE(menu->PauseMenuPopUpHolder && !menu->PauseMenuPopUpHolder->activeSelf());
  EXPECT_TRUE(menu->waveText && menu->waveFillBar && menu->waveTextAnimator);

  const WarriorsTowerController& tower = *m.warriorsTowerControllerInst;
  EXPECT_EQ(tower.gameObject()->tag(), "Warrior_Base");
  EXPECT_TRUE(tower.HPBar_Holder && tower.HPBarFiller && tower.HPText);
  ASSERT_TRUE(tower.towerDestroyAnimator);
  std::vector<std::string> poses;
  for (const AnimatorState& state : tower.towerDestroyAnimator->states()) poses.push_back(state.name);
  // The vectors are compared element by element, so the order of the states matters as well as
  // their names.
  EXPECT_EQ(poses, (std::vector<std::string>{"isDead", "Die"}));

  ASSERT_NE(scene().FindObjectOfType<BrindlewoodGames::ItemPool>(), nullptr);
  // The pool names its template by resource, so a filled field proves little; loading it shows
  // that the name resolves.
  EXPECT_NE(Resources::LoadTemplate(scene().FindObjectOfType<BrindlewoodGames::ItemPool>()->Prefab), nullptr);
}

TEST_F(BattleSandboxSceneTest, ControlsCallTheRunsHandlers) {
  using Calls = std::vector<std::string>;
  // An entry is the target's scene path, a space, then component and method. Comparing whole lists
  // also fails a button that has a second call or none.
  EXPECT_EQ(CallsOf("InGame/Panel/BattleButton"),
            Calls{"/GameManager GameManagerController.StartBattleClicked"});
  EXPECT_EQ(CallsOf("InGame/Panel/RollButton"), Calls{"/GameManager GameManagerController.OnRollClicked"});
  EXPECT_EQ(CallsOf("MainMenu/Box/PlayButton"), Calls{"/GameManager GameManagerController.PlayGameClicked"});
  EXPECT_EQ(CallsOf("GameOverPopUp/Box/CollectButton"),
            Calls{"/Canvas/GameOverPopUp GameOverPopUpController.CollectCoinsClicked"});
  EXPECT_EQ(CallsOf("InGame/PauseButton"), Calls{"/Canvas/InGame InGameMenuController.PauseButtonClicked"});
}

TEST_F(BattleSandboxSceneTest, TheBattlefieldRunsFromTheTowerOnTheLeftToTheEnemiesOnTheRight) {
  const EnemySpawnerController& spawner = *manager->enemySpawnerControllerInst;
  ASSERT_TRUE(spawner.spawnPoint && spawner.bossSpawnPoint && spawner.bossStopPoint);
  const GameObject* fakeEnemy = GameObject::Find("FakeEnemy");
  ASSERT_NE(fakeEnemy, nullptr);
  // The x positions are listed from left to right as the battlefield should run. is_sorted accepts
  // equal neighbours, so two points may share an x but may not swap.
  const float order[] = {manager->warriorsTowerControllerInst->transform()->position().x,
                         manager->spawnPointWarrior->position().x,
                         manager->moveScreenTarget->position().x,
                         fakeEnemy->transform()->position().x,
                         spawner.bossStopPoint->position().x,
                         spawner.spawnPoint->position().x};
  EXPECT_TRUE(std::is_sorted(std::begin(order), std::end(order)));
  // The boss's spawn point is compared only with its stop point, because its order against the
  // ordinary spawn point is not fixed. It must lie strictly to the right, or the boss would have
  // no way to walk in.
  EXPECT_LT(spawner.bossStopPoint->position().x, spawner.bossSpawnPoint->position().x);

  // Every point a unit is placed at or walks to lies on the walkable ground.
  const NavMeshSurface* ground = scene().FindObjectOfType<NavMeshSurface>();
  ASSERT_NE(ground, nullptr);
  // The surface keeps its rectangles as one flat list of x, y, width and height. The entries 2,
  // -1, 4, 3 cover x from 2 to 6 and y from -1 to 2, edges included.
  const auto onGround = [&](Vec3 at) {
    // The i + 3 bound skips an incomplete group at the end, and an empty list puts every point off
    // the ground.
    for (size_t i = 0; i + 3 < ground->walkableRects.size(); i += 4) {
      const float* r = &ground->walkableRects[i];
      if (at.x >= r[0] && at.x <= r[0] + r[2] && at.y >= r[1] && at.y <= r[1] + r[3]) return true;
    }
    return false;
  };
  for (const Vec3 at :
       {manager->spawnPointWarrior->position(), fakeEnemy->transform()->position(),
        spawner.spawnPoint->position(), spawner.bossSpawnPoint->position(), spawner.bossStopPoint->position(),
        manager->warriorsTowerControllerInst->transform()->position()}) {
    // The coordinates are printed because the loop variable alone would not tell which of the six
    // points missed.
    EXPECT_TRUE(onGround(at)) << at.x << ", " << at.y;
  }
}

TEST_F(BattleSandboxSceneTest, TheInGameScreenOpensWithTheSceneItemsInTheGrid) {
  manager->InGameMenuHolder->SetActive(true);
  StepFrames(3);
  EXPECT_EQ(Problems(), 0);
  // The count is exact: an item added to or taken from the scene's grid has to be matched here.
  EXPECT_EQ(manager->Inventory->items.size(), 4u);
  for (const auto& item : manager->Inventory->items) EXPECT_TRUE(item) << "every listed item exists";
  EXPECT_TRUE(manager->Inventory->HasItems());

  // The backpack panel opens shown ("isShow" starts set) and slides below the window's bottom edge (canvas
  // y -360) when the flag clears, as it does at a battle start.
  const auto* panel =
      dynamic_cast<const RectTransform*>(GameObject::Find("Canvas")->transform()->Find("InGame/Panel"));
  ASSERT_NE(panel, nullptr);
  // Both helpers move half the height away from the anchored position, which gives the edges only
  // while the panel's pivot is at mid-height. At y -240 with height 220 the top is -130 and the
  // bottom -350, so the panel counts as in view.
  const auto top = [&] { return panel->anchoredPosition().y + panel->sizeDelta().y / 2; };
  // The limit is one unit below the window's edge at -360, so a panel resting on the edge still
  // passes despite rounding.
  const auto inView = [&] { return panel->anchoredPosition().y - panel->sizeDelta().y / 2 > -361; };
  auto* slide = manager->Inventory->gameObject()->GetComponent<Animator>();
  // Sixty steps of 1/60 second give the slide one second to settle before anything is measured.
  StepFrames(60);
  EXPECT_TRUE(inView()) << "the whole panel is in view";
  EXPECT_LT(top(), -100) << "and leaves the battlefield's two thirds free";
  slide->SetBool("isShow", false);
  StepFrames(60);
  // Once the top edge is below the window's bottom edge, no part of the panel can show.
  EXPECT_LT(top(), -360);
  // Setting the flag again checks that the slide also works backwards, from hidden to shown.
  slide->SetBool("isShow", true);
  StepFrames(60);
  EXPECT_TRUE(inView());
}

}  // namespace
