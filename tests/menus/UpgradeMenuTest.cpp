// The warrior upgrade menu on small documents: what a cell shows at each level, when a level can be bought,
// and how the menu builds its cells.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/EngineComponents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/JsonNode.h"
#include "engine/data/Resources.h"
#include "engine/data/SettingsStore.h"
#include "engine/data/StoredInt64.h"
#include "engine/data/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Components.h"
#include "game/data/GameData.h"
#include "game/data/WarriorLevelStore.h"
#include "game/menus/UpgradeWarriorsMenuController.h"
#include "game/menus/WarriorUpgradeCellController.h"
#include "tests/support/FakeGameFlow.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TempDirectory.h"

namespace {

// Keys deliberately out of alphabetical order, so document order shows.
constexpr const char* kWarriors = R"({
  "warrior_sword_common": {
    "Stats": {"maxHealth": 100, "attackDamage": 10},
    "UpgradeHealthStep": 15, "UpgradeDamageStep": 2,
    "UpgradeCostCoinsBase": 100, "UpgradeCostCoinsStep": 50
  },
  "warrior_bow_rare": {
    "Stats": {"maxHealth": 80, "attackDamage": 12},
    "UpgradeHealthStep": 1000000, "UpgradeDamageStep": 1000000,
    "UpgradeCostCoinsBase": 1250, "UpgradeCostCoinsStep": 1000000
  },
  "warrior_potion_epic": {"Stats": {"maxHealth": 60, "healPower": 9}}
})";

