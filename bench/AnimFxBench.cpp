// A battle's worth of animated units and effect bursts advancing one frame.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/fx/ParticleSystem.h"

using namespace engine;

namespace {

// The text must parse, since the result is dereferenced directly and the error text is dropped.
AnimatorState Parsed(const char* text) {
  std::string error;
  return *AnimatorState::Parse(text, error);
}

void BM_AnimatorFrame(benchmark::State& state) {
  const int units = static_cast<int>(state.range(0));
  Scene scene;
  for (int i = 0; i < units; ++i) {
    auto* animator = scene.CreateGameObject("unit")->AddComponent<Animator>();
    animator->AddState(Parsed("isWalking loop=0,0.08 period=0.45 duration=0.1"));
    animator->AddState(Parsed("isAttacking loop=0.25,0 period=0.5 duration=0.1"));
    animator->AddState(Parsed("isDead rotation=90 alpha=0 duration=0.4"));
    // Odd units walk and even ones attack, so both looping states are in play; no unit is set to
    // isDead.
    animator->SetBool(i % 2 ? "isWalking" : "isAttacking", true);
  }
  // One frame runs before the timed loop, which keeps first-frame work out of the measurement.
  scene.Tick(1.0f / 60);
  for (auto _ : state) scene.Tick(1.0f / 60);
  // Items are units advanced by one frame, so the rates at 200 and 2000 units can be compared
  // directly.
  state.SetItemsProcessed(state.iterations() * units);
}
BENCHMARK(BM_AnimatorFrame)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_ParticleFrame(benchmark::State& state) {
  const int effects = static_cast<int>(state.range(0));
  Scene scene;
  for (int i = 0; i < effects; ++i) {
    auto* system = scene.CreateGameObject("effect")->AddComponent<ParticleSystem>();
    system->burstCount = 20;
    system->lifetime = 1e9f;  // live for the whole run so every frame simulates them all
    system->gravity = 9.8f;
    system->Play();
  }
  scene.Tick(1.0f / 60);
  for (auto _ : state) scene.Tick(1.0f / 60);
  // The 20 is the burstCount set above and must change with it: 50 effects count as 1000 particles
  // a frame.
  state.SetItemsProcessed(state.iterations() * effects * 20);
}
BENCHMARK(BM_ParticleFrame)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace
