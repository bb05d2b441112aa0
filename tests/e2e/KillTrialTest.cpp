// Kill trials from outside: the real game, started on a store that already holds the player's progress
// (some trials first damage or remove the store, so the kill can land while the game restores it), plays a
// whole run of its own scene (upgrade purchases, rolls, a won battle, the coins collected) and is killed with
// SIGKILL at a random moment, every other kill a few milliseconds after a randomly chosen commit. The
// restart must find a sound store that holds every write the killed game reported committed ("Settings:
// committed ..." lines), and nothing torn: at most the one commit whose line the kill cut off.
// SATCHEL_KILL_TRIALS sets the number of kills (scripts/kill-trials runs many).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/data/SettingsStore.h"
#include "engine/data/StoredInt64.h"
#include "tests/support/GameRun.h"
#include "tests/support/TempDirectory.h"

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::GameRun;
using testing_support::ReadJson;
using testing_support::RunGame;

namespace {

using Clock = std::chrono::steady_clock;

const std::string kGame = std::string(SATCHEL_BINARY_DIR) + "/satchel-siege";
constexpr const char* kCommitted = "Settings: committed ";
constexpr const char* kUpgradeTab = "/Canvas/MainMenu/Tabs/UpgradeTab";
constexpr const char* kBattleTab = "/Canvas/MainMenu/Tabs/BattleTab";
constexpr const char* kFirstUpgrade = "/Canvas/MainMenu/UpgradeMenu/Grid/WarriorUpgradeCell/UpgradeButton";
constexpr const char* kPlay = "/Canvas/MainMenu/BattleMenu/PlayButton";
constexpr const char* kRoll = "/Canvas/InGame/Panel/RollButton";
constexpr const char* kBattle = "/Canvas/InGame/Panel/BattleButton";
constexpr const char* kGameOver = "/Canvas/GameOverPopUp";
constexpr const char* kCollect = "/Canvas/GameOverPopUp/Box/CollectButton";
constexpr const char* kMainMenu = "/Canvas/MainMenu";

// Over 2^32, so that a purchase changes both halves of the balance.
constexpr int64_t kStartCoins = (int64_t{1} << 32) + 7;
constexpr int kStartTowerLevel = 2;

enum class Before { Nothing, DamageStore, RemoveStore };
constexpr const char* kBeforeNames[] = {"sound", "damaged", "removed"};

// Stored values by key; a value is its text as the commit line shows it.
using StoreState = std::map<std::string, std::string>;
// The changes one commit made, in order: "key=value", "-key" or "-*".
using Commit = std::vector<std::string>;

struct TrialCounts {
  int kills = 0;
  int soundRestarts = 0;
  int lostOrTornWrites = 0;
  int killedAfterAPurchase = 0;
  int killedAfterTheWin = 0;
  int killedAfterTheCollect = 0;
};

void Apply(const Commit& commit, StoreState& state) {
  for (const std::string& change : commit) {
    if (change == "-*") {
      state.clear();
    } else if (change.starts_with('-')) {
      state.erase(change.substr(1));
    } else if (const size_t equals = change.find('='); equals != std::string::npos) {
      state[change.substr(0, equals)] = change.substr(equals + 1);
    }
  }
}

// The commits reported by complete lines of a run's log; a line the kill cut short is not a report.
std::vector<Commit> ReportedCommits(const fs::path& log) {
  std::ifstream in(log, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  std::vector<Commit> commits;
  size_t start = 0;
  for (size_t end = text.find('\n'); end != std::string::npos;
       start = end + 1, end = text.find('\n', start)) {
    const std::string line = text.substr(start, end - start);
    const size_t at = line.find(kCommitted);
    if (at == std::string::npos) continue;
    std::istringstream changes(line.substr(at + std::string(kCommitted).size()));
    Commit commit;
    for (std::string change; changes >> change;) commit.push_back(change);
    commits.push_back(std::move(commit));
  }
  return commits;
}

bool SameValue(const std::string& expected, const json& stored) {
  if (expected == "(text)") return stored.is_string();
  if (!stored.is_number()) return false;
  const double value = std::strtod(expected.c_str(), nullptr);
  return std::abs(stored.get<double>() - value) <= 1e-6 * std::max(1.0, std::abs(value));
}

// Whether the restarted game's store holds `expected` for every key the trial follows.
bool Holds(const json& settings, const StoreState& expected, const std::vector<std::string>& followed) {
  for (const std::string& key : followed) {
    const auto value = expected.find(key);
    if ((value == expected.end()) != !settings.contains(key)) return false;
    if (value != expected.end() && !SameValue(value->second, settings[key])) return false;
  }
  return true;
}

bool IsPurchase(const Commit& commit) {
  for (const std::string& change : commit) {
    if (change.starts_with("warrior_")) return true;
  }
  return false;
}

std::string Describe(const StoreState& state) {
  std::string text;
  for (const auto& [key, value] : state) text += key + "=" + value + " ";
  return text;
}

// Three purchases of the first warrior's level, Play, two paid rolls on top of the free one, the battle
// control every two seconds until the game is over, and the coins collected.
json WholeRunScript() {
  json steps = json::array({{{"waitFrames", 5}}, {{"click", {{"path", kUpgradeTab}}}}, {{"wait", 0.5}}});
  for (int purchase = 0; purchase < 3; ++purchase) {
    steps.push_back({{"click", {{"path", kFirstUpgrade}}}});
    steps.push_back({{"wait", 0.3}});
  }
  for (const json& step : json::array(
           {{{"click", {{"path", kBattleTab}}}},
            {{"wait", 0.5}},
            {{"click", {{"path", kPlay}}}},
            {{"wait", 2.5}},
            {{"click", {{"path", kRoll}}}},
            {{"wait", 0.5}},
            {{"click", {{"path", kRoll}}}},
            {{"wait", 0.5}},
            {{"repeat",
              {{"times", 60}, {"steps", json::array({{{"click", {{"path", kBattle}}}}, {{"wait", 2}}})}}}},
            {{"waitFor", {{"path", kGameOver}, {"timeout", 600}}}},
            {{"wait", 1}},
            {{"click", {{"path", kCollect}}}},
            {{"waitFor", {{"path", kMainMenu}, {"timeout", 5}}}},
            {{"wait", 0.5}}}))
    steps.push_back(step);
  return {{"steps", steps}};
}

class KillTrials {
 public:
  explicit KillTrials(uint32_t seed) : _random(seed) {
    // The battle sandbox's small documents: a short run that the scripted player wins.
    fs::copy(fs::path(SATCHEL_BINARY_DIR) / "assets", _assets, fs::copy_options::recursive);
    const fs::path documents = fs::path(SATCHEL_SOURCE_DIR) / "tests/e2e/battle";
    for (const auto& [from, to] : {std::pair{"generalData.json", "generalData.json"},
                                   std::pair{"enemySpawnData.json", "enemySpawnData.json"},
                                   std::pair{"enemiesData-won.json", "enemiesData.json"}})
      fs::copy_file(documents / from, _assets / "JSON" / to, fs::copy_options::overwrite_existing);
    testing_support::WriteJson(_script, WholeRunScript());
  }

  TrialCounts Run(int kills) {
    MeasureOneRun();
    if (testing::Test::HasFatalFailure()) return _counts;
    for (int trial = 0; trial < kills; ++trial) KillOnce(trial);
    return _counts;
  }

 private:
  // Spawns the scripted run; its log lines go to `_log`, as the trial reads the reported commits there.
  pid_t StartGame() const {
    // Gone before the fork: a kill that lands before the child opens the log must not leave the last
    // trial's lines to be read as this one's.
    fs::remove(_log);
    const pid_t child = fork();
    if (child == 0) {
      std::freopen("/dev/null", "w", stdout);
      std::freopen(_log.c_str(), "w", stderr);
      execl(kGame.c_str(), kGame.c_str(), "--headless", "--seed", "11", "--scene", "Scenes/Game", "--assets",
            _assets.c_str(), "--data-dir", _data.c_str(), "--script", _script.c_str(), "--log-level", "info",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    return child;
  }

  // The whole run unkilled: how long it takes and the commits it makes, which every killed run repeats up
  // to its kill (the run is seeded and played at a fixed step). Played twice, as the first run of a fresh
  // copy of the assets is slower than the rest and would put most kills after the run's last write.
  void MeasureOneRun() {
    for (int run = 0; run < 2; ++run) {
      WriteStartingProgress();
      const auto start = Clock::now();
      int status = 0;
      waitpid(StartGame(), &status, 0);
      _runTime = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the scripted run fails without a kill";
    }
    _commits = ReportedCommits(_log);
    StoreState everything = _startState;
    for (const Commit& commit : _commits) Apply(commit, everything);
    for (const auto& [key, value] : everything) _followed.push_back(key);
    for (size_t index = 0; index < _commits.size(); ++index) {
      if (IsPurchase(_commits[index]) && !_firstPurchase) _firstPurchase = index;
      for (const std::string& change : _commits[index]) {
        if (change.starts_with("CurrentDifficultyLevel=")) _win = index;
        if (change.starts_with("CurrentCoins_lowBits=")) _collect = index;
      }
    }
    ASSERT_TRUE(_firstPurchase.has_value()) << "the run buys no warrior level";
    ASSERT_TRUE(_win.has_value()) << "the run is not won";
    ASSERT_TRUE(_collect.has_value() && *_collect > *_win) << "the won run's coins are not collected";
  }

  void KillOnce(int trial) {
    WriteStartingProgress();
    _before = static_cast<Before>(std::uniform_int_distribution<int>(0, 2)(_random));
    switch (_before) {
      case Before::Nothing:
        break;
      case Before::DamageStore:
        std::ofstream(_data / "settings.db", std::ios::trunc) << "damaged by the trial";
        break;
      case Before::RemoveStore:
        fs::remove(_data / "settings.db");
        break;
    }
    const pid_t game = StartGame();
    // Every other kill waits for a chosen commit's line and lands a few milliseconds after it, so that
    // kills fall around each write however fast the machine plays; the others land anywhere in the run.
    bool running = true;
    if (trial % 2 == 0) {
      std::this_thread::sleep_for(
          std::chrono::microseconds(std::uniform_int_distribution<int64_t>(0, _runTime.count())(_random)));
    } else {
      const auto commit = std::uniform_int_distribution<size_t>(0, _commits.size() - 1)(_random);
      running = WaitForReportedCommits(game, commit + 1);
      if (running)
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int64_t>(0, 20'000)(_random)));
    }
    if (running) {  // a game that has ended is reaped already: its pid may belong to another process now
      kill(game, SIGKILL);
      waitpid(game, nullptr, 0);
    }
    ++_counts.kills;
    CheckRestart(ReportedCommits(_log), trial);
  }

  // Until the game has reported `count` commits (true), or has ended and been reaped (false).
  bool WaitForReportedCommits(pid_t game, size_t count) const {
    while (ReportedCommits(_log).size() < count) {
      int status = 0;
      if (waitpid(game, &status, WNOHANG) == game) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  // A fresh data folder holding the player's progress as the game writes it, reopened once so the good
  // copy holds it too.
  void WriteStartingProgress() {
    fs::remove_all(_data);
    engine::LogCapture quiet;
    engine::Log::SetEcho(false);
    {
      engine::SettingsStore store(_data);
      engine::SetInt64(store, "CurrentCoins", kStartCoins);
      store.SetInt("TowerLevel", kStartTowerLevel);
      _startState.clear();
      for (const engine::SettingEntry& entry : store.Entries())
        _startState[entry.key] = std::to_string(std::get<int>(entry.value));
    }
    { engine::SettingsStore nextSession(_data); }
    engine::Log::SetEcho(true);
  }

  void CheckRestart(const std::vector<Commit>& reported, int trial) {
    const fs::path dump = _dir / "restart.json";
    fs::remove(dump);
    const GameRun restart = RunGame("--headless --frames 1 --scene Scenes/Game --assets " + _assets.string() +
                                    " --data-dir " + _data.string() + " --dump-state " + dump.string());
    const bool sound = restart.exitCode == 0 && restart.output.find("not being saved") == std::string::npos;
    if (sound) {
      ++_counts.soundRestarts;
    } else {
      ADD_FAILURE() << "restart after kill " << trial << " was not sound:\n" << restart.output;
    }
    if (!fs::exists(dump)) return;
    // The killed run is the measured one cut short.
    const size_t done = reported.size();
    if (done > _commits.size() || !std::equal(reported.begin(), reported.end(), _commits.begin())) {
      ADD_FAILURE() << "kill " << trial << ": the run's commits differ from the unkilled run's";
      return;
    }
    if (_firstPurchase && done > *_firstPurchase) ++_counts.killedAfterAPurchase;
    if (_win && done > *_win) ++_counts.killedAfterTheWin;
    if (_collect && done > *_collect) ++_counts.killedAfterTheCollect;
    StoreState reportedState = _startState;
    for (size_t index = 0; index < done; ++index) Apply(_commits[index], reportedState);
    StoreState oneMore = reportedState;
    if (done < _commits.size()) Apply(_commits[done], oneMore);
    const json settings = ReadJson(dump)["settings"];
    if (!Holds(settings, reportedState, _followed) && !Holds(settings, oneMore, _followed)) {
      ++_counts.lostOrTornWrites;
      ADD_FAILURE() << "kill " << trial << " (store before the start: " << kBeforeNames[int(_before)]
                    << ") after " << done << " reported commits: the store holds " << settings.dump()
                    << "\nexpected " << Describe(reportedState) << "\nthe restart said:\n"
                    << restart.output;
    }
  }

  std::mt19937 _random;
  Before _before = Before::Nothing;
  testing_support::TempDirectory _dir;
  fs::path _assets = _dir / "assets";
  fs::path _data = _dir / "data";
  fs::path _script = _dir / "script.json";
  fs::path _log = _dir / "run.log";
  std::chrono::microseconds _runTime{0};
  StoreState _startState;
  std::vector<Commit> _commits;        // of the unkilled run
  std::vector<std::string> _followed;  // every key the run starts with or writes
  std::optional<size_t> _firstPurchase;
  std::optional<size_t> _win;      // the commit that stores the raised difficulty level
  std::optional<size_t> _collect;  // the last commit of the balance
  TrialCounts _counts;
};

int TrialCount() {
  const char* configured = std::getenv("SATCHEL_KILL_TRIALS");
  return configured && std::atoi(configured) > 0 ? std::atoi(configured) : 20;
}

}  // namespace

TEST(KillTrialTest, KillingTheGameAtRandomMomentsNeverCostsAWriteItReportedCommitted) {
  const int kills = TrialCount();
  const TrialCounts counts = KillTrials(20261225).Run(kills);
  EXPECT_EQ(counts.kills, kills);
  EXPECT_EQ(counts.soundRestarts, kills);
  EXPECT_EQ(counts.lostOrTornWrites, 0);
  std::printf(
      "kill trials: %d kills (%d after a purchase, %d after the win, %d after the collect), %d sound "
      "restarts, %d with lost or torn writes\n",
      counts.kills, counts.killedAfterAPurchase, counts.killedAfterTheWin, counts.killedAfterTheCollect,
      counts.soundRestarts, counts.lostOrTornWrites);
}
