// The game's own scene: it loads quietly with every scene field of the run and the main menu wired, its
// controls reach the right handlers, the main-menu tabs (and the reset confirmation) switch, and the
// portrait layout keeps the backpack panel below the battlefield.
#include <gtest/gtest.h>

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
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Components.h"
#include "game/battle/EnemySpawnerController.h"
#include "game/battle/WarriorsTowerController.h"
#include "game/flow/GameManagerController.h"
#include "game/flow/VantorController.h"
#include "game/foundation/LoadAndSaveGameData.h"
#include "game/inventory/Inventory.h"
#include "game/inventory/InventoryItem.h"
#include "game/menus/BattleMenuController.h"
#include "game/menus/CoinsInGameBarController.h"
#include "game/menus/GameOverPopUpController.h"
#include "game/menus/InGameMenuController.h"
#include "game/menus/MainMenuSimpleButtonController.h"
#include "game/menus/MainMenuSimpleController.h"
#include "game/menus/SettingsMenuController.h"
#include "game/menus/UpgradeWarriorsMenuController.h"
#include "game/menus/UpperBarMainMenuController.h"
#include "game/presentation/RollingBackground.h"
#include "tests/support/SceneFixture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Shared state for the scene tests: SetUp loads Scenes/Game into the fixture's scene and keeps its
// GameManagerController in manager, and the tests reach everything else from there or by path from
// the canvas. The inherited log gathers messages from loading onwards, so a final Problems() check
// covers the whole test and not only its last step.
class GameSceneTest : public testing_support::SceneFixture {
 protected:
  // The order matters: the component types must be registered and the resource root set before the
  // scene file that names them is loaded. A failed ASSERT here makes GoogleTest skip the test
  // body, while TearDown still runs.
  void SetUp() override {
    RegisterEngineComponents();
    RegisterGameComponents();
    engine::AnalyticsService::SetCurrent(&analytics);
    // This is the assets directory under SATCHEL_BINARY_DIR, whereas ShippedTemplatesTest reads
    // the one under SATCHEL_SOURCE_DIR.
    Resources::SetRoot(fs::path(SATCHEL_BINARY_DIR) / "assets");
    ASSERT_TRUE(SceneFile::Load(scene(), "Scenes/Game"));
    // A few frames run first, so each test starts from a scene that has already been updated.
    StepFrames(3);
    manager = GameObject::Find("GameManager")->GetComponent<GameManagerController>();
    ASSERT_NE(manager, nullptr);
  }
  // The root and the current analytics are set through static calls and would outlast this test.
  // The analytics object is a member of the fixture, so leaving it current would leave a dangling
  // pointer once the fixture is destroyed.
  void TearDown() override {
    Resources::SetRoot({});
    engine::AnalyticsService::SetCurrent(nullptr);
  }

  // Each line above Info level becomes its own failure carrying its text, so a failing run shows
  // what was logged and not just a number. The returned count covers warnings and errors, and
  // callers expect 0.
  int Problems() const {
    for (const LogLine& line : log.Lines()) {
      if (line.level != LogLevel::Info) ADD_FAILURE() << line.text;
    }
    return log.Count(LogLevel::Warning) + log.Count(LogLevel::Error);
  }
  // By path from the canvas, so that objects on screens that are closed are found too.
  static GameObject* Object(std::string_view path) {
    // The path is relative to the canvas, and null comes back when nothing lies there. The canvas
    // itself must exist, since its lookup is not checked.
    Transform* found = GameObject::Find("Canvas")->transform()->Find(path);
    return found ? found->gameObject() : nullptr;
  }
  static std::vector<std::string> CallsOf(std::string_view path) {
    GameObject* object = Object(path);
    // A wrong path yields a one-entry list holding the message, so the comparison in the test
    // fails and prints the missing path instead of dereferencing null.
    if (object == nullptr) return {"no object at " + std::string(path)};
    return object->GetComponent<Button>()->onClickCalls;
  }
  // The main-menu screens shown now, by name.
  static std::vector<std::string> OpenScreens() {
    // Names come out in the order of the list below, not in the order the screens were opened.
    // Only a screen's own active flag is read, so all five objects must exist, but their parents
    // may be inactive.
    std::vector<std::string> open;
    for (const char* name : {"BattleMenu", "UpgradeMenu", "SettingsScreen", "UnitLibrary", "ResetConfirm"}) {
      if (Object(std::string("MainMenu/") + name)->activeSelf()) open.push_back(name);
    }
    return open;
  }
  // Calls the tab's controller directly instead of going through Button, so it works on any object
  // that carries a MainMenuSimpleButtonController. The 45 frames cover the half-second fade as
  // long as one step lasts at least about 11 ms (0.5 s / 45); with shorter steps the old screen
  // could still be open when the test looks.
  void Press(std::string_view tab) {
    Object(tab)->GetComponent<MainMenuSimpleButtonController>()->Clicked();
    StepFrames(45);  // the cross-fade takes half a second
  }

