// Whole runs of the battle sandbox played through scripted input only, on small documents whose outcome is
// known: a run won in the boss phase, a run lost at the tower, a surrender. Each is read back from the state
// dump (coins, stored keys, analytics events) and the log file, and the same seed and script must give the
// same dump again and the same outcome at other frame steps.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/GameRun.h"
#include "tests/support/TempDirectory.h"

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::EventNames;
using testing_support::FindComponent;
using testing_support::FindObject;
using testing_support::GameRun;
using testing_support::LinesInOrder;
using testing_support::ReadJson;
using testing_support::RunGame;
using testing_support::StoredCoins;

namespace {

constexpr const char* kPlay = "/Canvas/MainMenu/Box/PlayButton";
constexpr const char* kBattle = "/Canvas/InGame/Panel/BattleButton";
constexpr const char* kPause = "/Canvas/InGame/PauseButton";
constexpr const char* kSurrender = "/Canvas/InGame/PauseMenuPopUp/Box/Surrender";
constexpr const char* kGameOver = "/Canvas/GameOverPopUp";
constexpr const char* kCollect = "/Canvas/GameOverPopUp/Box/CollectButton";

// The documents under test: two short waves of goblins and the boss; the enemies document decides the end.
enum class Documents { WeakEnemies, StrongEnemies };

// Play, then press the battle control every two seconds (a press during a wave is refused, so each press
// after a wave starts the next one) until the game-over screen shows; then collect.
json RunScript(int battlePresses) {
  json steps = json::array({{{"waitFrames", 5}}, {{"click", {{"path", kPlay}}}}, {{"wait", 2.5}}});
  for (int i = 0; i < battlePresses; ++i) {
    steps.push_back({{"click", {{"path", kBattle}}}});
    steps.push_back({{"wait", 2}});
  }
  return steps;
}

json EndScript(json steps) {
  steps.push_back({{"waitFor", {{"path", kGameOver}, {"timeout", 600}}}});
  steps.push_back({{"wait", 1}});
  steps.push_back({{"click", {{"path", kCollect}}}});
  steps.push_back({{"wait", 1}});
  return {{"steps", steps}};
}

struct Outcome {
  GameRun run;
  json state;
  std::string log;
};

class BattleSandboxTest : public ::testing::Test {
 protected:
  BattleSandboxTest() {
    fs::copy(fs::path(SATCHEL_BINARY_DIR) / "assets", assets, fs::copy_options::recursive);
    const fs::path documents = fs::path(SATCHEL_SOURCE_DIR) / "tests/e2e/battle";
    for (const char* name : {"generalData.json", "enemySpawnData.json"})
      fs::copy_file(documents / name, assets / "JSON" / name, fs::copy_options::overwrite_existing);
  }

  void Use(Documents documents) {
    const char* name = documents == Documents::WeakEnemies ? "enemiesData-won.json" : "enemiesData-lost.json";
    fs::copy_file(fs::path(SATCHEL_SOURCE_DIR) / "tests/e2e/battle" / name, assets / "JSON/enemiesData.json",
                  fs::copy_options::overwrite_existing);
  }

  Outcome Play(const json& script, const std::string& label, const std::string& step = "") {
    const fs::path folder = temp / label;
    fs::create_directories(folder);
    testing_support::WriteJson(folder / "script.json", script);
    Outcome outcome;
    outcome.run = RunGame("--headless --seed 11 --scene Scenes/BattleSandbox --assets " + assets.string() +
                              " --data-dir " + (folder / "data").string() + " --script " +
                              (folder / "script.json").string() + " --dump-state " +
                              (folder / "dump.json").string() + (step.empty() ? "" : " --step " + step),
                          folder);
    outcome.state = ReadJson(folder / "dump.json");
    std::ifstream log(folder / "data/satchel-siege.log");
    outcome.log.assign(std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>());
    return outcome;
  }

