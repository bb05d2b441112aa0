#include "game/flow/GameManagerController.h"

#include <stdexcept>
#include <string>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/data/Resources.h"

void GameManagerController::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("isGamePaused", isGamePaused);
  visitor.Field("isDataLoaded", isDataLoaded);
}

void GameManagerController::Awake() {
  instance = this;
}

void GameManagerController::Start() {
  generalData = LoadDocument("JSON/generalData");
  enemySpawnData = LoadDocument("JSON/enemySpawnData");
  enemiesData = LoadDocument("JSON/enemiesData");
  warriorsData = LoadDocument("JSON/warriorsData");
  dropChanceData = LoadDocument("JSON/dropChanceData");
  isDataLoaded = true;
}

void GameManagerController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

engine::JsonNode GameManagerController::LoadDocument(const char* resourcePath) {
  // The documents are checked at start-up; one that still fails here reads as missing (all values 0).
  const std::optional<std::string> text = engine::Resources::LoadText(resourcePath);
  if (!text) {
    engine::Log::Error("Data document {} is missing", resourcePath);
    return {};
  }
  try {
    return engine::JsonNode::Parse(*text);
  } catch (const engine::JsonError& error) {
    engine::Log::Error("Data document {} cannot be read: {}", resourcePath, error.what());
    return {};
  }
}

std::string GameManagerController::GetWarriorId(WarriorTier tier, WarriorType warriorType) {
  return MakeWarriorId(tier, warriorType);
}

WarriorType GameManagerController::GetUnitType(std::string_view id) {
  const std::optional<WarriorType> type = UnitTypeFromId(id);
  if (!type) throw std::invalid_argument("'" + std::string(id) + "' names no WarriorType");
  return *type;
}
