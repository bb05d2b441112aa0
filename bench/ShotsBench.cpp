// The battle's shots and feedback at scale, through whole headless frames: N shots in flight (half
// straight, half arcs) at targets that keep walking, N flashes restarted every few frames, and a tower
// taking N hits a frame. Each reports its heap allocations per frame, which must stay at 0 once the
// flights are under way.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/battle/DamageFadeToWhite.h"
#include "game/battle/ProjectileController.h"
#include "game/battle/WarriorsTowerController.h"

using namespace engine;

namespace {

// The three cases share one course: build the scene, tick it a little so that first-frame work is
// done, note the allocation count, then apply the load and tick once per iteration. ReportPerFrame
// turns the noted count and the number of items into averages, so it has to run after the loop,
// when the iteration total is final. The benchmarks are registered at the end with the item counts
// that each reads as its range.
constexpr float kStep = 1.0f / 60;

void ReportPerFrame(benchmark::State& state, uint64_t allocationsBefore, int count) {
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(bench::AllocationCount() - allocationsBefore) /
                         static_cast<double>(state.iterations()));
  // The inverted rate is time divided by items and iterations: a 50 µs frame with 1,000 items
  // comes out as 50 ns per item.
  state.counters["ns/item"] =
      benchmark::Counter(static_cast<double>(count),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ShotsInFlight(benchmark::State& state) {
  Log::SetEcho(false);
  const int count = static_cast<int>(state.range(0));
  Scene scene;
  std::vector<Transform*> targets;
  for (int i = 0; i < count; ++i) {
    // Far enough and slow enough that no shot lands while the benchmark runs.
    Transform* target = scene.CreateGameObject("Target")->transform();
    target->SetPosition({1e5f + static_cast<float>(i), static_cast<float>(i % 40), 0});
    targets.push_back(target);
    GameObject* shotObject = scene.CreateGameObject("Shot");
    auto* shot = shotObject->AddComponent<ProjectileController>();
    // Odd shots fly in arcs and even ones straight, which gives the even split.
    shot->isParabolic = i % 2 == 1;
    shot->SetTarget(target, 0.5f, 1);
  }
  // Lets the shots start their flights before the count is taken, so that one-off allocations stay
  // out of the average.
  for (int i = 0; i < 3; ++i) scene.Tick(kStep);
  float phase = 0;
  const uint64_t allocationsBefore = bench::AllocationCount();
  for (auto _ : state) {
    phase += kStep;
    // The sway is added to the position each frame, so it acts as a speed: over about 377 frames a
    // target drifts up by some 1.2 units and comes back.
    const float sway = 0.01f * std::sin(phase);
    for (Transform* target : targets) {
      Vec3 position = target->position();
      position.y += sway;
      target->SetPosition(position);
    }
    scene.Tick(kStep);
  }
  ReportPerFrame(state, allocationsBefore, count);
}

void BM_FlashesRestarting(benchmark::State& state) {
  Log::SetEcho(false);
  const int count = static_cast<int>(state.range(0));
  Scene scene;
  std::vector<DamageFadeToWhite*> flashes;
  for (int i = 0; i < count; ++i) {
    GameObject* unit = scene.CreateGameObject("Unit");
    auto* flash = unit->AddComponent<DamageFadeToWhite>();
    // Every flash gets an overlay of its own, so no two of them write to the same renderer.
    flash->spriteRenderers = {
        scene.CreateGameObject("Overlay", unit->transform())->AddComponent<SpriteRenderer>()};
    flashes.push_back(flash);
  }
  for (int i = 0; i < 3; ++i) scene.Tick(kStep);
  int frame = 0;
  const uint64_t allocationsBefore = bench::AllocationCount();
  for (auto _ : state) {
    // Restarts every tenth flash, shifted by one each frame: frame 13 takes 3, 13, 23 and so on.
    // With 4,000 units that is 400 restarts a frame, and each flash comes round again after 10
    // frames.
    for (size_t i = static_cast<size_t>(frame % 10); i < flashes.size(); i += 10) flashes[i]->StartFading();
    scene.Tick(kStep);
    ++frame;
  }
  // Divides by all the units and not by the tenth restarted, so the time per item includes flashes
  // that are merely running.
  ReportPerFrame(state, allocationsBefore, count);
}

void BM_TowerUnderFire(benchmark::State& state) {
  Log::SetEcho(false);
  const int hitsPerFrame = static_cast<int>(state.range(0));
  Scene scene;
  GameObject* towerObject = scene.CreateGameObject("Tower");
  GameObject* bar = scene.CreateGameObject("HPBar", towerObject->transform());
  auto* tower = towerObject->AddComponent<WarriorsTowerController>();
  // The bar, filler and label are all assigned before the first tick, so the tower has its display
  // parts from its first frame on.
  tower->HPBar_Holder = bar;
  tower->HPBarFiller = scene.CreateGameObject("Filler", bar->transform());
  tower->HPText = scene.CreateGameObject("HPText", towerObject->transform())->AddComponent<Text>();
  tower->maxHealth = tower->currentHealth = 1e9f;  // "1,000,000,000": the longest label a tower shows
  scene.Tick(kStep);
  const uint64_t allocationsBefore = bench::AllocationCount();
  for (auto _ : state) {
    // All hits of a frame land before its single tick, so the time per item is the cost of one hit
    // plus its share of that tick.
    for (int i = 0; i < hitsPerFrame; ++i) tower->Damage(1);
    scene.Tick(kStep);
  }
  ReportPerFrame(state, allocationsBefore, hitsPerFrame);
}

}  // namespace

// Two sizes show how the cost scales: if it is linear, the time per shot stays about equal from
// 1,000 to 4,000.
BENCHMARK(BM_ShotsInFlight)->ArgName("shots")->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlashesRestarting)->ArgName("units")->Arg(4000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TowerUnderFire)->ArgName("hits")->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
