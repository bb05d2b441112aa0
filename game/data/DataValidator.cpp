/*
 * Holds the six game data documents against tables of field rules and against each other, and
 * returns every problem found as a list instead of stopping at the first. Validate starts a
 * ValidationRun, which loads all documents before it checks any, because the checks refer across
 * them: waves name enemies, catalogue records name warriors, and the enemy check needs the top
 * difficulty level from the general data. Each document that loads gets a DocumentChecker tied to
 * the run's one problem list; one that fails to load leaves a single problem and its own check is
 * skipped. Templates and sprites are looked up through callbacks, which ForAssets binds to the
 * engine's resources.
 */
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
#include "engine/data/JsonParse.h"
#include "engine/data/Resources.h"
#include "game/Types.h"
#include "game/data/DataLimits.h"
#include "game/data/DocumentChecker.h"

namespace {

using engine::Json;

// Each path is both what the loader is asked for and the document name that a problem carries.
const std::string kGeneralData = "JSON/generalData";
const std::string kEnemySpawnData = "JSON/enemySpawnData";
const std::string kEnemiesData = "JSON/enemiesData";
const std::string kWarriorsData = "JSON/warriorsData";
const std::string kDropChanceData = "JSON/dropChanceData";
const std::string kItemsData = "JSON/itemsData";

const std::string kEnemyTemplateFolder = "Prefabs/Enemies/";
const std::string kWarriorTemplateFolder = "Prefabs/Warriors/";
const std::string kProjectileTemplateFolder = "Prefabs/Projectiles/";
const std::string kProjectileTemplateSuffix = "_projectile";
const std::string kWarriorSpriteFolder = "Sprites/WarriorSprites/";
constexpr const char* kSpriteList = "Sprites/icons";  // sprite path -> icon; the build draws these

// Bounds for fields limited only by the type that holds them. A double represents every 32-bit
// integer exactly, so neither end is rounded.
constexpr double kIntMin = INT_MIN;
constexpr double kIntMax = INT_MAX;
constexpr double kFloatMax = FLT_MAX;

// --- What each document holds: the keys read, how each is read and the range a number must lie in ---

constexpr double kAmount = DataLimits::kMaxAmount;
constexpr double kStat = DataLimits::kMaxStat;
// The same limit that DataLimits::Seconds clamps to, so a delay that passes here goes through that
// clamp unchanged.
constexpr double kSeconds = DataLimits::kMaxSeconds;
constexpr double kDistance = DataLimits::kMaxDistance;
constexpr double kSpeed = DataLimits::kMaxSpeed;

// Each table covers one nesting level. An object field is only declared here; its contents are
// held against a table of their own in a separate Fields call, as PlayerTowerStats is against
// kTower.
constexpr std::array kGeneralRoot{ObjectField("Gameplay").Required()};
constexpr std::array kGameplay{
    IntegerField("RollFoodCost", 0, kAmount).Required(),
    IntegerField("StartFood", 0, kAmount).Required(),
    IntegerField("MaxDifficultyLevel", 1, DataLimits::kMaxDifficultyLevel).Required(),
    IntegerField("SellWarriorForFood", 0, kAmount).Required(),
    ObjectField("PlayerTowerStats").Required(),
};
// WarriorsTowerController::HealthAtLevel adds the upgrade value once per level above 1: 100 health
// with a step of 20 gives 140 at level 3. A step at the upper limit of 1e9 makes 3e9 at level 4,
// which no longer fits 32 bits, so that product is taken in 64.
constexpr std::array kTower{
    FloatField("maxHealth", 0, kStat).AboveMin().Required(),  // 0 would start the tower fallen
    IntegerField("HealthUpgradeValue", 0, kStat).Required(),
};

constexpr std::array kSpawnRoot{ObjectField("Worlds").Required()};
constexpr std::array kWorld{ObjectField("Boss_Wave").Required(), ObjectField("Waves").Required()};
// An absent BossType is left to CheckEnemyName, which reports it as naming no template; the same
// goes for EnemyType in kGroup.
constexpr std::array kBossWave{TextField("BossType"), FloatField("StartDelay", 0, kSeconds)};
constexpr std::array kWave{FloatField("StartDelay", 0, kSeconds), ObjectField("EnemiesToSpawn").Required()};
constexpr std::array kGroup{
    FloatField("SpawnDelay", 0, kSeconds),
    TextField("EnemyType"),
    IntegerField("EnemiesCount", 0, DataLimits::kMaxEnemiesPerGroup),
};

constexpr std::array kEnemy{
    ObjectField("Stats").Required(),         FloatField("ProjectileSpeed", 0, kSpeed),
    IntegerField("FoodPerKill", 0, kAmount), IntegerField("CoinsPerKill", 0, kAmount),
    FloatField("FoodPer_1_HP", 0, kAmount),  FloatField("CoinsPer_1_HP", 0, kAmount),
};
constexpr std::array kEnemyLevel{
    FloatField("maxHealth", 0, kStat),       FloatField("attackDamage", 0, kStat),
    FloatField("attackRange", 0, kDistance), FloatField("attackCooldown", 0, kSeconds),
    FloatField("moveSpeed", 0, kSpeed),      FloatField("healPower", 0, kStat),
};

constexpr std::array kWarrior{
    TextField("Tier"),
    // The deck slot spawns again every SpawnTime; zero or less would spawn without end in one frame.
    FloatField("SpawnTime", 0, kSeconds).AboveMin().Required(),
    ObjectField("Stats"),
    IntegerField("UpgradeHealthStep", 0, kAmount),
    IntegerField("UpgradeDamageStep", 0, kAmount),
    IntegerField("UpgradeCostCoinsBase", 0, kAmount),
    IntegerField("UpgradeCostCoinsStep", 0, kAmount),
    FloatField("ProjectileSpeed", 0, kSpeed),
};
constexpr std::array kWarriorStats{
    FloatField("maxHealth", 0, kStat),       FloatField("attackDamage", 0, kStat),
    FloatField("healPower", 0, kStat),       FloatField("shieldPower", 0, kStat),
    FloatField("attackRange", 0, kDistance), FloatField("attackCooldown", 0, kSeconds),
    FloatField("moveSpeed", 0, kSpeed),
};

// A missing table reads as weights of 0, which the draw allows.
constexpr std::array kDropRoot{ObjectField("item_count_chances"), ObjectField("item_tier_chances"),
                               ObjectField("item_type_chances")};
// Weights are whole numbers, and 0 is allowed. Five of them at the upper limit add up to 5e9,
// beyond a 32-bit integer, so whoever sums them needs the wider type.
constexpr FieldRule Weight(const char* key) {
  return IntegerField(key, 0, DataLimits::kMaxWeight);
}
// The number of items is the key, and JSON keys are text, hence the quoted digits.
constexpr std::array kCountWeights{Weight("1"), Weight("2"), Weight("3"), Weight("4"), Weight("5")};
constexpr std::array kTierWeights{Weight("common"), Weight("rare"), Weight("epic")};
constexpr std::array kTypeWeights{Weight("warrior_potion"), Weight("warrior_shield"), Weight("warrior_sword"),
                                  Weight("warrior_bow"), Weight("warrior_catapult")};

constexpr std::array kCatalogueRoot{ArrayField("items").Required()};
// The shape and the two paths are only typed as text here; CheckCatalogueRecord looks at what they
// say.
constexpr std::array kRecord{
    IntegerField("id_i", kIntMin, kIntMax),
    TextField("id_s"),
    TextField("type"),
    TextField("name"),
    FloatField("weight", -kFloatMax, kFloatMax),
    // The grid lays out width x height cells; an item larger than any grid can never be placed.
    IntegerField("width", 1, DataLimits::kMaxItemSide),
    IntegerField("height", 1, DataLimits::kMaxItemSide),
    TextField("shape"),
    TextField("description"),
    TextField("prefabPath"),
    TextField("spritePath"),
    IntegerField("value", kIntMin, kIntMax),
};

// The root is known to be an object, since Load hands out no checker otherwise. A null checker
// gives an empty set.
std::set<std::string> KeysOf(const DocumentChecker* checker) {
  std::set<std::string> keys;
  if (checker == nullptr) return keys;
  for (const auto& [key, value] : checker->Root().items()) keys.insert(key);
  return keys;
}

// One pass over the documents, collecting problems in document order.
class ValidationRun {
 public:
  // Both arguments are kept by reference and must outlive the run. Validate passes its own members
  // and finishes the run within one expression.
  ValidationRun(const DataValidator::DocumentLoader& loadDocument,
                const DataValidator::ResourceChecks& resources)
      : _loadDocument(loadDocument), _resources(resources) {}

