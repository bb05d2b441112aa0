// The battle HUD's controls: the game speed control (the settings screen's game speed, on game time only),
// the Space key for the pause screen, and the range circle over a hovered item.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"
#include "engine/input/InputFeed.h"
#include "engine/input/InputSystem.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScreenSpace.h"
#include "engine/ui/Text.h"
#include "game/battle/UnitCombat.h"
#include "game/battle/WarriorController.h"
#include "game/data/GameSounds.h"
#include "game/flow/WarriorDeckSlotController.h"
#include "game/flow/WarriorRangeCircles.h"
#include "game/foundation/GameSettings.h"
#include "game/foundation/GlobalVars.h"
#include "game/menus/GameSpeedButton.h"
#include "game/menus/PauseMenuPopUpController.h"
#include "game/presentation/UIBackground.h"
#include "tests/flow/RunFixture.h"

using engine::InputFeed;
using engine::KeyCode;
using testing_support::kStep;

namespace {

class HudControlsTest : public testing_support::RunFixture {
 protected:
  HudControlsTest() {
    scene().GetSystem<engine::InputSystem>();
    auto* menu = inGame->GetComponent<InGameMenuController>();
    pauseScreen = Create("PauseMenuPopUp", inGame);
    pauseScreen->AddComponent<PauseMenuPopUpController>();
    pauseScreen->SetActive(false);
    menu->PauseMenuPopUpHolder = pauseScreen;
    menu->mainMenuHolder = mainMenu;
    menu->gameOverPopUpHolder = manager->gameOverPopUpControllerInst->gameObject();
    manager->gameOverPopUpControllerInst->gameObject()->SetActive(false);  // as the scene starts
  }

  // Steps frames with the wall clock keeping pace, as it does in a real run.
  void StepWithClock(int frames) {
    for (int i = 0; i < frames; ++i) {
      realtime += kStep;
      StepFrames(1);
    }
  }
  void Tap(KeyCode key) {
    InputFeed::TapKey(key);
    StepFrames(1);
  }
  // The shipped speed control, placed on the in-game screen.
  GameSpeedButton* AddSpeedButton() {
    const auto shipped = engine::Resources::LoadTemplate("Prefabs/UI/GameSpeedButton");
    if (!shipped) return nullptr;
    engine::GameObject* control = engine::Instantiate(*shipped, inGame->transform());
    return control ? control->GetComponent<GameSpeedButton>() : nullptr;
  }
  int SpawnCount() const {
    int count = 0;
    for (const engine::PlayedSound& sound : audio.Played())
      count += sound.effect == GameSounds::kDeckSlotSpawn;
    return count;
  }

