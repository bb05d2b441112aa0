// The navigation layer at battle scale: a bare Detour crowd with nearest-enemy targeting (the yardstick
// for the game's own battle frame), the engine's navigation frame, and SetDestination on a busy mesh.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "bench/Battlefield.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/nav/CrowdSettings.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"

using namespace engine;

namespace {

using bench::Battlefield;
using bench::kStep;
using bench::kUnitRadius;

// Units of one side sorted into square cells by a counting sort into storage sized once.
class SideBuckets {
 public:
  SideBuckets(float width, float height, float cellSize, int units)
      : _cellSize(cellSize),
        _columns(static_cast<int>(width / cellSize) + 1),
        _rows(static_cast<int>(height / cellSize) + 1),
        _start(static_cast<size_t>(_columns) * _rows + 1),
        _items(units),
        _cellOf(units) {}

  void Fill(dtCrowd& crowd, const std::vector<int>& members) {
    std::fill(_start.begin(), _start.end(), 0);
    for (size_t m = 0; m < members.size(); ++m) {
      _cellOf[m] = CellAt(crowd.getAgent(members[m])->npos);
      ++_start[_cellOf[m] + 1];
    }
    for (size_t c = 1; c < _start.size(); ++c) _start[c] += _start[c - 1];
    _fill.assign(_start.begin(), _start.end() - 1);
    for (size_t m = 0; m < members.size(); ++m) _items[_fill[_cellOf[m]]++] = members[m];
  }

  // The crowd index of the member nearest `pos`, searching rings of cells outwards; -1 when empty.
  int Nearest(dtCrowd& crowd, const float* pos) const {
    const int cx = Column(pos[0]), cy = Row(pos[2]);
    int best = -1;
    float bestDistance = 0;
    for (int ring = 0; ring <= std::max(_columns, _rows); ++ring) {
      for (int y = cy - ring; y <= cy + ring; ++y) {
        if (y < 0 || y >= _rows) continue;
        const bool edgeRow = y == cy - ring || y == cy + ring;
        for (int x = cx - ring; x <= cx + ring; x += edgeRow ? 1 : 2 * std::max(ring, 1)) {
          if (x < 0 || x >= _columns) continue;
          const int cell = y * _columns + x;
          for (int k = _start[cell]; k < _start[cell + 1]; ++k) {
            const float* other = crowd.getAgent(_items[k])->npos;
            const float dx = other[0] - pos[0], dz = other[2] - pos[2];
            const float distance = dx * dx + dz * dz;
            if (best < 0 || distance < bestDistance) {
              best = _items[k];
              bestDistance = distance;
            }
          }
        }
      }
      const float reach = ring * _cellSize;  // every unsearched member is at least this far away
      if (best >= 0 && bestDistance <= reach * reach) break;
    }
    return best;
  }

 private:
  int Column(float x) const { return std::clamp(static_cast<int>(x / _cellSize), 0, _columns - 1); }
  int Row(float y) const { return std::clamp(static_cast<int>(y / _cellSize), 0, _rows - 1); }
  int CellAt(const float* pos) const { return Row(pos[2]) * _columns + Column(pos[0]); }

