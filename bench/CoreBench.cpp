// One frame of a busy scene, and the lookups the battle makes every frame: by tag, by component type, and
// the world position of a part three levels down a unit.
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
  void Fire() { ticks++; }
  float position = 0;
  int ticks = 0;
};

class Unit : public Component {};
class Enemy : public Unit {};
class Decoration : public Component {};

// 2,000 objects: every tenth carries an Enemy (found through its base Unit), all carry a Decoration.
void AddUnitsAndDecorations(Scene& scene) {
  for (int i = 0; i < 2000; ++i) {
    GameObject* object = scene.CreateGameObject("object");
    object->AddComponent<Decoration>();
    if (i % 10 == 0) object->AddComponent<Enemy>();
  }
}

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

// 2,000 units, each with a live routine, made and then destroyed in one frame: the teardown of a wave.
void BM_CreateAndDestroyUnitsWithRoutines(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  Scene scene;
  std::vector<GameObject*> units;
  for (auto _ : state) {
    for (int i = 0; i < objects; ++i) {
      units.push_back(scene.CreateGameObject("unit"));
      auto* mover = units.back()->AddComponent<Mover>();
      (void)mover->StartCoroutine(mover->Tick());
    }
    for (GameObject* unit : units) scene.Destroy(unit);
    units.clear();
    scene.Tick(1.0f / 60);
  }
  state.SetItemsProcessed(state.iterations() * objects);
}
BENCHMARK(BM_CreateAndDestroyUnitsWithRoutines)->Arg(2000)->Unit(benchmark::kMicrosecond);

// Every object has a delayed call far in the future: the frame should pay nothing for calls not yet due.
void BM_FrameWithPendingInvokes(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  Scene scene;
  for (int i = 0; i < objects; ++i)
    scene.CreateGameObject("unit")->AddComponent<Mover>()->Invoke(&Mover::Fire, 1e6f);
  scene.Tick(1.0f / 60);
  for (auto _ : state) scene.Tick(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * objects);
}
BENCHMARK(BM_FrameWithPendingInvokes)->Arg(2000)->Unit(benchmark::kMicrosecond);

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

void BM_FindObjectsOfType(benchmark::State& state) {
  Scene scene;
  AddUnitsAndDecorations(scene);
  for (auto _ : state) benchmark::DoNotOptimize(scene.FindObjectsOfType<Unit>());
}
BENCHMARK(BM_FindObjectsOfType)->Unit(benchmark::kMicrosecond);

void BM_FindObjectOfTypeLastCreated(benchmark::State& state) {
  Scene scene;
  AddUnitsAndDecorations(scene);
  scene.CreateGameObject("manager")->AddComponent<Mover>();
  for (auto _ : state) benchmark::DoNotOptimize(scene.FindObjectOfType<Mover>());
}
BENCHMARK(BM_FindObjectOfTypeLastCreated)->Unit(benchmark::kMicrosecond);

// 2,000 units, each root > body > arm > muzzle, every level turned and scaled; nothing moves between reads.
void BM_WorldPositionThreeLevelsDeep(benchmark::State& state) {
  Scene scene;
  std::vector<Transform*> muzzles;
  for (int i = 0; i < 2000; ++i) {
    Transform* at = nullptr;
    for (int level = 0; level < 4; ++level) {
      at = scene.CreateGameObject("part", at)->transform();
      at->SetLocalPosition({0.5f * static_cast<float>(level), 0.25f, 0});
      at->SetLocalEulerAngles({0, 0, 10.0f * static_cast<float>(level + i % 7)});
      at->SetLocalScale({1.1f, 0.9f, 1});
    }
    muzzles.push_back(at);
  }
  for (auto _ : state) {
    for (Transform* muzzle : muzzles) benchmark::DoNotOptimize(muzzle->position());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(muzzles.size()));
}
BENCHMARK(BM_WorldPositionThreeLevelsDeep)->Unit(benchmark::kMicrosecond);

}  // namespace
