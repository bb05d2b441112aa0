// Whole runs of the built-in player on the shipped documents, one at a time, each the way balance runs
// play it: a child process of the game, headless at 1/60 s, from a fresh store. Reports runs a minute on
// one core and how many times faster than real time the game time went (the target is 200 x at least).
// Slow (seconds a run): build/satchel-bench --benchmark_filter=BM_AutoplayRun
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace fs = std::filesystem;

namespace {

fs::path GameExecutable() {
  return fs::read_symlink("/proc/self/exe").parent_path() / "satchel-siege";
}

void BM_AutoplayRun(benchmark::State& state) {
  char folderPattern[] = "/tmp/satchel-autoplay-bench-XXXXXX";
  if (mkdtemp(folderPattern) == nullptr) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const fs::path folder = folderPattern;
  const fs::path report = folder / "report.json";
  double gameSeconds = 0;
  double wallSeconds = 0;
  int seed = 1;
  for (auto _ : state) {
    const std::string command = GameExecutable().string() + " --autoplay --runs 1 --seed " +
                                std::to_string(seed++) + " --report " + report.string() + " > /dev/null 2>&1";
    const auto started = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the run did not finish");
      break;
    }
    std::ifstream in(report);
    gameSeconds += nlohmann::json::parse(in)["runs"][0]["lengthSeconds"].get<double>();
  }
  if (wallSeconds > 0) {
    state.counters["runsPerMinute"] = 60 * static_cast<double>(state.iterations()) / wallSeconds;
    state.counters["gameTimePerWallTime"] = gameSeconds / wallSeconds;
  }
  std::error_code ignored;
  fs::remove_all(folder, ignored);
}
BENCHMARK(BM_AutoplayRun)->Unit(benchmark::kSecond)->Iterations(5)->UseRealTime();

}  // namespace