  float _cellSize;
  int _columns, _rows;
  std::vector<int> _start, _fill, _items, _cellOf;
};

// N units a side in the surface's own crowd, each retargeting every frame to the nearest opposing unit.
void RunBareBattleLoop(benchmark::State& state, int unitsPerSide, AvoidanceQuality quality) {
  Log::SetEcho(false);
  const Battlefield field(unitsPerSide);
  Scene scene;  // owns the surface, which builds the mesh and crowd exactly as the game's ground does
  auto* surface = scene.CreateGameObject("Ground")->AddComponent<NavMeshSurface>();
  surface->walkableRects = {0, 0, field.width, field.height};
  surface->maxAgents = 2 * unitsPerSide;
  surface->avoidanceQuality = quality;
  surface->BuildNavMesh();
  dtCrowd& crowd = *surface->crowd();

  const dtCrowdAgentParams params = MakeCrowdAgentParams(kUnitRadius, 3.5f, 8, quality);
  std::vector<int> sides[2];
  for (int side = 0; side < 2; ++side) {
    for (int i = 0; i < unitsPerSide; ++i) {
      const Vec2 at = field.Start(side, i);
      const float pos[3] = {at.x, 0, at.y};
      sides[side].push_back(crowd.addAgent(pos, &params));
    }
  }
  SideBuckets buckets[2] = {{field.width, field.height, 4, unitsPerSide},
                            {field.width, field.height, 4, unitsPerSide}};
  auto frame = [&] {
    for (int side = 0; side < 2; ++side) buckets[side].Fill(crowd, sides[side]);
    for (int side = 0; side < 2; ++side) {
      for (int self : sides[side]) {
        const int target = buckets[1 - side].Nearest(crowd, crowd.getAgent(self)->npos);
        if (target < 0) continue;
        const dtCrowdAgent* goal = crowd.getAgent(target);
        crowd.requestMoveTarget(self, goal->corridor.getFirstPoly(), goal->npos);
      }
    }
    crowd.update(kStep, nullptr);
  };
  for (int warmUp = 0; warmUp < 60; ++warmUp) frame();  // the blocks close in and meet
  for (auto _ : state) frame();
  state.counters["units"] = 2 * unitsPerSide;
  state.counters["perUnit"] = benchmark::Counter(state.iterations() * 2.0 * unitsPerSide,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  Log::SetEcho(true);
}

// At the quality a surface uses unless its scene says otherwise.
void BM_BareBattleLoop(benchmark::State& state) {
  RunBareBattleLoop(state, static_cast<int>(state.range(0)), NavMeshSurface().avoidanceQuality);
}
BENCHMARK(BM_BareBattleLoop)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

// 1,000 a side at each avoidance quality, low (0) to high (3).
void BM_BareBattleLoopByQuality(benchmark::State& state) {
  RunBareBattleLoop(state, static_cast<int>(state.range(0)), static_cast<AvoidanceQuality>(state.range(1)));
}
BENCHMARK(BM_BareBattleLoopByQuality)->ArgsProduct({{1000}, {0, 1, 2, 3}})->Unit(benchmark::kMillisecond);

// 4,000 engine agents (2,000 a side) walking on the surface, each sent every frame to the opposing unit of
// the same index through SetDestination, then one scene frame: the cost the navigation layer adds to the
// battle frame.
void BM_NavigationFrame(benchmark::State& state) {
  Log::SetEcho(false);
  const int unitsPerSide = static_cast<int>(state.range(0)) / 2;
  const Battlefield field(unitsPerSide);
  Scene scene;
  auto* surface = scene.CreateGameObject("Ground")->AddComponent<NavMeshSurface>();
  surface->walkableRects = {0, 0, field.width, field.height};
  surface->maxAgents = 2 * unitsPerSide;
  surface->BuildNavMesh();
  std::vector<NavMeshAgent*> sides[2];
  for (int side = 0; side < 2; ++side) {
    for (int i = 0; i < unitsPerSide; ++i) {
      GameObject* unit = scene.CreateGameObject(side == 0 ? "Warrior" : "Enemy");
      unit->transform()->SetPosition(field.Start(side, i));
      auto* agent = unit->AddComponent<NavMeshAgent>();
      agent->radius = kUnitRadius;
      agent->updateRotation = false;
      agent->updateUpAxis = false;
      sides[side].push_back(agent);
    }
  }
  auto frame = [&] {
    for (int side = 0; side < 2; ++side)
      for (int i = 0; i < unitsPerSide; ++i)
        sides[side][i]->SetDestination(sides[1 - side][i]->transform()->position());
    scene.Tick(kStep);
  };
  for (int warmUp = 0; warmUp < 60; ++warmUp) frame();
  for (auto _ : state) frame();
  state.counters["units"] = 2 * unitsPerSide;
  Log::SetEcho(true);
}
BENCHMARK(BM_NavigationFrame)->Arg(4000)->Unit(benchmark::kMillisecond);

// SetDestination to a new point every call (so the point has always moved) on 441 unit squares: touching
// in a 21 x 21 block (arg 0), or apart with gaps between them (arg 1), so no two can share a polygon.
void BM_SetDestination(benchmark::State& state) {
  Log::SetEcho(false);
  const bool apart = state.range(0) == 1;
  const float pitch = apart ? 1.5f : 1.0f;
  Scene scene;
  auto* surface = scene.CreateGameObject("Ground")->AddComponent<NavMeshSurface>();
  for (int j = 0; j < 21; ++j)
    for (int i = 0; i < 21; ++i)
      surface->walkableRects.insert(surface->walkableRects.end(), {i * pitch, j * pitch, 1, 1});
  surface->BuildNavMesh();
  GameObject* unit = scene.CreateGameObject("Unit");
  unit->transform()->SetPosition({0.5f, 0.5f});
  auto* agent = unit->AddComponent<NavMeshAgent>();
  scene.Tick(kStep);
  std::vector<Vec3> points;
  for (int k = 0; k < 997; ++k)
    points.push_back({(k * 7 % 21) * pitch + 0.3f + (k % 5) * 0.1f, (k * 13 % 21) * pitch + 0.6f, 0});
  size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(agent->SetDestination(points[next]));
    next = (next + 1) % points.size();
  }
  state.counters["polygons"] = surface->polygonCount();
  Log::SetEcho(true);
}
BENCHMARK(BM_SetDestination)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