  engine::RecordingAnalytics analytics;
  GameManagerController* manager = nullptr;
};

TEST_F(GameSceneTest, LoadsQuietlyWithEverySceneFieldWired) {
  EXPECT_EQ(Problems(), 0);
  const GameManagerController& m = *manager;
  // In these checks && stops at the first null reference, so a field left unwired is reported as a
  // failed expectation and is not dereferenced.
  EXPECT_TRUE(m.MainMenuHolder && m.MainMenuHolder->GetComponent<CanvasGroup>());
  EXPECT_TRUE(m.InGameMenuHolder && m.InGameMenuHolder->GetComponent<CanvasGroup>() &&
              m.InGameMenuHolder->GetComponent<InGameMenuController>());
  EXPECT_TRUE(m.InGameMainHolder);
  // Fatal, unlike its neighbours, because the next line goes through this reference.
  ASSERT_TRUE(m.Inventory);
  EXPECT_TRUE(m.Inventory->gameObject()->GetComponent<Animator>());
  EXPECT_TRUE(m.enemySpawnerControllerInst && m.enemySpawnerControllerInst->spawnPoint &&
              m.enemySpawnerControllerInst->bossSpawnPoint && m.enemySpawnerControllerInst->bossStopPoint);
  EXPECT_TRUE(m.warriorsTowerControllerInst);
  EXPECT_TRUE(m.gameOverPopUpControllerInst && m.gameOverPopUpControllerInst->gameplayCoinsText);
  EXPECT_TRUE(m.spawnPointWarrior && m.moveScreenTarget && GameObject::Find("FakeEnemy"));
  EXPECT_TRUE(m.coinsInGameBarControllerInst && m.coinsInGameBarControllerInst->targetUIElement);
  EXPECT_TRUE(m.battleButton && m.rollButton);
  EXPECT_TRUE(m.RollingBackground && !m.RollingBackground->tiles.empty());
  EXPECT_TRUE(m.PlayerChestCartAnimator);
  EXPECT_TRUE(m.currentFoodText && m.rollPriceFoodText);

  const auto* menu = m.InGameMenuHolder->GetComponent<InGameMenuController>();
  // The pop-up has to be wired and also start closed, or a run would open with the pause menu
  // showing.
  EXPECT_TRUE(menu->PauseMenuPopUpHolder && !menu->PauseMenuPopUpHolder->activeSelf());
  EXPECT_TRUE(menu->waveText && menu->waveFillBar && menu->waveTextAnimator);

  EXPECT_TRUE(Object("MainMenu/BattleMenu")->GetComponent<BattleMenuController>()->difficultyText);
  EXPECT_TRUE(Object("MainMenu/CoinBar")->GetComponent<UpperBarMainMenuController>()->currentCoinsText);
  const auto* settings = Object("MainMenu/SettingsScreen")->GetComponent<SettingsMenuController>();
  ASSERT_NE(settings, nullptr);
  EXPECT_TRUE(settings->gameSpeedText && settings->gameSpeedNextButton && settings->languageText &&
              settings->screenScaleText && settings->analyticsText && settings->analyticsNextButton);
  EXPECT_NE(scene().FindObjectOfType<BrindlewoodGames::LoadAndSaveGameData>(), nullptr);
  EXPECT_NE(scene().FindObjectOfType<VantorController>(), nullptr);
  // Half of this 1920 height is the 960 that the backpack test uses as the distance from the
  // middle of the canvas to its bottom edge.
  EXPECT_EQ(GameObject::Find("Canvas")->GetComponent<Canvas>()->referenceResolution, Vec2(1080, 1920))
      << "laid out for the portrait window";
}

TEST_F(GameSceneTest, ControlsCallTheRunsHandlers) {
  using Calls = std::vector<std::string>;
  // Each expected call is written as the target's scene path, a space, then Component.Method,
  // which is the form onClickCalls holds.
  const struct {
    const char* path;
    Calls calls;
  } cases[] = {
      {"MainMenu/BattleMenu/PlayButton", {"/Canvas/MainMenu/BattleMenu BattleMenuController.OnPlayClicked"}},
      {"MainMenu/ResetConfirm/Box/Confirm",
       {"/Canvas/MainMenu/BattleMenu BattleMenuController.ResetGameClicked",
        "/Canvas/MainMenu/Tabs/BattleTab MainMenuSimpleButtonController.Clicked"}},
      {"MainMenu/ResetConfirm/Box/Cancel",
       {"/Canvas/MainMenu/Tabs/BattleTab MainMenuSimpleButtonController.Clicked"}},
      {"InGame/Panel/BattleButton", {"/GameManager GameManagerController.StartBattleClicked"}},
      {"InGame/Panel/RollButton", {"/GameManager GameManagerController.OnRollClicked"}},
      {"InGame/PauseButton", {"/Canvas/InGame InGameMenuController.PauseButtonClicked"}},
      {"InGame/PauseMenuPopUp/Box/Resume",
       {"/Canvas/InGame/PauseMenuPopUp PauseMenuPopUpController.ResumeButtonClicked"}},
      {"InGame/PauseMenuPopUp/Box/Surrender",
       {"/Canvas/InGame/PauseMenuPopUp PauseMenuPopUpController.SurrenderButtonClicked"}},
      {"GameOverPopUp/Box/CollectButton",
       {"/Canvas/GameOverPopUp GameOverPopUpController.CollectCoinsClicked"}},
  };
  // Whole lists are compared, so an extra, missing or reordered call fails. For Confirm this fixes
  // that ResetGameClicked is listed before the click that returns to the battle tab.
  for (const auto& c : cases) EXPECT_EQ(CallsOf(c.path), c.calls) << c.path;
}

