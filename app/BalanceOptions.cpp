/*
 * Binds the balance-run flags to the fields of a BalanceOptions and then judges the combinations
 * the parser cannot. AddBalanceOptions has the parser check each value's range and what depends on
 * --runs; the fields are filled only when the app parses. CheckBalanceOptions must therefore come
 * after parsing, and it returns the first conflict it finds.
 */
#include "app/BalanceOptions.h"

#include <CLI/CLI.hpp>

#include "game/data/DataLimits.h"
#include "game/foundation/GameSettings.h"

void AddBalanceOptions(CLI::App& app, BalanceOptions& options) {
  CLI::Option* runs =
      app.add_option(
             "--runs", options.runs,
             "With --autoplay: play this many seeded runs headless (seeds from --seed on, default 1), "
             "each from a fresh store")
          ->check(CLI::Range(1, 1000000));
  app.add_option("--jobs", options.jobs, "Balance runs played at once in child processes (default 1)")
      ->check(CLI::Range(1, 64))
      ->needs(runs);
  app.add_flag("--campaign", options.campaign,
               "Balance runs chained in one store: coins, levels and difficulty carry over as for a player")
      ->needs(runs);
  app.add_option("--report", options.reportPath, "Write the balance runs' records and summary as JSON")
      ->needs(runs);
  app.add_option("--report-chart", options.chartPath,
                 "Draw the balance runs' summary (win rate per difficulty, waves cleared) as PNG")
      ->needs(runs);
  // This flag, --game-speed and --run-time-cap do not use needs(runs), because a child process
  // receives them with --run-record and without --runs.
  app.add_option("--difficulty", options.difficulties,
                 "Difficulty level of each balance run's fresh store; several (1,2,3) play --runs at each")
      ->delimiter(',')
      ->check(CLI::Range(1, DataLimits::kMaxDifficultyLevel));
  // The range still lets 1.5 through; CheckBalanceOptions refuses it, since the nearest game speed
  // differs from it.
  app.add_option("--game-speed", options.gameSpeed, "Game speed setting of the balance runs: 1, 2 or 3")
      ->check(CLI::Range(1.0f, 3.0f));
  app.add_option("--run-time-cap", options.runTimeCapSeconds,
                 "Game seconds after which a balance run fails (default 3600)")
      ->check(CLI::Range(1.0, 86400.0));
  // The parent's word to each child; not for people.
  app.add_option("--run-record", options.recordPath)->group("");
}

std::string CheckBalanceOptions(const BalanceOptions& options, bool autoplay) {
  // Either side of a balance run counts: the parent has runs, the child has a record path.
  const bool balanceRun = options.runs > 0 || !options.recordPath.empty();
  if (!balanceRun && (!options.difficulties.empty() || options.gameSpeed || options.runTimeCapSeconds))
    return "--difficulty, --game-speed and --run-time-cap go with --runs";
  if (options.runs > 0 && !autoplay) return "--runs needs --autoplay: the built-in player plays the runs";
  if (options.gameSpeed &&
      BrindlewoodGames::GameSettings::NearestGameSpeed(*options.gameSpeed) != *options.gameSpeed)
    return "--game-speed is one of the game's speeds: 1, 2 or 3";
  // A campaign keeps one store for its whole chain, so it has one starting difficulty, and two
  // children must not play in it at once.
  if (options.campaign && options.difficulties.size() > 1) return "--campaign starts at one --difficulty";
  if (options.campaign && options.jobs > 1) return "--campaign plays its runs one after another: drop --jobs";
  return {};
}