  // Good for a single call, since the problem list is moved out at the end. Loading problems of
  // all six documents come first, then those of the checks, in the same document order.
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
    // An empty set cannot tell an unreadable document from one without records. These flags can,
    // and they switch off the name checks that would otherwise report every enemy or warrior name
    // as unknown.
    _enemiesLoaded = enemies != nullptr;
    _warriorsLoaded = warriors != nullptr;
    if (general) CheckGeneral(*general);
    if (spawns) CheckSpawns(*spawns);
    // Without general data the level is passed as 0, which CheckEnemies raises to 1, so the first
    // difficulty level is asked for in either case.
    if (enemies) CheckEnemies(*enemies, general ? MaxDifficultyLevel(general->Root()) : 0);
    if (warriors) CheckWarriors(*warriors);
    if (drops) CheckDrops(*drops);
    if (items) CheckCatalogue(*items);
    // The list is a member, so a plain return would copy it.
    return std::move(_problems);
  }

 private:
  // None checks only the form of a path and looks nothing up.
  enum class Kind { None, Template, Sprite };

  // For problems with a document as a whole. The empty key path and the zero position make
  // Describe print just the file, or the document name when there is no file, and the message.
  void ReportDocument(const std::string& document, const std::string& file, std::string message) {
    _problems.push_back({document, file, "", 0, 0, std::move(message)});
  }

