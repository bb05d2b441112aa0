/*
 * Checks the game manager's global instance pointer, the moment its JSON documents become
 * readable, and the conversion between warrior identifiers and types. Creating a manager makes it
 * the instance at once, but its documents are parsed only in the first frame, so code that needs
 * the data has to let a frame pass.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "game/flow/GameManagerController.h"
#include "tests/support/SceneFixture.h"

using testing_support::SceneFixture;

namespace {

using GameManagerControllerTest = SceneFixture;

TEST_F(GameManagerControllerTest, TheLastCreatedIsTheInstanceUntilItsObjectGoes) {
  auto* first = Create("First")->AddComponent<GameManagerController>();
  EXPECT_EQ(GameManagerController::instance, first);
  engine::GameObject* secondObject = Create("Second");
  auto* second = secondObject->AddComponent<GameManagerController>();
  EXPECT_EQ(GameManagerController::instance, second);
  scene().Destroy(first->gameObject());
  StepFrames(1);
  // The first manager's removal must not clear a pointer that already belongs to the second; only
  // the current instance resets it to null.
  EXPECT_EQ(GameManagerController::instance, second);
  scene().Destroy(secondObject);
  StepFrames(1);
  EXPECT_EQ(GameManagerController::instance, nullptr);
}

TEST_F(GameManagerControllerTest, DocumentsAreParsedWhenFirstActive) {
  auto* manager = Create("GameManager")->AddComponent<GameManagerController>();
  EXPECT_FALSE(manager->isDataLoaded);
  StepFrames(1);
  EXPECT_TRUE(manager->isDataLoaded);
  // Values are reached by warrior identifier, then section, then field.
  EXPECT_EQ(manager->warriorsData["warrior_sword_common"]["Stats"]["attackDamage"].AsInt(), 14);
  for (const engine::JsonNode* document :
       {&manager->generalData, &manager->enemySpawnData, &manager->enemiesData, &manager->dropChanceData}) {
    // Only asks that each document has entries, so their content can change freely.
    EXPECT_GT(document->Count(), 0);
  }
  EXPECT_FALSE(manager->isGamePaused);
}

TEST_F(GameManagerControllerTest, IdentifiersAndUnitTypes) {
  EXPECT_EQ(GameManagerController::GetWarriorId(WarriorTier::Rare, WarriorType::Catapult),
            "warrior_catapult_rare");
  EXPECT_EQ(GameManagerController::GetUnitType("warrior_catapult_rare"), WarriorType::Catapult);
  EXPECT_EQ(GameManagerController::GetUnitType("enemy_shield_orc"), WarriorType::Shield);
  // An identifier without a type part is rejected just like one whose type is unknown; neither
  // falls back to a default type.
  EXPECT_THROW(GameManagerController::GetUnitType("warrior"), std::invalid_argument);
  EXPECT_THROW(GameManagerController::GetUnitType("warrior_dragon_epic"), std::invalid_argument);
}

}  // namespace
