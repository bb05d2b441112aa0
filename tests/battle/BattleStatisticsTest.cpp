// The run's statistics as the battle fills them: every blow credited once to the warrior type that struck
// it (a direct hit, a shot, an arc), the damage the warriors take and the health the potions give back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/data/RunStatistics.h"
#include "tests/battle/WarriorsAndEnemiesFixture.h"

namespace {

using engine::Ref;
using engine::Vec3;

class BattleStatisticsTest : public testing_support::WarriorsAndEnemiesFixture {
 protected:
  BattleStatisticsTest() { RunStatistics::Current().Reset(); }
  static const WarriorTypeStatistics& Of(WarriorType type) { return RunStatistics::Current().Of(type); }
  static double Sum(double WarriorTypeStatistics::*field) {
    double sum = 0;
    for (const WarriorTypeStatistics& type : RunStatistics::Current().PerType()) sum += type.*field;
    return sum;
  }
  static int64_t Kills() {
    int64_t kills = 0;
    for (const WarriorTypeStatistics& type : RunStatistics::Current().PerType()) kills += type.kills;
    return kills;
  }
};

TEST_F(BattleStatisticsTest, AScriptedBattleCountsTheHealthRemovedAndTheKillsOfEveryType) {
  const std::string muzzle = R"([{"name": "Muzzle", "transform": {"position": [0.2, 0.3, 0]}}])";
  const std::string withMuzzle = R"(, "projectileSpawnPoint": "Muzzle")";
  WriteAsset("Prefabs/Projectiles/warrior_bow_common_projectile",
             R"({"name": "Arrow", "components": [{"type": "ProjectileController"}]})");
  WriteAsset("Prefabs/Projectiles/warrior_catapult_common_projectile",
             R"({"name": "Stone", "components": [{"type": "ProjectileController", "isParabolic": true}]})");
  std::vector<WarriorController*> warriors = {
      MakeWarrior("warrior_sword_common", {0, 0, 0}),
      MakeWarrior("warrior_bow_common", {-2, 0, 0}, withMuzzle, muzzle),
      MakeWarrior("warrior_catapult_common", {-2, 1, 0}, withMuzzle, muzzle),
      MakeWarrior("warrior_potion_common", {-0.5f, 0, 0}),
  };
  std::vector<Ref<engine::GameObject>> enemies;
  for (const Vec3 at : {Vec3{0.7f, 0, 0}, Vec3{0.6f, 0.4f, 0}, Vec3{0.6f, -0.4f, 0}})
    enemies.emplace_back(MakeEnemy("enemy_sword_goblin", at)->gameObject());

  ASSERT_TRUE(StepUntil(
      [&] {
        for (const Ref<engine::GameObject>& enemy : enemies)
          if (enemy) return false;
        return true;
      },
      60 * 60));

  // Every goblin lost its 40 health, and each blow was counted once, whatever carried it.
  EXPECT_DOUBLE_EQ(Sum(&WarriorTypeStatistics::damageDealt), 3 * 40);
  EXPECT_EQ(Kills(), 3);
  for (WarriorType attacker : {WarriorType::Sword, WarriorType::Bow, WarriorType::Catapult})
    EXPECT_GT(Of(attacker).damageDealt, 0) << static_cast<int>(attacker);
  EXPECT_EQ(Of(WarriorType::Potion).damageDealt, 0);

  // The goblins struck back: what the warriors are missing is what they took less what was healed.
  double missing = 0;
  for (const WarriorController* warrior : warriors) {
    ASSERT_FALSE(warrior->isDead);
    missing += warrior->maxHealth - warrior->currentHealth;
  }
  EXPECT_GT(Of(WarriorType::Sword).damageTaken, 0);
  EXPECT_GT(Of(WarriorType::Potion).healthHealed, 0);
  EXPECT_NEAR(Sum(&WarriorTypeStatistics::damageTaken) - Of(WarriorType::Potion).healthHealed, missing, 1e-3);
}

TEST_F(BattleStatisticsTest, OnlyWhatABlowRemovesCountsAndOnlyTheBlowThatEndsTheEnemyKills) {
  EnemyController* goblin = MakeEnemy("enemy_sword_goblin", {5, 0, 0});
  goblin->SetEnabled(false);
  struct Blow {
    float damage;
    std::optional<WarriorType> by;
    double dealt;  // to that type afterwards
    int64_t kills;
  };
  const Blow blows[] = {
      {30, WarriorType::Sword, 30, 0},
      {5, std::nullopt, 30, 0},           // an enemy's shot counts for no warrior type
      {30, WarriorType::Bow, 5, 1},       // the 5 left, and the kill
      {30, WarriorType::Catapult, 0, 0},  // the same frame: already dead
  };
  for (const Blow& blow : blows) {
    goblin->Damage(blow.damage, blow.by);
    const WarriorType type = blow.by.value_or(WarriorType::Sword);
    EXPECT_DOUBLE_EQ(Of(type).damageDealt, blow.dealt) << blow.damage;
    EXPECT_EQ(Of(type).kills, blow.kills) << blow.damage;
  }

  WarriorController* shield = MakeWarrior("warrior_shield_common", {0, 0, 0});
  shield->SetEnabled(false);
  shield->Damage(150);
  shield->Heal(10);  // no healer named: not counted
  shield->Heal(30, WarriorType::Potion);
  shield->Heal(500, WarriorType::Potion);  // only the 110 up to the 200 it can hold
  EXPECT_DOUBLE_EQ(Of(WarriorType::Potion).healthHealed, 30 + 110);
  shield->Damage(1000);
  EXPECT_DOUBLE_EQ(Of(WarriorType::Shield).damageTaken, 150 + 200);
}

}  // namespace
