// Costs of the settings store: reads come from memory, writes pay for a durable commit.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/data/SettingsStore.h"

using engine::SettingsStore;

namespace {

class BenchDirectory {
 public:
  BenchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "satchel-bench-XXXXXX").string();
    _path = mkdtemp(pattern.data());
  }
  ~BenchDirectory() { std::filesystem::remove_all(_path); }
  const std::filesystem::path& Path() const { return _path; }

 private:
  std::filesystem::path _path;
};

// About as many keys as the game keeps: settings, progress and one level per warrior.
void FillLikeTheGame(SettingsStore& store) {
  auto batch = store.Batch();
  for (int i = 0; i < 40; ++i) store.SetInt("warrior_" + std::to_string(i) + "_Level", i);
  store.SetString("qualitySettings", "Ultra");
  store.SetFloat("gameSpeedTimeScale", 1.0f);
}

void BM_GetInt(benchmark::State& state) {
  BenchDirectory dir;
  SettingsStore store(dir.Path());
  FillLikeTheGame(store);
  for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("warrior_20_Level"));
}
BENCHMARK(BM_GetInt);

void BM_SetInt(benchmark::State& state) {
  BenchDirectory dir;
  SettingsStore store(dir.Path());
  FillLikeTheGame(store);
  int value = 0;
  for (auto _ : state) store.SetInt("TowerLevel", ++value);
}
BENCHMARK(BM_SetInt)->Unit(benchmark::kMillisecond);

void BM_BatchedCoinPair(benchmark::State& state) {
  BenchDirectory dir;
  SettingsStore store(dir.Path());
  FillLikeTheGame(store);
  int value = 0;
  for (auto _ : state) {
    auto batch = store.Batch();
    store.SetInt("CurrentCoins_lowBits", ++value);
    store.SetInt("CurrentCoins_highBits", value);
  }
}
BENCHMARK(BM_BatchedCoinPair)->Unit(benchmark::kMillisecond);

// Start-up: lock, quick_check, loading every value and keeping the good copy.
void BM_Open(benchmark::State& state) {
  BenchDirectory dir;
  {
    SettingsStore store(dir.Path());
    FillLikeTheGame(store);
  }
  for (auto _ : state) {
    SettingsStore store(dir.Path());
    benchmark::DoNotOptimize(store.IsSaving());
  }
}
BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond);

}  // namespace
