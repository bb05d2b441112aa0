#include "game/data/DataValidator.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <climits>
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <utility>

#include "engine/data/JsonNumber.h"
#include "engine/data/Resources.h"
#include "game/Types.h"
#include "game/data/DataLimits.h"
#include "game/data/DocumentChecker.h"

namespace {

using engine::Json;
using Read = NumberRule::Read;

const std::string kGeneralData = "JSON/generalData";
const std::string kEnemySpawnData = "JSON/enemySpawnData";
const std::string kEnemiesData = "JSON/enemiesData";
const std::string kWarriorsData = "JSON/warriorsData";
const std::string kDropChanceData = "JSON/dropChanceData";
const std::string kItemsData = "JSON/itemsData";

const std::string kEnemyTemplateFolder = "Prefabs/Enemies/";
const std::string kWarriorTemplateFolder = "Prefabs/Warriors/";
const std::string kWarriorSpriteFolder = "Sprites/WarriorSprites/";
constexpr const char* kSpriteList = "Sprites/icons";  // sprite path -> icon; the build draws these

constexpr double kIntMin = INT_MIN;
constexpr double kIntMax = INT_MAX;
constexpr double kFloatMax = FLT_MAX;

// --- What each document holds: the keys read, how each number is read and the range it must lie in ---

constexpr std::array<std::string_view, 1> kGeneralRootKeys{"Gameplay"};
constexpr std::array<std::string_view, 5> kGameplayKeys{"RollFoodCost", "StartFood", "MaxDifficultyLevel",
                                                        "SellWarriorForFood", "PlayerTowerStats"};
constexpr std::array<NumberRule, 4> kGameplayNumbers{{
    {"RollFoodCost", Read::Integer, 0, DataLimits::kMaxAmount, true},
    {"StartFood", Read::Integer, 0, DataLimits::kMaxAmount, true},
    {"MaxDifficultyLevel", Read::Integer, 1, DataLimits::kMaxDifficultyLevel, true},
    {"SellWarriorForFood", Read::Integer, 0, DataLimits::kMaxAmount, true},
}};
constexpr std::array<std::string_view, 2> kTowerKeys{"maxHealth", "HealthUpgradeValue"};
constexpr std::array<NumberRule, 2> kTowerNumbers{{
    {"maxHealth", Read::Float, 0, DataLimits::kMaxStat, true, true},  // 0 would start the tower fallen
    {"HealthUpgradeValue", Read::Integer, 0, DataLimits::kMaxStat, true},
}};

constexpr std::array<std::string_view, 1> kSpawnRootKeys{"Worlds"};
constexpr std::array<std::string_view, 2> kWorldKeys{"Boss_Wave", "Waves"};
constexpr std::array<std::string_view, 2> kBossWaveKeys{"BossType", "StartDelay"};
constexpr std::array<NumberRule, 1> kBossWaveNumbers{
    {{"StartDelay", Read::Float, 0, DataLimits::kMaxSeconds}}};
constexpr std::array<std::string_view, 2> kWaveKeys{"StartDelay", "EnemiesToSpawn"};
constexpr std::array<NumberRule, 1> kWaveNumbers{{{"StartDelay", Read::Float, 0, DataLimits::kMaxSeconds}}};
constexpr std::array<std::string_view, 3> kGroupKeys{"SpawnDelay", "EnemyType", "EnemiesCount"};
constexpr std::array<NumberRule, 2> kGroupNumbers{{
    {"SpawnDelay", Read::Float, 0, DataLimits::kMaxSeconds},
    {"EnemiesCount", Read::Integer, 0, DataLimits::kMaxEnemiesPerGroup},
}};

constexpr std::array<std::string_view, 6> kEnemyKeys{"Stats",        "ProjectileSpeed", "FoodPerKill",
                                                     "CoinsPerKill", "FoodPer_1_HP",    "CoinsPer_1_HP"};
constexpr std::array<NumberRule, 5> kEnemyNumbers{{
    {"ProjectileSpeed", Read::Float, 0, DataLimits::kMaxSpeed},
    {"FoodPerKill", Read::Integer, 0, DataLimits::kMaxAmount},
    {"CoinsPerKill", Read::Integer, 0, DataLimits::kMaxAmount},
    {"FoodPer_1_HP", Read::Float, 0, DataLimits::kMaxAmount},
    {"CoinsPer_1_HP", Read::Float, 0, DataLimits::kMaxAmount},
}};
constexpr std::array<NumberRule, 6> kEnemyLevelNumbers{{
    {"maxHealth", Read::Float, 0, DataLimits::kMaxStat},
    {"attackDamage", Read::Float, 0, DataLimits::kMaxStat},
    {"attackRange", Read::Float, 0, DataLimits::kMaxDistance},
    {"attackCooldown", Read::Float, 0, DataLimits::kMaxSeconds},
    {"moveSpeed", Read::Float, 0, DataLimits::kMaxSpeed},
    {"healPower", Read::Float, 0, DataLimits::kMaxStat},
}};
constexpr std::array<std::string_view, 6> kEnemyLevelKeys{"maxHealth",      "attackDamage", "attackRange",
                                                          "attackCooldown", "moveSpeed",    "healPower"};

constexpr std::array<std::string_view, 8> kWarriorKeys{"Tier",
                                                       "SpawnTime",
                                                       "Stats",
                                                       "UpgradeHealthStep",
                                                       "UpgradeDamageStep",
                                                       "UpgradeCostCoinsBase",
                                                       "UpgradeCostCoinsStep",
                                                       "ProjectileSpeed"};
constexpr std::array<NumberRule, 6> kWarriorNumbers{{
    // The deck slot spawns again every SpawnTime; zero or less would spawn without end in one frame.
    {"SpawnTime", Read::Float, 0, DataLimits::kMaxSeconds, true, true},
    {"UpgradeHealthStep", Read::Integer, 0, DataLimits::kMaxAmount},
    {"UpgradeDamageStep", Read::Integer, 0, DataLimits::kMaxAmount},
    {"UpgradeCostCoinsBase", Read::Integer, 0, DataLimits::kMaxAmount},
    {"UpgradeCostCoinsStep", Read::Integer, 0, DataLimits::kMaxAmount},
    {"ProjectileSpeed", Read::Float, 0, DataLimits::kMaxSpeed},
}};
constexpr std::array<std::string_view, 7> kWarriorStatKeys{
    "maxHealth", "attackDamage", "healPower", "shieldPower", "attackRange", "attackCooldown", "moveSpeed"};
constexpr std::array<NumberRule, 7> kWarriorStatNumbers{{
    {"maxHealth", Read::Float, 0, DataLimits::kMaxStat},
    {"attackDamage", Read::Float, 0, DataLimits::kMaxStat},
    {"healPower", Read::Float, 0, DataLimits::kMaxStat},
    {"shieldPower", Read::Float, 0, DataLimits::kMaxStat},
    {"attackRange", Read::Float, 0, DataLimits::kMaxDistance},
    {"attackCooldown", Read::Float, 0, DataLimits::kMaxSeconds},
    {"moveSpeed", Read::Float, 0, DataLimits::kMaxSpeed},
}};

constexpr std::array<std::string_view, 3> kDropTables{"item_count_chances", "item_tier_chances",
                                                      "item_type_chances"};
constexpr std::array<std::string_view, 5> kCountWeightKeys{"1", "2", "3", "4", "5"};
constexpr std::array<std::string_view, 3> kTierWeightKeys{"common", "rare", "epic"};
constexpr std::array<std::string_view, 5> kTypeWeightKeys{"warrior_potion", "warrior_shield", "warrior_sword",
                                                          "warrior_bow", "warrior_catapult"};

constexpr std::array<std::string_view, 1> kCatalogueRootKeys{"items"};
constexpr std::array<std::string_view, 12> kRecordKeys{"id_i",        "id_s",       "type",       "name",
                                                       "weight",      "width",      "height",     "shape",
                                                       "description", "prefabPath", "spritePath", "value"};
constexpr std::array<std::string_view, 7> kRecordTexts{"id_s",        "type",       "name",      "shape",
                                                       "description", "prefabPath", "spritePath"};
constexpr std::array<NumberRule, 5> kRecordNumbers{{
    {"id_i", Read::Integer, kIntMin, kIntMax},
    {"weight", Read::Float, -kFloatMax, kFloatMax},
    // The grid lays out width x height cells; an item larger than any grid can never be placed.
    {"width", Read::Integer, 1, DataLimits::kMaxItemSide},
    {"height", Read::Integer, 1, DataLimits::kMaxItemSide},
    {"value", Read::Integer, kIntMin, kIntMax},
}};

std::set<std::string> KeysOf(const DocumentChecker* checker) {
  std::set<std::string> keys;
  if (checker == nullptr) return keys;
  for (const auto& [key, value] : checker->Root().items()) keys.insert(key);
  return keys;
}

// One pass over the documents, collecting problems in document order.
class ValidationRun {
 public:
  ValidationRun(const DataValidator::DocumentLoader& loadDocument,
                const DataValidator::ResourceChecks& resources)
      : _loadDocument(loadDocument), _resources(resources) {}

