// The draw order from the y axis at battle scale: N units, each a body and a head sprite under one
// SortingLayerBaseOnYAxis in Update mode, through whole headless frames. "moving" shifts every unit each
// frame (every watcher re-sorts), "resting" leaves them still (one comparison each). BM_BareFrame is the
// same scene without the sorting component, so the difference is what sorting costs.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "game/presentation/SortingLayerBaseOnYAxis.h"

using namespace engine;

namespace {

constexpr float kStep = 1.0f / 60;

std::vector<Transform*> BuildUnits(Scene& scene, int count, bool sorted) {
  std::vector<Transform*> units;
  units.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    GameObject* unit = scene.CreateGameObject("Unit");
    unit->SetActive(false);
    unit->transform()->SetPosition({static_cast<float>(i % 50) * 0.1f, static_cast<float>(i) * 0.001f, 0});
    unit->AddComponent<SpriteRenderer>();
    scene.CreateGameObject("Head", unit->transform())->AddComponent<SpriteRenderer>()->sortingOrder = 1;
    if (sorted) unit->AddComponent<SortingLayerBaseOnYAxis>()->type = TypeSorting::Update;
    unit->SetActive(true);
    units.push_back(unit->transform());
  }
  return units;
}

void RunFrames(benchmark::State& state, bool sorted) {
  Log::SetEcho(false);
  const int count = static_cast<int>(state.range(0));
  const bool moving = state.range(1) != 0;
  Scene scene;
  const std::vector<Transform*> units = BuildUnits(scene, count, sorted);
  for (int i = 0; i < 3; ++i) scene.Tick(kStep);
  float drift = 0.002f;
  const uint64_t allocationsBefore = bench::AllocationCount();
  for (auto _ : state) {
    if (moving) {
      for (Transform* unit : units) {
        Vec3 position = unit->position();
        position.y += drift;
        unit->SetPosition(position);
      }
      drift = -drift;
    }
    scene.Tick(kStep);
  }
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(bench::AllocationCount() - allocationsBefore) /
                         static_cast<double>(state.iterations()));
  state.counters["ns/unit"] =
      benchmark::Counter(static_cast<double>(count),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_SortingLayerFrame(benchmark::State& state) {
  RunFrames(state, true);
}
void BM_BareFrame(benchmark::State& state) {
  RunFrames(state, false);
}

BENCHMARK(BM_SortingLayerFrame)
    ->ArgNames({"units", "moving"})
    ->ArgsProduct({{2000, 4000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareFrame)
    ->ArgNames({"units", "moving"})
    ->ArgsProduct({{2000, 4000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
