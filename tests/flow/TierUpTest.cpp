// The developer's tier-up tool.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/data/JsonNode.h"
#include "engine/input/InputFeed.h"
#include "engine/input/InputSystem.h"
#include "game/battle/WarriorController.h"
#include "game/flow/ChangeWarriorsToUpperTierController.h"
#include "tests/flow/RunFixture.h"

namespace {

// Each test puts warriors on the field, runs the tier-up tool from a separate object and compares
// the text returned by Field() afterwards.
class TierUpTest : public testing_support::RunFixture {
 protected:
  // The object's name equals its warrior id, so Field() shows through the name which id a warrior
  // has after an upgrade.
  void Warrior(const char* id, engine::Vec3 at) {
    engine::GameObject* object = Create(id);
    object->SetTag("Warrior");
    object->transform()->SetPosition(at);
    object->SetActive(false);  // the unit reads its identifier when it wakes
    object->AddComponent<WarriorController>()->warriorID = id;
    object->SetActive(true);
  }
  // "name@x,y" for every warrior on the field, sorted.
  std::vector<std::string> Field() {
    std::vector<std::string> found;
    for (engine::GameObject* object : scene().FindGameObjectsWithTag("Warrior")) {
      const engine::Vec3 at = object->transform()->position();
      // The casts cut coordinates to whole numbers, so place warriors on whole positions: {5, 3,
      // 0} reads back as "@5,3".
      found.push_back(object->name + "@" + std::to_string(int(at.x)) + "," + std::to_string(int(at.y)));
    }
    std::sort(found.begin(), found.end());
    return found;
  }
};

// An upgrade swaps the tier word inside the id. Rare becomes epic, and Epic, the last tier, wraps
// round to common, so warrior_bow_epic at 2,1 ends as warrior_bow_common at 2,1.
TEST_F(TierUpTest, EveryWarriorMovesToTheNextTierAtItsPlaceAndAMismatchedTierKeepsItsId) {
  manager->warriorsData = engine::JsonNode::Parse(R"({
    "warrior_sword_epic": {"Tier": "Epic"}, "warrior_bow_epic": {"Tier": "Epic"},
    "warrior_potion_epic": {"Tier": "Epic"}, "warrior_shield_common": {"Tier": "Rare"},
    "warrior_catapult_rare": {"Tier": "Rare"}})");
  Warrior("warrior_sword_epic", {1, 1, 0});
  Warrior("warrior_bow_epic", {2, 1, 0});
  Warrior("warrior_potion_epic", {3, 2, 0});
  Warrior("warrior_shield_common", {4, 2, 0});  // its document says Rare: nothing to replace in its id
  Warrior("warrior_catapult_rare", {5, 3, 0});
  auto* tool = Create("Tools")->AddComponent<ChangeWarriorsToUpperTierController>();
  tool->UpgradeWarriorsTier();
  StepFrames(1);
  EXPECT_EQ(Field(), (std::vector<std::string>{"warrior_bow_common@2,1", "warrior_catapult_epic@5,3",
                                               "warrior_potion_common@3,2", "warrior_shield_common@4,2",
                                               "warrior_sword_common@1,1"}));
}

TEST_F(TierUpTest, TheKeyWorksOnlyWhenTheDebugKeysAreOn) {
  manager->warriorsData = engine::JsonNode::Parse(R"({"warrior_sword_rare": {"Tier": "Rare"}})");
  Warrior("warrior_sword_rare", {1, 1, 0});
  scene().GetSystem<engine::InputSystem>();
  Create("Tools")->AddComponent<ChangeWarriorsToUpperTierController>();
  // With keyEnabled not yet set by this test, the press must leave the Rare sword as it is.
  engine::InputFeed::PressKey(engine::KeyCode::F9);
  StepFrames(2);
  // Letting go for a frame makes the later press a new one rather than a continued hold.
  engine::InputFeed::ReleaseKey(engine::KeyCode::F9);
  StepFrames(1);
  EXPECT_EQ(Field(), (std::vector<std::string>{"warrior_sword_rare@1,1"}));
  ChangeWarriorsToUpperTierController::keyEnabled = true;
  engine::InputFeed::PressKey(engine::KeyCode::F9);
  // The key stays down for two frames, yet the sword has moved just one tier, from Rare to Epic.
  StepFrames(2);
  EXPECT_EQ(Field(), (std::vector<std::string>{"warrior_sword_epic@1,1"}));
}

}  // namespace
