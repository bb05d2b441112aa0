// The built-in player on the game's own scene, headless, on the battle sandbox's small documents
// (tests/e2e/battle/) with cheap upgrades: from the main menu through a run to the game-over screen, Collect,
// upgrades bought in the main menu and Play again, the same way for the same seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/GameRun.h"
#include "tests/support/TempDirectory.h"

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::EventNames;
using testing_support::ReadJson;
using testing_support::RunGame;
using testing_support::StoredCoins;

namespace {

constexpr int kUpgradePrice = 3;

class AutoPlayRunTest : public ::testing::Test {
 protected:
  AutoPlayRunTest() {
    fs::copy(fs::path(SATCHEL_BINARY_DIR) / "assets", assets, fs::copy_options::recursive);
    const fs::path documents = fs::path(SATCHEL_SOURCE_DIR) / "tests/e2e/battle";
    for (const auto& [from, to] : {std::pair{"generalData.json", "generalData.json"},
                                   std::pair{"enemySpawnData.json", "enemySpawnData.json"},
                                   std::pair{"enemiesData-won.json", "enemiesData.json"}})
      fs::copy_file(documents / from, assets / "JSON" / to, fs::copy_options::overwrite_existing);
    MakeUpgradesCost(kUpgradePrice);
  }

  // Every warrior level at one price, so that the run's coins buy some between runs.
  void MakeUpgradesCost(int price) {
    const fs::path path = assets / "JSON/warriorsData.json";
    nlohmann::ordered_json warriors = nlohmann::ordered_json::parse(std::ifstream(path));
    for (auto& [id, warrior] : warriors.items()) {
      if (!warrior.is_object()) continue;
      for (auto& [key, value] : warrior.items()) {
        if (key == "UpgradeCostCoinsBase") value = price;
        if (key == "UpgradeCostCoinsStep") value = 0;
      }
    }
    std::ofstream(path) << warriors.dump(2);
  }

  json Autoplay(const std::string& label, int frames) {
    const fs::path folder = temp / label;
    fs::create_directories(folder);
    const auto run = RunGame("--headless --autoplay --seed 7 --scene Scenes/Game --frames " +
                             std::to_string(frames) + " --assets " + assets.string() + " --data-dir " +
                             (folder / "data").string() + " --dump-state " + (folder / "dump.json").string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return ReadJson(folder / "dump.json");
  }

  testing_support::TempDirectory temp;
  fs::path assets = temp / "assets";
};

// 70 s of game time: the first run is won and collected, its coins are spent on upgrades in the main menu,
// and the second run has begun.
TEST_F(AutoPlayRunTest, WinsARunCollectsSpendsTheCoinsAndPlaysAgainTheSameWayTwice) {
  constexpr int kFrames = 60 * 70;
  const json first = Autoplay("first", kFrames);
  const std::vector<std::string> events = EventNames(first);
  const auto won = std::find(events.begin(), events.end(), "MissionCompleted");
  ASSERT_NE(won, events.end()) << "the small documents' run is won";
  EXPECT_NE(std::find(won, events.end(), "MissionStarted"), events.end())
      << "back in the main menu, Play was pressed again";
  EXPECT_EQ(first["settings"]["CurrentDifficultyLevel"], 2);
  EXPECT_LT(StoredCoins(first), kUpgradePrice)
      << "the collected coins were spent while a level was affordable";
  int levelsBought = 0;
  for (const auto& [key, value] : first["settings"].items())
    if (key.ends_with("_Level")) levelsBought += value.get<int>() - 1;
  EXPECT_EQ(levelsBought, 3) << "three kills at 3 coins each, one level at 3";

  EXPECT_EQ(Autoplay("second", kFrames), first);
}

}  // namespace