  // Returns null after reporting one problem when the document is missing, does not parse or has
  // no object at its root. An empty loader function counts as a missing document.
  std::unique_ptr<DocumentChecker> Load(const std::string& document) {
    std::optional<DataDocument> source = _loadDocument ? _loadDocument(document) : std::nullopt;
    if (!source) {
      ReportDocument(document, "", "the document is missing");
      return nullptr;
    }
    try {
      // The game's own parse, so that what passes here is what the game can read.
      const engine::JsonNode root = engine::JsonNode::Parse(source->text);
      // The checks walk the root by its keys, so an array or a bare value is turned away here.
      if (!root.Raw()->is_object()) {
        ReportDocument(document, source->file, "the document's root is not a JSON object");
        return nullptr;
      }
      return std::make_unique<DocumentChecker>(document, std::move(*source), *root.Raw(), _problems);
    } catch (const engine::JsonParseError& error) {
      ReportDocument(document, source->file, error.Describe());
      return nullptr;
    } catch (const engine::JsonError& error) {
      ReportDocument(document, source->file, error.what());
      return nullptr;
    }
  }

  // The name of a template under `folder`: there, a name the loader takes, and a template when templates are
  // looked for. A value that is not text is reported by the field check.
  bool CheckTemplateName(DocumentChecker& doc, const Json& parent, const KeyPath& parentPath,
                         std::string_view key, const std::string& folder, bool lookForTemplate) {
    const KeyPath path = parentPath.Member(key);
    if (parent.contains(key) && !parent.find(key)->is_string()) return false;
    const std::string* name = DocumentChecker::TextMember(parent, key);
    // An absent key and an empty text end up in the same report, which is why the rule tables need
    // not require such names.
    if (name == nullptr || name->empty()) {
      doc.Report(path, "names no template");
      return false;
    }
    // Even when templates are not looked for, the joined path still has to pass the loader's rule,
    // so a bad name is caught in both cases.
    return CheckResourcePath(doc, path, folder + *name, lookForTemplate ? Kind::Template : Kind::None);
  }

