// The unit library against the units themselves: a warrior or an enemy built from its shipped template at
// a level or difficulty carries exactly the stats its library entry shows, and the tab pages through every
// kind of the shipped documents.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/EngineComponents.h"
#include "engine/core/GameObject.h"
#include "engine/data/Resources.h"
#include "engine/data/SettingsStore.h"
#include "engine/data/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Components.h"
#include "game/battle/EnemyController.h"
#include "game/battle/WarriorController.h"
#include "game/data/GameData.h"
#include "game/data/WarriorLevelStore.h"
#include "game/menus/UnitLibrary.h"
#include "game/menus/UnitLibraryEntryController.h"
#include "game/menus/UnitLibraryMenuController.h"
#include "tests/support/FakeGameFlow.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TempDirectory.h"

namespace {

class UnitLibraryTest : public testing_support::SceneFixture {
 protected:
  // The component types are registered first, since building a unit from a template needs them.
  // The store and the data are then made current, because the units find them that way, while the
  // library is handed them directly. Both sides thus read the same levels and stats.
  UnitLibraryTest() : store(directory.Path()) {
    engine::RegisterEngineComponents();
    RegisterGameComponents();
    engine::SettingsStore::SetCurrent(&store);
    data.Load();
    GameData::SetCurrent(&data);
  }
  // The current pointers refer to members of this fixture, so they are cleared before those
  // members are destroyed.
  ~UnitLibraryTest() override {
    GameData::SetCurrent(nullptr);
    engine::SettingsStore::SetCurrent(nullptr);
  }

  // A template that fails to load is recorded as a failure and gives null, so the test can still
  // go on to its own assertion.
  engine::GameObject* Build(const std::string& templatePath) {
    const auto loaded = engine::Resources::LoadTemplate(templatePath);
    EXPECT_NE(loaded, nullptr) << templatePath;
    return loaded ? engine::Instantiate(*loaded) : nullptr;
  }

  // Compares one column of an entry with the values read from a built unit. A failed assertion
  // ends this helper, not the test that called it, so later cases still run.
  static void ExpectColumn(const UnitLibraryEntry& entry, size_t column,
                           const std::map<UnitStat, float>& used) {
    for (const auto& [stat, value] : used) {
      const UnitLibraryRow* row = entry.Row(stat);
      ASSERT_NE(row, nullptr) << entry.unitId << " " << StatKey(stat);
      // Guards the index below: a row with too few columns fails here instead of being read out of
      // range.
      ASSERT_GT(row->values.size(), column);
      EXPECT_FLOAT_EQ(row->values[column], value) << entry.unitId << " " << StatKey(stat);
    }
  }