  std::vector<DataProblem> Run() {
    auto general = Load(kGeneralData);
    auto spawns = Load(kEnemySpawnData);
    auto enemies = Load(kEnemiesData);
    auto warriors = Load(kWarriorsData);
    auto drops = Load(kDropChanceData);
    auto items = Load(kItemsData);
    // A document that cannot be read leaves the names it holds unknown; they are not held against it.
    _enemyIds = KeysOf(enemies.get());
    _warriorIds = KeysOf(warriors.get());
    _enemiesLoaded = enemies != nullptr;
    _warriorsLoaded = warriors != nullptr;
    if (general) CheckGeneral(*general);
    if (spawns) CheckSpawns(*spawns);
    if (enemies) CheckEnemies(*enemies, general ? MaxDifficultyLevel(general->Root()) : 0);
    if (warriors) CheckWarriors(*warriors);
    if (drops) CheckDrops(*drops);
    if (items) CheckCatalogue(*items);
    return std::move(_problems);
  }

 private:
  enum class Kind { None, Template, Sprite };

  void ReportDocument(const std::string& document, const std::string& file, std::string message) {
    _problems.push_back({document, file, "", 0, 0, std::move(message)});
  }

  std::unique_ptr<DocumentChecker> Load(const std::string& document) {
    std::optional<DataDocument> source = _loadDocument ? _loadDocument(document) : std::nullopt;
    if (!source) {
      ReportDocument(document, "", "the document is missing");
      return nullptr;
    }
    try {
      // The game's own parse, so that what passes here is what the game can read.
      const engine::JsonNode root = engine::JsonNode::Parse(source->text);
      if (!root.Raw()->is_object()) {
        ReportDocument(document, source->file, "the document's root is not a JSON object");
        return nullptr;
      }
      return std::make_unique<DocumentChecker>(document, std::move(*source), *root.Raw(), _problems);
    } catch (const engine::JsonError& error) {
      ReportDocument(document, source->file, error.what());
      return nullptr;
    }
  }

