/*
 * Sets up the surroundings that battle units need and builds the units from JSON text. The
 * constructor registers the component types and points the global asset root, settings store,
 * sound player and game data at the fixture's own members; the destructor clears them again. The
 * Make functions splice an identifier and additional fields into a template, which Build parses,
 * instantiates and places. They hand back the controller, so that a test can change or read its
 * public fields. Stored levels and assets must be in place before the units that use them.
 */
#pragma once
// A battlefield without a game manager: small warriors and enemies documents, unit templates written into
// a temporary assets folder, a recording FakeGameFlow and a recording sound output. Units are made with
// MakeWarrior / MakeEnemy and their bodies drawn with Size (test units draw nothing of their own).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/EngineComponents.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/core/Scene.h"
#include "engine/data/Resources.h"
#include "engine/data/SettingsStore.h"
#include "engine/data/Template.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Components.h"
#include "game/battle/BattlefieldLookup.h"
#include "game/battle/EnemyController.h"
#include "game/battle/WarriorController.h"
#include "game/data/GameData.h"
#include "tests/support/FakeGameFlow.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TempDirectory.h"

namespace testing_support {

// The values are small so that results can be worked out by hand. Some entries leave out an
// upgrade step, which then adds nothing: the shield keeps 200 health at any level. The potion's
// attackDamage is there to show that a healer ignores it.
inline constexpr const char* kWarriorsDocument = R"({
  "warrior_sword_common": {"Stats": {"maxHealth": 100, "attackDamage": 10, "attackRange": 1,
                                     "attackCooldown": 1, "moveSpeed": 2},
                           "UpgradeHealthStep": 20, "UpgradeDamageStep": 3},
  "warrior_bow_common": {"Stats": {"maxHealth": 60, "attackDamage": 7, "attackRange": 4, "attackCooldown": 1,
                                   "moveSpeed": 2}, "UpgradeHealthStep": 5, "UpgradeDamageStep": 2,
                         "ProjectileSpeed": 6.5},
  "warrior_catapult_common": {"Stats": {"maxHealth": 80, "attackDamage": 12, "attackRange": 4,
                                        "attackCooldown": 1, "moveSpeed": 1}, "ProjectileSpeed": 5},
  "warrior_potion_common": {"Stats": {"maxHealth": 50, "healPower": 15, "attackDamage": 99, "attackRange": 2,
                                      "attackCooldown": 1, "moveSpeed": 2}, "UpgradeDamageStep": 5},
  "warrior_shield_common": {"Stats": {"maxHealth": 200, "shieldPower": 8, "attackRange": 1,
                                      "attackCooldown": 1, "moveSpeed": 1}, "UpgradeDamageStep": 1}
})";

// Enemy stats are kept per difficulty. Only the goblin has a second one, so tests that raise the
// difficulty should use the goblin.
inline constexpr const char* kEnemiesDocument = R"({
  "enemy_sword_goblin": {"Stats": {"Difficulty_1": {"maxHealth": 40, "attackDamage": 5, "attackRange": 1,
                                                     "attackCooldown": 1, "moveSpeed": 1.5},
                                   "Difficulty_2": {"maxHealth": 80, "attackDamage": 9, "attackRange": 1,
                                                     "attackCooldown": 1, "moveSpeed": 1.5}},
                         "FoodPerKill": 2, "CoinsPerKill": 5},
  "enemy_potion_shaman": {"Stats": {"Difficulty_1": {"maxHealth": 30, "healPower": 6, "attackRange": 2,
                                                      "attackCooldown": 1, "moveSpeed": 1}},
                          "FoodPerKill": 1, "CoinsPerKill": 1},
  "enemy_sword_boss": {"Stats": {"Difficulty_1": {"maxHealth": 500, "attackDamage": 20, "attackRange": 1.5,
                                                   "attackCooldown": 2, "moveSpeed": 1}},
                       "FoodPer_1_HP": 0.25, "CoinsPer_1_HP": 1, "FoodPerKill": 50, "CoinsPerKill": 50}
})";

class WarriorsAndEnemiesFixture : public SceneFixture {
 protected:
  // The store and the sound player are built from other members, which must be declared before
  // them.
  WarriorsAndEnemiesFixture() : store(data.Path()), sounds(&soundOutput, nullptr) {
    // Component types are created by name from the template text, so they must be registered
    // before the first Build.
    engine::RegisterEngineComponents();
    RegisterGameComponents();
    engine::Resources::SetRoot(assets.Path());
    engine::SettingsStore::SetCurrent(&store);
    engine::SoundPlayer::SetCurrent(&sounds);
    documents.warriorsData = engine::JsonNode::Parse(kWarriorsDocument);
    documents.enemiesData = engine::JsonNode::Parse(kEnemiesDocument);
    GameData::SetCurrent(&documents);
    WriteAsset("Prefabs/Effects/DamageEffect", R"({"name": "DamageEffect"})");
    WriteAsset("Prefabs/Effects/DieEffect", R"({"name": "DieEffect"})");
  }
  // The members are destroyed right after this body and the base fixture only after them, so the
  // global pointers must already be cleared by then.
  ~WarriorsAndEnemiesFixture() override {
    GameData::SetCurrent(nullptr);
    engine::SoundPlayer::SetCurrent(nullptr);
    engine::SettingsStore::SetCurrent(nullptr);
    engine::Resources::SetRoot({});
  }

