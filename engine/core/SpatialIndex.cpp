#include "engine/core/SpatialIndex.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr int kMaxCellsPerAxis = 512;
constexpr size_t kLooseBeforeRebuild = 16;  // plus one per 16 objects
// Cell coordinates of far-away points are clamped here so they stay integers.
constexpr float kFarCell = 1e9f;

bool IsFinite(Vec2 point) {
  return std::isfinite(point.x) && std::isfinite(point.y);
}

// Farther out (or NaN) an object is checked directly by every query, so the grid's arithmetic stays finite.
bool IsPlaceable(Vec2 point) {
  constexpr float kFarthest = 1e30f;
  return std::abs(point.x) < kFarthest && std::abs(point.y) < kFarthest;
}

Vec2 PositionOf(const GameObject& object) {
  return object.transform()->position().xy();
}

}  // namespace

// --- Membership (called by the Scene's tag index and by Transform) ---

void SpatialIndex::Insert(GameObject& object) {
  uint32_t entry;
  if (_freeEntries.empty()) {
    entry = static_cast<uint32_t>(_entries.size());
    _entries.emplace_back();
  } else {
    entry = _freeEntries.back();
    _freeEntries.pop_back();
  }
  _entries[entry].object = &object;
  _entries[entry].inGrid = false;
  object._spatialIndex = this;
  object._spatialEntry = entry;
  object.transform()->CountIndexed(1);
  ++_count;
  if (!_entries[entry].loose) SetLoose(entry);  // a reused entry may still be listed
}

void SpatialIndex::Remove(GameObject& object) {
  Entry& entry = _entries[object._spatialEntry];
  entry.object = nullptr;
  entry.inGrid = false;
  _freeEntries.push_back(object._spatialEntry);
  object._spatialIndex = nullptr;
  object.transform()->CountIndexed(-1);
  --_count;
}

void SpatialIndex::MarkMoved(GameObject& object) {
  Entry& entry = _entries[object._spatialEntry];
  entry.inGrid = false;
  if (!entry.loose) SetLoose(object._spatialEntry);
}

void SpatialIndex::SetLoose(uint32_t entry) {
  _entries[entry].loose = true;
  _loose.push_back(entry);
}

// --- The grid ---

void SpatialIndex::RebuildIfWorthIt() {
  if (_loose.size() > kLooseBeforeRebuild + _unplaced + _count / 16) Rebuild();
}

void SpatialIndex::Rebuild() {
  for (uint32_t entry : _loose) _entries[entry].loose = false;
  _loose.clear();
  Vec2 low{kInfinity, kInfinity};
  Vec2 high{-kInfinity, -kInfinity};
  size_t placed = 0;
  for (uint32_t i = 0; i < _entries.size(); ++i) {
    Entry& entry = _entries[i];
    if (entry.object == nullptr) continue;
    entry.position = PositionOf(*entry.object);
    entry.inGrid = IsPlaceable(entry.position);
    if (!entry.inGrid) {
      SetLoose(i);  // checked directly by every query
      continue;
    }
    low = {std::min(low.x, entry.position.x), std::min(low.y, entry.position.y)};
    high = {std::max(high.x, entry.position.x), std::max(high.y, entry.position.y)};
    ++placed;
  }
  _unplaced = _loose.size();  // nothing else is loose right after a rebuild
  ChooseCells(low, high, placed);

  const size_t cells = static_cast<size_t>(_columns) * static_cast<size_t>(_rows);
  _cellStart.assign(cells + 1, 0);
  _cellEntries.resize(placed);
  auto cellOf = [&](const Entry& entry) {
    return static_cast<size_t>(CellRow(entry.position.y)) * _columns + CellColumn(entry.position.x);
  };
  for (const Entry& entry : _entries) {
    if (entry.inGrid) ++_cellStart[cellOf(entry) + 1];
  }
  for (size_t cell = 0; cell < cells; ++cell) _cellStart[cell + 1] += _cellStart[cell];
  // The starts serve as fill cursors, which leaves each one at the next cell's start: shift them back.
  for (uint32_t i = 0; i < _entries.size(); ++i) {
    if (_entries[i].inGrid) _cellEntries[_cellStart[cellOf(_entries[i])]++] = i;
  }
  for (size_t cell = cells; cell > 0; --cell) _cellStart[cell] = _cellStart[cell - 1];
  _cellStart[0] = 0;
}