  // Reports a path the loader refuses, or (when looked for) one that names no resource of its kind.
  bool CheckResourcePath(DocumentChecker& doc, const KeyPath& path, const std::string& resource, Kind kind) {
    // The loader's own rule: paths from data stay inside the assets folder and keep to plain names.
    if (const auto refusal = engine::Resources::RefusalOf(resource)) {
      doc.Report(path, fmt::format("\"{}\" is refused as a resource path: {}", resource, *refusal));
      return false;
    }
    // Without a callback for its kind the lookup is skipped and the path is accepted.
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

  // Bows and catapults shoot, and a shot is built from the unit's own projectile template.
  void CheckProjectileTemplate(DocumentChecker& doc, const KeyPath& unitPath, const std::string& id,
                               Kind kind) {
    const std::optional<WarriorType> type = UnitTypeFromId(id);
    // An identifier without a type gives an empty optional, which differs from both values, so it
    // leaves here as well. CheckEnemies reports such identifiers itself.
    if (type != WarriorType::Bow && type != WarriorType::Catapult) return;
    // The identifier is wrapped by folder and suffix: warrior_bow_common leads to
    // "Prefabs/Projectiles/warrior_bow_common_projectile".
    CheckResourcePath(doc, unitPath, kProjectileTemplateFolder + id + kProjectileTemplateSuffix, kind);
  }

  // Gives 0 when the value is absent or not a number. A fraction is cut off, so 3.7 counts as 3,
  // and 1e300 is clamped to 100.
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
    doc.Fields(doc.Root(), root, kGeneralRoot);
    const Json* gameplay = DocumentChecker::ObjectMember(doc.Root(), "Gameplay");
    if (!gameplay) return;
    const KeyPath gameplayPath = root.Member("Gameplay");
    doc.Fields(*gameplay, gameplayPath, kGameplay);
    if (const Json* tower = DocumentChecker::ObjectMember(*gameplay, "PlayerTowerStats")) {
      doc.Fields(*tower, gameplayPath.Member("PlayerTowerStats"), kTower);
    }
  }

  void CheckSpawns(DocumentChecker& doc) {
    const KeyPath root;
    doc.Fields(doc.Root(), root, kSpawnRoot);
    const Json* worlds = DocumentChecker::ObjectMember(doc.Root(), "Worlds");
    if (!worlds) return;
    const KeyPath worldsPath = root.Member("Worlds");
    // Every run plays the first world.
    if (!worlds->contains("World_1")) doc.Report(worldsPath.Member("World_1"), "missing: every run plays it");
    doc.NumberedKeys(*worlds, worldsPath, "World_");
    for (const auto& [worldKey, world] : worlds->items()) {
      const KeyPath worldPath = worldsPath.Member(worldKey);
      if (!doc.IsObject(world, worldPath)) continue;
      doc.Fields(world, worldPath, kWorld);
      // A world without a usable boss wave still has its other waves checked.
      if (const Json* bossWave = DocumentChecker::ObjectMember(world, "Boss_Wave")) {
        const KeyPath bossPath = worldPath.Member("Boss_Wave");
        doc.Fields(*bossWave, bossPath, kBossWave);
        CheckEnemyName(doc, *bossWave, bossPath, "BossType");
      }
      const Json* waves = DocumentChecker::ObjectMember(world, "Waves");
      if (!waves) continue;
      const KeyPath wavesPath = worldPath.Member("Waves");
      doc.NumberedInSequence(*waves, wavesPath, "Wave_");
      for (const auto& [waveKey, wave] : waves->items()) CheckWave(doc, wave, wavesPath.Member(waveKey));
    }
  }