  // The name of a template under `folder`: present, inside the assets folder, and there when templates are
  // looked for.
  void CheckTemplateName(DocumentChecker& doc, const Json& parent, const KeyPath& parentPath,
                         std::string_view key, const std::string& folder, bool lookForTemplate) {
    const KeyPath path = parentPath.Member(key);
    const auto found = parent.find(key);
    if (found != parent.end() && !found->is_string()) {
      doc.Report(path, fmt::format("not text (found {})", DocumentChecker::Describe(*found)));
      return;
    }
    if (found == parent.end() || found->get_ref<const std::string&>().empty()) {
      doc.Report(path, "names no template");
      return;
    }
    CheckResourcePath(doc, path, folder + found->get<std::string>(),
                      lookForTemplate ? Kind::Template : Kind::None);
  }

  // Reports a path the loader refuses, or (when looked for) one that names no resource of its kind.
  bool CheckResourcePath(DocumentChecker& doc, const KeyPath& path, const std::string& resource, Kind kind) {
    // The loader's own rule: paths from data stay inside the assets folder and keep to plain names.
    if (const auto refusal = engine::Resources::RefusalOf(resource)) {
      doc.Report(path, fmt::format("\"{}\" is refused as a resource path: {}", resource, *refusal));
      return false;
    }
    if (kind == Kind::Template && _resources.templateExists && !_resources.templateExists(resource)) {
      doc.Report(path, fmt::format("no template at \"{}\"", resource));
      return false;
    }
    if (kind == Kind::Sprite && _resources.spriteExists && !_resources.spriteExists(resource)) {
      doc.Report(path, fmt::format("no sprite at \"{}\"", resource));
      return false;
    }
    return true;
  }

