// One battle frame's unit steps at N warriors against N enemies: every unit has moved a little (as the
// crowd's write-back moves them), then every warrior's and every enemy's Update runs: the target search
// through the spatial index and the per-frame step. Game time stands still, so no cooldown opens: this is
// the choosing and steering cost alone. Reports the time per unit and the heap allocations per frame.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/EngineComponents.h"
#include "engine/core/Scene.h"
#include "engine/data/Template.h"
#include "game/Components.h"
#include "game/battle/EnemyController.h"
#include "game/battle/WarriorController.h"
#include "game/data/GameData.h"
#include "tests/support/FakeGameFlow.h"

using namespace engine;

namespace {

constexpr const char* kWarriors = R"({"warrior_sword_common": {"Stats": {"maxHealth": 100, "attackDamage": 10,
    "attackRange": 1, "attackCooldown": 1, "moveSpeed": 2}}})";
constexpr const char* kEnemies = R"({"enemy_sword_goblin": {"Stats": {"Difficulty_1": {"maxHealth": 40,
    "attackDamage": 5, "attackRange": 1, "attackCooldown": 1, "moveSpeed": 1.5}}}})";

// A unit whose one picture, `picture` ("[w, h]") at its pivot, is the body it measures.
std::shared_ptr<const Template> UnitTemplate(const char* tag, const char* type, const char* id,
                                             const char* picture) {
  const std::string text = std::string(R"({"name": "Unit", "tag": ")") + tag +
                           R"(", "components": [{"type": "NavMeshAgent"}, {"type": ")" + type +
                           R"(", "warriorID": ")" + id + R"("}], "children": [{"name": "Body", "components": [
                           {"type": "SpriteRenderer", "size": )" +
                           picture + "}]}]}";
  return Template::Parse(text, "Prefabs/Bench", [](std::string_view) { return std::nullopt; });
}

struct Battle {
  explicit Battle(int perSide) {  // perSide >= 1
    RegisterEngineComponents();
    RegisterGameComponents();
    documents.warriorsData = JsonNode::Parse(kWarriors);
    documents.enemiesData = JsonNode::Parse(kEnemies);
    GameData::SetCurrent(&documents);
    const auto warrior = UnitTemplate("Warrior", "WarriorController", "warrior_sword_common", "[0.8, 1.2]");
    const auto enemy = UnitTemplate("Enemy", "EnemyController", "enemy_sword_goblin", "[1.0, 1.4]");
    std::uniform_real_distribution<float> y(-20, 20), left(-10, -1), right(1, 10);
    for (int i = 0; i < perSide; ++i) {
      auto* w = Instantiate(*warrior)->GetComponent<WarriorController>();
      w->transform()->SetPosition({left(random), y(random), 0});
      w->MeasureBody();  // as its Start would: the frames here run the units' Update alone
      warriors.push_back(w);
      auto* e = Instantiate(*enemy)->GetComponent<EnemyController>();
      e->transform()->SetPosition({right(random), y(random), 0});
      e->MeasureBody();
      enemies.push_back(e);
    }
    Create("FakeEnemy")->transform()->SetPosition({30, 0, 0});
    Frame();  // the first frame builds the indices
  }
  ~Battle() { GameData::SetCurrent(nullptr); }
  GameObject* Create(const char* name) { return scene.CreateGameObject(name); }

  void Frame() {
    std::uniform_real_distribution<float> step(-0.02f, 0.02f);
    for (WarriorController* w : warriors) Nudge(*w->transform(), step);
    for (EnemyController* e : enemies) Nudge(*e->transform(), step);
    for (WarriorController* w : warriors) w->Update();
    for (EnemyController* e : enemies) e->Update();
  }
  void Nudge(Transform& transform, std::uniform_real_distribution<float>& step) {
    const Vec3 at = transform.position();
    transform.SetPosition({at.x + step(random), at.y + step(random), 0});
  }

  Scene scene;
  GameData documents;
  testing_support::FakeGameFlow flow;
  std::mt19937 random{7};
  std::vector<WarriorController*> warriors;
  std::vector<EnemyController*> enemies;
};

void BM_UnitTargeting(benchmark::State& state) {
  const int perSide = static_cast<int>(state.range(0));
  Battle battle(perSide);
  const uint64_t allocationsBefore = bench::AllocationCount();
  for (auto _ : state) battle.Frame();
  const double frames = static_cast<double>(state.iterations());
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(bench::AllocationCount() - allocationsBefore) / frames);
  // Items are unit Updates, so the reported rate's inverse is the cost of one unit's step.
  state.SetItemsProcessed(state.iterations() * 2 * perSide);
}
BENCHMARK(BM_UnitTargeting)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
