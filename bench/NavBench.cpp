// One navigation step of a crowd walking across the battlefield.
#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"

using namespace engine;

namespace {

void BM_CrowdUpdate(benchmark::State& state) {
  const int agents = static_cast<int>(state.range(0));
  Log::SetEcho(false);
  Scene scene;
  // A field with a side lane, as the battle's ground is a few joined rectangles.
  auto* surface = scene.CreateGameObject("Ground")->AddComponent<NavMeshSurface>();
  surface->walkableRects = {0, 0, 60, 40, 60, 10, 20, 20};
  surface->BuildNavMesh();
  for (int i = 0; i < agents; ++i) {
    GameObject* unit = scene.CreateGameObject("Unit");
    unit->transform()->SetPosition({1.0f + (i % 40) * 1.2f, 1.0f + (i / 40 % 30) * 1.2f});
    auto* agent = unit->AddComponent<NavMeshAgent>();
    agent->radius = 0.4f;
    agent->updateRotation = false;
    agent->SetDestination({i % 2 == 0 ? 75.0f : 30.0f, 20});
  }
  scene.Tick(1.0f / 60);
  for (auto _ : state) scene.Tick(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * agents);
  Log::SetEcho(true);
}
BENCHMARK(BM_CrowdUpdate)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