  static int MaxDifficultyLevel(const Json& general) {
    const auto gameplay = general.find("Gameplay");
    if (gameplay == general.end() || !gameplay->is_object()) return 0;
    const auto level = gameplay->find("MaxDifficultyLevel");
    if (level == gameplay->end() || !level->is_number()) return 0;
    // Clamped first: converting a huge value to int is undefined, and each level is checked one by one.
    return static_cast<int>(std::clamp(level->get<double>(), 0.0, double{DataLimits::kMaxDifficultyLevel}));
  }

  void CheckGeneral(DocumentChecker& doc) {
    const KeyPath root;
    doc.KnownKeys(doc.Root(), root, kGeneralRootKeys);
    const Json* gameplay = doc.Object(doc.Root(), root, "Gameplay", true);
    if (!gameplay) return;
    const KeyPath gameplayPath = root.Member("Gameplay");
    doc.KnownKeys(*gameplay, gameplayPath, kGameplayKeys);
    doc.Numbers(*gameplay, gameplayPath, kGameplayNumbers);
    const Json* tower = doc.Object(*gameplay, gameplayPath, "PlayerTowerStats", true);
    if (!tower) return;
    const KeyPath towerPath = gameplayPath.Member("PlayerTowerStats");
    doc.KnownKeys(*tower, towerPath, kTowerKeys);
    doc.Numbers(*tower, towerPath, kTowerNumbers);
  }

  void CheckSpawns(DocumentChecker& doc) {
    const KeyPath root;
    doc.KnownKeys(doc.Root(), root, kSpawnRootKeys);
    const Json* worlds = doc.Object(doc.Root(), root, "Worlds", true);
    if (!worlds) return;
    const KeyPath worldsPath = root.Member("Worlds");
    // Every run plays the first world.
    if (!worlds->contains("World_1")) doc.Report(worldsPath.Member("World_1"), "missing: every run plays it");
    doc.NumberedKeys(*worlds, worldsPath, "World_");
    for (const auto& [worldKey, world] : worlds->items()) {
      const KeyPath worldPath = worldsPath.Member(worldKey);
      if (!doc.IsObject(world, worldPath)) continue;
      doc.KnownKeys(world, worldPath, kWorldKeys);
      if (const Json* bossWave = doc.Object(world, worldPath, "Boss_Wave", true)) {
        const KeyPath bossPath = worldPath.Member("Boss_Wave");
        doc.KnownKeys(*bossWave, bossPath, kBossWaveKeys);
        CheckEnemyName(doc, *bossWave, bossPath, "BossType");
        doc.Numbers(*bossWave, bossPath, kBossWaveNumbers);
      }
      const Json* waves = doc.Object(world, worldPath, "Waves", true);
      if (!waves) continue;
      const KeyPath wavesPath = worldPath.Member("Waves");
      doc.NumberedInSequence(*waves, wavesPath, "Wave_");
      for (const auto& [waveKey, wave] : waves->items()) CheckWave(doc, wave, wavesPath.Member(waveKey));
    }
  }

