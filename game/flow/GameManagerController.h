#pragma once
// The game manager: reached from everywhere through `instance`, owner of the parsed game data documents.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/data/JsonNode.h"
#include "game/Types.h"

class GameManagerController : public engine::Component {
 public:
  const char* TypeName() const override { return "GameManagerController"; }
  void Fields(engine::FieldVisitor& visitor) override;
  // At creation: the last one created becomes `instance`.
  void Awake() override;
  // First active: parse the five data documents, then report the data loaded.
  void Start() override;
  void OnDestroy() override;

  static inline GameManagerController* instance = nullptr;  // cleared when its object goes away

  bool isGamePaused = false;
  bool isDataLoaded = false;
  engine::JsonNode enemySpawnData;
  engine::JsonNode enemiesData;
  engine::JsonNode warriorsData;
  engine::JsonNode generalData;
  engine::JsonNode dropChanceData;

  // "warrior_" + lower-case type + "_" + lower-case tier.
  static std::string GetWarriorId(WarriorTier tier, WarriorType warriorType);
  // The type named by the identifier's second "_" piece; std::invalid_argument when it names none.
  static WarriorType GetUnitType(std::string_view id);

 private:
  static engine::JsonNode LoadDocument(const char* resourcePath);
};
