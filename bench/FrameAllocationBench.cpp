// What the engine calls a battle makes every frame cost in heap allocations once the frame is steady:
// delayed calls by name, timed and conditional waits, tween starts, animator flags, particle bursts,
// destinations, spatial queries and tag lookups. Each benchmark makes its call on 200 objects a frame and
// reports the allocations per frame beside the time.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/MethodVisitor.h"
#include "engine/core/Scene.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"

using namespace engine;

namespace {

// Each benchmark fills a scene with kObjects objects and hands its per-frame action to
// MeasureFrames, which runs the action and then one scene tick, first as warm-up and then in the
// timed loop. The coroutine cases pass an empty action, because their routines are started
// beforehand and go on inside the tick. The allocation counter is read only around the timed loop,
// so building the scene stays out of the figure, while what the tick allocates is counted together
// with the call under test.
constexpr int kObjects = 200;
constexpr float kStep = 1.0f / 60;

class Unit : public Component {
 public:
  static constexpr const char* kTypeName = "Unit";
  const char* TypeName() const override { return kTypeName; }
  void Methods(MethodVisitor& visitor) override {
    Component::Methods(visitor);
    // Publishes the name that the by-name benchmark passes to Invoke as a string, so the two
    // spellings must stay equal.
    visitor.Method("StopAttacking", &Unit::StopAttacking);
  }
  void StopAttacking() { ++stops; }
  // Never returns. A wait of 0.05 s spans three steps of 1/60 s, so each unit renews its wait
  // about every third frame.
  Routine Pace() {
    for (;;) co_await WaitForSeconds(0.05f);
  }
  // The counter runs on across waits: evaluations 1 and 2 give false, 3 ends the wait, and the
  // next wait ends at 6. The predicate captures this, so the unit must outlive its routine.
  Routine Watch() {
    for (;;) {
      co_await WaitUntil([this] { return ++checks % 3 == 0; });
    }
  }
  int stops = 0;
  int checks = 0;
};

// Lays the units out 20 to a row at unit spacing: i = 47 lands on (7, 2), and the last one, i =
// 199, on (19, 9). Two calls on one scene therefore give pairs of units at equal positions.
std::vector<Unit*> MakeUnits(Scene& scene, const char* tag = "Untagged") {
  std::vector<Unit*> units;
  for (int i = 0; i < kObjects; ++i) {
    GameObject* object = scene.CreateGameObject("Unit");
    object->SetTag(tag);
    object->transform()->SetPosition({static_cast<float>(i % 20), static_cast<float>(i / 20)});
    units.push_back(object->AddComponent<Unit>());
  }
  return units;
}

// Runs `perFrame` and a frame per iteration, after a warm-up, and reports the allocations per frame.
template <typename PerFrame>
void MeasureFrames(benchmark::State& state, Scene& scene, PerFrame&& perFrame) {
  // 60 steps are one simulated second, longer than any delay, tween or particle lifetime used
  // here, so starts and expiries already balance when counting begins.
  for (int i = 0; i < 60; ++i) {
    perFrame();
    scene.Tick(kStep);
  }
  const uint64_t before = bench::AllocationCount();
  for (auto _ : state) {
    perFrame();
    scene.Tick(kStep);
  }
  // An average over the iterations: 50 allocations in 200 frames show as 0.25, so even a rare
  // allocation keeps the figure above zero.
  state.counters["allocs/frame"] =
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}

void BM_FrameAllocations_InvokeByName(benchmark::State& state) {
  Log::SetEcho(false);
  Scene scene;
  const std::vector<Unit*> units = MakeUnits(scene);
  MeasureFrames(state, scene, [&] {
    // 0.02 s lies between one step (about 0.0167 s) and two (about 0.0333 s), so calls from
    // successive frames overlap in the queue.
    for (Unit* unit : units) unit->Invoke("StopAttacking", 0.02f);
  });
}
BENCHMARK(BM_FrameAllocations_InvokeByName)->Unit(benchmark::kMicrosecond);

void BM_FrameAllocations_WaitForSeconds(benchmark::State& state) {
  Scene scene;
  for (Unit* unit : MakeUnits(scene)) (void)unit->StartCoroutine(unit->Pace());
  MeasureFrames(state, scene, [] {});
}
BENCHMARK(BM_FrameAllocations_WaitForSeconds)->Unit(benchmark::kMicrosecond);

void BM_FrameAllocations_WaitUntil(benchmark::State& state) {
  Scene scene;
  for (Unit* unit : MakeUnits(scene)) (void)unit->StartCoroutine(unit->Watch());
  MeasureFrames(state, scene, [] {});
}
BENCHMARK(BM_FrameAllocations_WaitUntil)->Unit(benchmark::kMicrosecond);

// Every unit starts a move and a jump each frame, killing what it started the frame before.
void BM_FrameAllocations_TweenStarts(benchmark::State& state) {
  Scene scene;
  const std::vector<Unit*> units = MakeUnits(scene);
  int frame = 0;
  MeasureFrames(state, scene, [&] {
    // The target cycles through x = 0 to 6, so two frames in a row never ask for the same move.
    const float x = static_cast<float>(++frame % 7);
    for (Unit* unit : units) {
      // Without this the 0.5 s tweens would pile up for about 30 frames, some 60 on each
      // transform, and the count would measure the backlog.
      Tweens::Kill(unit->transform());
      (void)Tweens::Move(unit->transform(), {x, 1, 0}, 0.5f);
      (void)Tweens::Jump(unit->transform(), {x, 2, 0}, 1, 1, 0.5f);
    }
  });
}
BENCHMARK(BM_FrameAllocations_TweenStarts)->Unit(benchmark::kMicrosecond);

void BM_FrameAllocations_Fades(benchmark::State& state) {
  Scene scene;
  std::vector<CanvasGroup*> groups;
  for (int i = 0; i < kObjects; ++i)
    groups.push_back(scene.CreateGameObject("Bar")->AddComponent<CanvasGroup>());
  int frame = 0;
  MeasureFrames(state, scene, [&] {
    // Odd frames fade towards 1 and even ones towards 0. A 0.3 s fade lasts about 18 frames, so
    // each is killed long before its end.
    const float alpha = (++frame % 2) == 0 ? 0.0f : 1.0f;
    for (CanvasGroup* group : groups) {
      Tweens::Kill(group);
      (void)Tweens::Fade(group, alpha, 0.3f);
    }
  });
}
BENCHMARK(BM_FrameAllocations_Fades)->Unit(benchmark::kMicrosecond);

void BM_FrameAllocations_AnimatorFlags(benchmark::State& state) {
  Scene scene;
  std::vector<Animator*> animators;
  for (int i = 0; i < kObjects; ++i) {
    auto* animator = scene.CreateGameObject("Unit")->AddComponent<Animator>();
    std::string error;
    animator->AddState(*AnimatorState::Parse("isAttacking loop=0.25,0 period=0.5 duration=0.1", error));
    animators.push_back(animator);
  }
  int frame = 0;
  MeasureFrames(state, scene, [&] {
    // The flag flips every fifth frame: true for frames 1 to 4, false for 5 to 9, true again from
    // 10. Most calls thus set the value that is already there.
    const bool attacking = (++frame / 5) % 2 == 0;
    for (Animator* animator : animators) animator->SetBool("isAttacking", attacking);
  });
}
BENCHMARK(BM_FrameAllocations_AnimatorFlags)->Unit(benchmark::kMicrosecond);

void BM_FrameAllocations_ParticlePlays(benchmark::State& state) {
  Scene scene;
  std::vector<ParticleSystem*> systems;
  for (int i = 0; i < kObjects; ++i) {
    auto* system = scene.CreateGameObject("Hit")->AddComponent<ParticleSystem>();
    system->burstCount = 12;
    system->lifetime = 0.3f;
    systems.push_back(system);
  }
  int frame = 0;
  MeasureFrames(state, scene, [&] {
    for (size_t i = 0; i < systems.size(); ++i) {
      // The index staggers the bursts: 20 of the 200 systems play in each frame, and each one
      // plays again after 10 frames, about 0.17 s, while particles of its last burst are still
      // within their 0.3 s lifetime.
      if ((frame + static_cast<int>(i)) % 10 == 0) systems[i]->Play();
    }
    ++frame;
  });
}
BENCHMARK(BM_FrameAllocations_ParticlePlays)->Unit(benchmark::kMicrosecond);

void BM_FrameAllocations_SetDestination(benchmark::State& state) {
  Log::SetEcho(false);
  Scene scene;
  auto* surface = scene.CreateGameObject("Ground")->AddComponent<NavMeshSurface>();
  surface->walkableRects = {0, 0, 60, 40};
  surface->BuildNavMesh();
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < kObjects; ++i) {
    GameObject* unit = scene.CreateGameObject("Unit");
    unit->transform()->SetPosition(
        {1.0f + static_cast<float>(i % 20) * 2, 1.0f + static_cast<float>(i / 20) * 2});
    agents.push_back(unit->AddComponent<NavMeshAgent>());
  }
  int frame = 0;
  MeasureFrames(state, scene, [&] {
    // x runs from 10 to 39 and changes every frame, so no agent is given the same destination
    // twice in a row, and each one lies within the walkable field.
    const float x = 10.0f + static_cast<float>(++frame % 30);
    for (NavMeshAgent* agent : agents) agent->SetDestination({x, 20});
  });
}
BENCHMARK(BM_FrameAllocations_SetDestination)->Unit(benchmark::kMicrosecond);

// Every unit looks for its nearest enemy and for the enemies within its reach, and the frame lists the
// tag's objects once.
void BM_FrameAllocations_TargetQueries(benchmark::State& state) {
  Scene scene;
  const std::vector<Unit*> warriors = MakeUnits(scene, "Warrior");
  // Same layout as the warriors, so every warrior has an enemy at distance 0 and others within its
  // reach of 3.
  MakeUnits(scene, "Enemy");
  SpatialIndex& enemies = scene.SpatialIndexOf("Enemy");
  // Both lists live outside the frame action, so their capacity can be reused from one frame to
  // the next.
  std::vector<GameObject*> within;
  std::vector<GameObject*> tagged;
  MeasureFrames(state, scene, [&] {
    for (Unit* warrior : warriors) {
      const Vec2 at = warrior->transform()->position().xy();
      benchmark::DoNotOptimize(
          enemies.FindNearest(at, 0, [&](GameObject&, Vec2 enemy) { return Vec2::Distance(at, enemy); }));
      enemies.FindWithin(at, 3, 0, within);
    }
    scene.FindGameObjectsWithTag("Enemy", tagged);
  });
}
BENCHMARK(BM_FrameAllocations_TargetQueries)->Unit(benchmark::kMicrosecond);

}  // namespace
