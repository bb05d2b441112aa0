// The data check as a modder meets it: documents in an assets folder, one report line per problem naming
// the file, the line and column of the key, the key path and what is wrong.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/data/Resources.h"
#include "game/Types.h"
#include "game/data/DataValidator.h"
#include "tests/support/TempDirectory.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kGeneral = R"({
  "Gameplay": {
    "RollFoodCost": 10,
    "StartFood": 25,
    "MaxDifficultyLevel": 1,
    "SellWarriorForFood": 3,
    "PlayerTowerStats": {"maxHealth": 1500.0, "HealthUpgradeValue": 250}
  }
}
)";

// Both types named here need a record in kEnemies and a template under Prefabs/Enemies, or the
// base set would no longer pass. Wave_1's delay is 3.0 and the boss's is 4.0, so a case can pick
// out either one by including the value in its search text.
constexpr const char* kSpawns = R"({
  "Worlds": {
    "World_1": {
      "Boss_Wave": {"BossType": "boss_sword_warlord", "StartDelay": 4.0},
      "Waves": {
        "Wave_1": {
          "StartDelay": 3.0,
          "EnemiesToSpawn": {
            "Spawn_1": {"SpawnDelay": 1.0, "EnemyType": "enemy_sword_goblin", "EnemiesCount": 2}
          }
        }
      }
    }
  }
}
)";

// Stats are given for Difficulty_1 alone, in step with the MaxDifficultyLevel of 1 in kGeneral.
// The goblin pays per kill and the boss per point of health, so both kinds of reward pass through
// the check.
constexpr const char* kEnemies = R"({
  "enemy_sword_goblin": {
    "Stats": {"Difficulty_1": {"maxHealth": 60, "attackDamage": 8, "attackRange": 0.6, "moveSpeed": 1.2}},
    "FoodPerKill": 3, "CoinsPerKill": 1
  },
  "boss_sword_warlord": {
    "Stats": {"Difficulty_1": {"maxHealth": 2500, "attackDamage": 40, "attackRange": 0.8, "moveSpeed": 0.6}},
    "FoodPer_1_HP": 0.05, "CoinsPer_1_HP": 0.02
  }
}
)";

// The weights in each object add up to 100, for example 80 + 17 + 3 for the tiers.
constexpr const char* kDrops = R"({
  "item_count_chances": {"1": 20, "2": 35, "3": 30, "4": 10, "5": 5},
  "item_tier_chances": {"common": 80, "rare": 17, "epic": 3},
  "item_type_chances": {"warrior_potion": 15, "warrior_shield": 15, "warrior_sword": 25, "warrior_bow": 25,
                        "warrior_catapult": 20}
}
)";

// Types run in the outer loop and tiers in the inner one, so index i holds tier i % 3 of type i /
// 3. Warriors relies on this order to write each record's tier, and the positions in the expected
// reports rely on which id comes first.
std::vector<std::string> WarriorIds() {
  std::vector<std::string> ids;
  for (const WarriorType type : AllValues<WarriorType>()) {
    for (const WarriorTier tier : AllValues<WarriorTier>()) ids.push_back(MakeWarriorId(tier, type));
  }
  return ids;
}

// One record a line, bow common first (line 2), then bow rare, bow epic, catapult common, ...
std::string Warriors() {
  std::string text = "{\n";
  const std::vector<std::string> ids = WarriorIds();
  for (std::size_t i = 0; i < ids.size(); ++i) {
    // This holds only while there are three tiers, numbered from 0 in the order AllValues gives
    // them. Index 4, for example, is the second type with tier 1, which is rare.
    const std::string_view tier = ToString(static_cast<WarriorTier>(i % 3));
    text += "  \"" + ids[i] + "\": {\"Tier\": \"" + std::string(tier) +
            "\", \"SpawnTime\": 5.0, \"Stats\": {\"maxHealth\": 70}, \"UpgradeCostCoinsBase\": 40}" +
            (i + 1 < ids.size() ? ",\n" : "\n");
  }
  return text + "}\n";
}

