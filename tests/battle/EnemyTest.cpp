// The enemy unit and the boss: stats by difficulty, target choice, rewards, the boss's pay, hold and release,
// and the potion enemy's heal.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/battle/WarriorsTowerController.h"
#include "game/data/GameSounds.h"
#include "tests/battle/WarriorsAndEnemiesFixture.h"

using engine::GameObject;
using engine::Vec3;
using testing_support::WarriorsAndEnemiesFixture;

namespace {

class EnemyTest : public WarriorsAndEnemiesFixture {
 protected:
  // Empties the scene between the rows of a table, so that no unit or recorded call from one row
  // reaches the next.
  void ClearBattlefield() {
    // The roots are copied first because destroying an object changes the scene's own list while
    // it would be walked.
    std::vector<GameObject*> roots;
    for (engine::Transform* root : scene().roots()) roots.push_back(root->gameObject());
    // Destroyed at once, not queued: the next row searches for targets without a frame in between
    // and would still find the old units.
    for (GameObject* root : roots) scene().DestroyImmediate(root);
    flow.calls.clear();
    flow.effectPositions.clear();
  }
};

TEST_F(EnemyTest, StatsComeFromTheBlockOfTheRunsDifficulty) {
  struct Case {
    int difficulty;
    float health, attack, range;
  };
  const Case cases[] = {{1, 40, 5, 1}, {2, 80, 9, 1}, {3, 0, 0, 0}};  // no block for 3: zeros
  for (const Case& c : cases) {
    // Set before the enemy is made, since no frame runs between its making and the checks: the
    // stats are taken over as it is created.
    flow.difficultyLevel = c.difficulty;
    EnemyController* enemy = MakeEnemy("enemy_sword_goblin", {});
    SCOPED_TRACE(c.difficulty);
    EXPECT_FLOAT_EQ(enemy->maxHealth, c.health);
    EXPECT_FLOAT_EQ(enemy->currentHealth, c.health);
    EXPECT_FLOAT_EQ(enemy->attackDamage, c.attack);
    EXPECT_FLOAT_EQ(enemy->attackRange, c.range);
    EXPECT_EQ(enemy->WarriorType, WarriorType::Sword);
  }
}

TEST_F(EnemyTest, MalformedIdentifierRemovesTheHalfMadeEnemyWithAWarning) {
  MakeEnemy("enemy", {});
  EXPECT_TRUE(log.Contains("'enemy'", engine::LogLevel::Warning));
  // The husk is only queued for destruction, so it takes a frame until the tag search no longer
  // finds it.
  StepFrames(1);
  EXPECT_TRUE(scene().FindGameObjectsWithTag("Enemy").empty()) << "no tagged husk blocks the wave's end";
}

TEST_F(EnemyTest, ChoosesTheNearestLiveWarriorWithinFiveReachesUnlessTheTowerIsNearer) {
  struct Case {
    const char* name;
    std::vector<std::pair<Vec3, bool>> warriors;  // position, dead
    std::optional<Vec3> tower;
    const char* expected;  // "w0", "w1", "Tower" or "" for none
  };
  // The goblin stands at the origin with reach 1: the chase limit is 5.
  const Case cases[] = {
      {"nearest warrior", {{{3, 0, 0}, false}, {{2, 0, 0}, false}}, Vec3{-20, 0, 0}, "w1"},
      // Points (0, -2) and (2, 0): both exactly 2 away.
      {"a tie goes to the first found",
       {{{-0.125f, -2.125f, 0}, false}, {{1.875f, -0.125f, 0}, false}},
       std::nullopt,
       "w0"},
      {"a dead warrior is never chosen", {{{1, 0, 0}, true}}, Vec3{-20, 0, 0}, "Tower"},
      {"a nearer tower wins even with warriors in reach", {{{0.8f, 0, 0}, false}}, Vec3{0, 0.5f, 0}, "Tower"},
      // The warrior's point is (2, 0) exactly: a tie with the tower, which the warrior keeps.
      {"the tower only when strictly nearer", {{{1.875f, -0.125f, 0}, false}}, Vec3{-2, 0, 0}, "w0"},
      {"beyond five reaches: the tower, however far", {{{6, 0, 0}, false}}, Vec3{-50, 0, 0}, "Tower"},
      {"beyond five reaches and no tower: none", {{{6, 0, 0}, false}}, std::nullopt, ""},
      {"no warriors: the tower", {}, Vec3{-50, 0, 0}, "Tower"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearBattlefield();
    EnemyController* enemy = MakeEnemy("enemy_sword_goblin", {});
    for (size_t i = 0; i < c.warriors.size(); ++i) {
      WarriorController* warrior = MakeWarrior("warrior_sword_common", c.warriors[i].first);
      warrior->gameObject()->name = "w" + std::to_string(i);
      // Only the flag is set and the object stays in the scene, so the search has to look at the
      // flag and cannot rely on the dead being gone.
      warrior->isDead = c.warriors[i].second;
      Size(warrior, {0.5f, 0.5f});
    }
    if (c.tower) MakeTower(*c.tower);
    enemy->TargetSearch();
    GameObject* target = enemy->EnemyTarget.Get();
    EXPECT_EQ(target ? target->name : std::string(), c.expected);
    // The search also notes the size of what it chose. A tower or no target leaves it at zero, so
    // no size from an earlier warrior may linger.
    const Vec3 expectedSize = target && target->name != "Tower" ? Vec3{0.5f, 0.5f, 0} : Vec3{};
    EXPECT_EQ(enemy->WarriorSize, expectedSize);
  }
}

TEST_F(EnemyTest, AKillPaysFoodAndCoinsByDifficultyOnceAndTheBossWinsInstead) {
  struct Case {
    int difficulty;
    const char* coins;
  };
  // C + C * (D^3 - 1) * 10 with C = 5.
  const Case cases[] = {{1, "CollectGameplayCoins 5"},
                        {2, "CollectGameplayCoins 355"},
                        {3, "CollectGameplayCoins 1305"},
                        {4, "CollectGameplayCoins 3155"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.difficulty);
    ClearBattlefield();
    flow.difficultyLevel = c.difficulty;
    EnemyController* enemy = MakeEnemy("enemy_sword_goblin", {3, 4, 0});
    enemy->currentHealth = 1;
    enemy->Damage(1000);
    enemy->Damage(1000);  // a second lethal hit in the same frame pays nothing more
    EXPECT_EQ(flow.calls, (std::vector<std::string>{"CollectFood 2", c.coins}));
    // One position for the food and one for the coins, both where the enemy died.
    EXPECT_EQ(flow.effectPositions, (std::vector<Vec3>{{3, 4, 0}, {3, 4, 0}}));
    EXPECT_EQ(CountNamed("DieEffect"), 1);
    StepFrames(1);
  }
  ClearBattlefield();
  EnemyController* boss = MakeBoss({});
  // The difficulty is still 4 from the last row, but the boss's 4 coins come from the 4 points of
  // damage at 1 coin each, and the 1 food from 4 * 0.25.
  boss->currentHealth = 1;
  boss->Damage(4);
  EXPECT_EQ(flow.calls, (std::vector<std::string>{"CollectFood 1", "CollectGameplayCoins 4", "WinGame"}))
      << "the boss pays for the hit, then wins the run without a kill reward";
}

TEST_F(EnemyTest, TheBossPaysTheCeilingOfItsRatesTimesTheWholeHit) {
  struct Case {
    float damage;
    const char* food;
    const char* coins;
  };
  // FoodPer_1_HP 0.25, CoinsPer_1_HP 1.
  const Case cases[] = {{10, "CollectFood 3", "CollectGameplayCoins 10"},
                        {0.1f, "CollectFood 1", "CollectGameplayCoins 1"},
                        {8, "CollectFood 2", "CollectGameplayCoins 8"},
                        {0, "CollectFood 0", "CollectGameplayCoins 0"}};
  // One boss takes all four rows, 18.1 damage together, and has to outlive them, or WinGame would
  // join the expected calls.
  EnemyController* boss = MakeBoss({1, 2, 0});
  for (const Case& c : cases) {
    flow.calls.clear();
    boss->Damage(c.damage);
    EXPECT_EQ(flow.calls, (std::vector<std::string>{c.food, c.coins})) << "a hit of " << c.damage;
  }
  flow.calls.clear();
  // 5 health are left and the hit is 100, yet the pay is 100 * 0.25 = 25 food and 100 coins: the
  // damage is not cut to the remaining health first.
  boss->currentHealth = 5;
  boss->Damage(100);
  EXPECT_EQ(flow.calls, (std::vector<std::string>{"CollectFood 25", "CollectGameplayCoins 100", "WinGame"}))
      << "the part past the remaining health pays too";
}

TEST_F(EnemyTest, TheBossHoldsTheSpawnersCourseUntilReleasedAndStrikesWhatComesInReach) {
  EnemyController* boss = MakeBoss({0, 0, 0});
  auto* agent = boss->gameObject()->AddComponent<engine::NavMeshAgent>();
  auto* body = boss->gameObject()->AddComponent<engine::Rigidbody2D>();
  // The boss gets its agent and body by hand, with the agent off and the body kinematic, so that
  // the checks after BossEnter show it switching both over.
  boss->navMeshAgentInst = agent;
  boss->rigidBody = body;
  body->isKinematic = true;
  agent->SetEnabled(false);
  GameObject* tower = MakeTower({-30, 0, 0});

  boss->BossEnter();
  EXPECT_TRUE(agent->enabled());
  EXPECT_FALSE(body->isKinematic);
  EXPECT_TRUE(boss->isMoving);
  EXPECT_FLOAT_EQ(agent->speed, 1);
  agent->SetDestination({0, 8, 0});  // the spawner sends it to its stop point
  StepFrames(5);
  EXPECT_EQ(boss->EnemyTarget.Get(), tower);
  EXPECT_EQ(agent->destination(), (Vec3{0, 8, 0})) << "its own targeting leaves the stop point alone";
  EXPECT_TRUE(boss->isBossWalking);

  WarriorController* warrior = MakeWarrior("warrior_sword_common", {1, 0, 0});
  // The warrior is only something to hit; switched off, it neither moves nor strikes back.
  warrior->SetEnabled(false);
  ASSERT_TRUE(StepUntil([&] { return warrior->currentHealth < warrior->maxHealth; }, 240))
      << "held, it still strikes within its reach";
  // The wait stops in the first frame that shows lost health, so this is a single blow, from 100
  // to 80.
  EXPECT_FLOAT_EQ(warrior->currentHealth, 80);
  EXPECT_EQ(agent->destination(), (Vec3{0, 8, 0}));

  // With the warrior gone the tower is the only target left, which makes the destination after the
  // release unambiguous.
  scene().DestroyImmediate(warrior->gameObject());
  boss->ActivateBossMovement();
  StepFrames(1);
  EXPECT_EQ(agent->destination(), (Vec3{-30, 0, 0})) << "released, it goes for its target";
}

TEST_F(EnemyTest, AttacksALiveTowerButNotAFallenOneThoughItIsStillChosen) {
  EnemyController* enemy = MakeEnemy("enemy_sword_goblin", {0, 0, 0});
  GameObject* tower = MakeTower({0.5f, 0, 0});
  auto* towerController = tower->GetComponent<WarriorsTowerController>();
  // The tower is well within the reach of 1. Unlike a dead warrior, a fallen tower is still chosen
  // by the search; it is the attack that checks whether it stands.
  towerController->isDead = true;
  StepFrames(90);
  EXPECT_EQ(enemy->EnemyTarget.Get(), tower);
  EXPECT_GT(enemy->lastAttackTime, 0) << "the gate still restarts the cooldown";
  EXPECT_FALSE(enemy->EnemyAttacked) << "a fallen tower is not attacked";

  towerController->isDead = false;
  ASSERT_TRUE(StepUntil([&] { return enemy->EnemyAttacked.Get() == tower; }, 120));
  // The blow lands some frames after the attack begins, so its sound needs a wait of its own.
  // Exactly one entry also shows that nothing was struck while the tower was down.
  ASSERT_TRUE(StepUntil([&] { return !soundOutput.Effects().empty(); }, 30));
  EXPECT_EQ(soundOutput.Effects(), (std::vector<std::string>{GameSounds::kSwordHit}))
      << "the hit reached the tower";
}

TEST_F(EnemyTest, APotionEnemyHealsEnemiesInReachItselfIncludedButNeverTheBoss) {
  EnemyController* shaman = MakeEnemy("enemy_potion_shaman", {0, 0, 0});  // reach 2, power 6
  EnemyController* ally = MakeEnemy("enemy_sword_goblin", {1.5f, 0, 0});
  // At 0.5 the boss is closer than the healed ally at 1.5, so it is left out for being the boss
  // and not for its distance.
  EnemyController* boss = MakeBoss({0.5f, 0, 0});
  for (EnemyController* enemy : {shaman, ally, boss}) enemy->currentHealth = 10;
  WarriorController* warrior = MakeWarrior("warrior_sword_common", {});
  Size(warrior, {3, 4});
  // The healer itself is included by another rule than its allies: its reach must cover half the
  // planar size of its target. For (3, 4) the length is 5 and the half 2.5, which a reach of 2
  // does not cover.
  shaman->WarriorSize = {3, 4, 0};  // the size of its own target: half its planar length is 2.5
  shaman->DoHealWarriors();
  EXPECT_FLOAT_EQ(ally->currentHealth, 16);
  EXPECT_FLOAT_EQ(boss->currentHealth, 10);
  EXPECT_FLOAT_EQ(shaman->currentHealth, 10) << "its reach does not cover half its target's size";
  // Exactly 2.5 is enough, so the limit is inclusive, and the power of 6 lifts the health from 10
  // to 16.
  shaman->attackRange = 2.5f;
  shaman->DoHealWarriors();
  EXPECT_FLOAT_EQ(shaman->currentHealth, 16);
  EXPECT_FLOAT_EQ(shaman->maxHealth, 30);
  shaman->Heal(100);
  // A heal stops at the maximum: 16 + 100 ends at 30.
  EXPECT_FLOAT_EQ(shaman->currentHealth, 30);
}

}  // namespace