  // Declared before the store, which is built from its path and so needs the directory to exist
  // first and to be removed last.
  testing_support::TempDirectory directory;
  engine::SettingsStore store;
  GameData data;
  testing_support::FakeGameFlow flow;
};

// The power field names the one strength stat the type uses: damage, healing or shield.
struct WarriorCase {
  const char* id;
  int level;
  UnitStat power;
};

TEST_F(UnitLibraryTest, WarriorEntryShowsWhatTheUnitUsesAtItsLevelAndTheNext) {
  const std::vector<WarriorCase> cases{{"warrior_sword_common", 1, UnitStat::AttackDamage},
                                       {"warrior_potion_rare", 4, UnitStat::HealPower},
                                       {"warrior_shield_epic", 7, UnitStat::ShieldPower},
                                       {"warrior_catapult_epic", 12, UnitStat::AttackDamage}};
  for (const WarriorCase& test : cases) {
    SCOPED_TRACE(test.id);
    // Stored before the entry and the unit are made, as both take the level from the store.
    store.SetInt(WarriorLevelStore::LevelKey(test.id), test.level);
    const UnitLibraryEntry entry = UnitLibrary::WarriorEntry(data, &store, test.id);
    EXPECT_EQ(entry.columns, (std::vector<std::string>{"Level " + std::to_string(test.level),
                                                       "Level " + std::to_string(test.level + 1)}));
    EXPECT_EQ(entry.picture, std::string("Sprites/WarriorSprites/") + test.id);

    engine::GameObject* unit = Build(std::string("Prefabs/Warriors/") + test.id);
    ASSERT_NE(unit, nullptr);
    const auto* warrior = unit->GetComponent<WarriorController>();
    // Confirms that the unit picked up the stored level. Otherwise the stats below would be
    // compared at the wrong one.
    ASSERT_EQ(warrior->warriorLevel, test.level);
    // Reads the unit's field that matches the case's power stat, with attack damage as the
    // remaining choice.
    const float power = test.power == UnitStat::HealPower     ? warrior->healPower
                        : test.power == UnitStat::ShieldPower ? warrior->shieldPower
                                                              : warrior->attackDamage;
    ExpectColumn(entry, 0,
                 {{UnitStat::MaxHealth, warrior->maxHealth},
                  {test.power, power},
                  {UnitStat::AttackRange, warrior->actRange},
                  {UnitStat::AttackCooldown, warrior->cooldown},
                  {UnitStat::MoveSpeed, warrior->moveSpeed}});
    // The stat a type does not use has no row, and the next level is the one the next purchase brings.
    EXPECT_EQ(entry.rows.size(), 5u);
    // The first row is health, and its second value belongs to the next level: for the sword at
    // level 1 that is the document's figure for level 2.
    EXPECT_FLOAT_EQ(entry.rows[0].values[1], data.WarriorStat(test.id, UnitStat::MaxHealth, test.level + 1));
    EXPECT_GT(entry.rows[0].values[1], entry.rows[0].values[0]);

    // The level after this one is what a unit built once the next level is stored has.
    store.SetInt(WarriorLevelStore::LevelKey(test.id), test.level + 1);
    const auto* upgraded =
        Build(std::string("Prefabs/Warriors/") + test.id)->GetComponent<WarriorController>();
    ExpectColumn(entry, 1, {{UnitStat::MaxHealth, upgraded->maxHealth}});
  }
}

struct EnemyCase {
  const char* id;
  int difficulty;
};

TEST_F(UnitLibraryTest, EnemyEntryShowsWhatTheUnitUsesAtEachDifficulty) {
  const std::vector<EnemyCase> cases{{"enemy_sword_goblin", 1},
                                     {"enemy_potion_shaman", 2},
                                     {"enemy_catapult_ogre", 3},
                                     {"boss_sword_warlord", 3}};
  for (const EnemyCase& test : cases) {
    SCOPED_TRACE(test.id);
    const std::string templatePath = std::string("Prefabs/Enemies/") + test.id;
    // An enemy's picture is read from its template, unlike a warrior's, which is expected to
    // follow from the id.
    const UnitLibraryEntry entry =
        UnitLibrary::EnemyEntry(data, test.id, UnitLibrary::BodySprite(templatePath));
    EXPECT_EQ(entry.columns, (std::vector<std::string>{"Easy", "Medium", "Hard"}));
    // rfind with position 0 looks only at the start of the string, so this checks the folder and
    // leaves the sprite name open.
    EXPECT_EQ(entry.picture.rfind("Sprites/EnemySprites/", 0), 0u) << entry.picture;

    // Set before the unit is built, as the enemy takes its stats for the difficulty of the current
    // run.
    flow.difficultyLevel = test.difficulty;
    engine::GameObject* unit = Build(templatePath);
    ASSERT_NE(unit, nullptr);
    const auto* enemy = unit->GetComponent<EnemyController>();
    std::map<UnitStat, float> used{{UnitStat::MaxHealth, enemy->maxHealth},
                                   {UnitStat::AttackRange, enemy->attackRange},
                                   {UnitStat::AttackCooldown, enemy->attackCooldown},
                                   {UnitStat::MoveSpeed, enemy->moveSpeed}};
    // The entry shows either healing or damage, and the unit's matching field is chosen by which
    // row is present.
    if (entry.Row(UnitStat::HealPower) != nullptr) {
      used[UnitStat::HealPower] = enemy->healPower;
    } else {
      used[UnitStat::AttackDamage] = enemy->attackDamage;
    }
    // Difficulties count from 1 and columns from 0, so Easy (1) is column 0 and Hard (3) is column
    // 2.
    ExpectColumn(entry, static_cast<size_t>(test.difficulty - 1), used);
  }
}

TEST_F(UnitLibraryTest, PagesGroupEveryShippedKindAndTheBossComesFromTheSpawnDocument) {
  // The last argument is the most entries a page may hold.
  const std::vector<UnitLibraryPage> pages = UnitLibrary::Pages(data, &store, 5);
  std::vector<std::string> captions;
  size_t shown = 0;
  for (const UnitLibraryPage& page : pages) {
    captions.push_back(page.caption);
    EXPECT_LE(page.entries.size(), 5u);
    shown += page.entries.size();
  }
  // The enemies need more than one page, so their captions are numbered; a group that fits on one
  // page has a plain caption.
  EXPECT_EQ(captions, (std::vector<std::string>{"Common warriors", "Rare warriors", "Epic warriors",
                                                "Enemies 1/2", "Enemies 2/2", "Boss"}));
  // The entries over all pages must add up to the kinds in both documents, so a kind added there
  // without a place in the pages shows up here.
  EXPECT_EQ(shown, data.warriorsData.Keys().size() + data.enemiesData.Keys().size());
  ASSERT_EQ(pages.back().entries.size(), 1u);
  // The boss's id is looked up in the spawn document rather than written out, so changing the boss
  // there does not break the test.
  EXPECT_EQ(pages.back().entries[0].unitId,
            data.enemySpawnData["Worlds"]["World_1"]["Boss_Wave"]["BossType"].AsString());
}

TEST_F(UnitLibraryTest, TabShowsAPageAtATimeAndABoughtLevelOnItsNextOpening) {
  engine::GameObject* canvas = Create("Canvas");
  canvas->AddComponent<engine::RectTransform>();
  canvas->AddComponent<engine::Canvas>();
  engine::GameObject* screen = Create("UnitLibrary", canvas);
  screen->AddComponent<engine::RectTransform>();
  auto* menu = screen->AddComponent<UnitLibraryMenuController>();
  StepFrames(1);
  // Three warrior pages, two enemy pages and the boss page make six, numbered 0 to 5.
  ASSERT_EQ(menu->PageCount(), 6);

  // Gives the first entry's first column, or an empty string when there is no entry or no text, so
  // a broken page fails a comparison instead of crashing.
  auto firstColumn = [&] {
    const std::vector<UnitLibraryEntryController*> entries = menu->ShownEntries();
    return entries.empty() || !entries[0]->columnTexts[0] ? std::string() : entries[0]->columnTexts[0]->text;
  };
  std::vector<std::string> ids;
  for (const UnitLibraryEntryController* entry : menu->ShownEntries()) ids.push_back(entry->UnitId());
  // The order counts as well as the content: the sword has to come first, because the level checks
  // read the first entry.
  EXPECT_EQ(ids,
            (std::vector<std::string>{"warrior_sword_common", "warrior_bow_common", "warrior_catapult_common",
                                      "warrior_potion_common", "warrior_shield_common"}));
  // The column text holds its heading on the first line and the values below, so only the part
  // before the line break is compared.
  EXPECT_EQ(firstColumn().substr(0, firstColumn().find('\n')), "Level 1");

  menu->PreviousPageClicked();  // wraps round to the boss
  EXPECT_EQ(menu->CurrentPage(), 5);
  ASSERT_EQ(menu->ShownEntries().size(), 1u);
  // Going forward from the last page, 5, wraps to 0, which also brings the sword back for the next
  // step.
  menu->NextPageClicked();
  EXPECT_EQ(menu->CurrentPage(), 0);

  // Raises the sword's stored level while the page is showing. Closing and reopening the screen
  // must build the entries again from the store.
  store.SetInt(WarriorLevelStore::LevelKey("warrior_sword_common"), 3);
  screen->SetActive(false);
  screen->SetActive(true);
  EXPECT_EQ(firstColumn().substr(0, firstColumn().find('\n')), "Level 3");
  // No frame has passed since the reopening. Had the old entries waited for the end of a frame to
  // go, they would be counted here beside the new five.
  EXPECT_EQ(menu->ShownEntries().size(), 5u);  // the old page's entries went at once
}

// Needs no fixture: the method is static and works from the number alone.
TEST(UnitLibraryValueText, WholeNumbersAreGroupedAndFractionsKeepTwoDecimalsAtMost) {
  // Trailing zeros are dropped, so 0.6 does not become "0.60", and 2.0001, which rounds to 2.00,
  // is shown as "2". Thousands get a comma, as in "1,250".
  const std::vector<std::pair<float, std::string>> cases{{0, "0"},      {14, "14"},      {1250, "1,250"},
                                                         {0.6f, "0.6"}, {0.95f, "0.95"}, {1.333f, "1.33"},
                                                         {2.0001f, "2"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(UnitLibrary::ValueText(value), text) << value;
}

}  // namespace
