// Building a 20-object template, as spawns and effects do during a battle, and loading one by resource path
// as every shot does: parsed from its text against loaded again.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/AllocationCounter.h"
#include "engine/EngineComponents.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Resources.h"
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

void BM_ParseTemplate(benchmark::State& state) {
  const std::string text = TwentyObjectTemplate();
  for (auto _ : state) benchmark::DoNotOptimize(Template::Parse(text, "Prefabs/Unit", {}));
}
BENCHMARK(BM_ParseTemplate)->Unit(benchmark::kMicrosecond);

// The same template as a file under a temporary assets root, loaded by its path again and again.
void BM_LoadTemplateByPath(benchmark::State& state) {
  Log::SetEcho(false);
  std::string folder = (std::filesystem::temp_directory_path() / "satchel-bench-XXXXXX").string();
  if (::mkdtemp(folder.data()) == nullptr) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::filesystem::path root(folder);
  std::filesystem::create_directories(root / "Prefabs");
  std::ofstream(root / "Prefabs" / "Unit.json") << TwentyObjectTemplate();
  const std::filesystem::path previousRoot = Resources::Root();
  Resources::SetRoot(root);
  for (auto _ : state) benchmark::DoNotOptimize(Resources::LoadTemplate("Prefabs/Unit"));
  Resources::SetRoot(previousRoot);
  std::filesystem::remove_all(root);
}
BENCHMARK(BM_LoadTemplateByPath)->Unit(benchmark::kMicrosecond);

}  // namespace

// A shot's life: a template with a sprite and a behaviour, made and destroyed again, as every shot and hit
// effect of a battle is. Once warm, the cycle should not touch the heap.
class Flier : public Component {
 public:
  static constexpr const char* kTypeName = "Flier";
  const char* TypeName() const override { return kTypeName; }
  void Fields(FieldVisitor& visitor) override { visitor.Field("speed", speed); }
  void Update() override { transform()->SetLocalPosition(transform()->localPosition() + Vec3{speed, 0, 0}); }
  float speed = 1;
};

void BM_InstantiateDestroy(benchmark::State& state) {
  Log::SetEcho(false);
  engine::RegisterEngineComponents();
  ComponentRegistry::Register<Flier>();
  const auto shot = Template::Parse(
      R"({"name": "Arrow_projectile", "tag": "Projectile",
          "components": [{"type": "SpriteRenderer", "sprite": "Sprites/Projectiles/arrow", "sortingOrder": 5},
                         {"type": "Flier", "speed": 4}]})",
      "Prefabs/Projectiles/Arrow_projectile", {});
  Scene scene;
  auto cycle = [&] {
    scene.Destroy(Instantiate(*shot));
    scene.Tick(1.0f / 60);
  };
  for (int i = 0; i < 16; ++i) cycle();  // warm
  const uint64_t before = bench::AllocationCount();
  for (auto _ : state) cycle();
  state.counters["allocs/cycle"] =
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_InstantiateDestroy)->Unit(benchmark::kMicrosecond);
