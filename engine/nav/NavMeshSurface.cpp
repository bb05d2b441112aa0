#include "engine/nav/NavMeshSurface.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/nav/NavigationSystem.h"

namespace engine {

namespace {

constexpr unsigned short kNoIndex = 0xffff;  // an unused vertex slot or an edge without neighbour
constexpr int kVertsPerPolygon = DT_VERTS_PER_POLYGON;
constexpr int kMaxQueryNodes = 2048;
constexpr unsigned short kWalkableFlag = 1;
constexpr float kLargestGridSteps = 60000;  // vertex coordinates are 16-bit steps of the cell size
// Half size of the first box the nearest-point search looks in, world units: points asked for stand on the
// mesh or beside it, so the whole mesh is searched only when nothing lies this near.
constexpr float kNearSearch = 1.0f;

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

struct CellRect {
  int i0, j0, i1, j1;  // the covered cells [i0, i1) x [j0, j1)
};

// Covered cells merged greedily into rectangles: a run along x, stacked while the rows above repeat it.
std::vector<CellRect> MergeCells(const WalkableGrid& grid) {
  const int columns = grid.columns(), rows = grid.rows();
  std::vector<bool> taken(grid.covered.size(), false);
  auto available = [&](int i, int j) { return grid.Covered(i, j) && !taken[j * columns + i]; };
  std::vector<CellRect> rects;
  for (int j = 0; j < rows; ++j) {
    for (int i = 0; i < columns; ++i) {
      if (!available(i, j)) continue;
      CellRect r{i, j, i + 1, j + 1};
      while (available(r.i1, j)) ++r.i1;
      auto rowFree = [&](int row) {
        for (int k = r.i0; k < r.i1; ++k)
          if (!available(k, row)) return false;
        return true;
      };
      while (r.j1 < rows && rowFree(r.j1)) ++r.j1;
      for (int y = r.j0; y < r.j1; ++y)
        for (int x = r.i0; x < r.i1; ++x) taken[y * columns + x] = true;
      rects.push_back(r);
    }
  }
  return rects;
}

// A rectangle's outline in Detour's winding (up its left side, along the top, down the right, back along
// the bottom) through every corner of any rectangle on its border, so each edge is shared whole with at
// most one neighbour. Corners are numbered j * (columns + 1) + i.
void Outline(const CellRect& r, const std::vector<bool>& used, int columns, std::vector<int>& out) {
  out.clear();
  auto add = [&](int i, int j) {
    const int corner = j * (columns + 1) + i;
    if (used[corner]) out.push_back(corner);
  };
  for (int j = r.j0; j < r.j1; ++j) add(r.i0, j);
  for (int i = r.i0; i < r.i1; ++i) add(i, r.j1);
  for (int j = r.j1; j > r.j0; --j) add(r.i1, j);
  for (int i = r.i1; i > r.i0; --i) add(i, r.j0);
}

// Detour fans each polygon out from its first vertex; starting at a vertex that shares no line with an
// edge it does not touch keeps every triangle of the fan from collapsing onto a side.
void StartFanAtClearVertex(std::vector<int>& outline, int columns) {
  const int n = static_cast<int>(outline.size());
  auto collinear = [&](int a, int b, int c) {
    const int ai = a % (columns + 1), bi = b % (columns + 1), ci = c % (columns + 1);
    const int aj = a / (columns + 1), bj = b / (columns + 1), cj = c / (columns + 1);
    return (ai == bi && bi == ci) || (aj == bj && bj == cj);
  };
  for (int start = 0; start < n; ++start) {
    bool clear = true;
    for (int k = 1; k + 1 < n && clear; ++k)
      clear = !collinear(outline[start], outline[(start + k) % n], outline[(start + k + 1) % n]);
    if (clear) {
      std::rotate(outline.begin(), outline.begin() + start, outline.end());
      return;
    }
  }
}

// Splits one rectangle at the middle one of the corners inside its sides (across the sides that hold the
// most), so each half carries about half of them; returns the second half, the first stays in `r`.
CellRect SplitAtInnerCorner(CellRect& r, const std::vector<int>& outline, int columns) {
  std::vector<int> innerColumns, innerRows;
  for (int corner : outline) {
    const int i = corner % (columns + 1), j = corner / (columns + 1);
    if (i > r.i0 && i < r.i1) innerColumns.push_back(i);
    if (j > r.j0 && j < r.j1) innerRows.push_back(j);
  }
  std::sort(innerColumns.begin(), innerColumns.end());
  std::sort(innerRows.begin(), innerRows.end());
  if (innerColumns.size() >= innerRows.size()) {
    const int i = innerColumns[innerColumns.size() / 2];
    const CellRect right{i, r.j0, r.i1, r.j1};
    r.i1 = i;
    return right;
  }
  const int j = innerRows[innerRows.size() / 2];
  const CellRect upper{r.i0, j, r.i1, r.j1};
  r.j1 = j;
  return upper;
}

// The covered cells as rectangles whose outlines fit in a Detour polygon: merged, then split where more
// neighbours meet a rectangle's border than its polygon has vertices for.
std::vector<CellRect> FitRectangles(const WalkableGrid& grid, std::vector<std::vector<int>>& outlines) {
  const int columns = grid.columns(), rows = grid.rows();
  std::vector<CellRect> rects = MergeCells(grid);
  std::vector<bool> used;
  bool split = true;
  while (split) {
    split = false;
    used.assign(static_cast<size_t>(columns + 1) * (rows + 1), false);
    for (const CellRect& r : rects)
      for (int corner : {r.j0 * (columns + 1) + r.i0, r.j0 * (columns + 1) + r.i1,
                         r.j1 * (columns + 1) + r.i0, r.j1 * (columns + 1) + r.i1})
        used[corner] = true;
    outlines.resize(rects.size());
    const size_t count = rects.size();
    for (size_t k = 0; k < count; ++k) {
      Outline(rects[k], used, columns, outlines[k]);
      if (static_cast<int>(outlines[k].size()) <= kVertsPerPolygon) continue;
      rects.push_back(SplitAtInnerCorner(rects[k], outlines[k], columns));
      split = true;
    }
  }
  for (std::vector<int>& outline : outlines) StartFanAtClearVertex(outline, columns);
  return rects;
}

// Detour's rule for the nearest polygon (a point over a polygon is on it; otherwise the squared distance
// counts, and the first of equals wins), over whatever polygons a query hands it.
class NearestPolygon : public dtPolyQuery {
 public:
  NearestPolygon(const dtNavMeshQuery& query, const float* from) : _query(query), _from(from) {}
  void process(const dtMeshTile* tile, dtPoly** /*polys*/, dtPolyRef* refs, int count) override {
    for (int i = 0; i < count; ++i) {
      float closest[3], diff[3];
      bool over = false;
      _query.closestPointOnPoly(refs[i], _from, closest, &over);
      dtVsub(diff, _from, closest);
      float distance = dtVlenSqr(diff);
      if (over) {
        const float above = dtAbs(diff[1]) - tile->header->walkableClimb;
        distance = above > 0 ? above * above : 0;
      }
      if (distance < _best) {
        dtVcopy(point, closest);
        _best = distance;
        ref = refs[i];
      }
    }
  }
  dtPolyRef ref = 0;
  float point[3] = {};