// About two objects a cell over the objects' bounding box, at most kMaxCellsPerAxis cells along each side.
void SpatialIndex::ChooseCells(Vec2 low, Vec2 high, size_t placed) {
  if (placed == 0) {
    _columns = _rows = 0;
    return;
  }
  const float width = high.x - low.x;
  const float height = high.y - low.y;
  const float longest = std::max(width, height);
  const float targetCells = static_cast<float>(std::max<size_t>(1, placed / 2));
  float size = std::sqrt(width * height / targetCells);
  size = std::max({size, longest / static_cast<float>(kMaxCellsPerAxis),
                   longest / std::min(targetCells, static_cast<float>(kMaxCellsPerAxis))});
  if (!(size > 0)) size = 1;  // every object at one point
  _cellSize = size;
  _gridLow = low;
  _columns = std::min(kMaxCellsPerAxis + 1, static_cast<int>(std::min(width / size, kFarCell)) + 1);
  _rows = std::min(kMaxCellsPerAxis + 1, static_cast<int>(std::min(height / size, kFarCell)) + 1);
}

int SpatialIndex::CellColumn(float x) const {
  const float cell = (x - _gridLow.x) / _cellSize;
  if (!(cell > 0)) return 0;
  return static_cast<int>(std::min(cell, static_cast<float>(_columns - 1)));
}

int SpatialIndex::CellRow(float y) const {
  const float cell = (y - _gridLow.y) / _cellSize;
  if (!(cell > 0)) return 0;
  return static_cast<int>(std::min(cell, static_cast<float>(_rows - 1)));
}

// The planar distance from `origin` to the nearest point of a cell.
float SpatialIndex::CellDistance(Vec2 origin, int column, int row) const {
  const float left = _gridLow.x + static_cast<float>(column) * _cellSize;
  const float bottom = _gridLow.y + static_cast<float>(row) * _cellSize;
  const float dx = std::max({left - origin.x, 0.0f, origin.x - (left + _cellSize)});
  const float dy = std::max({bottom - origin.y, 0.0f, origin.y - (bottom + _cellSize)});
  return std::sqrt(dx * dx + dy * dy);
}

// What float rounding may take off the bounds the grid prunes with: generous, it only costs extra visits.
float SpatialIndex::Slack(Vec2 origin, float maxOffset) const {
  const float scale = std::abs(origin.x) + std::abs(origin.y) + std::abs(_gridLow.x) + std::abs(_gridLow.y) +
                      _cellSize * static_cast<float>(_columns + _rows) + maxOffset;
  return 1e-4f * (1 + scale);
}

// --- Queries ---

struct SpatialIndex::Search {
  SpatialIndex& index;
  Vec2 origin;
  float maxOffset;
  float slack;
  MeasureFunction measure;
  void* context;
  Nearest best;
  size_t bestOrder = SIZE_MAX;

  // Whether something at least `lowerBound` away (before offsets) could still win or tie.
  bool CouldWin(float lowerBound) const { return !(lowerBound - maxOffset - slack > best.distance); }

  void Consider(GameObject& object, Vec2 position) {
    if (!object.activeInHierarchy()) return;
    const float distance = measure(context, object, position);
    if (!(distance < kInfinity)) return;  // passed over, as a scan's `distance < best` would
    const float plain = Vec2::Distance(origin, position);
    if (!index._warnedOffset && std::abs(distance - plain) > maxOffset + slack) {
      index._warnedOffset = true;
      Log::Warning(
          "SpatialIndex: a measured distance ({}) differs from the plain one ({}) by more than maxOffset "
          "({}); nearest searches may miss.",
          distance, plain, maxOffset);
    }
    const size_t order = object._tagIndex;
    if (distance < best.distance || (distance == best.distance && order < bestOrder)) {
      best = {&object, distance};
      bestOrder = order;
    }
  }

  void VisitCell(int column, int row) {
    if (!CouldWin(index.CellDistance(origin, column, row))) return;
    const size_t cell = static_cast<size_t>(row) * index._columns + column;
    for (uint32_t i = index._cellStart[cell]; i < index._cellStart[cell + 1]; ++i) {
      const Entry& entry = index._entries[index._cellEntries[i]];
      if (!entry.inGrid || !CouldWin(Vec2::Distance(origin, entry.position))) continue;
      Consider(*entry.object, entry.position);
    }
  }
};

SpatialIndex::Nearest SpatialIndex::FindNearest(Vec2 origin, float maxOffset, float within,
                                                MeasureFunction measure, void* context) {
  if (std::isnan(within)) return {};  // nothing is within a NaN
  RebuildIfWorthIt();
  // The search starts as if something stood at `within` behind every object in the tag order: farther
  // objects can never win, one at exactly that distance still does, and the rings stop there.
  Search search{*this, origin, maxOffset, Slack(origin, maxOffset), measure, context, {nullptr, within}};
  const Nearest found = NearestOf(search);
  return found.object != nullptr ? found : Nearest{};
}

