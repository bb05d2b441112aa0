// Kill trials from outside: the real game, started on a store that already holds the player's progress
// (some trials first damage or remove the store, so the kill can land while the game restores it), plays a
// scripted run with rolls and is killed with SIGKILL at a random moment. The restart must find a sound store
// with all that progress. SATCHEL_KILL_TRIALS sets the number of kills (scripts/kill-trials runs many).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/data/SettingsStore.h"
#include "engine/data/StoredInt64.h"
#include "tests/support/GameRun.h"
#include "tests/support/TempDirectory.h"

namespace fs = std::filesystem;
using testing_support::GameRun;
using testing_support::ReadJson;
using testing_support::RunGame;

namespace {

using Clock = std::chrono::steady_clock;

const std::string kGame = std::string(SATCHEL_BINARY_DIR) + "/satchel-siege";
const std::string kAssets = std::string(SATCHEL_BINARY_DIR) + "/assets";
const std::string kScript =
    std::string(SATCHEL_SOURCE_DIR) + "/tests/e2e/scripts/inventory-roll-and-merge.json";

enum class Before { Nothing, DamageStore, RemoveStore };

struct Progress {
  int64_t coins = 0;
  int towerLevel = 0;
};

struct TrialCounts {
  int kills = 0;
  int soundRestarts = 0;
  int lostProgress = 0;
};

// Spawns the scripted run; its output goes nowhere, only the store matters. With seed 5 the first roll
// gives the two bows the script merges.
pid_t StartGame(const fs::path& dataDirectory) {
  const pid_t child = fork();
  if (child == 0) {
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    execl(kGame.c_str(), kGame.c_str(), "--headless", "--seed", "5", "--scene", "Scenes/InventorySandbox",
          "--assets", kAssets.c_str(), "--data-dir", dataDirectory.c_str(), "--script", kScript.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  return child;
}

class KillTrials {
 public:
  explicit KillTrials(uint32_t seed) : _random(seed) {}

  TrialCounts Run(int kills) {
    _runTime = MeasureOneRun();
    for (int trial = 0; trial < kills; ++trial) KillOnce(trial);
    return _counts;
  }

 private:
  std::chrono::microseconds MeasureOneRun() {
    const auto start = Clock::now();
    int status = 0;
    waitpid(StartGame(_dir.Path()), &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the scripted run fails without a kill";
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
  }

  void KillOnce(int trial) {
    const Progress progress{std::uniform_int_distribution<int64_t>(1, int64_t{1} << 40)(_random), trial + 2};
    WriteProgress(progress);
    switch (static_cast<Before>(std::uniform_int_distribution<int>(0, 2)(_random))) {
      case Before::Nothing:
        break;
      case Before::DamageStore:
        std::ofstream(_dir / "settings.db", std::ios::trunc) << "damaged by the trial";
        break;
      case Before::RemoveStore:
        fs::remove(_dir / "settings.db");
        break;
    }
    const pid_t game = StartGame(_dir.Path());
    const auto delay = std::uniform_int_distribution<int64_t>(0, _runTime.count())(_random);
    std::this_thread::sleep_for(std::chrono::microseconds(delay));
    kill(game, SIGKILL);
    waitpid(game, nullptr, 0);
    ++_counts.kills;
    CheckRestart(progress, trial);
  }

  // Written the way the game writes it, then reopened once so the good copy holds it too.
  void WriteProgress(const Progress& progress) {
    engine::LogCapture quiet;
    {
      engine::SettingsStore store(_dir.Path());
      engine::SetInt64(store, "CurrentCoins", progress.coins);
      store.SetInt("TowerLevel", progress.towerLevel);
    }
    engine::SettingsStore nextSession(_dir.Path());
  }

  void CheckRestart(const Progress& progress, int trial) {
    const fs::path dump = _dir.Path() / "restart.json";
    const GameRun restart =
        RunGame("--headless --frames 1 --scene Scenes/InventorySandbox --assets " + kAssets + " --data-dir " +
                _dir.Path().string() + " --dump-state " + dump.string());
    const bool sound = restart.exitCode == 0 && restart.output.find("not being saved") == std::string::npos;
    if (sound) {
      ++_counts.soundRestarts;
    } else {
      ADD_FAILURE() << "restart after kill " << trial << " was not sound:\n" << restart.output;
    }
    if (!fs::exists(dump)) return;
    const nlohmann::json settings = ReadJson(dump)["settings"];
    const auto low = static_cast<uint32_t>(settings.value("CurrentCoins_lowBits", 0));
    const auto high = static_cast<uint32_t>(settings.value("CurrentCoins_highBits", 0));
    const int64_t coins = static_cast<int64_t>((static_cast<uint64_t>(high) << 32) | low);
    if (coins != progress.coins || settings.value("TowerLevel", 0) != progress.towerLevel)
      ++_counts.lostProgress;
  }

  std::mt19937 _random;
  testing_support::TempDirectory _dir;
  std::chrono::microseconds _runTime{0};
  TrialCounts _counts;
};

int TrialCount() {
  const char* configured = std::getenv("SATCHEL_KILL_TRIALS");
  return configured && std::atoi(configured) > 0 ? std::atoi(configured) : 20;
}

}  // namespace

TEST(KillTrialTest, KillingTheGameAtRandomMomentsNeverCostsTheStoredProgress) {
  const int kills = TrialCount();
  const TrialCounts counts = KillTrials(20261225).Run(kills);
  EXPECT_EQ(counts.kills, kills);
  EXPECT_EQ(counts.soundRestarts, kills);
  EXPECT_EQ(counts.lostProgress, 0);
  std::printf("kill trials: %d kills, %d sound restarts, %d with lost progress\n", counts.kills,
              counts.soundRestarts, counts.lostProgress);
}