  void CheckWave(DocumentChecker& doc, const Json& wave, const KeyPath& wavePath) {
    if (!doc.IsObject(wave, wavePath)) return;
    doc.KnownKeys(wave, wavePath, kWaveKeys);
    doc.Numbers(wave, wavePath, kWaveNumbers);
    const Json* groups = doc.Object(wave, wavePath, "EnemiesToSpawn", true);
    if (!groups) return;
    const KeyPath groupsPath = wavePath.Member("EnemiesToSpawn");
    doc.NumberedInSequence(*groups, groupsPath, "Spawn_");
    for (const auto& [groupKey, group] : groups->items()) {
      const KeyPath groupPath = groupsPath.Member(groupKey);
      if (!doc.IsObject(group, groupPath)) continue;
      doc.KnownKeys(group, groupPath, kGroupKeys);
      CheckEnemyName(doc, group, groupPath, "EnemyType");
      doc.Numbers(group, groupPath, kGroupNumbers);
    }
  }

  // An enemy template name: by convention also the enemy's identifier, so it must name an enemy record.
  void CheckEnemyName(DocumentChecker& doc, const Json& parent, const KeyPath& parentPath,
                      std::string_view key) {
    const std::size_t before = _problems.size();
    CheckTemplateName(doc, parent, parentPath, key, kEnemyTemplateFolder, _resources.enemyTemplates);
    if (_problems.size() != before || !_enemiesLoaded) return;
    const std::string& name = parent.find(key)->get_ref<const std::string&>();
    if (!_enemyIds.contains(name)) {
      doc.Report(parentPath.Member(key),
                 fmt::format("\"{}\" names no enemy record in {}", name, kEnemiesData));
    }
  }

  void CheckEnemies(DocumentChecker& doc, int maxDifficultyLevel) {
    const KeyPath root;
    for (const auto& [id, enemy] : doc.Root().items()) {
      const KeyPath enemyPath = root.Member(id);
      // The fighting type is read from the identifier's second piece.
      if (!UnitTypeFromId(id))
        doc.Report(enemyPath, "the identifier's second \"_\" piece names no warrior type");
      if (!doc.IsObject(enemy, enemyPath)) continue;
      doc.KnownKeys(enemy, enemyPath, kEnemyKeys);
      doc.Numbers(enemy, enemyPath, kEnemyNumbers);
      const Json* stats = doc.Object(enemy, enemyPath, "Stats", true);
      if (!stats) continue;
      const KeyPath statsPath = enemyPath.Member("Stats");
      doc.NumberedKeys(*stats, statsPath, "Difficulty_");
      // Levels are looked up by the current difficulty level itself, 1 to MaxDifficultyLevel.
      for (int level = 1; level <= std::max(1, maxDifficultyLevel); ++level) {
        const std::string key = fmt::format("Difficulty_{}", level);
        if (!stats->contains(key)) {
          doc.Report(statsPath.Member(key),
                     "missing: the enemy would have no health, reach or speed at this difficulty level");
        }
      }
      for (const auto& [levelKey, level] : stats->items()) {
        const KeyPath levelPath = statsPath.Member(levelKey);
        if (!doc.IsObject(level, levelPath)) continue;
        doc.KnownKeys(level, levelPath, kEnemyLevelKeys);
        doc.Numbers(level, levelPath, kEnemyLevelNumbers);
      }
    }
  }