// Every test starts with an empty temporary store, the kWarriors document published as current
// game data, and a canvas to hang cells and menus on. Tests change these shared members first and
// then build a cell or menu, because both read them while being set up.
class UpgradeMenuTest : public testing_support::SceneFixture {
 protected:
  // The store and the game data are published before the canvas exists, so whatever a test creates
  // later finds them in place.
  UpgradeMenuTest() : store(directory.Path()) {
    engine::RegisterEngineComponents();
    RegisterGameComponents();
    engine::SettingsStore::SetCurrent(&store);
    UseWarriors(kWarriors);
    canvas = Create("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
  }

  // Swaps the document inside the fixture's own GameData, so the published pointer stays the same
  // object. Call it before Menu(), since the menu builds its cells from the document as it is
  // enabled.
  void UseWarriors(const char* document) {
    data.warriorsData = engine::JsonNode::Parse(document);
    GameData::SetCurrent(&data);
  }

  // A cell from the shipped template, showing `id`.
  WarriorUpgradeCellController* Cell(const std::string& id) {
    const auto cellTemplate = engine::Resources::LoadTemplate("Prefabs/UI/WarriorUpgradeCell");
    EXPECT_NE(cellTemplate, nullptr);
    engine::GameObject* object = engine::Instantiate(*cellTemplate, canvas->transform());
    auto* cell = object->GetComponent<WarriorUpgradeCellController>();
    // An empty id skips SetWarriorData and hands back the cell as the template makes it, the state
    // that CellWithoutWarriorNeverSells is about.
    if (!id.empty()) {
      EXPECT_TRUE(cell->SetWarriorData(id));
    }
    return cell;
  }

  // The menu panel with its holder, built (and so enabled) at once.
  UpgradeWarriorsMenuController* Menu() {
    engine::GameObject* panel = Create("UpgradeMenu", canvas);
    // The panel stays inactive while its parts are put together. Were it active, the menu would
    // wake inside AddComponent, before its holder is assigned, and would have nowhere to put
    // cells.
    panel->SetActive(false);
    panel->AddComponent<engine::RectTransform>();
    engine::GameObject* holder = Create("Grid", panel);
    holder->AddComponent<engine::RectTransform>();
    auto* menu = panel->AddComponent<UpgradeWarriorsMenuController>();
    menu->warriorsUpgradeCellsGridHolder = holder;
    panel->SetActive(true);
    return menu;
  }

  // Reads the ids from the holder's children in child order, so one comparison covers order, count
  // and leftovers. Every child of the holder must carry a cell controller.
  static std::vector<std::string> CellIds(const UpgradeWarriorsMenuController& menu) {
    std::vector<std::string> ids;
    for (engine::Transform* child : menu.warriorsUpgradeCellsGridHolder->transform()->children())
      ids.push_back(child->gameObject()->GetComponent<WarriorUpgradeCellController>()->WarriorId());
    return ids;
  }

  // Affordability is judged as the player sees it, by which sprite the button shows. The tests
  // step a frame before asking, so the cell has compared its price with the current balance.
  static bool LooksAffordable(const WarriorUpgradeCellController& cell) {
    return cell.upgradeButtonImage->sprite() == cell.upgradeButton_ActiveSprite;
  }

  // Members are built in this order and destroyed in reverse: the directory must exist before the
  // store opens its path, and must outlive it.
  testing_support::TempDirectory directory;
  engine::SettingsStore store;
  GameData data;
  testing_support::FakeGameFlow flow;
  engine::GameObject* canvas = nullptr;
};

TEST_F(UpgradeMenuTest, CellShowsStatsAndPriceAtTheStoredLevel) {
  struct Case {
    const char* id;
    int storedLevel;  // 0: no key
    const char* level;
    const char* attack;
    const char* health;
    const char* price;
    const char* tierSprite;
  };
  // Each value is base + (level - 1) * step. The sword at level 3 has attack 10 + 2 * 2 = 14,
  // health 100 + 2 * 15 = 130 and price 100 + 2 * 50 = 200. The bow at level 5000 would have
  // attack 12 + 4999 * 1,000,000 = 4,999,000,012, past INT_MAX, so it shows 2,147,483,647. The
  // potion has no steps and no costs, so its health stays 60 at level 2 and its price is 0.
  const Case cases[] = {
      {"warrior_sword_common", 0, "Level 1", "10", "100", "100", "Sprites/UI/TierCommon"},
      {"warrior_sword_common", 3, "Level 3", "14", "130", "200", "Sprites/UI/TierCommon"},
      // Group separators from 1,000 up.
      {"warrior_bow_rare", 0, "Level 1", "12", "80", "1,250", "Sprites/UI/TierRare"},
      // Far levels saturate instead of wrapping round to a negative, payable price.
      {"warrior_bow_rare", 5000, "Level 5000", "2,147,483,647", "2,147,483,647", "2,147,483,647",
       "Sprites/UI/TierRare"},
      // The shown attack is always the "attackDamage" line, missing here.
      {"warrior_potion_epic", 2, "Level 2", "0", "60", "0", "Sprites/UI/TierEpic"},
      // A level below 1 in a damaged store reads as 1.
      {"warrior_sword_common", -7, "Level 1", "10", "100", "100", "Sprites/UI/TierCommon"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " at " + std::to_string(c.storedLevel));
    // The rows share one store, and a row with 0 relies on its key being absent. Without the
    // reset, a level left by an earlier row for the same warrior would show instead.
    store.DeleteAll();
    if (c.storedLevel != 0) store.SetInt(WarriorLevelStore::LevelKey(c.id), c.storedLevel);
    // No frame is stepped before the texts are read, so the cell has to be filled by the time
    // SetWarriorData returns.
    WarriorUpgradeCellController* cell = Cell(c.id);
    EXPECT_EQ(cell->warriorLevelText->text, c.level);
    EXPECT_EQ(cell->warriorAttackText->text, c.attack);
    EXPECT_EQ(cell->warriorHealthText->text, c.health);
    EXPECT_EQ(cell->warriorUpgradeCoinsPriceText->text, c.price);
    EXPECT_EQ(cell->warriorTierBackgroundImage->sprite(), c.tierSprite);
    EXPECT_EQ(cell->warriorImage->sprite(), std::string("Sprites/WarriorSprites/") + c.id);
  }
}

TEST_F(UpgradeMenuTest, TierIsTheThirdPieceWithItsFirstLetterRaised) {
  struct Case {
    const char* id;
    std::optional<WarriorTier> tier;
  };
  // The id is cut at underscores and later pieces such as "old" are ignored. Raising the first
  // letter turns "rare" into "Rare" and leaves "Common" alone, while "RARE" stays as it is and
  // matches no tier. "warrior_bow_" has an empty third piece and "warrior_bow" has none; both give
  // no tier, as does an empty id.
  const Case cases[] = {
      {"warrior_catapult_rare", WarriorTier::Rare},
      {"warrior_bow_epic_old", WarriorTier::Epic},
      {"warrior_bow_Common", WarriorTier::Common},
      {"warrior_bow_RARE", std::nullopt},
      {"warrior_bow_legendary", std::nullopt},
      {"warrior_bow_", std::nullopt},
      {"warrior_bow", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(WarriorUpgradeCellController::TierOf(c.id), c.tier) << c.id;
}

TEST_F(UpgradeMenuTest, PurchaseNeedsTheWholePrice) {
  struct Case {
    int64_t balance;
    bool bought;
  };
  // The sword costs 100 at level 1, so the two balances sit on either side of the limit: the exact
  // price is enough, one coin less is not.
  for (const Case c : {Case{100, true}, Case{99, false}}) {
    SCOPED_TRACE(c.balance);
    store.DeleteAll();
    // Both rows use the same fake flow, so calls recorded for the first would otherwise be counted
    // for the second.
    flow.calls.clear();
    flow.coins = c.balance;
    WarriorUpgradeCellController* cell = Cell("warrior_sword_common");
    StepFrames(1);
    EXPECT_EQ(LooksAffordable(*cell), c.bought);

    // The template's own button, as the player presses it.
    cell->upgradeButtonImage->gameObject()->GetComponent<engine::Button>()->onClick.Invoke();

    // A purchase moves level 1 to 2 and takes exactly 100, leaving 0. The cell then shows attack
    // 10 + 2 = 12 and the next price, 100 + 50 = 150, without waiting for a frame.
    const int level = c.bought ? 2 : 1;
    EXPECT_EQ(cell->WarriorCurrentLevel(), level);
    EXPECT_EQ(flow.coins, c.bought ? 0 : c.balance);
    // The key is spelled out here instead of taken from LevelKey, so a change to the key's format,
    // which would cut players off from their saved levels, fails this test. A refused purchase
    // writes no key.
    EXPECT_EQ(store.HasKey("warrior_sword_common_Level"), c.bought);
    EXPECT_EQ(flow.calls.size(), c.bought ? 1u : 0u);
    EXPECT_EQ(cell->warriorLevelText->text, "Level " + std::to_string(level));
    EXPECT_EQ(cell->warriorAttackText->text, c.bought ? "12" : "10");
    EXPECT_EQ(cell->warriorUpgradeCoinsPriceText->text, c.bought ? "150" : "100");
    StepFrames(1);
    EXPECT_FALSE(LooksAffordable(*cell));  // 0 < 150 and 99 < 100
  }
}

TEST_F(UpgradeMenuTest, CellWithoutWarriorNeverSells) {
  // 2^40 is 1,099,511,627,776, far above the INT_MAX price, so comparing coins alone would let the
  // purchase through. It has to be refused because the cell has no warrior.
  flow.coins = int64_t{1} << 40;  // more than the fresh cell's price
  WarriorUpgradeCellController* cell = Cell("");
  StepFrames(1);
  EXPECT_EQ(cell->WarriorUpgradeCoinsCost(), INT_MAX);
  EXPECT_FALSE(LooksAffordable(*cell));
  cell->UpgradeWarrior();
  EXPECT_TRUE(flow.calls.empty());
  // The store stays empty, so no level is saved under a key made from a missing id.
  EXPECT_TRUE(store.Entries().empty());
}

TEST_F(UpgradeMenuTest, PurchaseStoresLevelAndBalanceTogether) {
  // 5,000,000,000 does not fit in 32 bits, so the balance must go through the 64-bit helpers both
  // ways. The second store reads from disk, so StorePurchase has to have written the file by the
  // time it returns.
  WarriorLevelStore::StorePurchase(store, "warrior_bow_rare", 4, 5'000'000'000);
  // A second copy opens the same file read-only, as a restart would find it.
  engine::SettingsStore reopened(directory.Path());
  EXPECT_EQ(reopened.GetInt("warrior_bow_rare_Level"), 4);
  EXPECT_EQ(engine::GetInt64(reopened, WarriorLevelStore::kCoinsKey), 5'000'000'000);
}

TEST_F(UpgradeMenuTest, MenuBuildsCellsInDocumentOrderSkippingMalformedIds) {
  // "warrior_bow" lacks a third piece and "legendary" is no known tier, so each is skipped with
  // one warning. The others get cells even though their entries are empty. In alphabetical order
  // the catapult would come first, so the expected list also proves document order.
  UseWarriors(R"({"warrior_sword_common": {}, "warrior_bow": {}, "warrior_potion_epic": {},
                  "warrior_shield_legendary": {}, "warrior_catapult_rare": {}})");
  UpgradeWarriorsMenuController* menu = Menu();
  EXPECT_EQ(CellIds(*menu), (std::vector<std::string>{"warrior_sword_common", "warrior_potion_epic",
                                                      "warrior_catapult_rare"}));
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2);
  EXPECT_TRUE(log.Contains("\"warrior_bow\"", engine::LogLevel::Warning));
  EXPECT_TRUE(log.Contains("\"warrior_shield_legendary\"", engine::LogLevel::Warning));
}

TEST_F(UpgradeMenuTest, ReopenedMenuShowsBoughtLevels) {
  // Enough for the sword's first level at 100, so the purchase below goes through.
  flow.coins = 1000;
  UpgradeWarriorsMenuController* menu = Menu();
  StepFrames(2);
  engine::GameObject* holder = menu->warriorsUpgradeCellsGridHolder.Get();
  holder->transform()
      ->GetChild(0)
      ->gameObject()
      ->GetComponent<WarriorUpgradeCellController>()
      ->UpgradeWarrior();

  // Closing and opening again makes the menu build its cells anew, so the level shown afterwards
  // has to come from the store and not from the old cell.
  menu->gameObject()->SetActive(false);
  menu->gameObject()->SetActive(true);

  // Checked with no frame in between: the old cells must already be out of the holder, or their
  // ids would appear beside the new ones. It is fatal because the lines below rely on child 0
  // being the sword.
  ASSERT_EQ(CellIds(*menu),
            (std::vector<std::string>{"warrior_sword_common", "warrior_bow_rare", "warrior_potion_epic"}));
  auto* rebuilt =
      holder->transform()->GetChild(0)->gameObject()->GetComponent<WarriorUpgradeCellController>();
  EXPECT_EQ(rebuilt->warriorLevelText->text, "Level 2");
  EXPECT_EQ(rebuilt->warriorUpgradeCoinsPriceText->text, "150");
  StepFrames(2);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

TEST_F(UpgradeMenuTest, MenuOpenBeforeTheDocumentsLoadFillsOnceTheyDo) {
  // Assigns into the object that is already current, so the menu finds game data but no warriors
  // in it. The later Load fills this same object.
  data = GameData{};  // published, nothing read yet
  UpgradeWarriorsMenuController* menu = Menu();
  EXPECT_TRUE(CellIds(*menu).empty());

  // The game manager loads the documents after the panel woke.
  testing_support::TempDirectory assets;
  std::filesystem::create_directories(assets / "JSON");
  // The temporary stream closes at the end of this statement, so the whole document is on disk
  // before Load reads it.
  std::ofstream(assets / "JSON/warriorsData.json") << kWarriors;
  engine::Resources::SetRoot(assets.Path());
  data.Load();
  // The temporary folder holds only the JSON, so the root is changed back before the frame in
  // which the menu needs the cell template.
  engine::Resources::SetRoot({});
  StepFrames(1);
  EXPECT_EQ(CellIds(*menu).size(), 3u);
}

}  // namespace
