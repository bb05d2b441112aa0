#include "game/data/DataValidator.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <set>
#include <string_view>
#include <utility>

#include "engine/data/JsonParse.h"
#include "game/Types.h"

namespace {

using engine::Json;

const std::string kGeneralData = "JSON/generalData";
const std::string kEnemySpawnData = "JSON/enemySpawnData";
const std::string kEnemiesData = "JSON/enemiesData";
const std::string kWarriorsData = "JSON/warriorsData";
const std::string kDropChanceData = "JSON/dropChanceData";
const std::string kItemsData = "JSON/itemsData";

const std::string kEnemyTemplateFolder = "Prefabs/Enemies/";

std::string JoinPath(std::string_view base, std::string_view key) {
  if (base.empty()) return std::string(key);
  return fmt::format("{}/{}", base, key);
}

// The member `key` of `node`, or null when `node` is no object or has no such member.
const Json* Member(const Json& node, const std::string& key) {
  if (!node.is_object()) return nullptr;
  const auto found = node.find(key);
  return found == node.end() ? nullptr : &*found;
}

// Resource paths built from data must stay inside the assets folder: no absolute path, no ".." segment.
bool IsConfinedResourcePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find_first_of("/\\", start), path.size());
    if (path.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

// One pass over the documents, collecting problems in document order.
class ValidationRun {
 public:
  ValidationRun(const DataValidator::DocumentLoader& loadDocument,
                const DataValidator::TemplateExists& templateExists)
      : _loadDocument(loadDocument), _templateExists(templateExists) {}

  std::vector<DataProblem> Run() {
    const auto general = Load(kGeneralData);
    const auto spawns = Load(kEnemySpawnData);
    const auto enemies = Load(kEnemiesData);
    const auto warriors = Load(kWarriorsData);
    const auto drops = Load(kDropChanceData);
    const auto items = Load(kItemsData);
    if (general) CheckGeneral(*general);
    if (spawns) CheckSpawns(*spawns);
    if (enemies) CheckEnemies(*enemies, general ? MaxDifficultyLevel(*general) : 0);
    if (warriors) CheckWarriors(*warriors);
    if (drops) CheckDrops(*drops);
    if (items) CheckCatalogue(*items);
    return std::move(_problems);
  }

 private:
  void Report(const std::string& document, std::string keyPath, std::string message) {
    _problems.push_back({document, std::move(keyPath), std::move(message)});
  }

  std::optional<Json> Load(const std::string& document) {
    const std::optional<std::string> text = _loadDocument ? _loadDocument(document) : std::nullopt;
    if (!text) {
      Report(document, "", "the document is missing");
      return std::nullopt;
    }
    try {
      Json root = engine::ParseJson(*text, document);
      if (!root.is_object()) {
        Report(document, "", "the document's root is not a JSON object");
        return std::nullopt;
      }
      return root;
    } catch (const engine::JsonParseError& error) {
      Report(document, "", error.Describe());
      return std::nullopt;
    }
  }

  // Reports a missing or non-numeric value; gives the value when it is a number.
  std::optional<double> RequireNumber(const std::string& document, const Json& parent,
                                      const std::string& parentPath, const std::string& key) {
    const Json* value = Member(parent, key);
    if (!value) {
      Report(document, JoinPath(parentPath, key), "missing; it reads as 0");
      return std::nullopt;
    }
    if (!value->is_number()) {
      Report(document, JoinPath(parentPath, key), "not a number");
      return std::nullopt;
    }
    return value->get<double>();
  }

  // Reports a missing object member; gives it when present and an object.
  const Json* RequireObject(const std::string& document, const Json& parent, const std::string& parentPath,
                            const std::string& key) {
    const Json* value = Member(parent, key);
    if (!value) {
      Report(document, JoinPath(parentPath, key), "missing");
    } else if (!value->is_object()) {
      Report(document, JoinPath(parentPath, key), "not an object");
      return nullptr;
    }
    return value;
  }

  // Members named `prefix` + n are looked up by the numbers 1 to the member count, so every other name is
  // never read and every gap reads as an empty member.
  void CheckNumbered(const std::string& document, const Json& object, const std::string& path,
                     const std::string& prefix) {
    const std::size_t count = object.size();
    std::set<std::string> expected;
    for (std::size_t n = 1; n <= count; ++n) expected.insert(prefix + std::to_string(n));
    for (const auto& [key, value] : object.items()) {
      if (!expected.contains(key)) {
        Report(document, JoinPath(path, key),
               fmt::format("out of sequence: with {} members only {}1 to {}{} are read", count, prefix,
                           prefix, count));
      }
    }
    for (std::size_t n = 1; n <= count; ++n) {
      const std::string key = prefix + std::to_string(n);
      if (!object.contains(key)) {
        Report(
            document, JoinPath(path, key),
            fmt::format("missing: members are numbered from {}1 without gaps, so it reads as empty", prefix));
      }
    }
  }

  void CheckTemplateName(const std::string& document, const Json& parent, const std::string& parentPath,
                         const std::string& key, const std::string& folder) {
    const std::string path = JoinPath(parentPath, key);
    const Json* name = Member(parent, key);
    if (!name || !name->is_string() || name->get_ref<const std::string&>().empty()) {
      Report(document, path, "names no template");
      return;
    }
    CheckTemplatePath(document, path, folder + name->get<std::string>());
  }

  void CheckTemplatePath(const std::string& document, const std::string& path, const std::string& resource) {
    if (!IsConfinedResourcePath(resource)) {
      Report(document, path, fmt::format("\"{}\" leads outside the assets folder", resource));
    } else if (_templateExists && !_templateExists(resource)) {
      Report(document, path, fmt::format("no template at \"{}\"", resource));
    }
  }

  static int MaxDifficultyLevel(const Json& general) {
    const Json* gameplay = Member(general, "Gameplay");
    const Json* level = gameplay ? Member(*gameplay, "MaxDifficultyLevel") : nullptr;
    if (!level || !level->is_number()) return 0;
    // Clamped first: converting a huge value to int is undefined, and each level is checked one by one.
    return static_cast<int>(std::clamp(level->get<double>(), 0.0, 100.0));
  }

  void CheckGeneral(const Json& general) {
    const Json* gameplay = RequireObject(kGeneralData, general, "", "Gameplay");
    if (!gameplay) return;
    for (const char* key : {"RollFoodCost", "StartFood", "SellWarriorForFood"}) {
      RequireNumber(kGeneralData, *gameplay, "Gameplay", key);
    }
    const auto maxLevel = RequireNumber(kGeneralData, *gameplay, "Gameplay", "MaxDifficultyLevel");
    if (maxLevel && *maxLevel < 1) {
      Report(kGeneralData, "Gameplay/MaxDifficultyLevel", "below 1: difficulty levels start at 1");
    }
    const Json* tower = RequireObject(kGeneralData, *gameplay, "Gameplay", "PlayerTowerStats");
    if (!tower) return;
    const auto towerHealth = RequireNumber(kGeneralData, *tower, "Gameplay/PlayerTowerStats", "maxHealth");
    if (towerHealth && *towerHealth <= 0) {
      Report(kGeneralData, "Gameplay/PlayerTowerStats/maxHealth",
             "not positive: the tower would start fallen");
    }
    RequireNumber(kGeneralData, *tower, "Gameplay/PlayerTowerStats", "HealthUpgradeValue");
  }

  void CheckSpawns(const Json& spawns) {
    const Json* worlds = RequireObject(kEnemySpawnData, spawns, "", "Worlds");
    if (!worlds) return;
    // Every run plays the first world.
    if (!worlds->contains("World_1"))
      Report(kEnemySpawnData, "Worlds/World_1", "missing: every run plays it");
    for (const auto& [worldKey, world] : worlds->items()) {
      const std::string worldPath = JoinPath("Worlds", worldKey);
      const Json* bossWave = RequireObject(kEnemySpawnData, world, worldPath, "Boss_Wave");
      if (bossWave) {
        CheckTemplateName(kEnemySpawnData, *bossWave, JoinPath(worldPath, "Boss_Wave"), "BossType",
                          kEnemyTemplateFolder);
      }
      const Json* waves = RequireObject(kEnemySpawnData, world, worldPath, "Waves");
      if (!waves) continue;
      const std::string wavesPath = JoinPath(worldPath, "Waves");
      CheckNumbered(kEnemySpawnData, *waves, wavesPath, "Wave_");
      for (const auto& [waveKey, wave] : waves->items()) CheckWave(wave, JoinPath(wavesPath, waveKey));
    }
  }

  void CheckWave(const Json& wave, const std::string& wavePath) {
    const Json* groups = RequireObject(kEnemySpawnData, wave, wavePath, "EnemiesToSpawn");
    if (!groups) return;
    const std::string groupsPath = JoinPath(wavePath, "EnemiesToSpawn");
    CheckNumbered(kEnemySpawnData, *groups, groupsPath, "Spawn_");
    for (const auto& [groupKey, group] : groups->items()) {
      CheckTemplateName(kEnemySpawnData, group, JoinPath(groupsPath, groupKey), "EnemyType",
                        kEnemyTemplateFolder);
    }
  }

  void CheckEnemies(const Json& enemies, int maxDifficultyLevel) {
    for (const auto& [id, enemy] : enemies.items()) {
      // The fighting type is read from the identifier's second piece.
      if (!UnitTypeFromId(id)) {
        Report(kEnemiesData, id, "the identifier's second \"_\" piece names no warrior type");
      }
      const Json* stats = RequireObject(kEnemiesData, enemy, id, "Stats");
      if (!stats) continue;
      const std::string statsPath = JoinPath(id, "Stats");
      // Levels are looked up by the current difficulty level itself, 1 to MaxDifficultyLevel.
      for (int level = 1; level <= std::max(1, maxDifficultyLevel); ++level) {
        const std::string key = fmt::format("Difficulty_{}", level);
        if (!stats->contains(key)) {
          Report(kEnemiesData, JoinPath(statsPath, key),
                 "missing: the enemy would have no health, reach or speed at this difficulty level");
        }
      }
    }
  }

  void CheckWarriors(const Json& warriors) {
    std::map<std::string, WarriorTier> known;
    for (const WarriorType type : AllValues<WarriorType>()) {
      for (const WarriorTier tier : AllValues<WarriorTier>()) known.emplace(MakeWarriorId(tier, type), tier);
    }
    for (const auto& [id, tier] : known) {
      if (!warriors.contains(id)) Report(kWarriorsData, id, "missing: every warrior needs a record");
    }
    for (const auto& [id, warrior] : warriors.items()) {
      const auto found = known.find(id);
      if (found == known.end()) {
        // The upgrade menu lists every key and reads its tier from the identifier.
        Report(kWarriorsData, id, "not a warrior identifier (warrior_<type>_<tier>, lower case)");
        continue;
      }
      const Json* tier = Member(warrior, "Tier");
      if (!tier || !tier->is_string() || tier->get_ref<const std::string&>() != ToString(found->second)) {
        Report(kWarriorsData, JoinPath(id, "Tier"), fmt::format("should be \"{}\"", ToString(found->second)));
      }
      // The deck slot spawns again every SpawnTime; zero or less would spawn without end in one frame.
      const auto spawnTime = RequireNumber(kWarriorsData, warrior, id, "SpawnTime");
      if (spawnTime && *spawnTime <= 0) Report(kWarriorsData, JoinPath(id, "SpawnTime"), "not positive");
    }
  }

  void CheckDrops(const Json& drops) {
    for (const char* table : {"item_count_chances", "item_tier_chances", "item_type_chances"}) {
      const Json* weights = Member(drops, table);
      if (!weights || !weights->is_object()) continue;  // missing weights read as 0, which the draw allows
      for (const auto& [key, weight] : weights->items()) {
        if (weight.is_number() && weight.get<double>() < 0) {
          Report(kDropChanceData, JoinPath(table, key), "negative weight");
        }
      }
    }
  }

  void CheckCatalogue(const Json& catalogue) {
    const Json* items = Member(catalogue, "items");
    if (!items || !items->is_array()) {
      Report(kItemsData, "items", "missing or not an array of records");
      return;
    }
    std::map<std::string, std::size_t> firstWithTextId;
    std::map<long long, std::size_t> firstWithIntId;
    for (std::size_t index = 0; index < items->size(); ++index) {
      const Json& record = (*items)[index];
      const std::string path = fmt::format("items[{}]", index);
      if (!record.is_object()) {
        Report(kItemsData, path, "not a record object");
        continue;
      }
      CheckCatalogueRecord(record, path);
      if (const Json* textId = Member(record, "id_s"); textId && textId->is_string()) {
        const auto [first, isNew] = firstWithTextId.emplace(textId->get<std::string>(), index);
        if (!isNew) Report(kItemsData, path + "/id_s", fmt::format("duplicate of items[{}]", first->second));
      }
      // An absent id_i is 0, so records without one collide too.
      const Json* intId = Member(record, "id_i");
      const long long intIdValue = intId && intId->is_number() ? intId->get<long long>() : 0;
      const auto [first, isNew] = firstWithIntId.emplace(intIdValue, index);
      if (!isNew) Report(kItemsData, path + "/id_i", fmt::format("duplicate of items[{}]", first->second));
    }
    for (const WarriorType type : AllValues<WarriorType>()) {
      for (const WarriorTier tier : AllValues<WarriorTier>()) {
        const std::string id = MakeWarriorId(tier, type);
        if (!firstWithTextId.contains(id)) {
          Report(kItemsData, "items",
                 fmt::format("no record with id_s \"{}\": rolls and merges need one", id));
        }
      }
    }
  }

  void CheckCatalogueRecord(const Json& record, const std::string& path) {
    const Json* shape = Member(record, "shape");
    const auto parsedShape =
        shape && shape->is_string() ? Parse<InventoryShapes>(shape->get<std::string>()) : std::nullopt;
    if (!parsedShape) {
      Report(kItemsData, path + "/shape", "names no shape (Rectangle, LShapeRight)");
    } else if (*parsedShape == InventoryShapes::LShapeLeft) {
      Report(kItemsData, path + "/shape", "LShapeLeft has no footprint yet; use Rectangle or LShapeRight");
    }
    for (const char* key : {"width", "height"}) {
      const Json* size = Member(record, key);  // absent means 1
      if (size && (!size->is_number() || size->get<double>() < 1)) {
        Report(kItemsData, JoinPath(path, key), "below 1 cell");
      }
    }
    for (const char* key : {"prefabPath", "spritePath"}) {
      const Json* resource = Member(record, key);
      const std::string keyPath = JoinPath(path, key);
      if (!resource || !resource->is_string() || resource->get_ref<const std::string&>().empty()) {
        Report(kItemsData, keyPath, "missing");
      } else if (std::string_view(key) == "prefabPath") {
        CheckTemplatePath(kItemsData, keyPath, resource->get<std::string>());
      } else if (!IsConfinedResourcePath(resource->get<std::string>())) {
        Report(kItemsData, keyPath,
               fmt::format("\"{}\" leads outside the assets folder", resource->get<std::string>()));
      }
    }
  }

  const DataValidator::DocumentLoader& _loadDocument;
  const DataValidator::TemplateExists& _templateExists;
  std::vector<DataProblem> _problems;
};

}  // namespace

std::string DataProblem::Describe() const {
  if (keyPath.empty()) return fmt::format("{}: {}", document, message);
  return fmt::format("{}: {}: {}", document, keyPath, message);
}

DataValidator::DataValidator(DocumentLoader loadDocument, TemplateExists templateExists)
    : _loadDocument(std::move(loadDocument)), _templateExists(std::move(templateExists)) {}

std::vector<DataProblem> DataValidator::Validate() const {
  return ValidationRun(_loadDocument, _templateExists).Run();
}