  // Stops at the first level that is not an object, but a bad group only skips itself: the groups
  // after it are still checked.
  void CheckWave(DocumentChecker& doc, const Json& wave, const KeyPath& wavePath) {
    if (!doc.IsObject(wave, wavePath)) return;
    doc.Fields(wave, wavePath, kWave);
    const Json* groups = DocumentChecker::ObjectMember(wave, "EnemiesToSpawn");
    if (!groups) return;
    const KeyPath groupsPath = wavePath.Member("EnemiesToSpawn");
    doc.NumberedInSequence(*groups, groupsPath, "Spawn_");
    for (const auto& [groupKey, group] : groups->items()) {
      const KeyPath groupPath = groupsPath.Member(groupKey);
      if (!doc.IsObject(group, groupPath)) continue;
      doc.Fields(group, groupPath, kGroup);
      CheckEnemyName(doc, group, groupPath, "EnemyType");
    }
  }

  // An enemy template name: by convention also the enemy's identifier, so it must name an enemy record.
  void CheckEnemyName(DocumentChecker& doc, const Json& parent, const KeyPath& parentPath,
                      std::string_view key) {
    // False can mean a refused path or a template that is not there, so the refusal is asked for
    // again further down. A refused path ends the check with its one problem, while a missing
    // template goes on to the record check and may bring a second.
    const bool templateFound =
        CheckTemplateName(doc, parent, parentPath, key, kEnemyTemplateFolder, _resources.enemyTemplates);
    const std::string* text = DocumentChecker::TextMember(parent, key);
    // Without the enemies document there is nothing to compare with, and a name that is empty or
    // not text has already had its report.
    if (!_enemiesLoaded || text == nullptr || text->empty()) return;
    // A misspelt name misses both its template and its record; saying both points at the typo.
    if (!templateFound && engine::Resources::RefusalOf(kEnemyTemplateFolder + *text)) return;
    const std::string& name = *text;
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
      // The identifier is checked before this point, so a bad identifier on a value that is no
      // object is reported too.
      if (!doc.IsObject(enemy, enemyPath)) continue;
      doc.Fields(enemy, enemyPath, kEnemy);
      // Done before the Stats are looked at, because an enemy without them skips the rest of the
      // loop. When enemy templates are not looked for, only the form of the path is checked.
      CheckProjectileTemplate(doc, enemyPath, id, _resources.enemyTemplates ? Kind::Template : Kind::None);
      const Json* stats = DocumentChecker::ObjectMember(enemy, "Stats");
      if (!stats) continue;
      const KeyPath statsPath = enemyPath.Member("Stats");
      doc.NumberedKeys(*stats, statsPath, "Difficulty_");
      // Levels are looked up by the current difficulty level itself, 1 to MaxDifficultyLevel.
      for (int level = 1; level <= std::max(1, maxDifficultyLevel); ++level) {
        // With a top level of 3, Difficulty_1 to Difficulty_3 must be there, and each one missing
        // gets its own report.
        const std::string key = fmt::format("Difficulty_{}", level);
        if (!stats->contains(key)) {
          doc.Report(statsPath.Member(key),
                     "missing: the enemy would have no health, reach or speed at this difficulty level");
        }
      }
      // Goes over the keys present rather than the levels required, so the numbers of a level
      // above the top one are held to their ranges as well.
      for (const auto& [levelKey, level] : stats->items()) {
        const KeyPath levelPath = statsPath.Member(levelKey);
        if (doc.IsObject(level, levelPath)) doc.Fields(level, levelPath, kEnemyLevel);
      }
    }
  }

  void CheckWarriors(DocumentChecker& doc) {
    const KeyPath root;
    // Every pairing of type and tier, keyed by identifier. The map gives the missing records in a
    // fixed order and later tells which tier an identifier stands for.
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
        // Without a known tier there is nothing to hold the record against, so its fields and
        // resources are skipped.
        continue;
      }
      if (!doc.IsObject(warrior, warriorPath)) continue;
      doc.Fields(warrior, warriorPath, kWarrior);
      const std::string* tier = DocumentChecker::TextMember(warrior, "Tier");
      // True for a text and for an absent Tier, false for a value of another type. An absent one
      // is therefore reported below with the expected text, while a mistyped one is not reported
      // twice.
      const bool tierIsText = tier != nullptr || !warrior.contains("Tier");  // other values reported above
      if (tierIsText && (tier == nullptr || *tier != ToString(found->second))) {
        doc.Report(warriorPath.Member("Tier"), fmt::format("should be \"{}\"", ToString(found->second)));
      }
      if (const Json* stats = DocumentChecker::ObjectMember(warrior, "Stats")) {
        doc.Fields(*stats, warriorPath.Member("Stats"), kWarriorStats);
      }
      // A deck slot spawns the warrior from its template; the upgrade menu shows its sprite.
      CheckResourcePath(doc, warriorPath, kWarriorTemplateFolder + id, Kind::Template);
      CheckResourcePath(doc, warriorPath, kWarriorSpriteFolder + id, Kind::Sprite);
      // Warrior templates are looked for in every case, unlike enemy templates, which depend on
      // the enemyTemplates setting.
      CheckProjectileTemplate(doc, warriorPath, id, Kind::Template);
    }
  }

  void CheckDrops(DocumentChecker& doc) {
    const KeyPath root;
    doc.Fields(doc.Root(), root, kDropRoot);
    // Matched to kDropRoot by position, so both must keep the same order. A table added there
    // without an entry here would get an empty rule list, and its weights would go unchecked.
    const std::array<std::span<const FieldRule>, kDropRoot.size()> weights{kCountWeights, kTierWeights,
                                                                           kTypeWeights};
    for (std::size_t t = 0; t < kDropRoot.size(); ++t) {
      // A table that is absent is passed over, since none of the three is required.
      if (const Json* table = DocumentChecker::ObjectMember(doc.Root(), kDropRoot[t].key)) {
        doc.Fields(*table, root.Member(kDropRoot[t].key), weights[t]);
      }
    }
  }

  void CheckCatalogue(DocumentChecker& doc) {
    const KeyPath root;
    doc.Fields(doc.Root(), root, kCatalogueRoot);
    const auto items = doc.Root().find("items");
    if (items == doc.Root().end() || !items->is_array()) return;
    // Both maps go from an identifier to the index of the first record that used it. As emplace
    // keeps the first entry, the same identifier at 2, 5 and 9 makes 5 and 9 each a duplicate of
    // items[2].
    std::map<std::string, std::size_t> firstWithTextId;
    std::map<int, std::size_t> firstWithIntId;
    const KeyPath itemsPath = root.Member("items");
    for (std::size_t index = 0; index < items->size(); ++index) {
      const Json& record = (*items)[index];
      const KeyPath path = itemsPath.Element(index);
      // A skipped entry adds no identifier, so it neither counts as a duplicate nor fills the
      // place of a needed record.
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
      // A record that states 0 outright also collides with one that leaves the key out.
      const int intIdValue = intId != record.end() ? engine::SaturatingInteger<int>(*intId) : 0;
      const auto [first, isNew] = firstWithIntId.emplace(intIdValue, index);
      if (!isNew) doc.Report(path.Member("id_i"), fmt::format("duplicate of items[{}]", first->second));
    }
    // Asked only after the whole array is read, because a record may stand anywhere in it. The
    // problem is put on the array, as there is no record to point at.
    for (const WarriorType type : AllValues<WarriorType>()) {
      for (const WarriorTier tier : AllValues<WarriorTier>()) {
        const std::string id = MakeWarriorId(tier, type);
        if (!firstWithTextId.contains(id)) {
          doc.Report(itemsPath, fmt::format("no record with id_s \"{}\": rolls and merges need one", id));
        }
      }
    }
  }

  // Values of the wrong type are reported by the field check and skipped here.
  void CheckCatalogueRecord(DocumentChecker& doc, const Json& record, const KeyPath& path) {
    doc.Fields(record, path, kRecord);
    const std::string* textId = DocumentChecker::TextMember(record, "id_s");
    // Skipped when the warriors document could not be read, since every identifier would then look
    // unknown.
    if (textId && _warriorsLoaded && !_warriorIds.contains(*textId)) {
      doc.Report(path.Member("id_s"),
                 fmt::format("\"{}\" names no warrior record in {}", *textId, kWarriorsData));
    }
    const std::string* shape = DocumentChecker::TextMember(record, "shape");
    // An absent shape goes in and is reported as naming none; a value that is not text stays out.
    if (shape || !record.contains("shape")) {
      // LShapeLeft parses as a valid shape name, so it needs the branch of its own below.
      const auto parsedShape = shape ? Parse<InventoryShapes>(*shape) : std::nullopt;
      if (!parsedShape) {
        doc.Report(path.Member("shape"), "names no shape (Rectangle, LShapeRight)");
      } else if (*parsedShape == InventoryShapes::LShapeLeft) {
        doc.Report(path.Member("shape"), "LShapeLeft has no footprint yet; use Rectangle or LShapeRight");
      }
    }
    for (const auto& [key, kind] :
         {std::pair{"prefabPath", Kind::Template}, std::pair{"spritePath", Kind::Sprite}}) {
      const std::string* resource = DocumentChecker::TextMember(record, key);
      // Present but not text: left to the field check, so that it is not called missing as well.
      if (!resource && record.contains(key)) continue;
      if (!resource || resource->empty()) {
        doc.Report(path.Member(key), "missing");
      } else {
        // These are whole paths written in the record, with no folder put in front, unlike the
        // enemy names in the spawn data.
        CheckResourcePath(doc, path.Member(key), *resource, kind);
      }
    }
  }

  const DataValidator::DocumentLoader& _loadDocument;
  const DataValidator::ResourceChecks& _resources;
  std::set<std::string> _enemyIds;
  std::set<std::string> _warriorIds;
  bool _enemiesLoaded = false;
  bool _warriorsLoaded = false;
  // Handed to each DocumentChecker as it is made, so field problems and cross-document problems
  // land in one list in the order they are found.
  std::vector<DataProblem> _problems;
};

