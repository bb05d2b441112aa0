// Cold start: the whole game process from launch to its first drawn frame of the main menu (offscreen, every
// document, template, font and sprite of Scenes/Game loaded, the frame written as PNG), beside the bare SDL2
// program (bench/ColdStartBare) that opens the same fonts and writes one frame of text. Both are launched as
// processes, alternately, so a busy machine slows both alike; the counters give each one's median wall-clock
// and CPU time and the ratios (target: a wall-clock ratio of at most 2.2). The CPU figures vary less on a
// shared machine.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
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

struct ProcessTime {
  double wallSeconds = -1;  // from launch to exit; negative when the process failed
  double cpuSeconds = 0;    // user and system time: steadier than the wall clock on a busy machine
};

// One process with its output discarded.
ProcessTime TimeProcess(const std::vector<std::string>& arguments) {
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
  if (spawned != 0) return {};
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  const auto toSeconds = [](const timeval& time) {
    return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6;
  };
  return {seconds, toSeconds(usage.ru_utime) + toSeconds(usage.ru_stime)};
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
  if (TimeProcess(game).wallSeconds < 0 || TimeProcess(bare).wallSeconds < 0) {
    state.SkipWithError("a process failed: run the game and cold-start-bare by hand to see why");
    fs::remove_all(scratch);
    return;
  }
  std::vector<double> gameWall, bareWall, gameCpu, bareCpu;
  for (auto _ : state) {
    const ProcessTime gameTime = TimeProcess(game);
    const ProcessTime bareTime = TimeProcess(bare);
    if (gameTime.wallSeconds < 0 || bareTime.wallSeconds < 0) {
      state.SkipWithError("a process failed during the run");
      break;
    }
    gameWall.push_back(gameTime.wallSeconds);
    bareWall.push_back(bareTime.wallSeconds);
    gameCpu.push_back(gameTime.cpuSeconds);
    bareCpu.push_back(bareTime.cpuSeconds);
    state.SetIterationTime(gameTime.wallSeconds);
  }
  fs::remove_all(scratch);
  const auto report = [&](const char* name, const std::vector<double>& ofGame,
                          const std::vector<double>& ofBare) {
    const double gameMedian = Median(ofGame);
    const double bareMedian = Median(ofBare);
    state.counters[std::string("game_") + name + "_ms"] = gameMedian * 1000;
    state.counters[std::string("bare_") + name + "_ms"] = bareMedian * 1000;
    state.counters[std::string(name) + "_ratio"] = bareMedian > 0 ? gameMedian / bareMedian : 0;
  };
  report("wall", gameWall, bareWall);
  report("cpu", gameCpu, bareCpu);
}
BENCHMARK(BM_ColdStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
