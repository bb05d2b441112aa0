// Replays end to end: a scripted run of the game recorded with --record plays back with --replay to the
// identical state dump, at 1x and at 3x, whatever the player's own settings hold; and the replay the
// game-over screen saves plays back too. On the battle sandbox's small documents (tests/e2e/battle/).
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/data/SettingsStore.h"
#include "tests/support/GameRun.h"
#include "tests/support/TempDirectory.h"

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::FindComponent;
using testing_support::FindObject;
using testing_support::GameRun;
using testing_support::ReadJson;
using testing_support::RunGame;

namespace {

constexpr const char* kGameOver = "/Canvas/GameOverPopUp";
constexpr const char* kSaveReplay = "/Canvas/GameOverPopUp/SaveReplay/Button";
constexpr const char* kSaveStatus = "/Canvas/GameOverPopUp/SaveReplay/Status";

// Play, the battle control every two seconds until the run is won, then `after` on the game-over screen.
json WonRun(const json& after) {
  json steps = json::array({{{"waitFrames", 5}},
                            {{"click", {{"path", "/Canvas/MainMenu/BattleMenu/PlayButton"}}}},
                            {{"wait", 2.5}}});
  for (int i = 0; i < 60; ++i) {
    steps.push_back({{"click", {{"path", "/Canvas/InGame/Panel/BattleButton"}}}});
    steps.push_back({{"wait", 2}});
  }
  steps.push_back({{"waitFor", {{"path", kGameOver}, {"timeout", 600}}}});
  steps.push_back({{"wait", 1}});
  for (const json& step : after) steps.push_back(step);
  return {{"steps", steps}};
}

std::string TextAt(const json& state, const char* path) {
  const json* object = FindObject(state, path);
  const json* text = object ? FindComponent(*object, "Text") : nullptr;
  return text ? (*text)["text"].get<std::string>() : "no text at " + std::string(path);
}

class ReplayTest : public ::testing::Test {
 protected:
  ReplayTest() {
    fs::copy(fs::path(SATCHEL_BINARY_DIR) / "assets", assets, fs::copy_options::recursive);
    const fs::path documents = fs::path(SATCHEL_SOURCE_DIR) / "tests/e2e/battle";
    for (const auto& [from, to] : {std::pair{"generalData.json", "generalData.json"},
                                   {"enemySpawnData.json", "enemySpawnData.json"},
                                   {"enemiesData-won.json", "enemiesData.json"}})
      fs::copy_file(documents / from, assets / "JSON" / to, fs::copy_options::overwrite_existing);
  }

  // A headless run of the game from `data` with `arguments`; its state dump.
  json Run(const std::string& arguments, const fs::path& data, const std::string& label) {
    const fs::path dump = temp / (label + "-dump.json");
    const GameRun run =
        RunGame("--headless --scene Scenes/Game --assets " + assets.string() + " --data-dir " +
                    data.string() + " " + arguments + " --dump-state " + dump.string(),
                temp.Path());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return ReadJson(dump);
  }
  json Record(const json& script, const std::string& label) {
    testing_support::WriteJson(temp / (label + "-script.json"), script);
    return Run("--seed 11 --script " + (temp / (label + "-script.json")).string() + " --record " +
                   (temp / (label + "-recording.json")).string(),
               temp / label, label);
  }