TEST_F(GameSceneTest, TabsSwitchAndTheResetWaitsForItsConfirmation) {
  EXPECT_EQ(OpenScreens(), std::vector<std::string>{"BattleMenu"});
  Press("MainMenu/Tabs/UpgradeTab");
  EXPECT_EQ(OpenScreens(), std::vector<std::string>{"UpgradeMenu"});
  EXPECT_FALSE(Object("MainMenu/UpgradeMenu/Grid")->transform()->children().empty())
      << "one cell per warrior";
  Press("MainMenu/Tabs/SettingsTab");
  EXPECT_EQ(OpenScreens(), std::vector<std::string>{"SettingsScreen"});
  Press("MainMenu/Tabs/LibraryTab");
  EXPECT_EQ(OpenScreens(), std::vector<std::string>{"UnitLibrary"});
  EXPECT_FALSE(Object("MainMenu/UnitLibrary/UnitLibrary/Entries")->transform()->children().empty())
      << "a page of units";
  Press("MainMenu/Tabs/BattleTab");
  EXPECT_EQ(OpenScreens(), std::vector<std::string>{"BattleMenu"});

  // The reset control only opens the question; Cancel goes back with nothing erased.
  manager->SetCurrentDifficultyLevel(3);
  // The reset button carries the same controller as the tabs, which is why Press works on it.
  // ResetConfirm then takes the battle menu's place like any other screen.
  Press("MainMenu/BattleMenu/ResetButton");
  EXPECT_EQ(OpenScreens(), std::vector<std::string>{"ResetConfirm"});
  Press("MainMenu/Tabs/BattleTab");  // what Cancel calls
  EXPECT_EQ(OpenScreens(), std::vector<std::string>{"BattleMenu"});
  // Level 3 was set just before the question was opened, so finding it again shows that neither
  // opening nor leaving the question reset the progress.
  EXPECT_EQ(manager->CurrentDifficultyLevel(), 3);
  EXPECT_EQ(Problems(), 0);
}

TEST_F(GameSceneTest, TheBackpackPanelSlidesBetweenTheBottomEdgeAndTheBattlefield) {
  // The in-game menu is switched on directly, without starting a battle, because only the panel's
  // layout and slide are measured here.
  manager->InGameMenuHolder->SetActive(true);
  StepFrames(3);
  // Anchored position and size belong to RectTransform, so the cast gives null, and the test
  // stops, if the panel has a plain Transform.
  const auto* panel = dynamic_cast<const RectTransform*>(Object("InGame/Panel")->transform());
  ASSERT_NE(panel, nullptr);
  // Treats anchoredPosition as the panel's centre, with y counted from the middle of the canvas. A
  // panel 900 high centred at -510 would span -960 to -60: its bottom rests on the screen edge and
  // its top stays under the middle, which passes both checks below.
  const auto top = [&] { return panel->anchoredPosition().y + panel->sizeDelta().y / 2; };
  const auto bottom = [&] { return panel->anchoredPosition().y - panel->sizeDelta().y / 2; };
  auto* slide = manager->Inventory->gameObject()->GetComponent<Animator>();
  StepFrames(60);
  // The bottom edge lies at -960; the extra unit leaves room for rounding or an animation that
  // ends slightly off.
  EXPECT_GE(bottom(), -961) << "opens shown, whole in view";
  EXPECT_LT(top(), 0) << "leaving the upper half to the battlefield";
  slide->SetBool("isShow", false);
  StepFrames(60);
  // Hidden means that even the top of the panel has passed the bottom edge, so no strip of it
  // stays in view.
  EXPECT_LT(top(), -960);
  slide->SetBool("isShow", true);
  StepFrames(60);
  EXPECT_GE(bottom(), -961);
  EXPECT_EQ(Problems(), 0);
}

}  // namespace
