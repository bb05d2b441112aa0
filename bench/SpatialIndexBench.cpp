// The battle's nearest-target query through the tag's spatial index against the plain walk of the tag list
// it replaces, at 250 to 2,000 objects a tag: one query, and one frame in which every enemy has moved and
// as many warriors each look for their nearest enemy.
#include <benchmark/benchmark.h>

#include <limits>
#include <random>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SpatialIndex.h"

using namespace engine;

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kMaxOffset = 0.55f;  // a quarter of the largest body below, (1.2, -1.8)

class Body : public Component {
 public:
  Vec2 size;
  bool isDead = false;
};

float Engagement(Vec2 origin, GameObject& candidate, Vec2 position) {
  const Body* body = candidate.GetComponent<Body>();
  if (body == nullptr || body->isDead) return kInfinity;
  return (origin - (position - body->size * 0.25f)).Magnitude();
}

float Engagement(Vec2 origin, GameObject& candidate) {
  return Engagement(origin, candidate, candidate.transform()->position().xy());
}

// N enemies over a battlefield of 20 x 40 units, a few of them dead.
struct Battlefield {
  explicit Battlefield(int count) {
    std::uniform_real_distribution<float> x(-10, 10), y(-20, 20);
    for (int i = 0; i < count; ++i) {
      GameObject* enemy = scene.CreateGameObject("enemy");
      enemy->SetTag("Enemy");
      Body* body = enemy->AddComponent<Body>();
      body->size = {1.2f, -(1 + static_cast<float>(i % 5) * 0.2f)};
      body->isDead = i % 23 == 0;
      enemy->transform()->SetPosition({x(random), y(random), 0});
      enemies.push_back(enemy);
    }
    for (int i = 0; i < 1024; ++i) origins.push_back({x(random), y(random)});
  }
  void MoveEveryone() {
    std::uniform_real_distribution<float> step(-0.05f, 0.05f);
    for (GameObject* enemy : enemies) {
      const Vec3 at = enemy->transform()->position();
      enemy->transform()->SetPosition({at.x + step(random), at.y + step(random), 0});
    }
  }
  GameObject* Scan(Vec2 origin) {
    scene.FindGameObjectsWithTag("Enemy", scanned);
    GameObject* best = nullptr;
    float bestDistance = kInfinity;
    for (GameObject* candidate : scanned) {
      const float distance = Engagement(origin, *candidate);
      if (distance < bestDistance) {
        bestDistance = distance;
        best = candidate;
      }
    }
    return best;
  }
  GameObject* Indexed(Vec2 origin) {
    return scene.SpatialIndexOf("Enemy")
        .FindNearest(origin, kMaxOffset,
                     [&](GameObject& candidate, Vec2 at) { return Engagement(origin, candidate, at); })
        .object;
  }

  Scene scene;
  std::mt19937 random{7};
  std::vector<GameObject*> enemies;
  std::vector<Vec2> origins;
  std::vector<GameObject*> scanned;
};

template <bool indexed>
void NearestQuery(benchmark::State& state) {
  Battlefield field(static_cast<int>(state.range(0)));
  size_t next = 0;
  for (auto _ : state) {
    const Vec2 origin = field.origins[next++ % field.origins.size()];
    benchmark::DoNotOptimize(indexed ? field.Indexed(origin) : field.Scan(origin));
  }
}
void BM_NearestIndexed(benchmark::State& state) {
  NearestQuery<true>(state);
}
void BM_NearestScan(benchmark::State& state) {
  NearestQuery<false>(state);
}
BENCHMARK(BM_NearestIndexed)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000);
BENCHMARK(BM_NearestScan)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000);

// Everything moves (the crowd's write-back), then N searchers each take their nearest enemy.
template <bool indexed>
void TargetFrame(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Battlefield field(count);
  for (auto _ : state) {
    field.MoveEveryone();
    for (int i = 0; i < count; ++i) {
      const Vec2 origin = field.origins[i % field.origins.size()];
      benchmark::DoNotOptimize(indexed ? field.Indexed(origin) : field.Scan(origin));
    }
  }
  state.SetItemsProcessed(state.iterations() * count);
}
void BM_TargetFrameIndexed(benchmark::State& state) {
  TargetFrame<true>(state);
}
void BM_TargetFrameScan(benchmark::State& state) {
  TargetFrame<false>(state);
}
BENCHMARK(BM_TargetFrameIndexed)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TargetFrameScan)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