// One record a line in the same order: warrior_bow_common on line 2 with id_i 1.
std::string Catalogue() {
  std::string text = "{\"items\": [\n";
  const std::vector<std::string> ids = WarriorIds();
  for (std::size_t i = 0; i < ids.size(); ++i) {
    // The id counts from 1 while reports count records from 0, so the record with id_i 1 is
    // items[0]. Columns depend on the length of the values before a key: in the first record
    // "id_s" starts at column 15, and its 30 characters up to the next key put "width" at column
    // 45.
    text += "  {\"id_i\": " + std::to_string(i + 1) + ", \"id_s\": \"" + ids[i] +
            "\", \"width\": 1, \"height\": 2, \"shape\": \"Rectangle\", \"prefabPath\": \"Prefabs/Warriors/" +
            ids[i] + "\", \"spritePath\": \"Sprites/WarriorSprites/" + ids[i] + "\", \"description\": \"\"}" +
            (i + 1 < ids.size() ? ",\n" : "\n");
  }
  return text + "]}\n";
}

// One small fault: the first `find` in `document` becomes `replace`, and the check must say exactly
// `reports` (each line without the assets folder's path before "JSON/").
struct BrokenDocument {
  const char* name;
  // A key of the map in WriteDocuments, which is the file name without its extension. A name that
  // is not in the map would leave all six documents unbroken.
  const char* document;
  const char* find;
  // May be empty, which takes the found text out.
  const char* replace;
  // Compared as a whole list, so the order counts and an extra report fails the case as much as a
  // missing one.
  std::vector<std::string> reports;
};

class DataCheckReportTest : public ::testing::Test {
 protected:
  // Each test works on its own copy, so it can write and delete files without touching the shipped
  // assets.
  DataCheckReportTest() {
    // The shipped templates and sprite list, so that the names the documents give can be looked up.
    const fs::path shipped = fs::path(SATCHEL_SOURCE_DIR) / "assets";
    // The templates lie in subfolders such as Warriors and Enemies, which a copy that is not
    // recursive would leave out.
    fs::copy(shipped / "Prefabs", _assets / "Prefabs", fs::copy_options::recursive);
    fs::create_directories(_assets / "Sprites");
    fs::copy(shipped / "Sprites/icons.json", _assets / "Sprites/icons.json");
    // Writing a file does not create its folder, so this one must exist before WriteDocuments
    // runs.
    fs::create_directories(_assets / "JSON");
    engine::Resources::SetRoot(_assets.Path());
  }
  // The root is set through a static call and outlives the fixture. Left alone, it would still
  // name this test's folder when the next test starts.
  ~DataCheckReportTest() override { engine::Resources::SetRoot({}); }

  // Writes all six documents each time, with the fault put into one of them, or into none when
  // `broken` is null. A later call therefore also undoes the fault of the call before it.
  void WriteDocuments(const BrokenDocument* broken) {
    const std::map<std::string, std::string> texts = {
        {"generalData", kGeneral},    {"enemySpawnData", kSpawns}, {"enemiesData", kEnemies},
        {"warriorsData", Warriors()}, {"dropChanceData", kDrops},  {"itemsData", Catalogue()},
    };
    // Each pair is copied, since the map is const and the text may be changed below.
    for (auto [name, text] : texts) {
      if (broken && name == broken->document) {
        const auto at = text.find(broken->find);
        // Stops a case whose search text has gone out of date; replacing at npos would throw.
        ASSERT_NE(at, std::string::npos) << broken->find;
        text.replace(at, std::string(broken->find).size(), broken->replace);
      }
      // The stream is a temporary, so the file is closed by the end of this statement and complete
      // before the check reads it.
      std::ofstream(_assets / "JSON" / (name + ".json")) << text;
    }
  }

  // The check's report lines, with the assets folder's path taken off the front of each.
  std::vector<std::string> Reports() {
    std::vector<std::string> lines;
    const std::string root = (_assets / "").string();
    for (const DataProblem& problem : DataValidator::ForAssets().Validate()) {
      std::string line = problem.Describe();
      // Expected reports can then begin at "JSON/" wherever the temporary folder lies. A line that
      // does not begin with the root is kept whole.
      if (line.starts_with(root)) line.erase(0, root.size());
      lines.push_back(line);
    }
    return lines;
  }

  testing_support::TempDirectory _assets;
};

}  // namespace

