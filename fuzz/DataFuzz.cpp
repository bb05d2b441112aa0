// The data check on arbitrary documents: the first byte picks which of the six game data documents the rest
// of the input replaces; the other five are the shipped ones. Whatever the text, the check returns a list of
// problems (no exception, no crash), and each names its document and says what is wrong. A document the check
// passes is then read the way the game reads it, every record at every level, which must not overflow.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/data/JsonNode.h"
#include "engine/data/Resources.h"
#include "game/data/DataLimits.h"
#include "game/data/DataValidator.h"
#include "game/data/GameData.h"

namespace {

constexpr std::array<const char*, 6> kDocuments = {"JSON/generalData",    "JSON/enemySpawnData",
                                                   "JSON/enemiesData",    "JSON/warriorsData",
                                                   "JSON/dropChanceData", "JSON/itemsData"};

// The shipped documents, read once: the check must not reach the disk for them on every input.
const std::map<std::string, DataDocument>& ShippedDocuments() {
  static const std::map<std::string, DataDocument> documents = [] {
    std::map<std::string, DataDocument> loaded;
    for (const char* path : kDocuments) {
      auto file = engine::Resources::LoadTextFile(path);
      if (!file) std::abort();
      loaded[path] = DataDocument{std::move(file->text), file->file.string()};
    }
    return loaded;
  }();
  return documents;
}

// Whether a resource exists does not change during a run; reading every named sprite for every input would
// spend most of the time on the disk. Fuzzed names are unbounded, so only so many answers are kept.
bool ExistsCached(const std::string& path, std::initializer_list<std::string_view> extensions) {
  static std::map<std::string, bool> known;
  const std::string key = path + '\n' + std::string(*extensions.begin());
  if (const auto found = known.find(key); found != known.end()) return found->second;
  const bool exists = engine::Resources::LoadBytes(path, extensions).has_value();
  if (known.size() < 10000) known.emplace(key, exists);
  return exists;
}

void Require(bool condition) {
  if (!condition) std::abort();
}

bool InSecondsRange(float delay) {
  const float seconds = DataLimits::Seconds(delay);
  return seconds >= 0 && seconds <= DataLimits::kMaxSeconds;
}

constexpr std::array kStats = {UnitStat::MaxHealth,   UnitStat::AttackDamage, UnitStat::HealPower,
                               UnitStat::ShieldPower, UnitStat::AttackRange,  UnitStat::AttackCooldown,
                               UnitStat::MoveSpeed};

// Every reader of GameData over every record of the five documents, as the battle and the menus call them.
void ReadAsTheGameDoes(const std::map<std::string, std::string>& texts) {
  GameData data;
  data.generalData = engine::JsonNode::Parse(texts.at("JSON/generalData"));
  data.enemySpawnData = engine::JsonNode::Parse(texts.at("JSON/enemySpawnData"));
  data.enemiesData = engine::JsonNode::Parse(texts.at("JSON/enemiesData"));
  data.warriorsData = engine::JsonNode::Parse(texts.at("JSON/warriorsData"));
  data.dropChanceData = engine::JsonNode::Parse(texts.at("JSON/dropChanceData"));
  (void)data.RollFoodPrice();
  for (const std::string& warrior : data.warriorsData.Keys()) {
    for (const UnitStat stat : kStats) {
      (void)data.WarriorStatAsInt(warrior, stat);
      for (const int level : {1, 2, 100}) (void)data.WarriorStat(warrior, stat, level);
    }
  }
  // The spawner's schedule: every delay it waits, clamped as it reads them.
  for (const std::string& world : data.enemySpawnData["Worlds"].Keys()) {
    const engine::JsonNode waves = data.enemySpawnData["Worlds"][world]["Waves"];
    Require(InSecondsRange(data.enemySpawnData["Worlds"][world]["Boss_Wave"]["StartDelay"].AsFloat()));
    for (const std::string& wave : waves.Keys()) {
      Require(InSecondsRange(waves[wave]["StartDelay"].AsFloat()));
      const engine::JsonNode groups = waves[wave]["EnemiesToSpawn"];
      for (const std::string& group : groups.Keys())
        Require(InSecondsRange(groups[group]["SpawnDelay"].AsFloat()));
    }
  }
  for (const std::string& enemy : data.enemiesData.Keys()) {
    for (int level = 1; level <= DataLimits::kMaxDifficultyLevel; ++level) {
      (void)data.EnemyCoinsPerKill(enemy, level);
      for (const UnitStat stat : kStats) (void)data.EnemyStat(enemy, stat, level);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetEcho(false);
  engine::Resources::SetRoot(SATCHEL_SOURCE_DIR "/assets");
  (void)ShippedDocuments();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string replaced = kDocuments[data[0] % kDocuments.size()];
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  DataValidator::ResourceChecks resources;
  // The names a document gives go through the resource loader's own confinement.
  resources.templateExists = [](const std::string& path) { return ExistsCached(path, {".json"}); };
  resources.spriteExists = [](const std::string& path) { return ExistsCached(path, {".png", ".svg"}); };
  resources.enemyTemplates = false;
  const DataValidator validator(
      [&](const std::string& path) -> std::optional<DataDocument> {
        if (path == replaced) return DataDocument{text, "fuzz.json"};
        const auto found = ShippedDocuments().find(path);
        if (found == ShippedDocuments().end()) return std::nullopt;
        return found->second;
      },
      std::move(resources));
  bool passed = true;
  for (const DataProblem& problem : validator.Validate()) {
    Require(!problem.message.empty());
    Require(problem.line >= 0 && problem.column >= 0);
    Require(!problem.Describe().empty());
    if (problem.document == replaced) passed = false;
  }
  if (passed && replaced != "JSON/itemsData") {
    std::map<std::string, std::string> texts;
    for (const auto& [path, document] : ShippedDocuments()) texts[path] = document.text;
    texts[replaced] = text;
    ReadAsTheGameDoes(texts);
  }
  return 0;
}
