// Building a 20-object template, as spawns and effects do during a battle.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/EngineComponents.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Template.h"

using namespace engine;

namespace {

std::string TwentyObjectTemplate() {
  std::string children;
  for (int i = 0; i < 19; ++i) {
    if (i > 0) children += ",";
    children += R"({"name": "Part)" + std::to_string(i) +
                R"(", "transform": {"position": [0.1, 0.2], "scale": [1, 1, 1]}})";
  }
  return R"({"name": "Unit", "tag": "Enemy", "children": [)" + children + "]}";
}

void BM_InstantiateTemplate(benchmark::State& state) {
  Log::SetEcho(false);
  engine::RegisterEngineComponents();
  const auto unit = Template::Parse(TwentyObjectTemplate(), "Prefabs/Unit", {});
  Scene scene;
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) benchmark::DoNotOptimize(Instantiate(*unit));
    state.PauseTiming();
    for (Transform* root : std::vector<Transform*>(scene.roots())) scene.DestroyImmediate(root->gameObject());
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_InstantiateTemplate)->Unit(benchmark::kMillisecond);

}  // namespace
