// The game's own battle frame: N warriors against N enemies made from the game's templates, each with every
// component the battle gives it (the unit, its agent, animator, flash, bar and draw order), choosing targets,
// walking, striking, shooting and healing, with the hit effects and shots that follows; no drawing. It stands
// beside BM_BareBattleLoop (BattleNavBench.cpp): the same ground, the same blocks, the same crowd settings.
// Health is raised out of reach after creation so the fight stays steady while it is measured, and the
// measuring starts once the number of units in action and of shots and effects in flight has settled.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/Battlefield.h"
#include "engine/EngineComponents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/ui/Canvas.h"
#include "game/Components.h"
#include "game/battle/EnemyController.h"
#include "game/battle/FloatingNumbers.h"
#include "game/battle/WarriorController.h"
#include "game/battle/WarriorsTowerController.h"
#include "game/data/GameData.h"
#include "tests/support/FakeGameFlow.h"

using namespace engine;
using bench::Battlefield;

namespace {

constexpr float kOutOfReachHealth = 1e12f;

// Every kind of unit takes part, in turn, so shooters, healers and shields all cost what they cost.
const char* const kWarriors[] = {"warrior_sword_common", "warrior_bow_common", "warrior_catapult_common",
                                 "warrior_potion_common", "warrior_shield_common"};
const char* const kEnemies[] = {"enemy_sword_goblin",  "enemy_sword_wolf",    "enemy_bow_skeleton",
                                "enemy_catapult_ogre", "enemy_potion_shaman", "enemy_shield_golem"};

GameObject* Spawn(const std::string& path, Vec2 at) {
  const std::shared_ptr<const Template> unit = Resources::LoadTemplate(path);
  if (!unit) return nullptr;
  GameObject* object = Instantiate(*unit, Vec3(at), Vec3());
  if (auto* agent = object->GetComponent<NavMeshAgent>()) agent->radius = bench::kUnitRadius;
  return object;
}

template <typename Unit>
void RaiseHealthOutOfReach(Scene& scene) {
  std::vector<Unit*> units;
  scene.FindObjectsOfType<Unit>(units);
  for (Unit* unit : units) unit->maxHealth = unit->currentHealth = kOutOfReachHealth;
}

// The blocks meet after a few seconds, and the fronts fill as the rear ranks walk up: until every unit that
// can reach a foe does, the units in action and the shots and effects in flight keep growing in number, and
// so would the memory they need. At 2,000 a side the last ranks arrive after some 75 s (4,500 frames). A
// frame is steady once neither number has reached a new high for a while.
int UnitsInAction(const std::vector<WarriorController*>& warriors,
                  const std::vector<EnemyController*>& enemies) {
  int acting = 0;
  for (const WarriorController* warrior : warriors) acting += warrior->isActing;
  for (const EnemyController* enemy : enemies) acting += enemy->isAttacking;
  return acting;
}

int WarmUpUntilSteady(Scene& scene) {
  constexpr int kLeastFrames = 240, kFramesWithoutGrowth = 300, kMostFrames = 7200;
  std::vector<WarriorController*> warriors;
  std::vector<EnemyController*> enemies;
  scene.FindObjectsOfType<WarriorController>(warriors);
  scene.FindObjectsOfType<EnemyController>(enemies);
  size_t mostObjects = scene.ObjectCount();
  int mostInAction = UnitsInAction(warriors, enemies);
  int lastGrowth = 0;
  int frame = 0;
  while (frame < kMostFrames && (frame < kLeastFrames || frame - lastGrowth < kFramesWithoutGrowth)) {
    scene.Tick(bench::kStep);
    ++frame;
    const int inAction = UnitsInAction(warriors, enemies);
    if (scene.ObjectCount() > mostObjects || inAction > mostInAction) {
      mostObjects = std::max(mostObjects, scene.ObjectCount());
      mostInAction = std::max(mostInAction, inAction);
      lastGrowth = frame;
    }
  }
  return frame;
}

long ResidentKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void BM_BattleFrame(benchmark::State& state) {
  const int unitsPerSide = static_cast<int>(state.range(0));
  Log::SetEcho(false);
  RegisterEngineComponents();
  RegisterGameComponents();
  GameData data;
  data.Load();
  GameData::SetCurrent(&data);
  {
    testing_support::FakeGameFlow flow;
    const Battlefield field(unitsPerSide);
    Scene scene;
    auto* surface = scene.CreateGameObject("Ground")->AddComponent<NavMeshSurface>();
    surface->walkableRects = {0, 0, field.width, field.height};
    surface->maxAgents = 2 * unitsPerSide;
    surface->BuildNavMesh();
    // Warriors march on the marker in the enemies' block; enemies with no warrior near go for the tower.
    scene.CreateGameObject("FakeEnemy")->transform()->SetPosition(field.Start(1, unitsPerSide / 2));
    GameObject* tower = scene.CreateGameObject("Tower");
    tower->SetTag("Warrior_Base");
    tower->transform()->SetPosition(field.Start(0, unitsPerSide / 2));
    auto* towerController = tower->AddComponent<WarriorsTowerController>();
    // The hits and heals show their floating numbers, as in the game scene.
    GameObject* canvas = scene.CreateGameObject("Canvas");
    canvas->AddComponent<Canvas>();
    scene.CreateGameObject("FloatingNumbers", canvas->transform())->AddComponent<FloatingNumbers>();
    int missing = 0;
    for (int i = 0; i < unitsPerSide; ++i) {
      missing += Spawn(std::string("Prefabs/Warriors/") + kWarriors[i % std::size(kWarriors)],
                       field.Start(0, i)) == nullptr;
      missing += Spawn(std::string("Prefabs/Enemies/") + kEnemies[i % std::size(kEnemies)],
                       field.Start(1, i)) == nullptr;
    }
    if (missing > 0) {
      state.SkipWithError("a unit template is missing");
      GameData::SetCurrent(nullptr);
      return;
    }
    scene.Tick(bench::kStep);  // creation and first steps
    RaiseHealthOutOfReach<WarriorController>(scene);
    RaiseHealthOutOfReach<EnemyController>(scene);
    towerController->maxHealth = towerController->currentHealth = kOutOfReachHealth;
    const int warmUpFrames = WarmUpUntilSteady(scene);

    const uint64_t allocationsBefore = bench::AllocationCount();
    for (auto _ : state) scene.Tick(bench::kStep);
    const uint64_t allocations = bench::AllocationCount() - allocationsBefore;
    state.counters["units"] = 2 * unitsPerSide;
    state.counters["warmUpFrames"] = warmUpFrames;
    state.counters["perUnit"] = benchmark::Counter(state.iterations() * 2.0 * unitsPerSide,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocsPerFrame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["residentMB"] = static_cast<double>(ResidentKilobytes()) / 1024.0;
  }
  GameData::SetCurrent(nullptr);
  Log::SetEcho(true);
}
BENCHMARK(BM_BattleFrame)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