SpatialIndex::Nearest SpatialIndex::NearestOf(Search& search) {
  const Vec2 origin = search.origin;
  const float maxOffset = search.maxOffset;
  // Entries set aside since the last rebuild are measured where they are now.
  const size_t looseCount = _loose.size();
  for (size_t i = 0; i < looseCount; ++i) {
    const Entry& entry = _entries[_loose[i]];
    if (entry.object != nullptr) search.Consider(*entry.object, PositionOf(*entry.object));
  }
  if (_columns == 0) return search.best;
  if (!IsFinite(origin) || !(maxOffset < kInfinity)) {
    for (int row = 0; row < _rows; ++row) {
      for (int column = 0; column < _columns; ++column) search.VisitCell(column, row);
    }
    return search.best;
  }

  // Rings of cells outward from the origin's cell, until a whole ring is too far to hold a winner.
  const auto originColumn =
      static_cast<int64_t>(std::floor(std::clamp((origin.x - _gridLow.x) / _cellSize, -kFarCell, kFarCell)));
  const auto originRow =
      static_cast<int64_t>(std::floor(std::clamp((origin.y - _gridLow.y) / _cellSize, -kFarCell, kFarCell)));
  const int64_t lastColumn = _columns - 1, lastRow = _rows - 1;
  auto gap = [](int64_t at, int64_t last) { return at < 0 ? -at : (at > last ? at - last : 0); };
  const int64_t firstRing = std::max(gap(originColumn, lastColumn), gap(originRow, lastRow));
  const int64_t lastRing =
      std::max({originColumn, lastColumn - originColumn, originRow, lastRow - originRow});
  for (int64_t ring = firstRing; ring <= lastRing; ++ring) {
    if (ring == 0) {
      search.VisitCell(static_cast<int>(originColumn), static_cast<int>(originRow));
      continue;
    }
    if (!search.CouldWin(static_cast<float>(ring - 1) * _cellSize)) break;
    const int64_t bottom = originRow - ring, top = originRow + ring;
    const int64_t left = originColumn - ring, right = originColumn + ring;
    const int64_t fromColumn = std::max<int64_t>(left, 0), toColumn = std::min(right, lastColumn);
    for (int64_t row : {bottom, top}) {
      if (row < 0 || row > lastRow) continue;
      for (int64_t column = fromColumn; column <= toColumn; ++column)
        search.VisitCell(static_cast<int>(column), static_cast<int>(row));
    }
    const int64_t fromRow = std::max<int64_t>(bottom + 1, 0), toRow = std::min(top - 1, lastRow);
    for (int64_t column : {left, right}) {
      if (column < 0 || column > lastColumn) continue;
      for (int64_t row = fromRow; row <= toRow; ++row)
        search.VisitCell(static_cast<int>(column), static_cast<int>(row));
    }
  }
  return search.best;
}

void SpatialIndex::FindWithin(Vec2 origin, float reach, float maxOffset, std::vector<GameObject*>& out) {
  out.clear();
  RebuildIfWorthIt();
  const float limit = reach + maxOffset + Slack(origin, maxOffset);
  auto take = [&](GameObject* object, Vec2 position) {
    // NaN never passes, as an exact `distance <= reach` never does.
    if (object->activeInHierarchy() && Vec2::Distance(origin, position) <= limit) out.push_back(object);
  };
  for (uint32_t entry : _loose) {
    if (GameObject* object = _entries[entry].object) take(object, PositionOf(*object));
  }
  if (_columns > 0) {
    // Clamped to the grid, the box still holds every cell that can hold a hit; the distance test decides.
    int fromColumn = 0, toColumn = _columns - 1, fromRow = 0, toRow = _rows - 1;
    if (IsFinite(origin) && limit < kInfinity) {
      fromColumn = CellColumn(origin.x - limit);
      toColumn = CellColumn(origin.x + limit);
      fromRow = CellRow(origin.y - limit);
      toRow = CellRow(origin.y + limit);
    }
    for (int row = fromRow; row <= toRow; ++row) {
      const size_t rowStart = static_cast<size_t>(row) * _columns;
      const uint32_t end = _cellStart[rowStart + toColumn + 1];
      for (uint32_t i = _cellStart[rowStart + fromColumn]; i < end; ++i) {
        const Entry& entry = _entries[_cellEntries[i]];
        if (entry.inGrid) take(entry.object, entry.position);
      }
    }
  }
  std::sort(out.begin(), out.end(),
            [](const GameObject* a, const GameObject* b) { return a->_tagIndex < b->_tagIndex; });
}

}  // namespace engine