  testing_support::TempDirectory temp;
  fs::path assets = temp / "assets";
};

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// The dump's text with the data folders of the run (the recording's, a replay's sandbox) as one placeholder.
std::string WithoutDataFolders(const json& state, const fs::path& recordingData) {
  std::string text = state.dump(1);
  ReplaceAll(text, recordingData.string(), "<data>");
  const std::string sandbox = (fs::temp_directory_path() / "satchel-siege-replay-").string();
  constexpr size_t kNameSuffix = 6;  // mkdtemp's XXXXXX
  for (size_t at = text.find(sandbox); at != std::string::npos; at = text.find(sandbox, at))
    text.replace(at, sandbox.size() + kNameSuffix, "<data>");
  return text;
}

TEST_F(ReplayTest, ARecordedRunReplaysToTheIdenticalStateAtOneAndThreeTimesTheSpeed) {
  const json recorded = Record(
      WonRun({{{"click", {{"path", "/Canvas/GameOverPopUp/Box/CollectButton"}}}}, {{"wait", 1}}}), "won");
  ASSERT_EQ(testing_support::StoredCoins(recorded), 9) << "the run was won and collected";
  const std::string expected = WithoutDataFolders(recorded, temp / "won");
  const std::string recording = (temp / "won-recording.json").string();

  EXPECT_EQ(WithoutDataFolders(Run("--replay " + recording, temp / "fresh", "fresh"), temp / "won"),
            expected);
  EXPECT_EQ(WithoutDataFolders(Run("--replay " + recording + " --replay-speed 3", temp / "three", "three"),
                               temp / "won"),
            expected);

  // A player whose own game speed is 3x and who has progress of their own: the replay plays at that speed
  // and from the recorded settings, and their store hears nothing of it.
  const fs::path player = temp / "player";
  {
    engine::SettingsStore store(player);
    store.SetFloat("gameSpeedTimeScale", 3.0f);
    store.SetInt("TowerLevel", 5);
  }
  EXPECT_EQ(WithoutDataFolders(Run("--replay " + recording, player, "player"), temp / "won"), expected);
  const engine::SettingsStore store(player);
  EXPECT_EQ(store.Entries().size(), 2u);
  EXPECT_EQ(store.GetInt("TowerLevel"), 5);
  EXPECT_FALSE(fs::exists(player / "analytics.jsonl")) << "the replay's missions are not the player's";
}

TEST_F(ReplayTest, TheGameOverScreenSavesTheReplayIntoTheDataFolderAndItPlaysBack) {
  const json original = Record(WonRun({{{"click", {{"path", kSaveReplay}}}}, {{"wait", 0.5}}}), "saved");
  const fs::path replays = temp / "saved" / "replays";
  std::vector<fs::path> saved;
  if (fs::is_directory(replays))
    for (const auto& entry : fs::directory_iterator(replays)) saved.push_back(entry.path());
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(TextAt(original, kSaveStatus), "Replay saved to " + saved[0].string());

  // Up to the frame of the click, the saved replay is the run's recording.
  const json savedSteps = ReadJson(saved[0])["steps"];
  const json recordedSteps = ReadJson(temp / "saved-recording.json")["steps"];
  ASSERT_LE(savedSteps.size(), recordedSteps.size());
  for (size_t i = 0; i < savedSteps.size(); ++i) EXPECT_EQ(savedSteps[i], recordedSteps[i]) << "step " << i;

  const json replayed = Run("--replay " + saved[0].string(), temp / "watch", "watch");
  EXPECT_TRUE((*FindObject(replayed, kGameOver))["active"].get<bool>());
  EXPECT_EQ(TextAt(replayed, "/Canvas/GameOverPopUp/Box/Coins/Label"),
            TextAt(original, "/Canvas/GameOverPopUp/Box/Coins/Label"));
  EXPECT_EQ(replayed["analytics"], original["analytics"]);
  EXPECT_FALSE(fs::exists(temp / "watch" / "replays")) << "a replay's own save stays in its sandbox";
}

// A recording is rewritten every 30 s of play: a session killed outright still leaves one that replays.
TEST_F(ReplayTest, ASessionKilledMidwayLeavesARecordingThatReplays) {
  const fs::path recording = temp / "killed-recording.json";
  testing_support::RunCommand("timeout -s KILL 3 " + std::string(SATCHEL_BINARY_DIR) +
                              "/satchel-siege --headless --frames 100000000 --assets " + assets.string() +
                              " --data-dir " + (temp / "killed").string() + " --record " +
                              recording.string());
  ASSERT_TRUE(fs::exists(recording));
  int frames = 0;
  const json steps = ReadJson(recording)["steps"];
  for (const json& step : steps) frames += step.value("waitFrames", 1);
  EXPECT_GE(frames, 30 * 60);
  Run("--replay " + recording.string(), temp / "after", "after");
}

}  // namespace
