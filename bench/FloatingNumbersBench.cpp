// The floating numbers alone: N hits a frame shown and moved along, with the ring full as in a big battle.
// What a number costs beside the battle frame, and that it allocates nothing.
#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "bench/Battlefield.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "game/battle/FloatingNumbers.h"

using namespace engine;

namespace {

void BM_FloatingNumbersFrame(benchmark::State& state) {
  const int hitsPerFrame = static_cast<int>(state.range(0));
  Scene scene;
  GameObject* canvas = scene.CreateGameObject("Canvas");
  canvas->AddComponent<Canvas>();
  auto* numbers =
      scene.CreateGameObject("FloatingNumbers", canvas->transform())->AddComponent<FloatingNumbers>();
  float amount = 1;
  auto frame = [&] {
    for (int i = 0; i < hitsPerFrame; ++i) {
      const float x = static_cast<float>(i % 40);
      FloatingNumbers::Show(i % 3 == 0 ? FloatingNumberKind::Heal : FloatingNumberKind::EnemyHurt, {x, 2, 0},
                            amount);
      amount = amount < 5000 ? amount + 1.5f : 1;
    }
    scene.Tick(bench::kStep);
  };
  for (int warmUp = 0; warmUp < 120; ++warmUp) frame();

  const uint64_t allocationsBefore = bench::AllocationCount();
  for (auto _ : state) frame();
  const uint64_t allocations = bench::AllocationCount() - allocationsBefore;
  state.counters["alive"] = numbers->AliveCount();
  state.counters["perNumber"] = benchmark::Counter(static_cast<double>(state.iterations()) * hitsPerFrame,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocsPerFrame"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FloatingNumbersFrame)->Arg(10)->Arg(100)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