// The sprites the build draws from the committed sprite list, which the source assets hold in place of the
// images themselves.
std::set<std::string> ListedSprites() {
  // Stays empty when the list is missing or does not parse; the sprite check then rests on the
  // image files alone.
  std::set<std::string> listed;
  const std::optional<std::string> text = engine::Resources::LoadText(kSpriteList);
  if (!text) return listed;
  try {
    const engine::JsonNode list = engine::JsonNode::Parse(*text);
    // Only the keys matter here, as they are the sprite paths.
    for (const std::string& path : list["sprites"].Keys()) listed.insert(path);
  } catch (const engine::JsonError&) {
    // An unreadable list names no sprite; the image files still count.
  }
  return listed;
}

}  // namespace

std::string DataProblem::Describe() const {
  std::string where = file.empty() ? document : file;
  // Lines count from 1, so 0 means the position is unknown and is left out.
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
    // The file name travels with the text so that problems can point at the file rather than the
    // document path.
    return DataDocument{std::move(loaded->text), loaded->file.string()};
  };
  ResourceChecks resources;
  resources.templateExists = [](const std::string& path) {
    // Loading the bytes serves as the test for existence. They are not parsed, so a template with
    // broken JSON still counts as present.
    return engine::Resources::LoadBytes(path, {".json"}).has_value();
  };
  // The list is read once, when the validator is made, and kept inside the callback. A listed
  // sprite needs no image file, and asking the list first saves loading one.
  resources.spriteExists = [listed = ListedSprites()](const std::string& path) {
    return listed.contains(path) || engine::Resources::LoadBytes(path, {".png", ".svg"}).has_value();
  };
  return DataValidator(loadDocument, std::move(resources));
}

// Each call makes a fresh run that loads the documents again, so problems from an earlier call do
// not pile up.
std::vector<DataProblem> DataValidator::Validate() const {
  return ValidationRun(_loadDocument, _resources).Run();
}
