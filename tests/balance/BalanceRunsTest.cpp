// Headless balance runs of the built-in player on small documents (two short waves and the boss): the
// same seeds give the same report whatever the number of child processes and however often they are
// played; the game speed and the frame step do not change a seed's outcome; a campaign carries the
// difficulty over; a run that cannot finish in its cap fails the command and says so.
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
using testing_support::GameRun;
using testing_support::ReadJson;
using testing_support::RunGame;

namespace {

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class BalanceRunsTest : public ::testing::Test {
 protected:
  // The weak enemies lose to the starting grid; the strong ones take the tower at some wave.
  enum class Enemies { Weak, Strong };

  BalanceRunsTest() {
    fs::copy(fs::path(SATCHEL_BINARY_DIR) / "assets", assets, fs::copy_options::recursive);
    const fs::path documents = fs::path(SATCHEL_SOURCE_DIR) / "tests/e2e/battle";
    for (const char* name : {"generalData.json", "enemySpawnData.json"})
      fs::copy_file(documents / name, assets / "JSON" / name, fs::copy_options::overwrite_existing);
    Use(Enemies::Weak);
  }

  void Use(Enemies enemies) {
    const char* name = enemies == Enemies::Weak ? "enemiesData-won.json" : "enemiesData-lost.json";
    const fs::path target = assets / "JSON/enemiesData.json";
    fs::copy_file(fs::path(SATCHEL_SOURCE_DIR) / "tests/e2e/battle" / name, target,
                  fs::copy_options::overwrite_existing);
    if (enemies == Enemies::Weak) return;
    // Goblins that no pile of warriors wears down: a seed that barely held at one step and fell at another
    // would make a close fight look like a step-dependent outcome.
    json document = ReadJson(target);
    for (auto& stats : document["enemy_sword_goblin"]["Stats"]) stats["maxHealth"] = 1e7;
    std::ofstream(target, std::ios::binary | std::ios::trunc) << document.dump();
  }

  // Balance runs with `options`, their report in `label`.json.
  GameRun Runs(const std::string& options, const std::string& label) {
    return RunGame("--autoplay --assets " + assets.string() + " --report " + Report(label).string() + " " +
                   options);
  }
  fs::path Report(const std::string& label) const { return temp / (label + ".json"); }

  testing_support::TempDirectory temp;
  fs::path assets = temp / "assets";
};

TEST_F(BalanceRunsTest, TheSameSeedsGiveTheSameReportWhateverTheJobs) {
  const GameRun one = Runs("--runs 20 --seed 5 --jobs 1", "one");
  ASSERT_EQ(one.exitCode, 0) << one.output;
  const GameRun four = Runs("--runs 20 --seed 5 --jobs 4", "four");
  ASSERT_EQ(four.exitCode, 0) << four.output;
  const GameRun again = Runs("--runs 20 --seed 5 --jobs 4", "again");
  ASSERT_EQ(again.exitCode, 0) << again.output;
  EXPECT_EQ(ReadText(Report("one")), ReadText(Report("four")));
  EXPECT_EQ(ReadText(Report("four")), ReadText(Report("again")));

  const json report = ReadJson(Report("one"));
  ASSERT_EQ(report["runs"].size(), 20u);
  for (std::size_t i = 0; i < 20; ++i) {
    const json& run = report["runs"][i];
    EXPECT_EQ(run["seed"], 5 + i);  // in seed order
    EXPECT_EQ(run["difficulty"], 1);
    EXPECT_EQ(run["outcome"], "won");
    EXPECT_GT(run["lengthSeconds"].get<double>(), 0);
    EXPECT_GT(run["towerHealthLeft"].get<double>(), 0);
  }
  const json& summary = report["summary"]["byDifficulty"][0];
  EXPECT_EQ(summary["runs"], 20);
  EXPECT_EQ(summary["wins"], 20);
  EXPECT_LT(summary["winRate95"]["low"].get<double>(), 1.0);
  EXPECT_EQ(summary["winRate95"]["high"], 1.0);
}

TEST_F(BalanceRunsTest, TheGameSpeedAndTheStepKeepEachSeedsOutcome) {
  Use(Enemies::Strong);
  const auto outcomes = [&](const std::string& options, const std::string& label) {
    const GameRun run = Runs("--runs 4 --jobs 4 " + options, label);
    EXPECT_EQ(run.exitCode, 0) << options << "\n" << run.output;
    std::vector<std::string> seen;
    const json report = ReadJson(Report(label));
    for (const json& record : report["runs"])
      seen.push_back(record["outcome"].get<std::string>() + " after " + record["wavesCleared"].dump() +
                     " waves");
    return seen;
  };
  const std::vector<std::string> normal = outcomes("", "normal");
  ASSERT_EQ(normal.size(), 4u);
  EXPECT_EQ(outcomes("--game-speed 3", "fast"), normal);
  EXPECT_EQ(outcomes("--step 0.0333333", "coarse"), normal);
  EXPECT_EQ(outcomes("--step 0.0083333", "fine"), normal);
}

TEST_F(BalanceRunsTest, ACampaignCarriesTheDifficultyOverFromRunToRun) {
  const GameRun run = Runs("--runs 4 --campaign --difficulty 2", "campaign");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::vector<int> difficulties;
  const json report = ReadJson(Report("campaign"));
  for (const json& record : report["runs"]) difficulties.push_back(record["difficulty"]);
  // Every run is won; the small documents' highest difficulty is 3, after which it wraps to 1.
  EXPECT_EQ(difficulties, (std::vector<int>{2, 3, 1, 2}));
}

TEST_F(BalanceRunsTest, ARunThatCannotFinishInItsCapFailsTheCommand) {
  const GameRun run = Runs("--runs 2 --run-time-cap 5", "capped");
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find("seed 1 did not finish within the game-time cap of 5 s"), std::string::npos)
      << run.output;
  const json report = ReadJson(Report("capped"));  // written all the same
  EXPECT_EQ(report["runs"][1]["outcome"], "unfinished");
  EXPECT_EQ(report["summary"]["unfinishedRuns"], 2);
}

TEST_F(BalanceRunsTest, NonsenseCombinationsAreRefused) {
  struct Case {
    const char* arguments;
    const char* message;
  };
  const Case cases[] = {
      {"--runs 2", "--runs needs --autoplay"},
      {"--autoplay --runs 2 --campaign --jobs 2", "--campaign plays its runs one after another"},
      {"--autoplay --runs 2 --game-speed 1.5", "--game-speed is one of the game's speeds"},
      {"--autoplay --jobs 2", "--jobs requires --runs"},
  };
  for (const Case& c : cases) {
    const GameRun run = RunGame(c.arguments);
    EXPECT_NE(run.exitCode, 0) << c.arguments << "\n" << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << c.arguments << "\n" << run.output;
  }
}

}  // namespace