  // The path is given without its extension. Missing folders are created, and a second call with
  // the same path replaces the text.
  void WriteAsset(const std::string& resourcePath, const std::string& text) {
    const std::filesystem::path file = assets.Path() / (resourcePath + ".json");
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next line runs.
    std::ofstream(file) << text;
  }

  // The text must parse and stand on its own: the result is used at once, and the lookup passed to
  // Parse finds nothing. The position is set only after the object exists, so it replaces the one
  // in the template.
  static engine::GameObject* Build(const std::string& text, engine::Vec3 position) {
    auto unit = engine::Template::Parse(text, "Prefabs/Test", [](std::string_view) { return std::nullopt; });
    engine::GameObject* object = engine::Instantiate(*unit);
    if (object != nullptr) object->transform()->SetPosition(position);
    return object;
  }

  // `extra` adds fields to the controller (",\"isStatic\": true") and `children` the object's children.
  WarriorController* MakeWarrior(const std::string& id, engine::Vec3 position, const std::string& extra = "",
                                 const std::string& children = "[]") {
    // The identifier serves as both the object's name and the controller's warriorID. The
    // additional fields follow straight after its closing quote, so they must begin with a comma.
    engine::GameObject* object = Build(R"({"name": ")" + id + R"(", "tag": "Warrior", "components": [
        {"type": "Animator"}, {"type": "WarriorController", "warriorID": ")" +
                                           id + "\"" + extra + R"(}], "children": )" + children + "}",
                                       position);
    return object ? object->GetComponent<WarriorController>() : nullptr;
  }
  EnemyController* MakeEnemy(const std::string& id, engine::Vec3 position, const std::string& extra = "",
                             const std::string& children = "[]", const std::string& tag = "Enemy") {
    // Enemies use the warriorID field too. The tag is a parameter because a boss carries a
    // different one.
    engine::GameObject* object = Build(R"({"name": ")" + id + R"(", "tag": ")" + tag + R"(", "components": [
        {"type": "Animator"}, {"type": "EnemyController", "warriorID": ")" +
                                           id + "\"" + extra + R"(}], "children": )" + children + "}",
                                       position);
    return object ? object->GetComponent<EnemyController>() : nullptr;
  }
  // A boss needs both the isBoss field and its own tag; further fields come after the flag and
  // begin with a comma as well.
  EnemyController* MakeBoss(engine::Vec3 position, const std::string& extra = "") {
    return MakeEnemy("enemy_sword_boss", position, R"(, "isBoss": true)" + extra, "[]", "Enemy_Boss");
  }
  // The tower gets its controller alone, without a bar, a label or an animator.
  engine::GameObject* MakeTower(engine::Vec3 position) {
    return Build(
        R"({"name": "Tower", "tag": "Warrior_Base", "components": [{"type": "WarriorsTowerController"}]})",
        position);
  }

  // Test units draw nothing: this gives one a picture of `picture` (width, height) at its pivot and has it
  // measure its body, as its Start will again.
  void Size(WarriorController* warrior, engine::Vec2 picture) {
    AddPicture(*warrior->gameObject(), picture);
    // Measuring at once lets a test call TargetSearch or EngagementDistance without stepping a
    // frame first.
    warrior->MeasureBody();
  }
  void Size(EnemyController* enemy, engine::Vec2 picture) {
    AddPicture(*enemy->gameObject(), picture);
    enemy->MeasureBody();
  }
  // The picture is a new child each time, so a second call adds to the first picture and does not
  // replace it.
  void AddPicture(engine::GameObject& unit, engine::Vec2 picture) {
    Create("Picture", &unit)->AddComponent<engine::SpriteRenderer>()->size = picture;
  }

  // Visits every object in the scene, children included, and matches the whole name.
  int CountNamed(const char* name) {
    int count = 0;
    scene().ForEachObject([&](engine::GameObject& object) { count += object.name == name ? 1 : 0; });
    return count;
  }

  TempDirectory assets;
  // Declared before the store, which keeps its settings here, so the folder is created first and
  // removed last.
  TempDirectory data;
  engine::SettingsStore store;
  // Must stay above the sound player, which is constructed with its address.
  engine::RecordingAudio soundOutput;
  engine::SoundPlayer sounds;
  GameData documents;
  FakeGameFlow flow;
};

}  // namespace testing_support
