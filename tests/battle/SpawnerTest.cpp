/*
 * Drives an enemy spawner frame by frame at 60 steps a second and checks when its waves, groups,
 * boss and bar change. A test builds a JSON spawn document from plain structs, hands it to the
 * shared game data and starts the schedule. As frames pass, new log lines and new calls to the
 * fake run are copied into one timeline with the game time. Expectations are then read as
 * differences between times in that timeline, or as counts of tagged objects in the scene. A log
 * line or call is stamped when it is recorded, not when it happened, so recording has to follow
 * each stepped frame wherever times matter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/EngineComponents.h"
#include "engine/anim/Animator.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/JsonNode.h"
#include "engine/data/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Components.h"
#include "game/battle/EnemySpawnerController.h"
#include "game/data/DataLimits.h"
#include "game/data/GameData.h"
#include "game/data/GameSounds.h"
#include "game/menus/InGameMenuController.h"
#include "tests/support/FakeGameFlow.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TempDirectory.h"

using engine::GameObject;

namespace {

constexpr double kFrame = 1.0 / 60.0 + 1e-4;  // a wait ends on the first frame at or after its time

// One group of a wave: "Spawn_k" in the document.
struct Group {
  float spawnDelay;
  std::string enemyType;
  int count;
};
// An empty `groups` is valid: such a wave ends with its start delay and counts as cleared without
// any enemy.
struct Wave {
  float startDelay;
  std::vector<Group> groups;
};

// Builds the document by joining text. The type names go in unescaped, so a quote or backslash in
// one would break the JSON. Keys count from 1 while the vectors count from 0: `waves[0].groups[1]`
// becomes "Spawn_2" inside "Wave_1".
std::string SpawnDocument(const std::string& bossType, float bossDelay, const std::vector<Wave>& waves) {
  std::string text = R"({"Worlds": {"World_1": {"Boss_Wave": {"BossType": ")" + bossType +
                     R"(", "StartDelay": )" + std::to_string(bossDelay) + R"(}, "Waves": {)";
  for (size_t w = 0; w < waves.size(); ++w) {
    if (w > 0) text += ", ";
    text += R"("Wave_)" + std::to_string(w + 1) + R"(": {"StartDelay": )" +
            std::to_string(waves[w].startDelay) + R"(, "EnemiesToSpawn": {)";
    for (size_t g = 0; g < waves[w].groups.size(); ++g) {
      const Group& group = waves[w].groups[g];
      if (g > 0) text += ", ";
      text += R"("Spawn_)" + std::to_string(g + 1) + R"(": {"SpawnDelay": )" +
              std::to_string(group.spawnDelay) + R"(, "EnemyType": ")" + group.enemyType +
              R"(", "EnemiesCount": )" + std::to_string(group.count) + "}";
    }
    text += "}}";
  }
  // The four braces close "Waves", "World_1", "Worlds" and the document itself.
  return text + "}}}}";
}

// What happened when: new log lines and new calls to the run, stamped with the frame's game time.
struct Event {
  double time;
  std::string what;
};

class SpawnerTest : public testing_support::SceneFixture {
 protected:
  // The component types are registered before any object is built, because the prefabs written
  // here name their components by type. The game data is filled but not yet made current; that is
  // left to `UseDocument`, so a test can also run the spawner before any document exists.
  SpawnerTest() {
    engine::RegisterEngineComponents();
    RegisterGameComponents();
    std::filesystem::create_directories(assets / "Prefabs/Enemies");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before anything can load it.
    std::ofstream(assets / "Prefabs/Enemies/enemy_sword_goblin.json") << R"({"name": "Goblin", "tag": "Enemy",
              "components": [{"type": "EnemyController", "warriorID": "enemy_sword_goblin"}]})";
    std::ofstream(assets / "Prefabs/Enemies/boss_sword_ogre.json") << R"({"name": "Ogre", "tag": "Enemy_Boss",
              "components": [{"type": "EnemyController", "warriorID": "boss_sword_ogre", "isBoss": true}]})";
    engine::Resources::SetRoot(assets.Path());
    data.enemiesData = engine::JsonNode::Parse(R"({
      "enemy_sword_goblin": {"Stats": {"Difficulty_1": {"maxHealth": 10, "attackRange": 1, "moveSpeed": 1}}},
      "boss_sword_ogre": {"Stats": {"Difficulty_1": {"maxHealth": 500, "attackRange": 1, "moveSpeed": 1}}}
    })");

    GameObject* screen = Create("InGame");
    menu = screen->AddComponent<InGameMenuController>();
    menu->waveText = Create("WaveText", screen)->AddComponent<engine::Text>();
    menu->waveFillBar = Create("WaveFill", screen)->AddComponent<engine::Image>();
    flow.waveDisplay = menu;

    spawner = Create("Spawner")->AddComponent<EnemySpawnerController>();
    spawner->spawnPoint = Place("SpawnPoint", {3, 1, 0});
    spawner->bossSpawnPoint = Place("BossSpawnPoint", {0, 6, 0});
    spawner->bossStopPoint = Place("BossStopPoint", {0, 4, 0});
  }
  // The resource root is static state that outlives the fixture. It is reset here, before the
  // member `assets` is destroyed.
  ~SpawnerTest() override { engine::Resources::SetRoot({}); }

  engine::Transform* Place(const char* name, engine::Vec3 position) {
    GameObject* point = Create(name);
    point->transform()->SetPosition(position);
    return point->transform();
  }
  void UseDocument(const std::string& text) {
    data.enemySpawnData = engine::JsonNode::Parse(text);
    GameData::SetCurrent(&data);
  }
  // The spawner's first frame (the wave label learns the number of waves), then the start of a schedule.
  void Begin() {
    StepFrames(1);
    // `StartSpawning` does its first work inside the call, so recording right after it, with no
    // frame stepped, stamps a boss-less first wave with its true start time.
    spawner->StartSpawning();
    Record();
  }
  // A clean slate for the next case of a table: no enemies, an empty timeline, a fresh schedule.
  void BeginAfresh(const std::string& document) {
    // Destroyed objects leave at the end of a frame, hence the step before anything else. The log
    // is cleared after that step, so that lines from it are dropped too. The previous schedule
    // needs no explicit stop, since starting again replaces it.
    KillAll("Enemy");
    StepFrames(1);
    timeline.clear();
    log.Clear();
    flow.calls.clear();
    // Both positions must go back to 0 together with the lists they index. Left at 40, say,
    // `Record` would skip the first 40 new lines.
    _logSeen = 0;
    _callsSeen = 0;
    UseDocument(document);
    Begin();
  }
  void Run(float seconds) {
    // Rounds instead of truncating: 3.6f - 2.5f is slightly below 1.1, and its product with 60
    // slightly below 66, which a plain cast would turn into 65 frames.
    const int frames = static_cast<int>(std::lround(seconds * 60));
    for (int frame = 0; frame < frames; ++frame) {
      StepFrames(1);
      Record();
    }
  }
  // Appends what came since the last call and moves both positions on. Within one call the log
  // lines go in before the run's calls, so the order of two entries with the same time says
  // nothing about which happened first.
  void Record() {
    for (; _logSeen < log.Lines().size(); ++_logSeen)
      timeline.push_back({engine::Time::time(), log.Lines()[_logSeen].text});
    for (; _callsSeen < flow.calls.size(); ++_callsSeen)
      timeline.push_back({engine::Time::time(), flow.calls[_callsSeen]});
  }
  // The times of the events that start with `prefix`, in order.
  std::vector<double> TimesOf(const std::string& prefix) const {
    std::vector<double> times;
    // Matches at position 0 only. A number at the end of a prefix is not delimited: "Spawn Wave 1"
    // would also match "Spawn Wave 10", so documents with ten or more waves need a longer prefix.
    for (const Event& event : timeline)
      if (event.what.rfind(prefix, 0) == 0) times.push_back(event.time);
    return times;
  }
  int CountOf(const std::string& prefix) const { return static_cast<int>(TimesOf(prefix).size()); }
  int Tagged(const char* tag) { return static_cast<int>(scene().FindGameObjectsWithTag(tag).size()); }
  // Only queues the objects for removal; a frame has to pass before they stop being counted.
  void KillAll(const char* tag) {
    for (GameObject* object : scene().FindGameObjectsWithTag(tag)) scene().Destroy(object);
  }
  // Puts the boss where the test wants it, so that the test decides the frame of its arrival. A
  // boss must exist, as the result of the lookup is used unchecked.
  void MoveBossTo(engine::Vec3 position) {
    scene().FindWithTag("Enemy_Boss")->transform()->SetPosition(position);
  }

  testing_support::TempDirectory assets;
  testing_support::FakeGameFlow flow;
  GameData data;
  InGameMenuController* menu = nullptr;
  EnemySpawnerController* spawner = nullptr;
  std::vector<Event> timeline;

 private:
  size_t _logSeen = 0;
  size_t _callsSeen = 0;
};

// The delays add up: the first group comes at 3 + 1 = 4 s and the second at 4 + 2 = 6 s, which is
// also the full duration. Three enemies in all.
const Wave kExampleWave{3, {{1, "enemy_sword_goblin", 2}, {2, "enemy_sword_goblin", 1}}};

TEST_F(SpawnerTest, TheExampleWaveFillsItsBarOverSixSecondsAndCreatesItsGroupsAtFourAndSix) {
  UseDocument(SpawnDocument("none", 1, {kExampleWave}));
  Begin();
  ASSERT_EQ(CountOf("Spawn Wave 1"), 1);
  // With no boss prefab to be found, the boss delay of 1 s plays no part and the wave has already
  // begun here.
  const double waveStart = TimesOf("Spawn Wave 1")[0];
  EXPECT_TRUE(log.Contains("No boss prefab found with name : none"));
  EXPECT_TRUE(log.Contains("Full Duration : 6"));

  Run(3);
  EXPECT_NEAR(menu->waveFillBar->fillAmount, 0.5, 0.01) << "linear over the full duration";
  // Now 6.5 s into the wave, half a second past the last group.
  Run(3.5f);
  const std::vector<double> groups = TimesOf("Spawn Enemy enemy_sword_goblin");
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_NEAR(groups[0] - waveStart, 4, kFrame);
  EXPECT_NEAR(groups[1] - waveStart, 6, kFrame);
  EXPECT_FLOAT_EQ(menu->waveFillBar->fillAmount, 1);
  EXPECT_EQ(Tagged("Enemy"), 3);
  EXPECT_EQ(spawner->enemiesSpawned, 3);
  EXPECT_EQ(spawner->enemiesSpawnedCurrentWave, 0) << "back to 0 after the wave's last group";
  // The number moves on with the wave's last group, although its enemies still live and no second
  // wave exists.
  EXPECT_EQ(spawner->waveNumber, 2);
  for (GameObject* enemy : scene().FindGameObjectsWithTag("Enemy")) {
    const engine::Vec3 at = enemy->transform()->position();
    EXPECT_FLOAT_EQ(at.x, 3);
    // Enemies appear exactly at the point's x but may be up to 0.2 above or below its y; the 1e-5
    // allows for float rounding.
    EXPECT_NEAR(at.y, 1, 0.2f + 1e-5f);
  }

  Run(2);
  EXPECT_EQ(CountOf("ShowAfterWaveInventory"), 0) << "the wave's enemies still live";
  KillAll("Enemy");
  Run(0.5f);
  EXPECT_EQ(CountOf("ShowAfterWaveInventory"), 1);
}

TEST_F(SpawnerTest, WavesAreNumberedOnTheLabelFromOneToAllWaves) {
  UseDocument(SpawnDocument("none", 0, std::vector<Wave>(5, Wave{1, {}})));
  // One frame without starting: the label and the empty bar must be right before any schedule
  // runs.
  StepFrames(1);
  EXPECT_EQ(spawner->AllWaves(), 5);
  EXPECT_EQ(menu->allWaves, 5);
  EXPECT_EQ(menu->waveText->text, "Wave 1/5");
  EXPECT_FLOAT_EQ(menu->waveFillBar->fillAmount, 0);

  spawner->StartSpawning();
  ASSERT_TRUE(StepUntil([&] { return log.Contains("Spawn Wave 3"); }, 600));
  EXPECT_EQ(menu->waveText->text, "Wave 3/5");
  // The number runs one past the last wave, while the label stays at 5/5.
  ASSERT_TRUE(StepUntil([&] { return spawner->waveNumber == 6; }, 600));
  EXPECT_EQ(menu->waveText->text, "Wave 5/5");
  // Counted in the fake's own list, because `StepUntil` does not feed the timeline.
  EXPECT_EQ(std::count(flow.calls.begin(), flow.calls.end(), "ShowAfterWaveInventory"), 5);
}

// One wave of one group after a 2 s spawn delay: what the group creates and when the wave counts as cleared.
struct GroupCase {
  const char* name;
  Group group;
  int created;
  const char* logLine;  // expected in the log, or null
};

TEST_F(SpawnerTest, AGroupCreatesItsCountClampedAndAWaveThatCreatesNothingIsClearedAtOnce) {
  const GroupCase cases[] = {
      {"three", {2, "enemy_sword_goblin", 3}, 3, nullptr},
      {"none counted", {2, "enemy_sword_goblin", 0}, 0, nullptr},
      {"negative", {2, "enemy_sword_goblin", -4}, 0, nullptr},
      {"above the limit",
       {2, "enemy_sword_goblin", 250},
       DataLimits::kMaxEnemiesPerGroup,
       "EnemiesCount 250"},
      {"no template", {2, "enemy_ghost", 3}, 0, "No enemy prefab found with name : enemy_ghost"},
      {"path outside the assets", {2, "../../etc/passwd", 3}, 0, "No enemy prefab found with name : ../../"},
  };
  for (const GroupCase& c : cases) {
    SCOPED_TRACE(c.name);
    BeginAfresh(SpawnDocument("none", 0, {Wave{0, {c.group}}}));
    // `at` throws when the line is absent, which fails the test instead of reading past an empty
    // vector.
    const double waveStart = TimesOf("Spawn Wave 1").at(0);
    Run(2.5f);
    // The group's line is logged in all the cases, even when the count is clamped to 0 or the
    // template is not found, so it can serve as the time mark below.
    ASSERT_EQ(CountOf("Spawn Enemy"), 1);
    EXPECT_NEAR(TimesOf("Spawn Enemy")[0] - waveStart, 2, 2 * kFrame) << "the spawn delay is waited";
    EXPECT_EQ(Tagged("Enemy"), c.created);
    EXPECT_EQ(spawner->enemiesSpawned, c.created);
    if (c.logLine != nullptr) {
      EXPECT_TRUE(log.Contains(c.logLine));
    }
    if (c.created == 0) {
      ASSERT_EQ(CountOf("ShowAfterWaveInventory"), 1);
      // The tolerance is far below one frame, so both entries must carry the same frame's time.
      EXPECT_NEAR(TimesOf("ShowAfterWaveInventory")[0], TimesOf("Spawn Enemy")[0], 1e-9) << "cleared at once";
    } else {
      EXPECT_EQ(CountOf("ShowAfterWaveInventory"), 0);
    }
  }
}

// The example wave with the game paused from `pauseAt` to `resumeAt` seconds after the wave began.
struct PauseCase {
  const char* name;
  float pauseAt, resumeAt;
  float firstGroup, secondGroup;  // seconds after the wave began
};

// The pause is looked at between the start delay and the first group. Paused from 1 to 5 s, the
// start delay still ends at 3, the wave is held until 5, and the groups follow at 5 + 1 = 6 and 6
// + 2 = 8. Paused from 3.5 s the check is already past, so the groups keep to 4 and 6.
TEST_F(SpawnerTest, APauseHoldsAWaveAfterItsStartDelayButNotItsGroups) {
  const PauseCase cases[] = {
      {"during the groups", 3.5f, 8, 4, 6},
      {"during the start delay", 1, 5, 6, 8},
      {"across the end of the start delay", 2.5f, 3.6f, 4.6f, 6.6f},
  };
  for (const PauseCase& c : cases) {
    SCOPED_TRACE(c.name);
    BeginAfresh(SpawnDocument("none", 0, {kExampleWave}));
    const double waveStart = TimesOf("Spawn Wave 1").at(0);
    Run(c.pauseAt);
    flow.paused = true;
    Run(c.resumeAt - c.pauseAt);
    flow.paused = false;
    // The three runs add up to 9 s in each case, one second past the latest expected group.
    Run(9 - c.resumeAt);
    const std::vector<double> groups = TimesOf("Spawn Enemy");
    ASSERT_EQ(groups.size(), 2u);
    // The pause is re-tested every 0.1 s, so a held wave goes on within 0.1 s of the resume.
    EXPECT_NEAR(groups[0] - waveStart, c.firstGroup, 0.1 + kFrame);
    EXPECT_NEAR(groups[1] - waveStart, c.secondGroup, 0.1 + kFrame);
    EXPECT_FLOAT_EQ(menu->waveFillBar->fillAmount, 1) << "the bar fills on through a pause";
  }
}

TEST_F(SpawnerTest, TheBossEntersFirstAndTheWavesWaitUntilItHoldsAtItsStopPoint) {
  engine::RecordingAudio audio;
  engine::SoundPlayer player(&audio, nullptr);
  // Set before the schedule starts, because the boss's entry sound belongs to the sequence checked
  // at the end.
  engine::SoundPlayer::SetCurrent(&player);
  UseDocument(SpawnDocument("boss_sword_ogre", 2, {Wave{0, {{1, "enemy_sword_goblin", 1}}}, Wave{1, {}}}));
  Begin();
  ASSERT_EQ(Tagged("Enemy_Boss"), 1);
  const engine::Vec3 entered = scene().FindWithTag("Enemy_Boss")->transform()->position();
  EXPECT_FLOAT_EQ(entered.x, 0);
  EXPECT_FLOAT_EQ(entered.y, 6);

  Run(1);
  MoveBossTo({0.08f, 4.11f, 5});  // 0.136 away in the plane: not there yet, whatever its depth
  Run(1);
  EXPECT_EQ(CountOf("Spawn Wave"), 0);
  // The distance is sqrt(0.06² + 0.07²), about 0.092. The depth of 5 is again ignored, and a
  // single frame must be enough to start the wave.
  MoveBossTo({0.06f, 4.07f, 5});  // within 0.1
  StepFrames(1);
  Record();
  EXPECT_EQ(CountOf("Spawn Wave 1"), 1);

  Run(1.5f);
  ASSERT_EQ(Tagged("Enemy"), 1);
  KillAll("Enemy");
  Run(0.5f);
  EXPECT_EQ(CountOf("ShowAfterWaveInventory"), 1) << "the living boss does not hold the wave open";
  EXPECT_EQ(Tagged("Enemy_Boss"), 1);
  EXPECT_EQ(CountOf("Spawn Wave 2"), 1);

  // The second wave has no groups, so it is cleared as soon as its start delay of 1 s is over.
  Run(1);
  EXPECT_EQ(CountOf("ShowAfterWaveInventory"), 2);
  EXPECT_EQ(Tagged("Enemy_Boss"), 1) << "released after the boss delay, never removed by the spawner";

  std::vector<std::string> sounds;
  for (const engine::PlayedSound& sound : audio.Played()) sounds.push_back(sound.effect);
  EXPECT_EQ(sounds, (std::vector<std::string>{GameSounds::kBossEntry, GameSounds::kWaveStart,
                                              GameSounds::kWaveStart}));
  // `player` is a local, so the static pointer to it must not outlive this function.
  engine::SoundPlayer::SetCurrent(nullptr);
}

TEST_F(SpawnerTest, WaitsForTheSpawnDocumentBeforeAnything) {
  StepFrames(1);
  spawner->StartSpawning();
  StepFrames(30);
  EXPECT_FALSE(log.Contains("Spawn Wave"));
  EXPECT_FALSE(log.Contains("No boss prefab"));
  UseDocument(SpawnDocument("missing_boss", 0, {Wave{1, {}}}));
  // Seven frames are about 0.117 s, so the waiting schedule has to notice the document within that
  // time.
  StepFrames(7);
  EXPECT_TRUE(log.Contains("No boss prefab found with name : missing_boss"));
  EXPECT_TRUE(log.Contains("Spawn Wave 1")) << "without a boss the waves start at once";
  EXPECT_EQ(menu->waveText->text, "Wave 1/1") << "the number of waves as loaded, not as it was at start";
}

TEST_F(SpawnerTest, StartingAgainReplacesTheRunningScheduleAndItsBoss) {
  UseDocument(SpawnDocument("boss_sword_ogre", 0, {kExampleWave, kExampleWave}));
  Begin();
  MoveBossTo({0, 4, 0});
  Run(4.5f);  // wave 1: its first group is in, its bar three quarters full
  ASSERT_EQ(Tagged("Enemy"), 2);
  ASSERT_GT(menu->waveFillBar->fillAmount, 0.7f);

  spawner->StartSpawning();
  Record();
  StepFrames(1);
  Record();
  EXPECT_EQ(Tagged("Enemy_Boss"), 1) << "one boss";
  EXPECT_EQ(spawner->waveNumber, 1);
  // The restart made a new boss at the entry point, so it too has to be brought to the stop point
  // before wave 1 can begin.
  MoveBossTo({0, 4, 0});
  Run(1);
  // One second into six gives about 0.17; a bar that carried on from the old schedule would be far
  // above 0.2.
  EXPECT_LT(menu->waveFillBar->fillAmount, 0.2f) << "one bar tween, restarted from empty";
  Run(6);
  EXPECT_EQ(CountOf("Spawn Wave 1"), 2);
  EXPECT_EQ(CountOf("Spawn Enemy"), 3) << "the first schedule's second group never comes";
  // Two enemies left from the first schedule plus three from the second: a restart does not remove
  // living enemies, while the spawner's own count begins again from 0.
  EXPECT_EQ(Tagged("Enemy"), 5);
  EXPECT_EQ(spawner->enemiesSpawned, 3);
}

TEST_F(SpawnerTest, ClearAllEnemiesRemovesEnemiesAndTheBossButKeepsTheSchedule) {
  UseDocument(SpawnDocument("boss_sword_ogre", 0,
                            {Wave{0, {{1, "enemy_sword_goblin", 2}, {1, "enemy_sword_goblin", 1}}}}));
  Begin();
  MoveBossTo({0, 4, 0});
  GameObject* bystander = Create("Bystander");
  Run(1.5f);
  ASSERT_EQ(Tagged("Enemy"), 2);
  spawner->ClearAllEnemies();
  StepFrames(1);
  EXPECT_EQ(Tagged("Enemy"), 0);
  EXPECT_EQ(Tagged("Enemy_Boss"), 0);
  EXPECT_EQ(scene().Find("Bystander"), bystander);
  // Passes the second group's time, 1 + 1 = 2 s after the wave began.
  Run(1);
  EXPECT_EQ(Tagged("Enemy"), 1) << "the routine goes on with the next group";
}

TEST_F(SpawnerTest, StopSpawningAlsoStopsThePauseBetweenWaves) {
  flow.afterWaveFrames = 60;
  UseDocument(SpawnDocument("none", 0, {Wave{0, {}}, Wave{0, {}}}));
  Begin();
  // Half a second lands inside the 60-frame pause after the first wave. The 2 s run after the stop
  // goes well beyond its end, so a pause left running would show up as wave 2.
  Run(0.5f);
  ASSERT_EQ(CountOf("ShowAfterWaveInventory"), 1);
  spawner->StopSpawning();
  Run(2);
  EXPECT_EQ(CountOf("Spawn Wave 2"), 0);
}

}  // namespace