  void CheckWarriors(DocumentChecker& doc) {
    const KeyPath root;
    std::map<std::string, WarriorTier> known;
    for (const WarriorType type : AllValues<WarriorType>()) {
      for (const WarriorTier tier : AllValues<WarriorTier>()) known.emplace(MakeWarriorId(tier, type), tier);
    }
    for (const auto& [id, tier] : known) {
      if (!doc.Root().contains(id)) doc.Report(root.Member(id), "missing: every warrior needs a record");
    }
    for (const auto& [id, warrior] : doc.Root().items()) {
      const KeyPath warriorPath = root.Member(id);
      const auto found = known.find(id);
      if (found == known.end()) {
        // The upgrade menu lists every key and reads its tier from the identifier.
        doc.Report(warriorPath, "not a warrior identifier (warrior_<type>_<tier>, lower case)");
        continue;
      }
      if (!doc.IsObject(warrior, warriorPath)) continue;
      doc.KnownKeys(warrior, warriorPath, kWarriorKeys);
      const std::string* tier = doc.Text(warrior, warriorPath, "Tier");
      if (!warrior.contains("Tier") || (tier && *tier != ToString(found->second))) {
        doc.Report(warriorPath.Member("Tier"), fmt::format("should be \"{}\"", ToString(found->second)));
      }
      doc.Numbers(warrior, warriorPath, kWarriorNumbers);
      if (const Json* stats = doc.Object(warrior, warriorPath, "Stats", false)) {
        doc.KnownKeys(*stats, warriorPath.Member("Stats"), kWarriorStatKeys);
        doc.Numbers(*stats, warriorPath.Member("Stats"), kWarriorStatNumbers);
      }
      // A deck slot spawns the warrior from its template; the upgrade menu shows its sprite.
      CheckResourcePath(doc, warriorPath, kWarriorTemplateFolder + id, Kind::Template);
      CheckResourcePath(doc, warriorPath, kWarriorSpriteFolder + id, Kind::Sprite);
    }
  }

  void CheckDrops(DocumentChecker& doc) {
    const KeyPath root;
    doc.KnownKeys(doc.Root(), root, kDropTables);
    const std::array<std::span<const std::string_view>, 3> weightKeys{kCountWeightKeys, kTierWeightKeys,
                                                                      kTypeWeightKeys};
    for (std::size_t t = 0; t < kDropTables.size(); ++t) {
      // A missing table reads as weights of 0, which the draw allows.
      const Json* weights = doc.Object(doc.Root(), root, kDropTables[t], false);
      if (!weights) continue;
      const KeyPath tablePath = root.Member(kDropTables[t]);
      doc.KnownKeys(*weights, tablePath, weightKeys[t]);
      std::vector<NumberRule> rules;
      for (const std::string_view key : weightKeys[t]) {
        rules.push_back({key.data(), Read::Integer, 0, DataLimits::kMaxWeight});
      }
      doc.Numbers(*weights, tablePath, rules);
    }
  }

  void CheckCatalogue(DocumentChecker& doc) {
    const KeyPath root;
    doc.KnownKeys(doc.Root(), root, kCatalogueRootKeys);
    const auto items = doc.Root().find("items");
    if (items == doc.Root().end() || !items->is_array()) {
      doc.Report(root.Member("items"), "missing or not an array of records");
      return;
    }
    std::map<std::string, std::size_t> firstWithTextId;
    std::map<int, std::size_t> firstWithIntId;
    const KeyPath itemsPath = root.Member("items");
    for (std::size_t index = 0; index < items->size(); ++index) {
      const Json& record = (*items)[index];
      const KeyPath path = itemsPath.Element(index);
      if (!record.is_object()) {
        doc.Report(path, fmt::format("not a record object (found {})", DocumentChecker::Describe(record)));
        continue;
      }
      CheckCatalogueRecord(doc, record, path);
      if (const auto textId = record.find("id_s"); textId != record.end() && textId->is_string()) {
        const auto [first, isNew] = firstWithTextId.emplace(textId->get<std::string>(), index);
        if (!isNew) doc.Report(path.Member("id_s"), fmt::format("duplicate of items[{}]", first->second));
      }
      // An absent id_i is 0, so records without one collide too.
      const auto intId = record.find("id_i");
      const int intIdValue = intId != record.end() ? engine::SaturatingInteger<int>(*intId) : 0;
      const auto [first, isNew] = firstWithIntId.emplace(intIdValue, index);
      if (!isNew) doc.Report(path.Member("id_i"), fmt::format("duplicate of items[{}]", first->second));
    }
    for (const WarriorType type : AllValues<WarriorType>()) {
      for (const WarriorTier tier : AllValues<WarriorTier>()) {
        const std::string id = MakeWarriorId(tier, type);
        if (!firstWithTextId.contains(id)) {
          doc.Report(itemsPath, fmt::format("no record with id_s \"{}\": rolls and merges need one", id));
        }
      }
    }
  }