// The other tests build on this one: a problem in the base set would add its line to the reports
// of the broken documents, and their exact comparisons would fail for a reason of no concern to
// them.
TEST_F(DataCheckReportTest, TheBaseDocumentsAndTheShippedAssetsPassClean) {
  WriteDocuments(nullptr);
  EXPECT_EQ(Reports(), std::vector<std::string>{});
  for (const fs::path& root :
       {fs::path(SATCHEL_SOURCE_DIR) / "assets", fs::path(SATCHEL_BINARY_DIR) / "assets"}) {
    // Moves the root off the temporary folder to check the assets in the source tree and in the
    // build tree. The lines are collected here without Reports, so a failure shows their full
    // paths.
    engine::Resources::SetRoot(root);
    std::vector<std::string> lines;
    for (const DataProblem& problem : DataValidator::ForAssets().Validate())
      lines.push_back(problem.Describe());
    EXPECT_EQ(lines, std::vector<std::string>{}) << root;
  }
}

// Puts one fault at a time into the base set and compares the full list of reports. Some faults
// rightly give two: a misspelt enemy type has neither a template nor an enemy record, and a
// misspelt difficulty key is unknown itself and leaves the real one missing.
TEST_F(DataCheckReportTest, EachBrokenDocumentGetsItsExactReport) {
  const std::vector<BrokenDocument> cases = {
      // Values of the wrong type, each named instead of being read as 0 or misreported.
      {"text for a number",
       "generalData",
       R"("StartFood": 25)",
       R"("StartFood": "sixty")",
       {R"(JSON/generalData.json:4:5: Gameplay/StartFood: not a number (found text "sixty"))"}},
      {"text for a cell count",
       "itemsData",
       R"("width": 1)",
       R"("width": "2")",
       {R"(JSON/itemsData.json:2:45: items[0]/width: not a number (found text "2"))"}},
      {"number for a text in the catalogue",
       "itemsData",
       R"("description": "")",
       R"("description": 5)",
       {R"(JSON/itemsData.json:2:204: items[0]/description: not text (found number 5))"}},
      {"object for a number",
       "enemiesData",
       R"("maxHealth": 60)",
       R"("maxHealth": {"base": 60})",
       {R"(JSON/enemiesData.json:3:32: enemy_sword_goblin/Stats/Difficulty_1/maxHealth: not a number (found an object))"}},
      {"number for an object",
       "enemySpawnData",
       R"("Boss_Wave": {"BossType": "boss_sword_warlord", "StartDelay": 4.0})",
       R"("Boss_Wave": 4)",
       {R"(JSON/enemySpawnData.json:4:7: Worlds/World_1/Boss_Wave: not an object (found number 4))"}},
      {"true for a weight",
       "dropChanceData",
       R"("rare": 17)",
       R"("rare": true)",
       {R"(JSON/dropChanceData.json:3:39: item_tier_chances/rare: not a number (found true))"}},

      // Names that refer to nothing.
      {"enemy type with no enemy record",
       "enemySpawnData",
       R"("EnemyType": "enemy_sword_goblin")",
       R"("EnemyType": "enemy_sword_gobln")",
       {R"(JSON/enemySpawnData.json:9:44: Worlds/World_1/Waves/Wave_1/EnemiesToSpawn/Spawn_1/EnemyType: )"
        R"(no template at "Prefabs/Enemies/enemy_sword_gobln")",
        R"(JSON/enemySpawnData.json:9:44: Worlds/World_1/Waves/Wave_1/EnemiesToSpawn/Spawn_1/EnemyType: )"
        R"("enemy_sword_gobln" names no enemy record in JSON/enemiesData)"}},
      {"boss type with no enemy record",
       "enemySpawnData",
       R"("BossType": "boss_sword_warlord")",
       R"("BossType": "boss_dragon")",
       {R"(JSON/enemySpawnData.json:4:21: Worlds/World_1/Boss_Wave/BossType: )"
        R"(no template at "Prefabs/Enemies/boss_dragon")",
        R"(JSON/enemySpawnData.json:4:21: Worlds/World_1/Boss_Wave/BossType: )"
        R"("boss_dragon" names no enemy record in JSON/enemiesData)"}},
      {"catalogue record with no warrior record",
       "itemsData",
       R"("id_s": "warrior_bow_common")",
       R"("id_s": "warrior_bow_legendary")",
       {R"(JSON/itemsData.json:2:15: items[0]/id_s: "warrior_bow_legendary" names no warrior record in )"
        R"(JSON/warriorsData)",
        R"(JSON/itemsData.json:1:2: items: no record with id_s "warrior_bow_common": rolls and merges need one)"}},
      {"catalogue record with no template",
       "itemsData",
       R"("prefabPath": "Prefabs/Warriors/warrior_bow_common")",
       R"("prefabPath": "Prefabs/Warriors/warrior_bow_commn")",
       {R"(JSON/itemsData.json:2:92: items[0]/prefabPath: no template at "Prefabs/Warriors/warrior_bow_commn")"}},
      {"catalogue record with no sprite",
       "itemsData",
       R"("spritePath": "Sprites/WarriorSprites/warrior_bow_common")",
       R"("spritePath": "Sprites/WarriorSprites/bow")",
       {R"(JSON/itemsData.json:2:145: items[0]/spritePath: no sprite at "Sprites/WarriorSprites/bow")"}},

      // Keys the game never reads.
      {"a tier the roll does not know",
       "dropChanceData",
       R"("epic": 3)",
       R"("epic": 3, "legendary": 1)",
       {R"(JSON/dropChanceData.json:3:62: item_tier_chances/legendary: unknown key, never read; the keys read )"
        R"(here are "common", "rare", "epic")"}},
      {"a misspelt key",
       "itemsData",
       R"("height": 2)",
       R"("hieght": 2)",
       {R"(JSON/itemsData.json:2:57: items[0]/hieght: unknown key, never read; did you mean "height"?)"}},
      {"a difficulty level with a leading zero",
       "enemiesData",
       R"("Difficulty_1": {"maxHealth": 60)",
       R"("Difficulty_01": {"maxHealth": 60)",
       {R"(JSON/enemiesData.json:3:15: enemy_sword_goblin/Stats/Difficulty_01: unknown key, never read; the )"
        R"(keys read here are Difficulty_1, Difficulty_2, ...)",
        R"(JSON/enemiesData.json:3:5: enemy_sword_goblin/Stats/Difficulty_1: missing: the enemy would have no )"
        R"(health, reach or speed at this difficulty level)"}},

      // Values the game cannot survive.
      {"a roll price that overflows the food",
       "generalData",
       R"("RollFoodCost": 10)",
       R"("RollFoodCost": -2147483648)",
       {R"(JSON/generalData.json:3:5: Gameplay/RollFoodCost: out of range: -2147483648 is below 0)"}},
      {"an item side of 2^31 cells",
       "itemsData",
       R"("height": 2)",
       R"("height": 2147483648)",
       {R"(JSON/itemsData.json:2:57: items[0]/height: out of range: 2147483648 is above 16)"}},
      {"a negative spawn count",
       "enemySpawnData",
       R"("EnemiesCount": 2)",
       R"("EnemiesCount": -3)",
       {R"(JSON/enemySpawnData.json:9:79: Worlds/World_1/Waves/Wave_1/EnemiesToSpawn/Spawn_1/EnemiesCount: )"
        R"(out of range: -3 is below 0)"}},
      {"a spawn time of zero",
       "warriorsData",
       R"("SpawnTime": 5.0)",
       R"("SpawnTime": 0)",
       {R"(JSON/warriorsData.json:2:44: warrior_bow_common/SpawnTime: out of range: 0 is not above 0)"}},
      {"a delay of days",
       "enemySpawnData",
       R"("StartDelay": 3.0)",
       R"("StartDelay": 86400)",
       {R"(JSON/enemySpawnData.json:7:11: Worlds/World_1/Waves/Wave_1/StartDelay: out of range: 86400 is above 3600)"}},
      {"a missing price names the object it belongs in",
       "generalData",
       R"("RollFoodCost": 10,)",
       "",
       {R"(JSON/generalData.json:2:3: Gameplay/RollFoodCost: missing; it reads as 0)"}},
  };

  for (const BrokenDocument& c : cases) {
    SCOPED_TRACE(c.name);
    WriteDocuments(&c);
    // No cleaning up is needed between cases, as the next WriteDocuments writes every document
    // again.
    EXPECT_EQ(Reports(), c.reports);
  }
}

TEST_F(DataCheckReportTest, ADocumentThatDoesNotParseIsNamedByItsFile) {
  const BrokenDocument broken{"", "warriorsData", R"("SpawnTime": 5.0,)", R"("SpawnTime": 5.0,,)", {}};
  WriteDocuments(&broken);
  fs::remove(_assets / "JSON/dropChanceData.json");
  const std::vector<std::string> reports = Reports();
  // Exactly two: the catalogue still names warriors from the unreadable document, yet that must
  // not bring a report for each of its records.
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_TRUE(reports[0].starts_with("JSON/warriorsData.json: ")) << reports[0];
  EXPECT_NE(reports[0].find("JSON at line 2, column 61: "), std::string::npos) << reports[0];
  EXPECT_EQ(reports[1], "JSON/dropChanceData: the document is missing");
}

// Uses the shipped documents in place of the small base set, since they lead to templates of every
// kind: warriors, enemies, a boss and the projectiles of both sides.
TEST_F(DataCheckReportTest, EveryTemplateTheDocumentsLeadToIsLookedFor) {
  // The shipped documents, with one template of each kind taken from the copied assets.
  const fs::path shipped = fs::path(SATCHEL_SOURCE_DIR) / "assets";
  for (const char* name :
       {"generalData", "enemySpawnData", "enemiesData", "warriorsData", "dropChanceData", "itemsData"}) {
    // The target is an existing folder, so each file is copied into it under its own name.
    fs::copy(shipped / "JSON" / (std::string(name) + ".json"), _assets / "JSON");
  }
  for (const char* removed :
       {"Prefabs/Warriors/warrior_shield_rare", "Prefabs/Enemies/enemy_sword_wolf",
        "Prefabs/Enemies/boss_sword_warlord", "Prefabs/Projectiles/warrior_catapult_epic_projectile",
        "Prefabs/Projectiles/enemy_bow_skeleton_projectile"}) {
    // Remove returns false when there was no such file, so a template that has been renamed fails
    // here and not in the checks below.
    ASSERT_TRUE(fs::remove(_assets / (std::string(removed) + ".json"))) << removed;
  }
  const std::vector<std::string> reports = Reports();
  // Compares only the end of a report, from the key path on, because lines and columns in the
  // shipped documents move whenever they are edited.
  const auto reported = [&](const std::string& keyPath, const std::string& resource) {
    const std::string line = keyPath + ": no template at \"" + resource + "\"";
    return std::any_of(reports.begin(), reports.end(),
                       [&](const std::string& report) { return report.ends_with(line); });
  };
  EXPECT_TRUE(reported("warrior_shield_rare", "Prefabs/Warriors/warrior_shield_rare"));
  // The same template is reported a second time, through the catalogue. The index counts from 0,
  // so the shipped catalogue must keep this warrior as its fourteenth record.
  EXPECT_TRUE(reported("items[13]/prefabPath", "Prefabs/Warriors/warrior_shield_rare"));
  EXPECT_TRUE(reported("Worlds/World_1/Waves/Wave_2/EnemiesToSpawn/Spawn_2/EnemyType",
                       "Prefabs/Enemies/enemy_sword_wolf"));
  EXPECT_TRUE(reported("Worlds/World_1/Boss_Wave/BossType", "Prefabs/Enemies/boss_sword_warlord"));
  // A projectile's template is named after its unit with "_projectile" added, and the report
  // carries the key of the unit's record.
  EXPECT_TRUE(reported("warrior_catapult_epic", "Prefabs/Projectiles/warrior_catapult_epic_projectile"));
  EXPECT_TRUE(reported("enemy_bow_skeleton", "Prefabs/Projectiles/enemy_bow_skeleton_projectile"));
  // Units that hit or heal have no projectile to look for.
  for (const std::string& report : reports) {
    EXPECT_EQ(report.find("sword_common_projectile"), std::string::npos) << report;
    EXPECT_EQ(report.find("potion_shaman_projectile"), std::string::npos) << report;
  }
  // The number of wolf groups is counted from the reports, so the waves can change without
  // breaking the total below.
  const auto wolfGroups = std::count_if(reports.begin(), reports.end(), [](const std::string& report) {
    return report.find("\"Prefabs/Enemies/enemy_sword_wolf\"") != std::string::npos;
  });
  EXPECT_GE(wolfGroups, 1);
  // Each spawn group of the missing enemy is named; nothing else is reported.
  EXPECT_EQ(reports.size(), 5u + static_cast<std::size_t>(wolfGroups)) << [&] {
    // The lambda is called on the spot, and only when the check fails, to print every report.
    std::string all;
    for (const std::string& report : reports) all += report + "\n";
    return all;
  }();
}
