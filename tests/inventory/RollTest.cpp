/*
 * Tests how a roll fills the side area: weighted draws from JSON chance tables, the forced
 * attacker, the food price, the flags left for the next roll, the roll button and the food
 * counter. It also covers the stored coin balance. The fixture connects the shared manager to a
 * grid with five side slots, SetChances fixes the tables, OnRollClicked or ShowInventory makes the
 * roll, and SideIds reads the outcome. A roll changes the charge and attack flags, so a test that
 * depends on them sets them before each click.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/data/SettingsStore.h"
#include "engine/data/StoredInt64.h"
#include "engine/ui/Button.h"
#include "game/data/DataLimits.h"
#include "game/foundation/StringUtilities.h"
#include "tests/support/InventoryFixture.h"
#include "tests/support/TempDirectory.h"

using testing_support::InventoryFixture;

namespace {

class RollTest : public InventoryFixture {
 protected:
  RollTest() {
    // Five side slots hold the largest count that the tests draw, so no rolled item is left
    // without a slot, where SideIds would miss it.
    grid = MakeGrid(5, 5, 5);
    manager = GameManagerController::instance;
    manager->Inventory = grid;
  }

  // Replaces one table and pins the other two to a single outcome: three items, Common, potion.
  // With the count table set to {"1": 1}, for example, every ordinary roll is one common potion.
  // All three tables are rewritten on each call, so nothing set by an earlier call remains.
  void SetChances(const char* table, const char* json) {
    const std::string counts =
        std::string(table) == "item_count_chances" ? json : R"({"1": 0, "2": 0, "3": 1})";
    const std::string tiers = std::string(table) == "item_tier_chances" ? json : R"({"common": 1})";
    const std::string types = std::string(table) == "item_type_chances" ? json : R"({"warrior_potion": 1})";
    manager->dropChanceData =
        engine::JsonNode::Parse(R"({"item_count_chances": )" + counts + R"(, "item_tier_chances": )" + tiers +
                                R"(, "item_type_chances": )" + types + "}");
  }

  // The identifiers waiting in the side slots, in slot order.
  std::vector<std::string> SideIds() {
    std::vector<std::string> ids;
    for (const auto& slot : grid->NonInventoryItemSlots()) {
      // Empty slots are skipped, so an index into the result is not a slot number once there is a
      // gap.
      if (slot->childCount() == 0) continue;
      ids.push_back(slot->GetChild(0)->gameObject()->GetComponent<InventoryItem>()->M_item()->id_s);
    }
    return ids;
  }

  static WarriorType TypeOf(const std::string& id) { return GameManagerController::GetUnitType(id); }
  // The three types the forced attack draw can give.
  static bool Attacking(WarriorType type) {
    return type == WarriorType::Bow || type == WarriorType::Catapult || type == WarriorType::Sword;
  }

  Inventory* grid = nullptr;
  GameManagerController* manager = nullptr;
};

struct DrawCase {
  const char* name;
  // Names the table to replace and, in the loop, also selects which draw is called.
  const char* table;
  const char* weights;
  std::set<std::string> allowed;  // every draw must be one of these, and each must turn up
};

TEST_F(RollTest, WeightedDrawsFollowTheirTables) {
  // With no positive weight each draw ends at a fixed fallback: Epic, 5 or Catapult. A weight of
  // -50 must not eat into the 10 for Rare, so Rare is certain there. Two weights of 2147483647 add
  // up to 4294967294, more than a signed 32-bit sum can hold.
  const std::vector<DrawCase> cases{
      {"all tier weights 0 fall back to Epic",
       "item_tier_chances",
       R"({"common": 0, "rare": 0, "epic": 0})",
       {"Epic"}},
      {"missing tier weights fall back to Epic", "item_tier_chances", "{}", {"Epic"}},
      {"a negative weight counts as 0",
       "item_tier_chances",
       R"({"common": -50, "rare": 10, "epic": 0})",
       {"Rare"}},
      {"weights summed beyond 32 bits",
       "item_tier_chances",
       R"({"common": 2147483647, "rare": 2147483647, "epic": 0})",
       {"Common", "Rare"}},
      {"all count weights 0 fall back to 5",
       "item_count_chances",
       R"({"1": 0, "2": 0, "3": 0, "4": 0, "5": 0})",
       {"5"}},
      {"one count weight", "item_count_chances", R"({"2": 7})", {"2"}},
      {"all type weights 0 fall back to Catapult",
       "item_type_chances",
       R"({"warrior_sword": 0})",
       {"Catapult"}},
      {"only bow and catapult weighted",
       "item_type_chances",
       R"({"warrior_potion": 0, "warrior_shield": 0, "warrior_sword": 0, "warrior_bow": 3, "warrior_catapult": 3})",
       {"Bow", "Catapult"}},
  };
  // Seeded once for the whole table, so adding or moving a case changes the numbers that later
  // cases draw.
  engine::Random::InitState(11);
  for (const DrawCase& c : cases) {
    SetChances(c.table, c.weights);
    std::set<std::string> seen;
    // With two equally likely results, 200 draws make it practically impossible to miss one of
    // them.
    for (int i = 0; i < 200; ++i) {
      const std::string table = c.table;
      if (table == "item_tier_chances") seen.insert(std::string(ToString(manager->GetRandomTier())));
      if (table == "item_type_chances") seen.insert(std::string(ToString(manager->GetRandomType())));
      if (table == "item_count_chances") seen.insert(std::to_string(manager->GetRandomItemCount()));
    }
    // Comparing whole sets catches both a result that should not occur and an allowed one that
    // never turned up.
    EXPECT_EQ(seen, c.allowed) << c.name;
  }
}

TEST_F(RollTest, AFixedSeedReproducesARoll) {
  std::vector<std::vector<std::string>> rolls;
  for (int attempt = 0; attempt < 2; ++attempt) {
    engine::Random::InitState(2024);
    // Needed on both passes, because a roll switches charging on again and the second one would
    // then depend on the food.
    manager->SetChargeRoll(false);
    manager->OnRollClicked();
    rolls.push_back(SideIds());
  }
  EXPECT_FALSE(rolls[0].empty());
  EXPECT_EQ(rolls[0], rolls[1]);
}

TEST_F(RollTest, TheFirstRollEndsWithAnAttackerUnlessOneWasAlreadyDrawn) {
  // One item, weighted to potions only: it must come from the even attack draw.
  SetChances("item_count_chances", R"({"1": 1})");
  engine::Random::InitState(3);
  std::set<WarriorType> attackers;
  for (int i = 0; i < 40; ++i) {
    // A roll uses this flag up, so it is set again on every pass.
    manager->SetAddAttackItem(true);
    manager->ShowInventory();
    const std::vector<std::string> ids = SideIds();
    // Still one item on every pass, so each roll replaces the items of the one before.
    ASSERT_EQ(ids.size(), 1u);
    attackers.insert(TypeOf(ids[0]));
  }
  // For an even draw among three types, the chance of missing a given one in 40 rolls is about one
  // in ten million.
  EXPECT_EQ(attackers, (std::set<WarriorType>{WarriorType::Bow, WarriorType::Catapult, WarriorType::Sword}));
  EXPECT_TRUE(log.Contains("Adding attack item ", engine::LogLevel::Info));

  // Three items from potions and swords: the third is forced only when the first two hold no attacker.
  SetChances("item_type_chances", R"({"warrior_potion": 1, "warrior_sword": 1})");
  bool sawForced = false;
  bool sawOrdinaryPotionLast = false;
  for (int i = 0; i < 60; ++i) {
    manager->SetAddAttackItem(true);
    manager->ShowInventory();
    const std::vector<std::string> ids = SideIds();
    ASSERT_EQ(ids.size(), 3u);
    // Each ordinary draw is a potion or a sword with equal chance. Two potions come first in about
    // a quarter of the rolls, some 15 of 60. A sword among the first two followed by a potion
    // makes up three eighths, some 22 of 60, so both branches are practically sure to be reached.
    const bool earlierAttacker = Attacking(TypeOf(ids[0])) || Attacking(TypeOf(ids[1]));
    if (!earlierAttacker) {
      EXPECT_TRUE(Attacking(TypeOf(ids[2])));
      sawForced = true;
    } else if (TypeOf(ids[2]) == WarriorType::Potion) {
      sawOrdinaryPotionLast = true;
    }
  }
  EXPECT_TRUE(sawForced);
  EXPECT_TRUE(sawOrdinaryPotionLast);

  // Without the flag nothing is forced.
  SetChances("item_type_chances", R"({"warrior_potion": 1})");
  // The attack flag needs no reset here, since the last ShowInventory used it up. Only the charge
  // is switched off, so the roll does not depend on the food.
  manager->SetChargeRoll(false);
  manager->OnRollClicked();
  EXPECT_EQ(SideIds(), (std::vector<std::string>(3, "warrior_potion_common")));
}

struct FlagCase {
  const char* name;
  bool chargeRoll;
  bool addAttackItem;
  int food;
  int foodAfter;  // the price is 20
  bool rolls;
  // Null where the click is refused and must log nothing.
  const char* logLine;
};

TEST_F(RollTest, EveryKindOfRollLeavesTheFlagsReadyForAPaidOne) {
  // The food figures in the table hold only for this price, so another price stops the test here.
  ASSERT_EQ(manager->RollFoodPrice(), 20);
  // A free roll leaves the food alone, whether 4 or 0. A paid one takes 20, so 25 becomes 5 and 20
  // becomes 0, while 19 is refused and stays 19.
  const std::vector<FlagCase> cases{
      {"first roll of a run", false, true, 4, 4, true, "OnRollClicked _addAttackItem True _chargeRoll False"},
      {"roll after a wave", false, false, 0, 0, true, "OnRollClicked _addAttackItem False _chargeRoll False"},
      {"paid roll", true, false, 25, 5, true, "OnRollClicked _addAttackItem False _chargeRoll True"},
      {"paid roll with food equal to the price", true, false, 20, 0, true, "_chargeRoll True"},
      {"paid roll with too little food", true, false, 19, 19, false, nullptr},
  };
  for (const FlagCase& c : cases) {
    grid->ClearOutSideItems();
    // Held through a Ref, which turns empty when the item is destroyed. A plain pointer could not
    // show that.
    engine::Ref<InventoryItem> left = grid->AddItemOutSide("warrior_shield_rare");
    // Cleared after the setup, so that the log holds only what the click writes.
    log.Clear();
    manager->SetChargeRoll(c.chargeRoll);
    manager->SetAddAttackItem(c.addAttackItem);
    manager->SetCurrentFood(c.food);
    manager->OnRollClicked();
    // Expected after a refused click too: in every case the next roll is a paid one without a
    // forced attacker.
    EXPECT_TRUE(manager->ChargeRoll()) << c.name;
    EXPECT_FALSE(manager->AddAttackItem()) << c.name;
    EXPECT_EQ(manager->CurrentFood(), c.foodAfter) << c.name;
    const std::vector<std::string> ids = SideIds();
    if (c.rolls) {
      EXPECT_FALSE(ids.empty()) << c.name;
      EXPECT_FALSE(left) << c.name << ": the previous roll's item is gone";
      EXPECT_TRUE(log.Contains(c.logLine, engine::LogLevel::Info)) << c.name;
    } else {
      EXPECT_EQ(ids, std::vector<std::string>{"warrior_shield_rare"}) << c.name;
      EXPECT_TRUE(log.Lines().empty()) << c.name;
    }
  }
}

TEST_F(RollTest, ARollCutShortChargesNoFoodButStillResetsTheFlags) {
  // Placed while the catalogue still has records, because adding an item looks its record up
  // there.
  InventoryItem* inGrid = Place(*grid, "warrior_sword_common", {0, 0});
  ItemList::Clear();  // no identifier can be added now
  // More than the price of 20, so an unchanged 30 cannot be put down to a lack of food.
  manager->SetCurrentFood(30);
  manager->SetAddAttackItem(true);
  manager->OnRollClicked();
  EXPECT_EQ(manager->CurrentFood(), 30);
  EXPECT_TRUE(manager->ChargeRoll());
  EXPECT_FALSE(manager->AddAttackItem());
  EXPECT_TRUE(log.Contains("The roll found no catalogue item", engine::LogLevel::Warning));
  EXPECT_EQ(grid->items.size(), 1u);  // the grid's items are not the roll's to touch
  EXPECT_EQ(grid->items[0].Get(), inGrid->gameObject());

  // Without a grid the roll has nowhere to put items. The click must still switch charging back on
  // and leave the food alone.
  manager->Inventory = nullptr;
  manager->SetChargeRoll(false);
  manager->OnRollClicked();
  EXPECT_TRUE(manager->ChargeRoll());
  EXPECT_EQ(manager->CurrentFood(), 30);
}

TEST_F(RollTest, TheRollControlFollowsTheFoodAndTheCounterPunchesOnEveryChange) {
  // A manager wired before its first frame, as the scene wires it.
  manager = Create("WiredManager")->AddComponent<GameManagerController>();
  manager->Inventory = grid;
  // The parent of the text is what gets scaled, so the punch is read from this object and not from
  // the label.
  engine::GameObject* counter = Create("FoodCounter", canvas);
  counter->AddComponent<engine::RectTransform>();
  manager->currentFoodText = Label("Food", counter);
  engine::GameObject* roll = Create("Roll", canvas);
  roll->AddComponent<engine::RectTransform>();
  manager->rollButton = roll->AddComponent<engine::Button>();

  // Food 0 still differs from the initial "last food", so the first frame writes the counter and punches.
  manager->SetCurrentFood(0);
  StepFrames(1);
  EXPECT_EQ(manager->currentFoodText->text, "0");
  EXPECT_GT(counter->transform()->localScale().x, 1.0f);
  EXPECT_FALSE(manager->rollButton->interactable);
  // Long enough for the punch to run out and the scale to settle back at 1.
  StepFrames(40);
  EXPECT_NEAR(counter->transform()->localScale().x, 1.0f, 1e-4);

  manager->SetCurrentFood(20);  // the shipped price
  // The button is brought up to date during a frame, so one is run after each change of food
  // before it is read.
  StepFrames(1);
  EXPECT_TRUE(manager->rollButton->interactable);
  manager->OnRollClicked();
  StepFrames(1);
  EXPECT_EQ(manager->CurrentFood(), 0);
  EXPECT_FALSE(manager->rollButton->interactable);

  manager->SetCurrentFood(1500);
  StepFrames(1);
  // The expected text comes from the same formatting function, so this checks that the counter
  // uses it and not how 1500 is written.
  EXPECT_EQ(manager->currentFoodText->text,
            BrindlewoodGames::StringUtilities::longToVisualStringAbbreviated(1500));
  EXPECT_TRUE(manager->rollButton->interactable);
}

// A price of -2147483648 used to pay out food and overflow the counter when charged.
TEST_F(RollTest, ARollPriceOutsideItsRangeIsTakenAtTheNearestEnd) {
  SetChances("item_count_chances", R"({"1": 1})");
  const struct {
    const char* cost;
    int price;
  } cases[] = {{"-2147483648", 0}, {"-1", 0}, {"1e300", DataLimits::kMaxAmount}, {"12", 12}};
  // Charging is never switched on here: the first price is 0 either way, and each click leaves
  // charging on for the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cost);
    manager->generalData =
        engine::JsonNode::Parse(std::string(R"({"Gameplay": {"RollFoodCost": )") + c.cost + "}}");
    EXPECT_EQ(manager->RollFoodPrice(), c.price);
    manager->SetCurrentFood(20);
    manager->OnRollClicked();
    // A price of 0 leaves 20 and a price of 12 leaves 8. One above 20 cannot be paid, so the click
    // is refused and the food stays at 20.
    EXPECT_EQ(manager->CurrentFood(), c.price <= 20 ? 20 - c.price : 20);
  }
}

TEST_F(RollTest, TheCoinBalanceIsKeptInTheStoreAsTwoHalves) {
  testing_support::TempDirectory folder;
  // Declared after the folder and therefore destroyed before it, so the store never outlives its
  // directory.
  auto store = std::make_unique<engine::SettingsStore>(folder.Path());
  engine::SettingsStore::SetCurrent(store.get());
  manager->CollectCoins(5'000'000'000);
  manager->TakeCoins(1);
  // The balance is 4999999999, which is 1 times 4294967296 plus 705032703: the high half and the
  // low half.
  EXPECT_EQ(store->GetInt("CurrentCoins_lowBits"), 705032703);
  EXPECT_EQ(store->GetInt("CurrentCoins_highBits"), 1);

  auto* next = Create("NextManager")->AddComponent<GameManagerController>();
  // The new manager reads the balance from the store in its first frame.
  StepFrames(1);
  EXPECT_EQ(next->CurrentCoins(), 4'999'999'999);
  // Only the overall balance is carried over, while the gameplay coins of a new manager start at
  // 0.
  EXPECT_EQ(next->CurrentGameplayCoins(), 0);
  // SetCurrent was given a plain pointer, so it has to be withdrawn before the store is destroyed
  // at the end of the test.
  engine::SettingsStore::SetCurrent(nullptr);
}

}  // namespace