  void CheckCatalogueRecord(DocumentChecker& doc, const Json& record, const KeyPath& path) {
    doc.KnownKeys(record, path, kRecordKeys);
    for (const std::string_view key : kRecordTexts) doc.Text(record, path, key);
    doc.Numbers(record, path, kRecordNumbers);
    const auto textId = record.find("id_s");
    if (textId != record.end() && textId->is_string() && _warriorsLoaded &&
        !_warriorIds.contains(textId->get<std::string>())) {
      doc.Report(path.Member("id_s"), fmt::format("\"{}\" names no warrior record in {}",
                                                  textId->get<std::string>(), kWarriorsData));
    }
    const auto shape = record.find("shape");
    if (shape == record.end() || shape->is_string()) {
      const auto parsedShape =
          shape != record.end() ? Parse<InventoryShapes>(shape->get<std::string>()) : std::nullopt;
      if (!parsedShape) {
        doc.Report(path.Member("shape"), "names no shape (Rectangle, LShapeRight)");
      } else if (*parsedShape == InventoryShapes::LShapeLeft) {
        doc.Report(path.Member("shape"), "LShapeLeft has no footprint yet; use Rectangle or LShapeRight");
      }
    }
    for (const auto& [key, kind] :
         {std::pair{"prefabPath", Kind::Template}, std::pair{"spritePath", Kind::Sprite}}) {
      const auto resource = record.find(key);
      if (resource != record.end() && !resource->is_string()) continue;  // reported as not text
      if (resource == record.end() || resource->get_ref<const std::string&>().empty()) {
        doc.Report(path.Member(key), "missing");
      } else {
        CheckResourcePath(doc, path.Member(key), resource->get<std::string>(), kind);
      }
    }
  }

  const DataValidator::DocumentLoader& _loadDocument;
  const DataValidator::ResourceChecks& _resources;
  std::set<std::string> _enemyIds;
  std::set<std::string> _warriorIds;
  bool _enemiesLoaded = false;
  bool _warriorsLoaded = false;
  std::vector<DataProblem> _problems;
};

// The sprites the build draws from the committed sprite list, which the source assets hold in place of the
// images themselves.
std::set<std::string> ListedSprites() {
  std::set<std::string> listed;
  const std::optional<std::string> text = engine::Resources::LoadText(kSpriteList);
  if (!text) return listed;
  try {
    const engine::JsonNode list = engine::JsonNode::Parse(*text);
    for (const std::string& path : list["sprites"].Keys()) listed.insert(path);
  } catch (const engine::JsonError&) {
    // An unreadable list names no sprite; the image files still count.
  }
  return listed;
}

}  // namespace

std::string DataProblem::Describe() const {
  std::string where = file.empty() ? document : file;
  if (!file.empty() && line > 0) where = fmt::format("{}:{}:{}", file, line, column);
  if (keyPath.empty()) return fmt::format("{}: {}", where, message);
  return fmt::format("{}: {}: {}", where, keyPath, message);
}

DataValidator::DataValidator(DocumentLoader loadDocument) : _loadDocument(std::move(loadDocument)) {}

DataValidator::DataValidator(DocumentLoader loadDocument, ResourceChecks resources)
    : _loadDocument(std::move(loadDocument)), _resources(std::move(resources)) {}

DataValidator DataValidator::ForAssets() {
  const auto loadDocument = [](const std::string& path) -> std::optional<DataDocument> {
    auto loaded = engine::Resources::LoadTextFile(path);
    if (!loaded) return std::nullopt;
    return DataDocument{std::move(loaded->text), loaded->file.string()};
  };
  ResourceChecks resources;
  resources.templateExists = [](const std::string& path) {
    return engine::Resources::LoadBytes(path, {".json"}).has_value();
  };
  resources.spriteExists = [listed = ListedSprites()](const std::string& path) {
    return listed.contains(path) || engine::Resources::LoadBytes(path, {".png", ".svg"}).has_value();
  };
  resources.enemyTemplates = false;
  return DataValidator(loadDocument, std::move(resources));
}

std::vector<DataProblem> DataValidator::Validate() const {
  return ValidationRun(_loadDocument, _resources).Run();
}
