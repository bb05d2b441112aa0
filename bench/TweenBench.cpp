// Advancing many active move tweens for one frame (the tween step alone, not a whole scene tick), and the
// per-target kill and query among many running tweens.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"

namespace {

// One frame's tween step over `count` move tweens on root objects; all stay active throughout.
void AdvanceMoves(benchmark::State& state, int loops, engine::LoopType loopType, float duration) {
  const auto count = static_cast<int>(state.range(0));
  engine::Scene scene;
  std::vector<engine::Transform*> movers;
  movers.reserve(count);
  for (int i = 0; i < count; ++i) {
    engine::Transform* mover = scene.CreateGameObject("mover")->transform();
    movers.push_back(mover);
    engine::Tweens::Move(mover, {static_cast<float>(i % 100), 50, 0}, duration).SetLoops(loops, loopType);
  }
  engine::TweenSystem& tweens = scene.GetSystem<engine::TweenSystem>();
  engine::Time::Advance(1.0f / 60);
  for (auto _ : state) {
    tweens.Run(scene);
    benchmark::DoNotOptimize(movers.back()->localPosition());
  }
  state.SetItemsProcessed(state.iterations() * count);
}

// A single long cycle, the usual move.
void BM_AdvanceMoveTweens(benchmark::State& state) {
  AdvanceMoves(state, 1, engine::LoopType::Restart, 1e7f);
}
// Endless short yoyo cycles, which take the cycle arithmetic every step.
void BM_AdvanceYoyoMoveTweens(benchmark::State& state) {
  AdvanceMoves(state, -1, engine::LoopType::Yoyo, 0.11f);
}
BENCHMARK(BM_AdvanceMoveTweens)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AdvanceYoyoMoveTweens)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// `count` objects, each with one long move running, as a busy battle has them.
std::vector<engine::Transform*> MakeMovers(engine::Scene& scene, int count) {
  std::vector<engine::Transform*> movers;
  movers.reserve(count);
  for (int i = 0; i < count; ++i) {
    engine::Transform* mover = scene.CreateGameObject("mover")->transform();
    movers.push_back(mover);
    engine::Tweens::Move(mover, {1, 1, 0}, 1e7f);
  }
  return movers;
}

// Starting a tween on one object and killing it again, among `count` others that keep running.
void BM_KillTweensOfOneTarget(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  engine::Scene scene;
  const std::vector<engine::Transform*> movers = MakeMovers(scene, count);
  engine::Transform* target = scene.CreateGameObject("target")->transform();
  for (auto _ : state) {
    engine::Tweens::Move(target, {2, 2, 0}, 1);
    benchmark::DoNotOptimize(engine::Tweens::Kill(target));
  }
}
BENCHMARK(BM_KillTweensOfOneTarget)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Asking whether one object is tweening, among `count` running tweens (it has none: the worst case).
void BM_IsTweeningOneTarget(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  engine::Scene scene;
  const std::vector<engine::Transform*> movers = MakeMovers(scene, count);
  engine::Transform* target = scene.CreateGameObject("target")->transform();
  for (auto _ : state) benchmark::DoNotOptimize(engine::Tweens::IsTweening(target));
}
BENCHMARK(BM_IsTweeningOneTarget)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
