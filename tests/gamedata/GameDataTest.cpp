/*
 * Checks how GameData turns its JSON documents into stats, rewards and prices, and how it loads
 * those documents. The value tests share a small set of documents written inline, so their
 * expected numbers do not depend on the shipped files. The load tests go through Load instead,
 * once with the shipped documents and once with a temporary folder, while a log capture records
 * the errors. Across both groups, absent data is expected to read as zero and not to fail.
 */
#include "game/data/GameData.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/StaticResets.h"
#include "engine/data/Resources.h"
#include "tests/support/TempDirectory.h"

namespace {

using engine::JsonNode;

// The values are chosen for their edges: fractions that must be cut, negative numbers, a warrior
// without maxHealth and an enemy whose second difficulty block is incomplete. Changing one of them
// changes expected results in several tests.
GameData Documents() {
  GameData data;
  data.generalData = JsonNode::Parse(R"({"Gameplay": {"RollFoodCost": 3.9}})");
  data.warriorsData = JsonNode::Parse(R"({
    "warrior_sword_common": {
      "Stats": {"maxHealth": 100, "attackDamage": 14.5, "healPower": 3, "shieldPower": 2,
                "attackRange": 1.5, "attackCooldown": 0.8, "moveSpeed": 2.25},
      "UpgradeHealthStep": 10, "UpgradeDamageStep": 3
    },
    "warrior_bow_common": {"UpgradeHealthStep": 5, "UpgradeDamageStep": 2.9,
                           "Stats": {"attackDamage": -2.7}}
  })");
  data.enemiesData = JsonNode::Parse(R"({
    "enemy_sword_goblin": {
      "Stats": {"Difficulty_1": {"maxHealth": 50, "attackDamage": 4, "attackRange": 1, "attackCooldown": 1.5,
                                 "moveSpeed": 1.25, "healPower": 0},
                "Difficulty_2": {"maxHealth": 80, "attackDamage": 7.5}},
      "CoinsPerKill": 2
    },
    "enemy_potion_shaman": {"CoinsPerKill": 5},
    "enemy_bow_archer": {"CoinsPerKill": -3}
  })");
  return data;
}

TEST(GameDataTest, WarriorStatsGrowWithTheLevelByTheirStep) {
  struct Case {
    const char* id;
    UnitStat stat;
    int level;
    float expected;
  };
  // The value is the base plus the step times (level - 1): health at level 3 is 100 + 10 * 2 =
  // 120, and damage at level 4 is 14.5 + 3 * 3 = 23.5. Heal and shield power grow by the damage
  // step, so 3 becomes 6 and 2 becomes 5 at level 2. For the bow, the step 2.9 counts as 2, giving
  // -2.7 + 2 = -0.7. At INT_MAX the growth is about 21 billion, beyond 32 bits.
  const Case cases[] = {
      {"warrior_sword_common", UnitStat::MaxHealth, 1, 100},
      {"warrior_sword_common", UnitStat::MaxHealth, 3, 120},
      {"warrior_sword_common", UnitStat::AttackDamage, 1, 14.5f},
      {"warrior_sword_common", UnitStat::AttackDamage, 4, 23.5f},
      {"warrior_sword_common", UnitStat::HealPower, 2, 6},
      {"warrior_sword_common", UnitStat::ShieldPower, 2, 5},
      // Reach, cooldown and speed have no step.
      {"warrior_sword_common", UnitStat::AttackRange, 5, 1.5f},
      {"warrior_sword_common", UnitStat::AttackCooldown, 5, 0.8f},
      {"warrior_sword_common", UnitStat::MoveSpeed, 5, 2.25f},
      // A missing base reads as 0 and the step still applies; a fractional step is cut to an integer.
      {"warrior_bow_common", UnitStat::MaxHealth, 3, 10},
      {"warrior_bow_common", UnitStat::AttackDamage, 2, -0.7f},
      {"warrior_catapult_epic", UnitStat::MaxHealth, 7, 0},
      // The step times the level is taken in integers wide enough not to wrap.
      {"warrior_sword_common", UnitStat::MaxHealth, INT_MAX, 100 + 10 * (static_cast<float>(INT_MAX) - 1)},
  };
  const GameData data = Documents();
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(data.WarriorStat(c.id, c.stat, c.level), c.expected)
        << c.id << " " << StatKey(c.stat) << " at level " << c.level;
  }
}

// The cut goes towards zero and not down, which the negative value shows: -2.7 becomes -2, not -3.
// An unknown warrior or an absent stat gives 0.
TEST(GameDataTest, GridStatsAreTheLevelOneValuesCutToIntegers) {
  const GameData data = Documents();
  EXPECT_EQ(data.WarriorStatAsInt("warrior_sword_common", UnitStat::AttackDamage), 14);
  EXPECT_EQ(data.WarriorStatAsInt("warrior_bow_common", UnitStat::AttackDamage), -2);
  EXPECT_EQ(data.WarriorStatAsInt("warrior_bow_common", UnitStat::HealPower), 0);
  EXPECT_EQ(data.WarriorStatAsInt("no_such_warrior", UnitStat::ShieldPower), 0);
}

