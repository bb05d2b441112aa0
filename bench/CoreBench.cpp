// One frame of a busy scene, and the tag lookups the battle makes every frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

using namespace engine;

namespace {

class Mover : public Component {
 public:
  void Update() override { position += 0.01f; }
  Routine Tick() {
    for (;;) {
      ticks++;
      co_await NextFrame();
    }
  }
  Routine Sleep() { co_await WaitForSeconds(1e6f); }
  float position = 0;
  int ticks = 0;
};

// The floor of an update walk: one virtual Update per component, straight from a vector.
void BM_BareVirtualUpdates(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  Scene scene;
  std::vector<Component*> components;
  for (int i = 0; i < objects; ++i)
    components.push_back(scene.CreateGameObject("unit")->AddComponent<Mover>());
  for (auto _ : state) {
    for (Component* component : components) component->Update();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * objects);
}
BENCHMARK(BM_BareVirtualUpdates)->Arg(2000);

void BM_FrameWithUpdatesAndRoutines(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  Scene scene;
  for (int i = 0; i < objects; ++i) {
    auto* mover = scene.CreateGameObject("unit")->AddComponent<Mover>();
    (void)mover->StartCoroutine(mover->Tick());
  }
  scene.Tick(1.0f / 60);
  for (auto _ : state) scene.Tick(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * objects);
}
BENCHMARK(BM_FrameWithUpdatesAndRoutines)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMicrosecond);

// Every object's routine sleeps for a long time: the frame should pay nothing for waits that are not due.
void BM_FrameWithSleepingRoutines(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  Scene scene;
  for (int i = 0; i < objects; ++i) {
    auto* mover = scene.CreateGameObject("unit")->AddComponent<Mover>();
    (void)mover->StartCoroutine(mover->Sleep());
  }
  scene.Tick(1.0f / 60);
  for (auto _ : state) scene.Tick(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * objects);
}
BENCHMARK(BM_FrameWithSleepingRoutines)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_FindGameObjectsWithTag(benchmark::State& state) {
  Scene scene;
  for (int i = 0; i < 10000; ++i) {
    GameObject* object = scene.CreateGameObject("object");
    if (i % 10 == 0) object->SetTag("Enemy");
  }
  std::vector<GameObject*> found;
  for (auto _ : state) {
    scene.FindGameObjectsWithTag("Enemy", found);
    benchmark::DoNotOptimize(found.data());
  }
  state.counters["found"] = static_cast<double>(found.size());
}
BENCHMARK(BM_FindGameObjectsWithTag)->Unit(benchmark::kMicrosecond);

void BM_FindGameObjectsWithTagReturningVector(benchmark::State& state) {
  Scene scene;
  for (int i = 0; i < 10000; ++i) {
    GameObject* object = scene.CreateGameObject("object");
    if (i % 10 == 0) object->SetTag("Enemy");
  }
  for (auto _ : state) benchmark::DoNotOptimize(scene.FindGameObjectsWithTag("Enemy"));
}
BENCHMARK(BM_FindGameObjectsWithTagReturningVector)->Unit(benchmark::kMicrosecond);

}  // namespace
