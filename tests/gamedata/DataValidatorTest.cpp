/*
 * Checks DataValidator against the six shipped JSON documents, first unchanged and then with
 * faults planted in memory. Documents reads the texts from disk, lets a test edit, replace or
 * remove one, and gives the validator a loader that serves those held texts, so the files
 * themselves are not changed. Validate returns a list of DataProblem values, which the tests
 * compare by document, key path and message. The planted faults build on the shipped content, so
 * positions such as items[14] or names such as Wave_10 must be updated when that content changes.
 * One test leaves the validator aside and checks the clamp in DataLimits directly.
 */
#include "game/data/DataValidator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/data/DataLimits.h"

namespace {

using Json = nlohmann::ordered_json;

// Each string serves three times: ReadShipped turns it into a file path by adding the assets
// folder and the extension, Documents uses it as the map key, and the validator's loader is asked
// for it. The spelling must therefore match what the validator requests, or the loader finds
// nothing.
const std::vector<std::string> kDocuments = {"JSON/generalData",  "JSON/enemySpawnData", "JSON/enemiesData",
                                             "JSON/warriorsData", "JSON/dropChanceData", "JSON/itemsData"};

// A file that cannot be opened gives an empty string instead of an error, since streaming its
// buffer inserts no characters. The first test asserts that no text is empty, so a wrong folder
// shows up there by path.
std::string ReadShipped(const std::string& resourcePath) {
  std::ifstream file(std::string(SATCHEL_SOURCE_DIR) + "/assets/" + resourcePath + ".json");
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The shipped documents held as texts, so that a test can edit, break or drop one of them.
class Documents {
 public:
  // Every instance reads the files afresh, so a fault planted by one test or case cannot reach the
  // next.
  Documents() {
    for (const std::string& path : kDocuments) _texts[path] = ReadShipped(path);
  }

  // Parses the held text, applies the change and writes it back as text, so the validator still
  // goes through its own parsing. The ordered JSON type keeps the keys in document order on the
  // way. The path must still be held and its text must be valid JSON, otherwise at() or Parse
  // throws; a text broken with SetText can no longer be edited.
  void Edit(const std::string& path, const std::function<void(Json&)>& change) {
    Json root = Json::parse(_texts.at(path));
    change(root);
    _texts[path] = root.dump(2);
  }
  void SetText(const std::string& path, std::string text) { _texts[path] = std::move(text); }
  void Remove(const std::string& path) { _texts.erase(path); }

  // The returned function keeps a pointer to this object, so the Documents must outlive any
  // validator using it. The text is looked up at the time of the call, which means edits made
  // after Loader() are seen too.
  DataValidator::DocumentLoader Loader() const {
    return [this](const std::string& path) -> std::optional<DataDocument> {
      const auto found = _texts.find(path);
      // An absent document is told apart from an empty one: no value here leads to the "missing"
      // problem with an empty key path, as the "document missing" case expects.
      if (found == _texts.end()) return std::nullopt;
      return DataDocument{found->second, ""};
    };
  }

 private:
  std::map<std::string, std::string> _texts;
};

// Streamed into the assertions so that a failure prints every problem found, not just a wrong
// count.
std::string DescribeAll(const std::vector<DataProblem>& problems) {
  std::string text;
  for (const DataProblem& problem : problems) text += problem.Describe() + "\n";
  return text;
}

// Returns a reference into the given document, so changes made through it land in that document.
// The non-const operator[] adds an absent key as null, hence a misspelt or renamed world would be
// created silently.
Json& FirstWorld(Json& spawns) {
  return spawns["Worlds"]["World_1"];
}

}  // namespace

// The baseline for the rest: the other tests expect only their planted faults, so a single problem
// in the shipped documents would make them fail as well. When many tests fail together, look at
// this one first.
TEST(DataValidatorTest, ShippedDocumentsHaveNoProblem) {
  Documents documents;
  for (const std::string& path : kDocuments) ASSERT_FALSE(ReadShipped(path).empty()) << path;
  const auto problems = DataValidator(documents.Loader()).Validate();
  EXPECT_TRUE(problems.empty()) << DescribeAll(problems);
}

// Two documents are damaged at once to show that validation carries on after the first problem and
// gathers the results from both.
TEST(DataValidatorTest, WaveOutOfSequenceAndMissingCatalogueRecordAreBothNamed) {
  Documents documents;
  documents.Edit("JSON/enemySpawnData", [](Json& spawns) {
    Json& waves = FirstWorld(spawns)["Waves"];
    // Renaming Wave_3 to Wave_30 produces two problems: the number 30 does not follow in the
    // sequence, and number 3 is now absent.
    waves["Wave_30"] = waves["Wave_3"];
    waves.erase("Wave_3");
  });
  documents.Edit("JSON/itemsData", [](Json& catalogue) {
    Json& items = catalogue["items"];
    for (auto it = items.begin(); it != items.end(); ++it) {
      if ((*it)["id_s"] == "warrior_bow_rare") {
        // Erasing invalidates the iterator, so the loop has to stop right here and not advance it.
        items.erase(it);
        break;
      }
    }
  });

  const auto problems = DataValidator(documents.Loader()).Validate();

  // Collecting pairs in a set makes this comparison independent of report order, but it also hides
  // repeated problems with the same document and key path.
  std::set<std::pair<std::string, std::string>> named;
  for (const DataProblem& problem : problems) named.emplace(problem.document, problem.keyPath);
  const std::set<std::pair<std::string, std::string>> expected = {
      {"JSON/enemySpawnData", "Worlds/World_1/Waves/Wave_30"},
      {"JSON/enemySpawnData", "Worlds/World_1/Waves/Wave_3"},
      {"JSON/itemsData", "items"},
  };
  EXPECT_EQ(named, expected) << DescribeAll(problems);
  // A record that is absent has no index to point at, so its key path is just "items" and only the
  // message can say which warrior is meant.
  const bool namesTheRecord = std::any_of(problems.begin(), problems.end(), [](const DataProblem& p) {
    return p.document == "JSON/itemsData" && p.message.find("warrior_bow_rare") != std::string::npos;
  });
  EXPECT_TRUE(namesTheRecord) << DescribeAll(problems);
}

// One fault planted in otherwise sound documents gives exactly the problems listed.
TEST(DataValidatorTest, EachCheckReportsItsFaultWithDocumentAndKeyPath) {
  struct Expected {
    std::string document;
    std::string keyPath;
    std::string messagePart;
  };
  // The plant function receives the whole Documents and not one JSON tree, because some cases
  // remove a document or replace it with text that does not parse. The expected problems are
  // listed in report order, and an empty list means the change must be accepted.
  struct Case {
    std::string name;
    std::function<void(Documents&)> plant;
    std::vector<Expected> expected;
  };
  // Path and change are captured by value because the returned function runs later, in the loop
  // below, when the arguments of this call are gone.
  const auto edit = [](const std::string& path, std::function<void(Json&)> change) {
    return [path, change](Documents& documents) { documents.Edit(path, change); };
  };
  const std::string group2 = "Worlds/World_1/Waves/Wave_2/EnemiesToSpawn";
  const std::vector<Case> cases = {
      {"spawn group numbered with a gap",
       edit("JSON/enemySpawnData",
            [](Json& s) {
              Json& groups = FirstWorld(s)["Waves"]["Wave_2"]["EnemiesToSpawn"];
              groups["Spawn_7"] = groups["Spawn_2"];
              groups.erase("Spawn_2");
            }),
       {{"JSON/enemySpawnData", group2 + "/Spawn_7", "out of sequence"},
        {"JSON/enemySpawnData", group2 + "/Spawn_2", "missing"}}},
      {"wave numbered from 0",
       edit("JSON/enemySpawnData",
            [](Json& s) {
              Json& waves = FirstWorld(s)["Waves"];
              Json renumbered = Json::object();
              // Shifts every number down by one: Wave_1 becomes Wave_0 and, with ten waves,
              // Wave_10 becomes Wave_9. That explains the two expected problems, a 0 that is out
              // of sequence and a 10 that is missing, while waves 1 to 9 still exist.
              for (std::size_t n = 0; n < waves.size(); ++n) {
                renumbered["Wave_" + std::to_string(n)] = waves["Wave_" + std::to_string(n + 1)];
              }
              waves = renumbered;
            }),
       {{"JSON/enemySpawnData", "Worlds/World_1/Waves/Wave_0", "out of sequence"},
        {"JSON/enemySpawnData", "Worlds/World_1/Waves/Wave_10", "missing"}}},
      {"spawn time zero",
       edit("JSON/warriorsData", [](Json& w) { w["warrior_sword_common"]["SpawnTime"] = 0; }),
       {{"JSON/warriorsData", "warrior_sword_common/SpawnTime", "0 is not above 0"}}},
      {"spawn time negative",
       edit("JSON/warriorsData", [](Json& w) { w["warrior_potion_epic"]["SpawnTime"] = -2.5; }),
       {{"JSON/warriorsData", "warrior_potion_epic/SpawnTime", "-2.5 is not above 0"}}},
      {"spawn time missing",
       edit("JSON/warriorsData", [](Json& w) { w["warrior_bow_rare"].erase("SpawnTime"); }),
       {{"JSON/warriorsData", "warrior_bow_rare/SpawnTime", "missing"}}},
      {"spawn time as text",
       edit("JSON/warriorsData", [](Json& w) { w["warrior_bow_rare"]["SpawnTime"] = "4"; }),
       {{"JSON/warriorsData", "warrior_bow_rare/SpawnTime", "not a number"}}},
      {"warrior record missing",
       edit("JSON/warriorsData", [](Json& w) { w.erase("warrior_shield_epic"); }),
       {{"JSON/warriorsData", "warrior_shield_epic", "missing"},
        {"JSON/itemsData", "items[14]/id_s", "names no warrior record"}}},
      {"warrior key not an identifier",
       edit("JSON/warriorsData", [](Json& w) { w["warrior_sword_legendary"] = w["warrior_sword_epic"]; }),
       {{"JSON/warriorsData", "warrior_sword_legendary", "not a warrior identifier"}}},
      {"tier disagrees with identifier",
       edit("JSON/warriorsData", [](Json& w) { w["warrior_sword_rare"]["Tier"] = "Epic"; }),
       {{"JSON/warriorsData", "warrior_sword_rare/Tier", "\"Rare\""}}},
      {"shape names no shape",
       edit("JSON/itemsData", [](Json& c) { c["items"][0]["shape"] = "rectangle"; }),
       {{"JSON/itemsData", "items[0]/shape", "names no shape"}}},
      {"shape missing",
       edit("JSON/itemsData", [](Json& c) { c["items"][2].erase("shape"); }),
       {{"JSON/itemsData", "items[2]/shape", "names no shape"}}},
      {"left L-shape",
       edit("JSON/itemsData", [](Json& c) { c["items"][1]["shape"] = "LShapeLeft"; }),
       {{"JSON/itemsData", "items[1]/shape", "LShapeLeft"}}},
      {"width below 1",
       edit("JSON/itemsData", [](Json& c) { c["items"][0]["width"] = 0; }),
       {{"JSON/itemsData", "items[0]/width", "below 1"}}},
      {"height below 1",
       edit("JSON/itemsData", [](Json& c) { c["items"][3]["height"] = -1; }),
       {{"JSON/itemsData", "items[3]/height", "below 1"}}},
      {"absent width and height mean 1",
       edit("JSON/itemsData",
            [](Json& c) {
              c["items"][0].erase("width");
              c["items"][0].erase("height");
            }),
       {}},
      {"duplicate id_s",
       edit("JSON/itemsData", [](Json& c) { c["items"][1]["id_s"] = c["items"][0]["id_s"]; }),
       {{"JSON/itemsData", "items[1]/id_s", "duplicate of items[0]"},
        {"JSON/itemsData", "items", "warrior_sword_rare"}}},
      {"duplicate id_i",
       edit("JSON/itemsData", [](Json& c) { c["items"][5]["id_i"] = c["items"][2]["id_i"]; }),
       {{"JSON/itemsData", "items[5]/id_i", "duplicate of items[2]"}}},
      {"two records without id_i",
       edit("JSON/itemsData",
            [](Json& c) {
              // Both records lose the key, so the two absent ids count as equal and the second
              // record is reported against the first.
              c["items"][0].erase("id_i");
              c["items"][1].erase("id_i");
            }),
       {{"JSON/itemsData", "items[1]/id_i", "duplicate of items[0]"}}},
      {"sprite path leaves the assets folder",
       edit("JSON/itemsData", [](Json& c) { c["items"][0]["spritePath"] = "Sprites/../../../etc/passwd"; }),
       {{"JSON/itemsData", "items[0]/spritePath", "is refused as a resource path: '..' segment"}}},
      {"template path with a space",
       edit("JSON/itemsData", [](Json& c) { c["items"][0]["prefabPath"] = "Prefabs/Warriors/sword common"; }),
       {{"JSON/itemsData", "items[0]/prefabPath",
         "is refused as a resource path: character ' ' is not allowed"}}},
      {"negative drop weight",
       edit("JSON/dropChanceData", [](Json& d) { d["item_tier_chances"]["rare"] = -1; }),
       {{"JSON/dropChanceData", "item_tier_chances/rare", "-1 is below 0"}}},
      {"a short unknown key gets the keys read, not a guess",
       edit("JSON/dropChanceData", [](Json& d) { d["item_count_chances"]["6"] = 1; }),
       {{"JSON/dropChanceData", "item_count_chances/6",
         R"(the keys read here are "1", "2", "3", "4", "5")"}}},
      {"a control character in a key is shown escaped",
       edit("JSON/warriorsData", [](Json& w) { w["warrior_bow_common"]["Spawn\nTime"] = 1; }),
       {{"JSON/warriorsData", "warrior_bow_common/Spawn\\x0aTime", "did you mean \"SpawnTime\"?"}}},
      {"all weights zero is allowed",
       edit("JSON/dropChanceData",
            [](Json& d) {
              // The loop variable refers to the element inside the document, so the assignment
              // changes the weights in place.
              for (auto& [key, weight] : d["item_count_chances"].items()) weight = 0;
            }),
       {}},
      {"enemy type piece names no warrior type",
       edit("JSON/enemiesData", [](Json& e) { e["enemy_dragon_red"] = e["enemy_sword_goblin"]; }),
       {{"JSON/enemiesData", "enemy_dragon_red", "names no warrior type"}}},
      {"enemy lacks a difficulty level",
       edit("JSON/enemiesData", [](Json& e) { e["enemy_sword_wolf"]["Stats"].erase("Difficulty_3"); }),
       {{"JSON/enemiesData", "enemy_sword_wolf/Stats/Difficulty_3", "missing"}}},
      {"group without enemy type",
       edit(
           "JSON/enemySpawnData",
           [](Json& s) { FirstWorld(s)["Waves"]["Wave_2"]["EnemiesToSpawn"]["Spawn_1"].erase("EnemyType"); }),
       {{"JSON/enemySpawnData", group2 + "/Spawn_1/EnemyType", "names no template"}}},
      {"boss type leaves the assets folder",
       edit("JSON/enemySpawnData",
            [](Json& s) { FirstWorld(s)["Boss_Wave"]["BossType"] = "../../Secrets/boss"; }),
       {{"JSON/enemySpawnData", "Worlds/World_1/Boss_Wave/BossType", "is refused as a resource path"}}},
      {"first world missing",
       edit("JSON/enemySpawnData",
            [](Json& s) {
              // The world is copied under the new name before the old one is erased, so the
              // document still holds a complete world and only the absence of World_1 is left to
              // report.
              s["Worlds"]["World_2"] = FirstWorld(s);
              s["Worlds"].erase("World_1");
            }),
       {{"JSON/enemySpawnData", "Worlds/World_1", "missing"}}},
      {"difficulty ceiling missing",
       edit("JSON/generalData", [](Json& g) { g["Gameplay"].erase("MaxDifficultyLevel"); }),
       {{"JSON/generalData", "Gameplay/MaxDifficultyLevel", "missing"}}},
      {"document missing",
       [](Documents& d) { d.Remove("JSON/dropChanceData"); },
       {{"JSON/dropChanceData", "", "missing"}}},
      {"invalid JSON names line and column",
       [](Documents& d) { d.SetText("JSON/generalData", "{\n  \"Gameplay\": {\n    \"StartFood\": 25,,\n"); },
       {{"JSON/generalData", "", "line 3, column 21"}}},
      {"line break inside a text is placed on its own line",
       [](Documents& d) { d.SetText("JSON/generalData", "{\n  \"a\": \"x\n\"}"); },
       {{"JSON/generalData", "", "line 2, column 10"}}},
      // The game reads documents through the same guarded parser, so what it would drop is reported here.
      {"nesting deeper than the readers take",
       [](Documents& d) {
         // The 80 brackets start at column 14, after the 13 characters of the opening text. The
         // root object is level 1, so bracket number 64 opens level 65 and stands at column 13 +
         // 64 = 77, the position expected below.
         d.SetText("JSON/generalData", "{\"Gameplay\": " + std::string(80, '[') + std::string(80, ']') + "}");
       },
       {{"JSON/generalData", "", "line 1, column 77: nesting deeper than 64 levels"}}},
      {"number past the double range",
       [](Documents& d) { d.SetText("JSON/enemiesData", "{\n  \"Speed\": -1e400\n}"); },
       {{"JSON/enemiesData", "", "line 2, column 18: number overflow parsing '-1e400'"}}},
      {"root is not an object",
       [](Documents& d) { d.SetText("JSON/warriorsData", "[1, 2]"); },
       {{"JSON/warriorsData", "", "not a JSON object"}}},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Documents documents;
    c.plant(documents);
    const auto problems = DataValidator(documents.Loader()).Validate();
    // The counts must agree before the loop indexes both lists. A mismatch ends the whole test, so
    // the cases after it do not run.
    ASSERT_EQ(problems.size(), c.expected.size()) << DescribeAll(problems);
    for (std::size_t i = 0; i < problems.size(); ++i) {
      EXPECT_EQ(problems[i].document, c.expected[i].document);
      EXPECT_EQ(problems[i].keyPath, c.expected[i].keyPath);
      EXPECT_NE(problems[i].message.find(c.expected[i].messagePart), std::string::npos)
          << problems[i].message;
    }
  }
}

// Every number the battle and the menus read, one case per kind of value, just past the end of its range.
TEST(DataValidatorTest, EveryValueTheBattleAndTheMenusReadHasARange) {
  // The keys are kept as separate steps because they serve two purposes: walking down to the value
  // that is replaced, and forming the key path the problem must carry. Numbers such as 4294967296
  // and 2147483647 lie at or beyond the edge of 32-bit integers, so the check has to see the value
  // before any narrowing.
  struct Case {
    std::string document;
    std::vector<std::string> keys;  // from the root
    Json value;
    std::string messagePart;
  };
  const std::vector<std::string> group = {"Worlds", "World_1",        "Waves",
                                          "Wave_1", "EnemiesToSpawn", "Spawn_1"};
  // Capturing the prefix by reference is enough here, since the function is only called while the
  // table below is being built.
  const auto inGroup = [&group](const std::string& key) {
    std::vector<std::string> keys = group;
    keys.push_back(key);
    return keys;
  };
  const std::vector<std::string> goblinLevel = {"enemy_sword_goblin", "Stats", "Difficulty_1"};
  const auto atGoblinLevel = [&goblinLevel](const std::string& key) {
    std::vector<std::string> keys = goblinLevel;
    keys.push_back(key);
    return keys;
  };
  const std::vector<Case> cases = {
      // Times: waits that would hold a wave for good.
      {"JSON/enemySpawnData", {"Worlds", "World_1", "Waves", "Wave_1", "StartDelay"}, 1e300, "is above 3600"},
      {"JSON/enemySpawnData", inGroup("SpawnDelay"), -1, "is below 0"},
      {"JSON/enemySpawnData", {"Worlds", "World_1", "Boss_Wave", "StartDelay"}, 3601, "is above 3600"},
      {"JSON/warriorsData", {"warrior_bow_common", "SpawnTime"}, 1e9, "is above 3600"},
      {"JSON/enemiesData", atGoblinLevel("attackCooldown"), -0.5, "is below 0"},
      {"JSON/warriorsData", {"warrior_sword_common", "Stats", "attackCooldown"}, 7200, "is above 3600"},
      // Counts.
      {"JSON/enemySpawnData", inGroup("EnemiesCount"), 101, "is above 100"},
      {"JSON/enemySpawnData", inGroup("EnemiesCount"), -3, "is below 0"},
      {"JSON/generalData", {"Gameplay", "MaxDifficultyLevel"}, 0, "is below 1"},
      // Speeds and reaches.
      {"JSON/enemiesData", atGoblinLevel("moveSpeed"), 1e6, "is above 100"},
      {"JSON/warriorsData", {"warrior_bow_rare", "ProjectileSpeed"}, -1, "is below 0"},
      {"JSON/enemiesData", atGoblinLevel("attackRange"), 1000, "is above 100"},
      {"JSON/warriorsData", {"warrior_potion_common", "Stats", "attackRange"}, -2, "is below 0"},
      // Health and damage.
      {"JSON/enemiesData", atGoblinLevel("maxHealth"), 1e12, "is above 1000000000"},
      {"JSON/warriorsData", {"warrior_sword_epic", "Stats", "attackDamage"}, -5, "is below 0"},
      {"JSON/generalData", {"Gameplay", "PlayerTowerStats", "maxHealth"}, 0, "is not above 0"},
      {"JSON/generalData", {"Gameplay", "PlayerTowerStats", "HealthUpgradeValue"}, -250, "is below 0"},
      // Prices and rewards.
      {"JSON/generalData", {"Gameplay", "RollFoodCost"}, -2147483648LL, "is below 0"},
      {"JSON/generalData", {"Gameplay", "StartFood"}, 1000001, "is above 1000000"},
      {"JSON/generalData", {"Gameplay", "SellWarriorForFood"}, -1, "is below 0"},
      {"JSON/warriorsData", {"warrior_sword_common", "UpgradeCostCoinsBase"}, -10, "is below 0"},
      {"JSON/warriorsData",
       {"warrior_sword_common", "UpgradeCostCoinsStep"},
       4294967296LL,
       "is above 1000000"},
      {"JSON/warriorsData", {"warrior_bow_common", "UpgradeDamageStep"}, 2000000, "is above 1000000"},
      {"JSON/enemiesData", {"enemy_sword_goblin", "CoinsPerKill"}, 2147483647, "is above 1000000"},
      {"JSON/enemiesData", {"enemy_sword_goblin", "FoodPerKill"}, -1, "is below 0"},
      {"JSON/enemiesData", {"boss_sword_warlord", "CoinsPer_1_HP"}, 1e30, "is above 1000000"},
      {"JSON/dropChanceData", {"item_type_chances", "warrior_bow"}, 2000000000, "is above 1000000000"},
  };
  for (const Case& c : cases) {
    std::string keyPath;
    // Puts a slash before every key but the first, giving for example
    // "Worlds/World_1/Boss_Wave/StartDelay".
    for (const std::string& key : c.keys) keyPath += (keyPath.empty() ? "" : "/") + key;
    SCOPED_TRACE(keyPath + " = " + c.value.dump());
    Documents documents;
    documents.Edit(c.document, [&c](Json& root) {
      Json* node = &root;
      for (const std::string& key : c.keys) {
        // Without this check operator[] would add the absent key and the case would test a value
        // the shipped document does not have. A failed assertion leaves only this lambda; the
        // document then stays as it was, and the count check after validation ends the test.
        ASSERT_TRUE(node->contains(key)) << "the shipped document has no " << key;
        node = &(*node)[key];
      }
      *node = c.value;
    });
    const auto problems = DataValidator(documents.Loader()).Validate();
    ASSERT_EQ(problems.size(), 1u) << DescribeAll(problems);
    EXPECT_EQ(problems[0].document, c.document);
    EXPECT_EQ(problems[0].keyPath, keyPath);
    EXPECT_NE(problems[0].message.find(c.messagePart), std::string::npos) << problems[0].message;
  }
}

// Start-up only warns, so the spawner keeps the delays it waits to the range itself: 1e300 reads as an
// endless float, which would hold the wave for good.
TEST(DataValidatorTest, DelaysOutsideTheirRangeAreClampedWhereTheSpawnerWaits) {
  // A value inside the range passes unchanged, and infinity becomes the upper bound. NaN needs its
  // own row because it compares false with both bounds, so a plain clamp would hand it back; here
  // it must become 0.
  const std::pair<float, float> cases[] = {{2.5f, 2.5f},
                                           {std::numeric_limits<float>::infinity(), 3600.0f},
                                           {1e9f, 3600.0f},
                                           {-4.0f, 0.0f},
                                           {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
  for (const auto& [read, waited] : cases) EXPECT_EQ(DataLimits::Seconds(read), waited) << read;
}

// The lookups are fakes that refuse a few chosen paths, so the result does not depend on which
// templates and sprites exist on disk.
TEST(DataValidatorTest, TemplatesAndSpritesAreLookedForOnlyWhenTheLookupsAreGiven) {
  Documents documents;
  std::set<std::string> asked;
  DataValidator::ResourceChecks resources;
  // Recording each path proves that enemy templates are asked for with their full folder prefix,
  // which the list of problems alone would not show for a path that is found.
  resources.templateExists = [&asked](const std::string& path) {
    asked.insert(path);
    return path != "Prefabs/Enemies/boss_sword_warlord" && path != "Prefabs/Warriors/warrior_bow_rare";
  };
  resources.spriteExists = [](const std::string& path) {
    return path != "Sprites/WarriorSprites/warrior_sword_epic";
  };

  const auto problems = DataValidator(documents.Loader(), resources).Validate();

  EXPECT_TRUE(asked.contains("Prefabs/Enemies/enemy_sword_goblin"));
  // The lists are compared as vectors, so the order matters: problems come document by document. A
  // warrior's absent template or sprite appears twice, once for its own record and once for the
  // catalogue item that uses it.
  const std::vector<std::string> expected = {
      "JSON/enemySpawnData: Worlds/World_1/Boss_Wave/BossType: no template at "
      "\"Prefabs/Enemies/boss_sword_warlord\"",
      "JSON/warriorsData: warrior_sword_epic: no sprite at \"Sprites/WarriorSprites/warrior_sword_epic\"",
      "JSON/warriorsData: warrior_bow_rare: no template at \"Prefabs/Warriors/warrior_bow_rare\"",
      "JSON/itemsData: items[2]/spritePath: no sprite at \"Sprites/WarriorSprites/warrior_sword_epic\"",
      "JSON/itemsData: items[4]/prefabPath: no template at \"Prefabs/Warriors/warrior_bow_rare\"",
  };
  std::vector<std::string> described;
  for (const DataProblem& problem : problems) described.push_back(problem.Describe());
  EXPECT_EQ(described, expected);

  // The same documents give no problem without lookups, so all five problems above come from the
  // lookups alone.
  EXPECT_TRUE(DataValidator(documents.Loader()).Validate().empty());
  // Switching this off drops only the boss template line, so four of the five problems remain; the
  // warrior templates and the sprites are still looked up.
  resources.enemyTemplates = false;  // names of enemies are then held against the records alone
  EXPECT_EQ(DataValidator(documents.Loader(), resources).Validate().size(), expected.size() - 1);
}
