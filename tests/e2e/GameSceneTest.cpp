// Runs of the game's own scene played through scripted input only, from its main menu, on the battle
// sandbox's small documents (tests/e2e/battle/): a run won and collected, back in the main menu with the
// balance and the difficulty moved on, a run lost at the tower, a surrender from the pause screen and the
// game speed. Read back from the state dump and the log file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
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

constexpr const char* kPlay = "/Canvas/MainMenu/BattleMenu/PlayButton";
constexpr const char* kBattle = "/Canvas/InGame/Panel/BattleButton";
constexpr const char* kPause = "/Canvas/InGame/PauseButton";
constexpr const char* kSurrender = "/Canvas/InGame/PauseMenuPopUp/Box/Surrender";
constexpr const char* kGameOver = "/Canvas/GameOverPopUp";
constexpr const char* kCollect = "/Canvas/GameOverPopUp/Box/CollectButton";
constexpr const char* kMainMenu = "/Canvas/MainMenu";
constexpr const char* kSettingsTab = "/Canvas/MainMenu/Tabs/SettingsTab";
constexpr const char* kBattleTab = "/Canvas/MainMenu/Tabs/BattleTab";
constexpr const char* kSpeedNext = "/Canvas/MainMenu/SettingsScreen/GameSpeed/Next";

// Play, then the battle control every two seconds (refused during a wave, so each press after a wave
// starts the next one).
json PlayAndBattle(int battlePresses) {
  json steps = json::array({{{"waitFrames", 5}}, {{"click", {{"path", kPlay}}}}, {{"wait", 2.5}}});
  for (int i = 0; i < battlePresses; ++i) {
    steps.push_back({{"click", {{"path", kBattle}}}});
    steps.push_back({{"wait", 2}});
  }
  return steps;
}

// Until the game-over screen, Collect, and the main menu shown again.
json CollectAndReturn(json steps) {
  steps.push_back({{"waitFor", {{"path", kGameOver}, {"timeout", 600}}}});
  steps.push_back({{"wait", 1}});
  steps.push_back({{"click", {{"path", kCollect}}}});
  steps.push_back({{"waitFor", {{"path", kMainMenu}, {"timeout", 5}}}});
  steps.push_back({{"wait", 1}});
  return {{"steps", steps}};
}

class GameSceneTest : public ::testing::Test {
 protected:
  GameSceneTest() {
    fs::copy(fs::path(SATCHEL_BINARY_DIR) / "assets", assets, fs::copy_options::recursive);
    const fs::path documents = fs::path(SATCHEL_SOURCE_DIR) / "tests/e2e/battle";
    fs::copy_file(documents / "generalData.json", assets / "JSON/generalData.json",
                  fs::copy_options::overwrite_existing);
    fs::copy_file(documents / "enemySpawnData.json", assets / "JSON/enemySpawnData.json",
                  fs::copy_options::overwrite_existing);
    fs::copy_file(documents / "enemiesData-won.json", assets / "JSON/enemiesData.json",
                  fs::copy_options::overwrite_existing);
    // The warriors and the rolls too, so that tuning the shipped ones moves no frame count here.
    for (const char* name : {"warriorsData.json", "dropChanceData.json"})
      fs::copy_file(documents / name, assets / "JSON" / name, fs::copy_options::overwrite_existing);
  }

  // Each run keeps its files under its label; `dataLabel` names another run whose saved data it starts from
  // (a restart); `options` go to the game's command line too.
  json Play(const json& script, const std::string& label, const std::string& dataLabel = "",
            const std::string& options = "") {
    const fs::path folder = temp / label;
    fs::create_directories(folder);
    testing_support::WriteJson(folder / "script.json", script);
    const fs::path data = temp / (dataLabel.empty() ? label : dataLabel) / "data";
    const GameRun run =
        RunGame("--headless --seed 11 --scene Scenes/Game --assets " + assets.string() + " --data-dir " +
                    data.string() + " --script " + (folder / "script.json").string() + " --dump-state " +
                    (folder / "dump.json").string() + " " + options,
                folder);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return ReadJson(folder / "dump.json");
  }

  // The enemies of the run: tests/e2e/battle/enemiesData-won.json unless a test picks another.
  void UseEnemies(const char* file) {
    fs::copy_file(fs::path(SATCHEL_SOURCE_DIR) / "tests/e2e/battle" / file, assets / "JSON/enemiesData.json",
                  fs::copy_options::overwrite_existing);
  }

