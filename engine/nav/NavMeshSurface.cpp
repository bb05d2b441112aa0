#include "engine/nav/NavMeshSurface.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/nav/NavigationSystem.h"

namespace engine {

namespace {

constexpr unsigned short kNoIndex = 0xffff;  // an unused vertex slot or an edge without neighbour
constexpr int kVertsPerPolygon = 4;
constexpr int kMaxQueryNodes = 2048;
constexpr unsigned short kWalkableFlag = 1;
constexpr float kLargestGridSteps = 60000;  // vertex coordinates are 16-bit steps of the cell size

struct WalkableGrid {
  std::vector<float> xs, ys;  // cut coordinates, ascending
  std::vector<unsigned short> qxs, qys;
  std::vector<bool> covered;  // (xs.size()-1) * (ys.size()-1) cells, row by row along x
  int columns() const { return static_cast<int>(xs.size()) - 1; }
  int rows() const { return static_cast<int>(ys.size()) - 1; }
  bool Covered(int i, int j) const {
    return i >= 0 && j >= 0 && i < columns() && j < rows() && covered[j * columns() + i];
  }
};

std::vector<Rect> ReadRects(const std::vector<float>& values, const std::string& owner) {
  if (values.size() % 4 != 0)
    Log::Warning(
        "NavMeshSurface '{}': walkableRects has {} numbers, not whole x, y, w, h groups; the rest is "
        "ignored",
        owner, values.size());
  std::vector<Rect> rects;
  for (size_t i = 0; i + 3 < values.size(); i += 4) {
    const Rect rect{values[i], values[i + 1], values[i + 2], values[i + 3]};
    const bool finite = std::isfinite(rect.x) && std::isfinite(rect.y) && std::isfinite(rect.width) &&
                        std::isfinite(rect.height);
    if (!finite || rect.width <= 0 || rect.height <= 0) {
      Log::Warning("NavMeshSurface '{}': rectangle {} has no area and is skipped", owner, i / 4);
      continue;
    }
    rects.push_back(rect);
  }
  return rects;
}

// Quantises the cut coordinates to the mesh's steps and drops cuts that land on the same step.
void AddCuts(std::vector<float> cuts, float origin, float cellSize, std::vector<float>& out,
             std::vector<unsigned short>& quantised) {
  std::sort(cuts.begin(), cuts.end());
  for (float cut : cuts) {
    const auto step = static_cast<unsigned short>(std::lround((cut - origin) / cellSize));
    if (!quantised.empty() && quantised.back() == step) continue;
    quantised.push_back(step);
    out.push_back(origin + step * cellSize);
  }
}

WalkableGrid CutIntoGrid(const std::vector<Rect>& rects, Vec2 origin, float cellSize) {
  std::vector<float> xCuts, yCuts;
  for (const Rect& r : rects) {
    xCuts.insert(xCuts.end(), {r.x, r.x + r.width});
    yCuts.insert(yCuts.end(), {r.y, r.y + r.height});
  }
  WalkableGrid grid;
  AddCuts(std::move(xCuts), origin.x, cellSize, grid.xs, grid.qxs);
  AddCuts(std::move(yCuts), origin.y, cellSize, grid.ys, grid.qys);
  const int columns = std::max(grid.columns(), 0), rows = std::max(grid.rows(), 0);
  grid.covered.assign(static_cast<size_t>(columns) * rows, false);
  for (int j = 0; j < rows; ++j) {
    for (int i = 0; i < columns; ++i) {
      const Vec2 centre{(grid.xs[i] + grid.xs[i + 1]) / 2, (grid.ys[j] + grid.ys[j + 1]) / 2};
      grid.covered[j * columns + i] =
          std::any_of(rects.begin(), rects.end(), [&](const Rect& r) { return r.Contains(centre); });
    }
  }
  return grid;
}

}  // namespace

NavMeshSurface::NavMeshSurface() : _filter(std::make_unique<dtQueryFilter>()) {}

NavMeshSurface::~NavMeshSurface() {
  Release();
}

void NavMeshSurface::Fields(FieldVisitor& visitor) {
  Component::Fields(visitor);
  visitor.Field("walkableRects", walkableRects);
  visitor.Field("maxAgents", maxAgents);
  visitor.Field("maxAgentRadius", maxAgentRadius);
}

void NavMeshSurface::OnEnable() {
  _system = &scene().GetSystem<NavigationSystem>();
  _system->SetSurface(*this);
}

void NavMeshSurface::OnDisable() {
  if (_system != nullptr) _system->ClearSurface(*this);
  _system = nullptr;
}

void NavMeshSurface::Release() {
  dtFreeCrowd(_crowd);
  dtFreeNavMeshQuery(_query);
  dtFreeNavMesh(_navMesh);
  _crowd = nullptr;
  _query = nullptr;
  _navMesh = nullptr;
  _polygonCount = 0;
}

bool NavMeshSurface::BuildNavMesh() {
  _buildAttempted = true;
  if (_system != nullptr && _system->surface() == this) _system->DetachAllAgents();
  Release();

  const std::vector<Rect> rects = ReadRects(walkableRects, name());
  if (rects.empty()) {
    Log::Error("NavMeshSurface '{}': no walkable rectangle, no navigation mesh", name());
    return false;
  }
  Vec2 low = rects.front().min(), high = rects.front().max();
  for (const Rect& r : rects) {
    low = {std::min(low.x, r.x), std::min(low.y, r.y)};
    high = {std::max(high.x, r.max().x), std::max(high.y, r.max().y)};
  }
  const float cellSize =
      std::max({(high.x - low.x) / kLargestGridSteps, (high.y - low.y) / kLargestGridSteps, 1e-3f});
  const WalkableGrid grid = CutIntoGrid(rects, low, cellSize);

  // One vertex per grid corner that a covered cell uses; one quad per covered cell, edges linked to the
  // covered cells beside them.
  const int columns = grid.columns(), rows = grid.rows();
  std::vector<int> vertexAt(static_cast<size_t>(columns + 1) * (rows + 1), -1);
  std::vector<unsigned short> verts, polys;
  auto vertex = [&](int i, int j) {
    int& index = vertexAt[j * (columns + 1) + i];
    if (index < 0) {
      index = static_cast<int>(verts.size() / 3);
      verts.insert(verts.end(), {grid.qxs[i], 0, grid.qys[j]});
    }
    return static_cast<unsigned short>(index);
  };
  std::vector<int> polygonAt(static_cast<size_t>(columns) * rows, -1);
  int polygonCount = 0;
  for (int j = 0; j < rows; ++j)
    for (int i = 0; i < columns; ++i)
      if (grid.Covered(i, j)) polygonAt[j * columns + i] = polygonCount++;
  if (polygonCount == 0) {
    Log::Error("NavMeshSurface '{}': the rectangles are too thin to walk on", name());
    return false;
  }
  if (polygonCount >= kNoIndex) {
    Log::Error("NavMeshSurface '{}': {} cells is more than one mesh can hold", name(), polygonCount);
    return false;
  }
  auto neighbour = [&](int i, int j) {
    return grid.Covered(i, j) ? static_cast<unsigned short>(polygonAt[j * columns + i]) : kNoIndex;
  };
  for (int j = 0; j < rows; ++j) {
    for (int i = 0; i < columns; ++i) {
      if (!grid.Covered(i, j)) continue;
      // Corners in Detour's winding; edge k runs from corner k to corner k + 1.
      polys.insert(polys.end(), {vertex(i, j), vertex(i, j + 1), vertex(i + 1, j + 1), vertex(i + 1, j)});
      polys.insert(polys.end(),
                   {neighbour(i - 1, j), neighbour(i, j + 1), neighbour(i + 1, j), neighbour(i, j - 1)});
    }
  }
  if (verts.size() / 3 >= kNoIndex) {
    Log::Error("NavMeshSurface '{}': too many mesh vertices", name());
    return false;
  }

  std::vector<unsigned short> flags(polygonCount, kWalkableFlag);
  std::vector<unsigned char> areas(polygonCount, 0);
  dtNavMeshCreateParams params{};
  params.verts = verts.data();
  params.vertCount = static_cast<int>(verts.size() / 3);
  params.polys = polys.data();
  params.polyFlags = flags.data();
  params.polyAreas = areas.data();
  params.polyCount = polygonCount;
  params.nvp = kVertsPerPolygon;
  params.walkableHeight = 2;
  params.walkableRadius = 0;
  params.walkableClimb = 1;
  params.bmin[0] = low.x;
  params.bmin[1] = 0;
  params.bmin[2] = low.y;
  params.bmax[0] = high.x;
  params.bmax[1] = 1;
  params.bmax[2] = high.y;
  params.cs = cellSize;
  params.ch = 1;
  params.buildBvTree = true;

  unsigned char* data = nullptr;
  int dataSize = 0;
  if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
    Log::Error("NavMeshSurface '{}': Detour refused the mesh data", name());
    return false;
  }
  _navMesh = dtAllocNavMesh();
  if (_navMesh == nullptr || dtStatusFailed(_navMesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
    dtFree(data);  // a tile that failed to be added never took ownership
    Log::Error("NavMeshSurface '{}': the navigation mesh could not be created", name());
    Release();
    return false;
  }
  _query = dtAllocNavMeshQuery();
  _crowd = dtAllocCrowd();
  const int capacity = std::max(maxAgents, 1);
  if (_query == nullptr || dtStatusFailed(_query->init(_navMesh, kMaxQueryNodes)) || _crowd == nullptr ||
      !_crowd->init(capacity, std::max(maxAgentRadius, 0.01f), _navMesh)) {
    Log::Error("NavMeshSurface '{}': the navigation query or crowd could not be created", name());
    Release();
    return false;
  }
  _polygonCount = polygonCount;
  _centre = (low + high) / 2;
  _halfSize = (high - low) / 2;
  if (_system != nullptr && _system->surface() == this) _system->JoinAllAgents();
  return true;
}

bool NavMeshSurface::ClosestPoint(Vec2 point, Vec2& onMesh, unsigned int& polyRef) const {
  if (_query == nullptr || !std::isfinite(point.x) || !std::isfinite(point.y)) return false;
  // A box around the point large enough to reach every polygon, so the nearest one is always found.
  const float extents[3] = {std::abs(point.x - _centre.x) + _halfSize.x + 1, 1,
                            std::abs(point.y - _centre.y) + _halfSize.y + 1};
  const float centre[3] = {point.x, 0, point.y};
  float nearest[3];
  dtPolyRef ref = 0;
  if (dtStatusFailed(_query->findNearestPoly(centre, extents, _filter.get(), &ref, nearest)) || ref == 0)
    return false;
  onMesh = {nearest[0], nearest[2]};
  polyRef = ref;
  return true;
}

}  // namespace engine
