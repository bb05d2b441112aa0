// Cold start: the whole game process from launch to its first drawn frame of the main menu (offscreen, every
// document, template, font and sprite of Scenes/Game loaded, the frame written as PNG), beside the bare SDL2
// program (bench/ColdStartBare) that opens the same fonts and writes one frame of text. Both are launched as
// processes, alternately, so a busy machine slows both alike; the counters give each one's median and the
// ratio (target: at most 2.2).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Seconds from launch to exit of one process with its output discarded; negative when it failed.
double TimeProcess(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  waitpid(child, &status, 0);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

void BM_ColdStart(benchmark::State& state) {
  const fs::path build = SATCHEL_BINARY_DIR;
  const fs::path scratch = fs::temp_directory_path() / ("satchel-cold-start-" + std::to_string(getpid()));
  fs::create_directories(scratch / "data");
  const std::vector<std::string> game = {(build / "satchel-siege").string(),
                                         "--headless",
                                         "--frames",
                                         "1",
                                         "--data-dir",
                                         (scratch / "data").string(),
                                         "--screenshot",
                                         (scratch / "game.png").string()};
  const std::vector<std::string> bare = {(build / "cold-start-bare").string(),
                                         (build / "assets/Fonts").string(), (scratch / "bare.png").string()};
  // A first start makes the settings store; every later one opens it, as a player's starts do.
  if (TimeProcess(game) < 0 || TimeProcess(bare) < 0) {
    state.SkipWithError("a process failed: run the game and cold-start-bare by hand to see why");
    fs::remove_all(scratch);
    return;
  }
  std::vector<double> gameTimes;
  std::vector<double> bareTimes;
  for (auto _ : state) {
    const double gameSeconds = TimeProcess(game);
    const double bareSeconds = TimeProcess(bare);
    if (gameSeconds < 0 || bareSeconds < 0) {
      state.SkipWithError("a process failed during the run");
      break;
    }
    gameTimes.push_back(gameSeconds);
    bareTimes.push_back(bareSeconds);
    state.SetIterationTime(gameSeconds);
  }
  fs::remove_all(scratch);
  const double gameMedian = Median(gameTimes);
  const double bareMedian = Median(bareTimes);
  state.counters["game_ms"] = gameMedian * 1000;
  state.counters["bare_ms"] = bareMedian * 1000;
  state.counters["ratio"] = bareMedian > 0 ? gameMedian / bareMedian : 0;
}
BENCHMARK(BM_ColdStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
