/*
 * Drives the player's tower controller directly in a test scene and checks its health, its bar and
 * label, and its fall. The fixture wires the tower to bar, filler, text and animator objects,
 * serves the stats through GameData, and lets a fake game flow supply the tower level and record
 * calls. A test sets stats, calls ResetTower to take them up, then applies Damage and reads the
 * result from the scene objects and the recorded calls.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/JsonNode.h"
#include "engine/ui/Text.h"
#include "game/battle/ProjectileController.h"
#include "game/battle/WarriorsTowerController.h"
#include "game/data/GameData.h"
#include "tests/support/FakeGameFlow.h"
#include "tests/support/SceneFixture.h"

namespace {

using engine::GameObject;
using engine::Vec3;

class TowerTest : public testing_support::SceneFixture {
 protected:
  TowerTest() {
    SetTowerStats(R"({"maxHealth": 500, "HealthUpgradeValue": 100})");
    GameData::SetCurrent(&data);
    GameObject* towerObject = Create("Tower");
    towerObject->SetTag("Warrior_Base");
    bar = Create("HPBar", towerObject);
    filler = Create("Filler", bar);
    label = Create("HPText", towerObject)->AddComponent<engine::Text>();
    animator = towerObject->AddComponent<engine::Animator>();
    tower = towerObject->AddComponent<WarriorsTowerController>();
    tower->HPBar_Holder = bar;
    tower->HPBarFiller = filler;
    tower->HPText = label;
    tower->towerDestroyAnimator = animator;
    // Hidden at first, so that a visible bar after ResetTower proves the reset showed it.
    bar->SetActive(false);
  }
  // The current GameData points at a member of this fixture, so it is cleared before that member
  // goes.
  ~TowerTest() override { GameData::SetCurrent(nullptr); }

  // The text is spliced in unquoted as a JSON value, so it must be a whole object; "{}" gives a
  // tower with no stats.
  void SetTowerStats(const std::string& stats) {
    data.generalData = engine::JsonNode::Parse(R"({"Gameplay": {"PlayerTowerStats": )" + stats + "}}");
  }
  float BarFraction() const { return filler->transform()->localScale().x; }
  int FallsReported() const {
    int falls = 0;
    for (const std::string& call : flow.calls) falls += call == "TowerDestroyed";
    return falls;
  }

  GameData data;
  testing_support::FakeGameFlow flow;
  GameObject* bar = nullptr;
  GameObject* filler = nullptr;
  engine::Text* label = nullptr;
  engine::Animator* animator = nullptr;
  WarriorsTowerController* tower = nullptr;
};

TEST_F(TowerTest, HealthGrowsWithTheTowerLevel) {
  struct Case {
    const char* stats;
    int level;
    float health;
  };
  // Each level above the first adds one step: 500 + 3 * 100 = 800 at level 4, and 1500.5 + 2 * 250
  // = 2000.5 at level 3. Without a step the health stays at 500.
  const Case cases[] = {
      {R"({"maxHealth": 500, "HealthUpgradeValue": 100})", 1, 500},
      {R"({"maxHealth": 500, "HealthUpgradeValue": 100})", 4, 800},
      {R"({"maxHealth": 1500.5, "HealthUpgradeValue": 250.9})", 3, 2000.5f},  // the step is an integer
      {R"({"maxHealth": 500})", 7, 500},
  };
  for (const Case& c : cases) {
    SetTowerStats(c.stats);
    flow.towerLevel = c.level;
    tower->ResetTower();
    EXPECT_EQ(tower->towerLevel, c.level);
    EXPECT_FLOAT_EQ(tower->maxHealth, c.health) << c.stats << " level " << c.level;
    EXPECT_FLOAT_EQ(tower->currentHealth, c.health);
    EXPECT_EQ(tower->currentShield, 0);
  }
}

TEST_F(TowerTest, AFullTowerShowsItsBarAndHealthAndHitsShrinkIt) {
  SetTowerStats(R"({"maxHealth": 1500, "HealthUpgradeValue": 0})");
  tower->ResetTower();
  EXPECT_TRUE(bar->activeSelf());
  EXPECT_EQ(label->text, "1,500");
  EXPECT_FLOAT_EQ(BarFraction(), 1);

  // 1500 - 375.4 leaves 1124.6: the label shows it as a whole number, while the bar keeps the
  // exact fraction, 1124.6 / 1500.
  tower->Damage(375.4f);
  EXPECT_EQ(label->text, "1,125");
  EXPECT_FLOAT_EQ(BarFraction(), 0.7497333f);
  EXPECT_FALSE(tower->isDead);

  tower->Damage(5000);  // more than is left: shows 0, empty bar, falls
  EXPECT_EQ(label->text, "0");
  EXPECT_EQ(tower->currentHealth, 0);
  EXPECT_FLOAT_EQ(BarFraction(), 0);
  EXPECT_TRUE(tower->isDead);
  EXPECT_TRUE(animator->GetBool("isDead"));
  EXPECT_EQ(flow.calls, (std::vector<std::string>{"TowerDestroyed"}));
}

TEST_F(TowerTest, FallsOnceHowEverManyHitsAreStillUnderWay) {
  tower->ResetTower();
  // A shot already flying at the tower when it falls.
  GameObject* shotObject = Create("Shot");
  shotObject->transform()->SetPosition({6, 0, 0});
  shotObject->AddComponent<ProjectileController>()->SetTarget(tower->transform(), 3, 50);
  // The reference turns empty once the shot is destroyed, which is how the wait below sees that it
  // has landed.
  const engine::Ref<GameObject> shot = shotObject;

  tower->Damage(600);
  tower->Damage(600);
  ASSERT_TRUE(StepUntil([&] { return !shot; }, 300));
  EXPECT_EQ(FallsReported(), 1);
  EXPECT_EQ(tower->currentHealth, 0);

  // The next run's tower stands again and can fall again.
  tower->ResetTower();
  EXPECT_FALSE(tower->isDead);
  EXPECT_FALSE(animator->GetBool("isDead"));
  EXPECT_FLOAT_EQ(BarFraction(), 1);
  tower->Damage(500);
  // The recorded calls are not cleared between the runs, so the second fall makes two.
  EXPECT_EQ(FallsReported(), 2);
}

TEST_F(TowerTest, ATowerWithoutHealthShowsAnEmptyBar) {
  // Dividing zero by zero would give NaN, and -20 by -20 would give a full bar.
  for (const char* stats : {R"({"maxHealth": 0})", R"({"maxHealth": -20})", "{}"}) {
    SetTowerStats(stats);
    tower->ResetTower();
    EXPECT_EQ(BarFraction(), 0) << stats;
    EXPECT_FALSE(std::isnan(filler->transform()->localScale().x)) << stats;
  }
}

}  // namespace
