// The preparation screen's preview of the next battle, read from a fixture spawn document.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/Resources.h"
#include "engine/data/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/DataLimits.h"
#include "game/data/GameData.h"
#include "game/data/WaveSchedule.h"
#include "game/menus/WavePreview.h"
#include "game/menus/WavePreviewEntry.h"
#include "tests/support/InventoryFixture.h"

namespace {

using Kinds = std::vector<WaveSchedule::EnemyCount>;

// Wave_1 names one kind in two groups, Wave_2 collects the odd counts and a kind without a
// template, and Wave_3 has no groups at all. The boss stands beside "Waves" rather than in it, so
// it has no wave number of its own.
constexpr const char* kSpawnDocument = R"({"Worlds": {"World_1": {
  "Boss_Wave": {"BossType": "boss_sword_warlord", "StartDelay": 4},
  "Waves": {
    "Wave_1": {"StartDelay": 3, "EnemiesToSpawn": {
      "Spawn_1": {"SpawnDelay": 1, "EnemyType": "enemy_sword_goblin", "EnemiesCount": 2},
      "Spawn_2": {"SpawnDelay": 5, "EnemyType": "enemy_sword_wolf", "EnemiesCount": 3},
      "Spawn_3": {"SpawnDelay": 4, "EnemyType": "enemy_sword_goblin", "EnemiesCount": 4}}},
    "Wave_2": {"StartDelay": 3, "EnemiesToSpawn": {
      "Spawn_1": {"SpawnDelay": 1, "EnemyType": "enemy_bow_skeleton", "EnemiesCount": 0},
      "Spawn_2": {"SpawnDelay": 1, "EnemyType": "enemy_potion_shaman", "EnemiesCount": -3},
      "Spawn_3": {"SpawnDelay": 1, "EnemyType": "enemy_shield_golem", "EnemiesCount": 5000},
      "Spawn_4": {"SpawnDelay": 1, "EnemyType": "enemy_nowhere", "EnemiesCount": 2}}},
    "Wave_3": {"StartDelay": 3}
  }}}})";

// Puts its own spawn document in place of the game data that was current before, and gives that
// back at the end.
class WavePreviewTest : public testing_support::InventoryFixture {
 protected:
  // The initializer reads Current() before the body replaces it, so previous holds what was
  // published before this fixture's documents.
  WavePreviewTest() : previous(GameData::Current()) {
    documents.enemySpawnData = engine::JsonNode::Parse(kSpawnDocument);
    GameData::SetCurrent(&documents);
  }
  // The body runs before the members are destroyed, so the current pointer leaves documents while
  // it is still alive.
  ~WavePreviewTest() override { GameData::SetCurrent(previous); }

  // What the preview shows, as (kind, count, boss) in order.
  static std::vector<std::string> Shown(const WavePreview& preview) {
    // Each string joins the kind, the text of the count label and a mark for the boss flag. An
    // ordinary entry reads "enemy_sword_wolf x 3"; the boss reads "boss_sword_warlord BOSS boss",
    // where BOSS is the label and boss the flag.
    std::vector<std::string> shown;
    for (const engine::Ref<WavePreviewEntry>& entry : preview.Entries())
      shown.push_back(entry->enemyType + " " + entry->countLabel->text + (entry->boss ? " boss" : ""));
    return shown;
  }

  const GameData* previous;
  GameData documents;
};

TEST_F(WavePreviewTest, EachWavesCountsPerKindAreThoseItsGroupsCreate) {
  const engine::JsonNode world = WaveSchedule::World(documents.enemySpawnData, 1);
  struct Case {
    int wave;
    Kinds kinds;
  };
  // Kinds stand in the order they first appear: wave 1 gives the goblin 2 + 4 = 6 ahead of the
  // wolf's 3. The count does not ask whether a kind can be created, so enemy_nowhere is still
  // listed here; leaving it out is the preview's work.
  const Case cases[] = {
      {1, {{"enemy_sword_goblin", 6}, {"enemy_sword_wolf", 3}}},  // one kind in two groups adds up
      // No enemies and a negative count make nothing; a huge one as many as the spawner creates.
      {2, {{"enemy_shield_golem", DataLimits::kMaxEnemiesPerGroup}, {"enemy_nowhere", 2}}},
      {3, {}},
      {4, {}},  // past the last wave
  };
  // Asking for a wave the document lacks gives an empty list instead of an error, so callers need
  // not check the number first.
  for (const Case& c : cases)
    EXPECT_EQ(WaveSchedule::EnemiesOfWave(WaveSchedule::Wave(world, c.wave)), c.kinds) << "wave " << c.wave;
}

TEST_F(WavePreviewTest, ShowsTheNextWavesKindsWithTheirArtAndTheBossWhenItIsReleased) {
  engine::GameObject* object = FromTemplate("Prefabs/UI/WavePreview", canvas);
  ASSERT_NE(object, nullptr);
  auto* preview = object->GetComponent<WavePreview>();
  ASSERT_NE(preview, nullptr);
  EXPECT_FALSE(object->activeSelf()) << "hidden until the grid opens";

  // The arguments are the world and then the wave. Showing a wave also activates the object, which
  // starts hidden.
  preview->ShowNextWave(1, 1);
  EXPECT_TRUE(object->activeSelf());
  EXPECT_EQ(Shown(*preview), (std::vector<std::string>{"enemy_sword_goblin x 6", "enemy_sword_wolf x 3"}));
  EXPECT_EQ(preview->title->text, "Next: wave 1");
  EXPECT_EQ(preview->Entries()[0]->picture->sprite(), "Sprites/EnemySprites/enemy_sword_goblin");
  EXPECT_FALSE(preview->Entries()[0]->bossMark->activeSelf());

  // A kind the spawner cannot create (no template) is left out.
  preview->ShowNextWave(1, 2);
  // Of the four groups only the golem is left: two have no enemies to make, and enemy_nowhere was
  // counted but has no template. 5000 is cut to the limit of 100. The entries of wave 1 must be
  // gone from the list.
  EXPECT_EQ(Shown(*preview), (std::vector<std::string>{"enemy_shield_golem x 100"}));

  // The world has three waves, so wave 4 means the boss. Its label reads BOSS where other kinds
  // show a count.
  preview->ShowNextWave(1, 4);
  EXPECT_EQ(Shown(*preview), (std::vector<std::string>{"boss_sword_warlord BOSS boss"}));
  EXPECT_EQ(preview->title->text, "Next: the boss");
  EXPECT_TRUE(preview->Entries()[0]->bossMark->activeSelf());
  EXPECT_EQ(preview->Entries()[0]->picture->sprite(), "Sprites/EnemySprites/boss_sword_warlord");

  preview->Hide();
  EXPECT_FALSE(object->activeSelf());
}

}  // namespace