TEST(GameDataTest, EnemyStatsComeFromTheirDifficultyBlock) {
  struct Case {
    const char* id;
    UnitStat stat;
    int difficulty;
    float expected;
  };
  // A block stands alone: a stat absent from Difficulty_2 is not taken from Difficulty_1, and a
  // level past the last block does not fall back to the last one.
  const Case cases[] = {
      {"enemy_sword_goblin", UnitStat::MaxHealth, 1, 50},
      {"enemy_sword_goblin", UnitStat::MaxHealth, 2, 80},
      {"enemy_sword_goblin", UnitStat::AttackDamage, 2, 7.5f},
      {"enemy_sword_goblin", UnitStat::MoveSpeed, 1, 1.25f},
      {"enemy_sword_goblin", UnitStat::AttackCooldown, 2, 0},  // absent from that block
      {"enemy_sword_goblin", UnitStat::MaxHealth, 3, 0},       // no such block: all zero
      {"enemy_sword_goblin", UnitStat::MaxHealth, 0, 0},
      {"enemy_unknown", UnitStat::MaxHealth, 1, 0},
  };
  const GameData data = Documents();
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(data.EnemyStat(c.id, c.stat, c.difficulty), c.expected)
        << c.id << " " << StatKey(c.stat) << " at difficulty " << c.difficulty;
  }
}

TEST(GameDataTest, KillRewardsGrowWithTheCubeOfTheDifficulty) {
  struct Case {
    const char* id;
    int difficulty;
    int64_t expected;
  };
  // The expected numbers follow base * (1 + 10 * (difficulty^3 - 1)). At difficulty 2 the factor
  // is 1 + 10 * 7 = 71, so 2 gives 142 and 5 gives 355; at difficulty 3 it is 1 + 10 * 26 = 261,
  // so 2 gives 522. The cube of INT_MAX is far outside 64 bits, and the sign of the base decides
  // which end of the range is returned.
  const Case cases[] = {
      {"enemy_sword_goblin", 1, 2},
      {"enemy_sword_goblin", 2, 142},
      {"enemy_sword_goblin", 3, 522},
      {"enemy_potion_shaman", 2, 355},
      {"enemy_unknown", 3, 0},
      // Far past any real level the reward saturates instead of wrapping into a loss.
      {"enemy_sword_goblin", INT_MAX, std::numeric_limits<int64_t>::max()},
      {"enemy_bow_archer", INT_MAX, std::numeric_limits<int64_t>::min()},
  };
  const GameData data = Documents();
  for (const Case& c : cases) {
    EXPECT_EQ(data.EnemyCoinsPerKill(c.id, c.difficulty), c.expected) << c.id << " at " << c.difficulty;
  }
}

// The price 3.9 is cut to 3, not rounded to 4, and a GameData that has loaded nothing answers 0.
TEST(GameDataTest, RollPriceAndPowerStats) {
  EXPECT_EQ(Documents().RollFoodPrice(), 3);
  EXPECT_EQ(GameData().RollFoodPrice(), 0);
  EXPECT_EQ(PowerStatOf(WarriorType::Potion), UnitStat::HealPower);
  EXPECT_EQ(PowerStatOf(WarriorType::Shield), UnitStat::ShieldPower);
  for (const WarriorType type : {WarriorType::Bow, WarriorType::Catapult, WarriorType::Sword})
    EXPECT_EQ(PowerStatOf(type), UnitStat::AttackDamage) << ToString(type);
}

class GameDataLoadTest : public ::testing::Test {
 protected:
  GameDataLoadTest() { engine::Log::SetEcho(false); }
  // The cleanup sits in the destructor so that it also runs after a failed assertion. The log
  // member is destroyed after this body, so it still exists during the resets.
  ~GameDataLoadTest() override {
    engine::StaticResets::RunAll();
    engine::Log::SetEcho(true);
  }

  engine::LogCapture log;
};

TEST_F(GameDataLoadTest, LoadsTheShippedDocumentsWithANewGenerationEachTime) {
  GameData data;
  EXPECT_EQ(data.Generation(), 0u);
  data.Load();
  const uint64_t first = data.Generation();
  EXPECT_NE(first, 0u);
  EXPECT_EQ(data.WarriorStatAsInt("warrior_sword_common", UnitStat::AttackDamage), 14);
  for (const JsonNode* document :
       {&data.generalData, &data.enemySpawnData, &data.enemiesData, &data.dropChanceData}) {
    EXPECT_GT(document->Count(), 0);
  }
  // A second object shows that generations are not counted per object: each Load gets a number
  // above all earlier ones here, so equal non-zero numbers cannot come from two different loads.
  GameData other;
  other.Load();
  data.Load();
  EXPECT_GT(other.Generation(), first);
  EXPECT_GT(data.Generation(), other.Generation());
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(GameDataLoadTest, AMissingOrInvalidDocumentReadsAsMissingAndIsLogged) {
  testing_support::TempDirectory assets;
  // An output stream does not create folders, so the JSON folder must exist before the files are
  // written.
  std::filesystem::create_directories(assets / "JSON");
  std::ofstream(assets / "JSON/generalData.json") << R"({"Gameplay": {"RollFoodCost": 4}})";
  // The text stops in the middle of an object, so this document exists but does not parse, while
  // enemiesData is not written at all. The two failures must be logged with different messages,
  // and the valid generalData must still load.
  std::ofstream(assets / "JSON/warriorsData.json") << R"({"warrior_sword_common": {"Stats": )";
  engine::Resources::SetRoot(assets.Path());
  GameData data;
  data.Load();
  EXPECT_EQ(data.RollFoodPrice(), 4);
  EXPECT_EQ(data.warriorsData.Count(), 0);
  EXPECT_TRUE(log.Contains("Data document JSON/warriorsData cannot be read", engine::LogLevel::Error));
  EXPECT_TRUE(log.Contains("Data document JSON/enemiesData is missing", engine::LogLevel::Error));
}

}  // namespace