  engine::GameObject* pauseScreen = nullptr;
};

TEST_F(HudControlsTest, SpaceOpensAndClosesThePauseScreenOnlyWhileTheRunShows) {
  Tap(KeyCode::Space);  // the main menu
  EXPECT_FALSE(manager->isGamePaused);

  PlayAndOpenGrid();
  Tap(KeyCode::Space);  // the main menu is still fading out
  EXPECT_FALSE(manager->isGamePaused);
  ASSERT_TRUE(StepUntil([&] { return !mainMenu->activeSelf(); }, 120));

  Tap(KeyCode::Space);
  EXPECT_TRUE(manager->isGamePaused);
  EXPECT_TRUE(pauseScreen->activeSelf());
  Tap(KeyCode::Space);
  EXPECT_FALSE(manager->isGamePaused);
  EXPECT_FALSE(pauseScreen->activeSelf());

  manager->gameOverPopUpControllerInst->gameObject()->SetActive(true);
  Tap(KeyCode::Space);
  EXPECT_FALSE(manager->isGamePaused) << "the game-over screen covers the pause control";
  EXPECT_FALSE(pauseScreen->activeSelf());
}

TEST_F(HudControlsTest, APauseScreenLeftOpenAtTheRunsEndIsClosedForTheNextRun) {
  StartFirstBattle();
  ASSERT_TRUE(StepUntil([&] { return !mainMenu->activeSelf(); }, 120));
  Tap(KeyCode::Space);  // paused in the seconds between the tower's fall and the game-over screen
  ASSERT_TRUE(pauseScreen->activeSelf());
  manager->EndGame();
  manager->ReturnToMainMenu();
  ASSERT_TRUE(StepUntil([&] { return !inGame->activeSelf(); }, 120));
  PlayAndOpenGrid();
  EXPECT_FALSE(pauseScreen->activeSelf());
  EXPECT_FALSE(manager->isGamePaused);
}

// At 3x the deck slot's cooldown and a warrior's walk take a third of the frames, while a fade on the
// unscaled step and the wall clock keep to the frames as given.
TEST_F(HudControlsTest, TheSpeedControlSpeedsUpGameTimeOnlyAndIsStoredAtOnce) {
  auto* ground = Create("Ground")->AddComponent<engine::NavMeshSurface>();
  ground->walkableRects = {-10, -5, 400, 10};
  ASSERT_TRUE(ground->BuildNavMesh());
  Create("FakeEnemy")->transform()->SetPosition({390, 1, 0});
  GameSpeedButton* speed = AddSpeedButton();
  ASSERT_NE(speed, nullptr);
  auto* button = speed->gameObject()->GetComponent<engine::Button>();
  const engine::Text* label = speed->speedText.Get();
  ASSERT_NE(label, nullptr);
  engine::GameObject* panel = Create("Backdrop", canvas);
  panel->AddComponent<engine::Image>();
  auto* backdrop = panel->AddComponent<UIBackground>();
  backdrop->TurnOff();  // each window fades it in from off

  StartFirstBattle("warrior_sword_common");
  // Two of the Common Sword's cooldowns at 1x: the wait for a spawn gives up after that.
  const int spawnWaitCap = static_cast<int>(
      2 * manager->warriorsData["warrior_sword_common"]["SpawnTime"].AsFloat() / testing_support::kStep);
  EXPECT_EQ(label->text, "1\u00D7");
  StepWithClock(60);  // the first warrior is up to its walking speed
  auto* walker = scene().FindWithTag("Warrior")->GetComponent<WarriorController>();

  struct Window {
    float walked;  // world units in 30 frames
    float faded;   // the backdrop's colour change in 30 frames
    double clock;  // wall-clock seconds in 30 frames
    int cooldownFrames;
  };
  auto measure = [&] {
    Window window{};
    const float walkedFrom = walker->transform()->position().x;
    backdrop->TurnOn();
    const float fadedFrom = panel->GetComponent<engine::Image>()->color.a;
    const double clockFrom = engine::Time::realtimeSinceStartup();
    StepWithClock(30);
    window.walked = walker->transform()->position().x - walkedFrom;
    window.faded = panel->GetComponent<engine::Image>()->color.a - fadedFrom;
    window.clock = engine::Time::realtimeSinceStartup() - clockFrom;
    backdrop->TurnOff();
    StepWithClock(90);  // the backdrop is off again
    // From one spawn to the next, so that the interval is whole at this speed.
    const auto framesToNextSpawn = [&] {
      const int spawnsBefore = SpawnCount();
      int frames = 0;
      while (SpawnCount() == spawnsBefore && frames < spawnWaitCap) {
        StepWithClock(1);
        ++frames;
      }
      return frames;
    };
    framesToNextSpawn();
    window.cooldownFrames = framesToNextSpawn();
    return window;
  };
  const Window normal = measure();

  button->onClick.Invoke();
  button->onClick.Invoke();
  EXPECT_EQ(label->text, "3\u00D7");
  EXPECT_EQ(engine::Time::timeScale(), 3);
  EXPECT_EQ(BrindlewoodGames::GlobalVars::gameSpeedTimeScale, 3);
  EXPECT_EQ(store->GetFloat("gameSpeedTimeScale", 0), 3) << "stored before the press returns";
  const Window fast = measure();

  EXPECT_NEAR(fast.walked, 3 * normal.walked, 0.05f * normal.walked);
  EXPECT_GT(normal.walked, 0.5f);
  EXPECT_NEAR(fast.cooldownFrames * 3, normal.cooldownFrames, 3);
  EXPECT_GT(normal.faded, 0.1f);
  EXPECT_FLOAT_EQ(fast.faded, normal.faded);
  EXPECT_DOUBLE_EQ(fast.clock, normal.clock);

  button->onClick.Invoke();
  EXPECT_EQ(label->text, "1\u00D7") << "3x wraps round to 1x";
  BrindlewoodGames::GameSettings::SetGameSpeed(2);  // the settings screen's own control
  StepFrames(1);
  EXPECT_EQ(label->text, "2\u00D7") << "the label follows the setting however it changed";
}

TEST_F(HudControlsTest, AHoveredItemShowsItsWarriorsReachAroundTheSpawnPointThenAroundEachOfItsWarriors) {
  auto* circles = Create("RangeCircles")->AddComponent<WarriorRangeCircles>();
  PlayAndOpenGrid();
  InventoryItem* bow = Place(*grid, "warrior_bow_common", {0, 0});
  Place(*grid, "warrior_sword_common", {3, 0});
  const engine::Vec2 onBow = engine::ScreenSpace::WorldToScreen(bow->transform()->position());
  const engine::Vec2 offEverything{1, 1};

  InputFeed::MovePointer(onBow);
  StepFrames(1);
  ASSERT_EQ(circles->Shown().size(), 1u);
  EXPECT_EQ(circles->Shown()[0].centre, manager->spawnPointWarrior->position());
  const float reach = circles->Shown()[0].radius;
  EXPECT_GT(reach, 0);
  InputFeed::MovePointer(offEverything);
  StepFrames(1);
  EXPECT_TRUE(circles->Shown().empty());

  manager->StartBattleClicked();  // each item spawns one warrior now
  StepFrames(1);
  bow->gameObject()->GetComponent<WarriorDeckSlotController>()->DoSpawn();  // a second bow
  StepFrames(1);
  InputFeed::MovePointer(onBow);
  StepFrames(1);
  std::vector<const WarriorController*> bows;
  for (engine::GameObject* object : scene().FindGameObjectsWithTag("Warrior")) {
    const auto* warrior = object->GetComponent<WarriorController>();
    if (warrior->warriorID == "warrior_bow_common") bows.push_back(warrior);
  }
  ASSERT_EQ(bows.size(), 2u);
  ASSERT_EQ(circles->Shown().size(), 2u) << "the bows only, not the sword";
  for (size_t i = 0; i < bows.size(); ++i) {
    EXPECT_FLOAT_EQ(circles->Shown()[i].radius, bows[i]->actRange) << "the warrior's own reach";
    const engine::Vec2 point =
        UnitCombat::WarriorPoint(bows[i]->transform()->position(), bows[i]->WarriorSize);
    EXPECT_EQ(circles->Shown()[i].centre, (engine::Vec3{point.x, point.y, 0}));
  }
  EXPECT_FLOAT_EQ(bows[0]->actRange, reach) << "the preparation's circle was a new warrior's reach";
  InputFeed::MovePointer(offEverything);
  StepFrames(1);
  EXPECT_TRUE(circles->Shown().empty());
}

}  // namespace