 private:
  const dtNavMeshQuery& _query;
  const float* _from;
  float _best = std::numeric_limits<float>::max();
};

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
  visitor.Field("avoidanceQuality", avoidanceQuality);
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
  _meshId = 0;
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

  // One polygon per fitted rectangle, one vertex per corner they use, edges linked to the polygon on the
  // other side of the same two corners.
  const int columns = grid.columns();
  std::vector<std::vector<int>> outlines;
  const std::vector<CellRect> rectangles = FitRectangles(grid, outlines);
  const int polygonCount = static_cast<int>(rectangles.size());
  if (polygonCount == 0) {
    Log::Error("NavMeshSurface '{}': the rectangles are too thin to walk on", name());
    return false;
  }
  if (polygonCount >= kNoIndex) {
    Log::Error("NavMeshSurface '{}': {} polygons is more than one mesh can hold", name(), polygonCount);
    return false;
  }
  std::unordered_map<int, int> vertexOf;
  std::unordered_map<long long, unsigned short> polygonLeftOf;  // directed edge -> its polygon
  auto edgeKey = [](int from, int to) {
    return static_cast<long long>(from) << 32 | static_cast<unsigned>(to);
  };
  std::vector<unsigned short> verts, polys;
  for (int p = 0; p < polygonCount; ++p) {
    const std::vector<int>& outline = outlines[p];
    for (size_t k = 0; k < outline.size(); ++k) {
      polygonLeftOf[edgeKey(outline[k], outline[(k + 1) % outline.size()])] = static_cast<unsigned short>(p);
      if (vertexOf.try_emplace(outline[k], static_cast<int>(verts.size() / 3)).second)
        verts.insert(verts.end(),
                     {grid.qxs[outline[k] % (columns + 1)], 0, grid.qys[outline[k] / (columns + 1)]});
    }
  }
  for (const std::vector<int>& outline : outlines) {
    const size_t n = outline.size();
    for (int k = 0; k < kVertsPerPolygon; ++k)
      polys.push_back(k < static_cast<int>(n) ? static_cast<unsigned short>(vertexOf[outline[k]]) : kNoIndex);
    for (int k = 0; k < kVertsPerPolygon; ++k) {
      if (k >= static_cast<int>(n)) {
        polys.push_back(kNoIndex);
        continue;
      }
      const auto across = polygonLeftOf.find(edgeKey(outline[(k + 1) % n], outline[k]));
      polys.push_back(across == polygonLeftOf.end() ? kNoIndex : across->second);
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
  const int quality = static_cast<int>(avoidanceQuality);
  _builtQuality = avoidanceQuality;
  if (quality < 0 || quality >= kAvoidanceQualityCount) {
    _builtQuality = AvoidanceQuality::High;
    Log::Warning("NavMeshSurface '{}': avoidanceQuality {} is not 0 (low) to {} (high); high is used", name(),
                 quality, kAvoidanceQualityCount - 1);
  }
  _query = dtAllocNavMeshQuery();
  _crowd = MakeCrowd(std::max(maxAgents, 1));
  if (_query == nullptr || dtStatusFailed(_query->init(_navMesh, kMaxQueryNodes)) || _crowd == nullptr) {
    Log::Error("NavMeshSurface '{}': the navigation query or crowd could not be created", name());
    Release();
    return false;
  }
  static uint64_t meshesBuilt = 0;  // surfaces are built on the main thread
  _meshId = ++meshesBuilt;
  _polygonCount = polygonCount;
  _centre = (low + high) / 2;
  _halfSize = (high - low) / 2;
  if (_system != nullptr && _system->surface() == this) _system->JoinAllAgents();
  return true;
}

dtCrowd* NavMeshSurface::MakeCrowd(int capacity) const {
  dtCrowd* crowd = dtAllocCrowd();
  if (crowd == nullptr || !crowd->init(capacity, std::max(maxAgentRadius, 0.01f), _navMesh)) {
    dtFreeCrowd(crowd);
    return nullptr;
  }
  ConfigureAvoidancePresets(*crowd);
  return crowd;
}

bool NavMeshSurface::GrowCrowd() {
  if (_crowd == nullptr || _system == nullptr || _system->surface() != this) return false;
  const int full = _crowd->getAgentCount();
  dtCrowd* grown = full <= std::numeric_limits<int>::max() / 2 ? MakeCrowd(full * 2) : nullptr;
  if (grown == nullptr) return false;
  Log::Warning(
      "NavMeshSurface '{}': the navigation crowd is full at {} agents and grows to {}; set maxAgents to the "
      "battle's size to spare the agents the restart",
      name(), full, full * 2);
  // Detour cannot resize a crowd: every agent leaves the old one and joins the new one where it stands,
  // keeping its destination.
  _system->DetachAllAgents();
  dtFreeCrowd(_crowd);
  _crowd = grown;
  _system->JoinAllAgents();
  return true;
}

bool NavMeshSurface::FindNearest(Vec2 point, Vec2 halfExtents, Vec2& onMesh, unsigned int& polyRef) const {
  const float centre[3] = {point.x, 0, point.y};
  const float extents[3] = {halfExtents.x, 1, halfExtents.y};
  float nearest[3];
  dtPolyRef ref = 0;
  if (dtStatusFailed(_query->findNearestPoly(centre, extents, _filter.get(), &ref, nearest)) || ref == 0)
    return false;
  onMesh = {nearest[0], nearest[2]};
  polyRef = ref;
  return true;
}

bool NavMeshSurface::ClosestPoint(Vec2 point, Vec2& onMesh, unsigned int& polyRef) const {
  if (_query == nullptr || !std::isfinite(point.x) || !std::isfinite(point.y)) return false;
  // A hit in the small box no farther than its half size is the nearest of the whole mesh: any polygon
  // nearer still would overlap the box too, and Detour visits the polygons in the same order either way.
  if (FindNearest(point, {kNearSearch, kNearSearch}, onMesh, polyRef) &&
      Vec2::Distance(onMesh, point) <= kNearSearch)
    return true;
  // Otherwise every polygon, listed by a box over the mesh rather than one around the point: Detour walks
  // every tile place a box covers, so a box reaching out to a point far off would cost without bound.
  const float centre[3] = {_centre.x, 0, _centre.y};
  const float extents[3] = {_halfSize.x + 1, 1, _halfSize.y + 1};
  const float from[3] = {point.x, 0, point.y};
  NearestPolygon nearest(*_query, from);
  if (dtStatusFailed(_query->queryPolygons(centre, extents, _filter.get(), &nearest)) || nearest.ref == 0)
    return false;
  onMesh = {nearest.point[0], nearest.point[2]};
  polyRef = nearest.ref;
  return true;
}

}  // namespace engine