  testing_support::TempDirectory temp;
  fs::path assets = temp / "assets";
};

const json& ManagerOf(const json& state) {
  const json* object = FindObject(state, "/GameManager");
  const json* manager = object ? FindComponent(*object, "GameManagerController") : nullptr;
  if (manager == nullptr) throw std::runtime_error("no game manager in the dump");
  return *manager;
}

int WaveReached(const json& state) {
  const json* spawner = FindObject(state, "/Battlefield/EnemySpawner");
  return spawner ? (*FindComponent(*spawner, "EnemySpawnerController"))["waveNumber"].get<int>() : 0;
}

TEST_F(BattleSandboxTest, ARunWonInTheBossPhasePaysItsCoinsIntoTheBalanceOnCollect) {
  Use(Documents::WeakEnemies);
  const Outcome won = Play(EndScript(RunScript(60)), "won");
  ASSERT_EQ(won.run.exitCode, 0) << won.run.output;
  // Three goblins at 3 coins each (difficulty 1); the boss pays nothing per hit in these documents.
  EXPECT_EQ(StoredCoins(won.state), 9);
  const json* coinsLabel = FindObject(won.state, "/Canvas/GameOverPopUp/Box/Coins/Label");
  ASSERT_NE(coinsLabel, nullptr);
  EXPECT_EQ((*FindComponent(*coinsLabel, "Text"))["text"], "9")
      << "the game-over screen showed the run's coins";
  EXPECT_EQ(won.state["settings"]["CurrentDifficultyLevel"], 2);
  EXPECT_EQ(won.state["settings"]["TowerLevel"], 2);
  // A battle start per wave and one more for the boss phase, then the win.
  EXPECT_EQ(EventNames(won.state), (std::vector<std::string>{"MissionStarted", "MissionStarted",
                                                             "MissionStarted", "MissionCompleted"}));
  const std::vector<long> order =
      LinesInOrder(won.log, {"Spawn Wave 1", "Full Duration : 1.5", "Spawn Enemy enemy_sword_goblin",
                             "Spawn Wave 2", "Spawn Enemy enemy_sword_goblin"});
  for (long at : order) EXPECT_GE(at, 0) << won.log;
  EXPECT_EQ(WaveReached(won.state), 3) << "both waves played before the boss fell";

  // The same seed and script end in the same state; other frame steps reach the same outcome.
  const Outcome again = Play(EndScript(RunScript(60)), "again");
  EXPECT_EQ(again.state, won.state) << "the same seed and script ended differently";
  for (const char* step : {"0.0333333", "0.0083333"}) {
    const Outcome other = Play(EndScript(RunScript(60)), std::string("step") + step, step);
    ASSERT_EQ(other.run.exitCode, 0) << step << other.run.output;
    EXPECT_EQ(other.state["settings"]["CurrentDifficultyLevel"], 2) << "won at step " << step;
    EXPECT_EQ(WaveReached(other.state), 3) << step;
  }
}

TEST_F(BattleSandboxTest, ARunLostAtTheTowerReportsAFailureAndChangesNoLevel) {
  Use(Documents::StrongEnemies);
  const Outcome lost = Play(EndScript(RunScript(1)), "lost");
  ASSERT_EQ(lost.run.exitCode, 0) << lost.run.output;
  EXPECT_EQ(StoredCoins(lost.state), 0) << "no kill, nothing to collect";
  EXPECT_FALSE(lost.state["settings"].contains("CurrentDifficultyLevel")) << "a loss saves no level";
  EXPECT_EQ(EventNames(lost.state), (std::vector<std::string>{"MissionStarted", "MissionFailed"}));
  EXPECT_EQ(WaveReached(lost.state), 2) << "the tower fell during the first wave";
  for (long at : LinesInOrder(lost.log, {"Spawn Wave 1", "Spawn Enemy enemy_sword_goblin"}))
    EXPECT_GE(at, 0) << lost.log;
}

TEST_F(BattleSandboxTest, ASurrenderFromThePauseScreenEndsTheRunAtOnce) {
  Use(Documents::WeakEnemies);
  json steps = RunScript(1);
  steps.push_back({{"click", {{"path", kPause}}}});
  steps.push_back({{"waitFrames", 2}});
  steps.push_back({{"click", {{"path", kSurrender}}}});
  steps.push_back({{"waitFrames", 2}});
  steps.push_back({{"waitFor", {{"path", kGameOver}, {"timeout", 0.1}}}});  // shown at once
  const Outcome surrendered = Play(EndScript(steps), "surrender");
  ASSERT_EQ(surrendered.run.exitCode, 0) << surrendered.run.output;
  EXPECT_EQ(EventNames(surrendered.state), (std::vector<std::string>{"MissionStarted", "MissionFailed"}));
  EXPECT_FALSE(surrendered.state["settings"].contains("CurrentDifficultyLevel"));
  EXPECT_FALSE(ManagerOf(surrendered.state)["hasBattleStarted"]) << "back in the main menu after collecting";
}

}  // namespace