  // The log file of the run kept under `label`.
  std::string LogOf(const std::string& label) const {
    std::ifstream in(temp / label / "data/satchel-siege.log");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  testing_support::TempDirectory temp;
  fs::path assets = temp / "assets";
};

// The frames a script's waitFor on `path` waited before the object showed (the script runner logs them);
// -1 when it never did.
long FramesUntilShown(const std::string& log, const std::string& path) {
  const std::string mark = "Script: " + path + " was shown after ";
  const size_t at = log.find(mark);
  return at == std::string::npos ? -1 : std::stol(log.substr(at + mark.size()));
}

std::string TextAt(const json& state, const char* path) {
  const json* object = FindObject(state, path);
  const json* text = object ? FindComponent(*object, "Text") : nullptr;
  return text ? (*text)["text"].get<std::string>() : "no text at " + std::string(path);
}

bool ActiveAt(const json& state, const char* path) {
  const json* object = FindObject(state, path);
  return object != nullptr && (*object)["active"].get<bool>();
}

TEST_F(GameSceneTest, AWonRunCollectedFromTheMainMenuRaisesTheBalanceAndTheDifficulty) {
  const json state = Play(CollectAndReturn(PlayAndBattle(60)), "won");
  // Three goblins at 3 coins each (difficulty 1).
  EXPECT_EQ(StoredCoins(state), 9);
  EXPECT_EQ(state["settings"]["CurrentDifficultyLevel"], 2);
  EXPECT_EQ(state["settings"]["TowerLevel"], 2);
  EXPECT_EQ(EventNames(state), (std::vector<std::string>{"MissionStarted", "MissionStarted", "MissionStarted",
                                                         "MissionCompleted"}));
  EXPECT_TRUE(ActiveAt(state, kMainMenu));
  EXPECT_FALSE(ActiveAt(state, kGameOver));
  EXPECT_EQ(TextAt(state, "/Canvas/MainMenu/CoinBar/Label"), "9")
      << "the main-menu coin bar shows the balance";
  EXPECT_EQ(TextAt(state, "/Canvas/MainMenu/BattleMenu/Difficulty/Label"), "MEDIUM");
}

// The speed is chosen on the settings tab before the run; the run ends as it does at 1x, and the next start
// comes back at 3x.
TEST_F(GameSceneTest, TheGameSpeedReachesTheSameEndAndIsThereAfterARestart) {
  json steps = json::array(
      {{{"waitFrames", 5}}, {{"click", {{"path", "/Canvas/MainMenu/Tabs/SettingsTab"}}}}, {{"wait", 1}}});
  for (int press = 0; press < 2; ++press)
    steps.push_back({{"click", {{"path", "/Canvas/MainMenu/SettingsScreen/GameSpeed/Next"}}}});
  steps.push_back({{"click", {{"path", "/Canvas/MainMenu/Tabs/BattleTab"}}}});
  steps.push_back({{"wait", 1}});
  for (const json& step : PlayAndBattle(60)) steps.push_back(step);
  const json fast = Play(CollectAndReturn(steps), "fast");
  EXPECT_EQ(fast["settings"]["gameSpeedTimeScale"], 3.0);
  EXPECT_EQ(StoredCoins(fast), 9) << "the same three kills";
  EXPECT_EQ(fast["settings"]["CurrentDifficultyLevel"], 2) << "won, as at 1x";

  const json restarted = Play({{"steps", json::array({{{"waitFrames", 5}}})}}, "restarted", "fast");
  EXPECT_EQ(restarted["settings"]["gameSpeedTimeScale"], 3.0);
  EXPECT_EQ(TextAt(restarted, "/Canvas/MainMenu/SettingsScreen/GameSpeed/Value"), "3×");
}

TEST_F(GameSceneTest, AResetTakesEffectOnlyOnceConfirmed) {
  json script = CollectAndReturn(PlayAndBattle(60));
  json& steps = script["steps"];
  for (const char* path :
       {"/Canvas/MainMenu/BattleMenu/ResetButton", "/Canvas/MainMenu/ResetConfirm/Box/Cancel"}) {
    steps.push_back({{"click", {{"path", path}}}});
    steps.push_back({{"wait", 1}});
  }
  const json cancelled = Play(script, "cancelled");
  EXPECT_EQ(StoredCoins(cancelled), 9) << "Cancel keeps the progress";
  EXPECT_EQ(cancelled["settings"]["CurrentDifficultyLevel"], 2);

  for (const char* path :
       {"/Canvas/MainMenu/BattleMenu/ResetButton", "/Canvas/MainMenu/ResetConfirm/Box/Confirm"}) {
    steps.push_back({{"click", {{"path", path}}}});
    steps.push_back({{"wait", 1}});
  }
  const json reset = Play(script, "reset");
  EXPECT_EQ(StoredCoins(reset), 0);
  EXPECT_EQ(reset["settings"]["CurrentDifficultyLevel"], 1);
  EXPECT_TRUE(ActiveAt(reset, "/Canvas/MainMenu/BattleMenu")) << "back on the battle tab";
  EXPECT_EQ(TextAt(reset, "/Canvas/MainMenu/BattleMenu/Difficulty/Label"), "EASY");
  EXPECT_EQ(TextAt(reset, "/Canvas/MainMenu/CoinBar/Label"), "0");
}

TEST_F(GameSceneTest, ARunLostAtTheTowerCollectsNothingAndKeepsTheDifficulty) {
  UseEnemies("enemiesData-lost.json");
  const json state = Play(CollectAndReturn(PlayAndBattle(1)), "lost");
  EXPECT_EQ(EventNames(state), (std::vector<std::string>{"MissionStarted", "MissionFailed"}));
  EXPECT_EQ(StoredCoins(state), 0) << "no kill, nothing to collect";
  EXPECT_TRUE(state["settings"].contains("CurrentCoins_lowBits")) << "Collect writes the balance, unchanged";
  EXPECT_FALSE(state["settings"].contains("CurrentDifficultyLevel")) << "a loss saves no level";
  EXPECT_FALSE(state["settings"].contains("TowerLevel"));
  EXPECT_EQ(TextAt(state, "/Canvas/GameOverPopUp/Box/Coins/Label"), "0");
  EXPECT_TRUE(ActiveAt(state, kMainMenu));
  EXPECT_EQ(TextAt(state, "/Canvas/MainMenu/BattleMenu/Difficulty/Label"), "EASY");
  const std::string log = LogOf("lost");
  for (long at : LinesInOrder(log, {"Spawn Wave 1", "Spawn Enemy enemy_sword_goblin",
                                    "Script: /Canvas/GameOverPopUp was shown"}))
    EXPECT_GE(at, 0) << log;
}

// From the Battle! press to the game-over screen of a lost run everything follows game time: the wave's
// start delay, the spawns, the walk, the fights, the blows on the tower and the 2 s before the screen. At 3x
// each frame covers three times the game time: exactly a run at 1x with a step three times as long (3 x the
// float 1/60 s is 0.0500000045 s, not 0.05: the fights part ways over that last bit), and so about a third
// of the frames of the same run at 1x. Not exactly a third: the crowd's walk and the fights of
// respawning warriors with the goblins turn out a little differently at a longer step (at seed 11, 1387
// frames at 1/60 s and 466 at that long step, the same 466 at 3x).
TEST_F(GameSceneTest, AtThreeTimesTheSpeedTheSameRunEndsInAThirdOfTheFrames) {
  UseEnemies("enemiesData-lost.json");
  struct Run {
    json state;
    long frames;
  };
  const auto play = [&](int speedPresses, const std::string& label, const std::string& options = "") {
    json steps = json::array({{{"waitFrames", 5}}, {{"click", {{"path", kSettingsTab}}}}, {{"wait", 1}}});
    for (int press = 0; press < speedPresses; ++press) steps.push_back({{"click", {{"path", kSpeedNext}}}});
    steps.push_back({{"click", {{"path", kBattleTab}}}});
    steps.push_back({{"wait", 1}});
    steps.push_back({{"click", {{"path", kPlay}}}});
    steps.push_back({{"wait", 2.5}});
    steps.push_back({{"click", {{"path", kBattle}}}});
    steps.push_back({{"waitFor", {{"path", kGameOver}, {"timeout", 600}}}});
    const json state = Play({{"steps", steps}}, label, "", options);
    return Run{state, FramesUntilShown(LogOf(label), kGameOver)};
  };
  const Run normal = play(0, "normal");
  const Run fast = play(2, "fast");
  const Run longStep = play(0, "long-step", "--step 0.0500000044703");
  EXPECT_EQ(TextAt(normal.state, "/Canvas/MainMenu/SettingsScreen/GameSpeed/Value"), "1×");
  EXPECT_EQ(fast.state["settings"]["gameSpeedTimeScale"], 3.0);
  for (const Run* run : {&normal, &fast, &longStep}) {
    EXPECT_EQ(EventNames(run->state), (std::vector<std::string>{"MissionStarted", "MissionFailed"}));
    EXPECT_EQ(TextAt(run->state, "/Canvas/GameOverPopUp/Box/Coins/Label"), "0");
    EXPECT_FALSE(run->state["settings"].contains("CurrentDifficultyLevel"));
  }
  ASSERT_GT(normal.frames, 0);
  EXPECT_EQ(fast.frames, longStep.frames) << "3x is three times the game time in every frame";
  // A third, give or take the fights' difference at the longer step (measured: 1 % at seed 11).
  const double ratio = static_cast<double>(normal.frames) / static_cast<double>(fast.frames);
  EXPECT_GT(ratio, 2.4) << "1x: " << normal.frames << " frames, 3x: " << fast.frames << " frames";
  EXPECT_LT(ratio, 3.6) << "1x: " << normal.frames << " frames, 3x: " << fast.frames << " frames";
}

TEST_F(GameSceneTest, ASurrenderFromThePauseScreenEndsTheRunWithNothingWon) {
  json steps = PlayAndBattle(1);
  steps.push_back({{"click", {{"path", kPause}}}});
  steps.push_back({{"waitFrames", 2}});
  steps.push_back({{"click", {{"path", kSurrender}}}});
  steps.push_back({{"waitFrames", 2}});
  steps.push_back({{"waitFor", {{"path", kGameOver}, {"timeout", 0.1}}}});  // shown at once
  const json state = Play(CollectAndReturn(steps), "surrender");
  EXPECT_EQ(EventNames(state), (std::vector<std::string>{"MissionStarted", "MissionFailed"}));
  EXPECT_FALSE(state["settings"].contains("CurrentDifficultyLevel"));
  EXPECT_TRUE(ActiveAt(state, kMainMenu));
  EXPECT_EQ(TextAt(state, "/Canvas/MainMenu/BattleMenu/Difficulty/Label"), "EASY");
}

}  // namespace
