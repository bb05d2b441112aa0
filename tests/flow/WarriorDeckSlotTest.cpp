// Deck slots: spawning on their cooldown, holding while paused, selling, and documents without a spawn time.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/data/JsonNode.h"
#include "engine/ui/Image.h"
#include "game/data/GameSounds.h"
#include "game/flow/WarriorDeckSlotController.h"
#include "tests/flow/RunFixture.h"

namespace {

// The tests measure a slot by frames: SpawnFrames() gives the moments of its spawns, and
// SwordSpawnFrames() the cooldown they should be apart.
class WarriorDeckSlotTest : public testing_support::RunFixture {
 protected:
  // The frames on which deck slots spawned, in order.
  std::vector<int> SpawnFrames() const {
    // Spawns are recognised by their sound, so this list covers all slots in the scene and starts
    // afresh only when the audio record is cleared.
    std::vector<int> frames;
    for (const engine::PlayedSound& sound : audio.Played())
      if (sound.effect == GameSounds::kDeckSlotSpawn) frames.push_back(sound.frameCount);
    return frames;
  }
  WarriorDeckSlotController* SlotOf(InventoryItem* item) {
    return item->gameObject()->GetComponent<WarriorDeckSlotController>();
  }
  // The Common Sword's cooldown in the loaded documents, in seconds and in frames.
  float SwordSpawnTime() const {
    return manager->warriorsData["warrior_sword_common"]["SpawnTime"].AsFloat();
  }
  int SwordSpawnFrames() const {
    // Rounding to the nearest frame keeps a quotient just below a whole number from losing a
    // frame, as a plain cast would.
    return static_cast<int>(std::lround(SwordSpawnTime() / testing_support::kStep));
  }
};

TEST_F(WarriorDeckSlotTest, ASlotSpawnsAtTheBattleStartAndOnTheFrameItsSpawnTimeHasAccumulated) {
  InventoryItem* item = StartFirstBattle("warrior_sword_common");
  const int cooldown = SwordSpawnFrames();
  StepFrames(1);
  EXPECT_EQ(Count("Warrior"), 1);
  // The fill falls from 1 by elapsed time over spawn time, and two frame steps have passed here.
  // With a cooldown of 120 frames that would be 1 - 2/120, about 0.983.
  EXPECT_NEAR(item->FillImage->fillAmount, 1 - 2 * testing_support::kStep / SwordSpawnTime(), 1e-4);
  // Two more cooldowns fit in this span. Each may run one frame long, and the five spare frames
  // absorb that, giving three spawns with the first.
  StepFrames(2 * cooldown + 5);
  const std::vector<int> frames = SpawnFrames();
  ASSERT_EQ(frames.size(), 3u);
  for (size_t i = 1; i < frames.size(); ++i) {
    EXPECT_GE(frames[i] - frames[i - 1], cooldown);
    EXPECT_LE(frames[i] - frames[i - 1], cooldown + 1);
  }
  EXPECT_EQ(Count("Warrior"), 3);
  EXPECT_EQ(SlotOf(item)->warriorID(), "warrior_sword_common");
}

TEST_F(WarriorDeckSlotTest, APauseHoldsTheCooldownAndItsFill) {
  InventoryItem* item = StartFirstBattle("warrior_sword_common");
  StepFrames(60);
  manager->PauseGame();
  // One frame passes before the fill is sampled, so the comparison starts with the pause already
  // in force.
  StepFrames(1);
  const float heldFill = item->FillImage->fillAmount;
  StepFrames(3 * 60);
  EXPECT_EQ(item->FillImage->fillAmount, heldFill);
  manager->ResumeGame();
  // The ten spare frames must exceed the seven by which the resumed cooldown may lag.
  StepFrames(SwordSpawnFrames() - 60 + 10);  // the rest of the cooldown, and a little
  const std::vector<int> frames = SpawnFrames();
  ASSERT_EQ(frames.size(), 2u);
  // What remains after taking off one cooldown is the time lost to the pause. At 60 frames a
  // second a test every 0.1 s is six frames, and one more frame of slack gives the upper limit of
  // 187.
  const int delay = frames[1] - frames[0] - SwordSpawnFrames();
  EXPECT_GE(delay, 180);
  EXPECT_LE(delay, 180 + 7);  // the flag is tested again every 0.1 s
}

TEST_F(WarriorDeckSlotTest, ASpawnWhileCoolingDownRestartsTheOneCooldown) {
  InventoryItem* item = StartFirstBattle("warrior_sword_common");
  StepFrames(120);
  SlotOf(item)->Spawn();  // the card's control
  StepFrames(SwordSpawnFrames() + 5);
  // The press and one cooldown after it; a second routine would have spawned 2 s after the start too.
  ASSERT_EQ(SpawnFrames().size(), 3u);
  // The third spawn is measured from the press, not from the battle start, which shows that the
  // press began the cooldown anew.
  EXPECT_GE(SpawnFrames()[2] - SpawnFrames()[1], SwordSpawnFrames());
}

TEST_F(WarriorDeckSlotTest, SellingPaysByTierAndAClearedSlotPaysNothing) {
  manager->generalData = engine::JsonNode::Parse(R"({"Gameplay": {"SellWarriorForFood": 5}})");
  struct Case {
    WarriorTier tier;
    int count;
    int food;
    const char* label;
  };
  // The payout is base food times a tier factor times the count. With a base of 5 the factors are
  // 1, 3 and 6, so two Epic warriors bring 5 * 6 * 2 = 60.
  for (const Case& c : {Case{WarriorTier::Common, 1, 5, "+5"}, Case{WarriorTier::Rare, 1, 15, "+15"},
                        Case{WarriorTier::Epic, 1, 30, "+30"}, Case{WarriorTier::Epic, 2, 60, "+60"}}) {
    SCOPED_TRACE(c.label);
    engine::GameObject* card = Create("Card");
    auto* slot = card->AddComponent<WarriorDeckSlotController>();
    slot->SellEffect = Create("SellEffect", card);
    slot->SellEffect->SetActive(false);
    slot->SellEffectText = Label("SellText", card);
    slot->WarriorTier = c.tier;
    slot->warriorsCount = c.count;
    // Food starts from zero for each case, so the total equals that one sale.
    manager->SetCurrentFood(0);
    EXPECT_EQ(slot->calculateWarriorSellFood(), c.food);
    slot->SellWarriors();
    EXPECT_EQ(manager->CurrentFood(), c.food);
    EXPECT_EQ(slot->SellEffectText->text, c.label);
    EXPECT_TRUE(slot->SellEffect->activeSelf());
    // The sale empties the slot, which is why a second sale finds nothing to pay for.
    EXPECT_EQ(slot->calculateWarriorSellFood(), 0);
    slot->SellWarriors();  // a second press on the cleared card
    EXPECT_EQ(manager->CurrentFood(), c.food);
  }
  // Food from a sale is credited without the pickup sound.
  EXPECT_EQ(Played(GameSounds::kFoodPickup), 0);
}

TEST_F(WarriorDeckSlotTest, ASoldSlotStopsSpawning) {
  InventoryItem* item = StartFirstBattle("warrior_sword_common");
  StepFrames(10);
  SlotOf(item)->SellWarriors();
  EXPECT_EQ(item->FillImage->fillAmount, 0.0f);
  StepFrames(5 * 60);
  EXPECT_EQ(SpawnFrames().size(), 1u);
  EXPECT_EQ(Count("Warrior"), 1);  // warriors already out stay
}

// Zero, negative and absent times are treated alike. The first spawn still happens, but no
// cooldown follows; repeating with no wait would spawn again and again during the 60 frames.
TEST_F(WarriorDeckSlotTest, WithoutAPositiveSpawnTimeASlotSpawnsOnceAndWarns) {
  for (const char* entry : {R"({"SpawnTime": 0})", R"({"SpawnTime": -3})", R"({})"}) {
    SCOPED_TRACE(entry);
    manager->warriorsData =
        engine::JsonNode::Parse(std::string(R"({"warrior_sword_common": )") + entry + "}");
    // Both records are emptied per entry, since an earlier entry's warning or spawn would
    // otherwise satisfy or upset the checks below.
    log.Clear();
    audio.Clear();
    engine::GameObject* card = Create("Card");
    // No id is assigned: a new slot already stands for warrior_sword_common, the key used in the
    // document above.
    auto* slot = card->AddComponent<WarriorDeckSlotController>();
    slot->DoSpawn();
    StepFrames(60);
    EXPECT_EQ(SpawnFrames().size(), 1u);
    EXPECT_TRUE(log.Contains("warrior_sword_common has no positive SpawnTime", engine::LogLevel::Warning));
    scene().Destroy(card);
  }
}

}  // namespace
