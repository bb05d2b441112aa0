#pragma once
// The command line of headless balance runs: --runs and its companions (app/BalanceRuns.h plays them).
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

struct BalanceOptions {
  int runs = 0;  // 0: not a balance run
  int jobs = 1;  // child processes playing at once
  bool campaign = false;
  std::string reportPath;
  std::string chartPath;
  // Written into each fresh store (a campaign's first) before its run; with several, --runs N plays N
  // runs at each, the same seeds at every one. Empty: the game's own start (1).
  std::vector<int> difficulties;
  std::optional<float> gameSpeed;  // the game speed setting of each run
  // Game seconds after which a run counts as failed to finish; kDefaultRunTimeCapSeconds when not given.
  std::optional<double> runTimeCapSeconds;
  static constexpr double kDefaultRunTimeCapSeconds = 3600;
  double RunTimeCap() const { return runTimeCapSeconds.value_or(kDefaultRunTimeCapSeconds); }
  // Set by the parent on each child: play one run, write its record here, stop.
  std::string recordPath;
};

void AddBalanceOptions(CLI::App& app, BalanceOptions& options);
// The combinations that make no sense, as one message for the terminal; empty when all is well.
std::string CheckBalanceOptions(const BalanceOptions& options, bool autoplay);
