#pragma once
// A uniform grid over the positions of one tag's objects, kept by the Scene beside its tag index
// (Scene::SpatialIndexOf). The battle's target searches ask it for the nearest object or for every object
// within a reach instead of walking the whole tag list, and get exactly what that walk would give:
//
//   - FindNearest: the object with the smallest distance that `measure` returns; a tie goes to the object
//     that comes first in the tag index's order (the order FindGameObjectsWithTag lists them in), just as a
//     scan that replaces its best only when strictly nearer would pick.
//   - FindWithin: every object that can lie within a reach, in the tag index's order.
//
// Only active objects take part, as with FindGameObjectsWithTag. Objects that are queued for destruction take
// part until the frame tears them down.
//
// The distance a search measures need not be from the object's pivot: a unit measures between points offset
// by a quarter of each body's size. `maxOffset` tells the index how far, at most, a measured distance may
// differ from the plain planar distance between `origin` and the object's position; the index visits every
// object that could still win within that bound, so a bound that is too small can miss the true answer (the
// index warns once when it sees a measure break its bound).
//
// The grid follows the objects without a scan: a moved object (its transform or an ancestor's changed) is set
// aside and checked directly until there are enough of them to rebuild the grid, at the next query. A steady
// number of objects costs no allocation per query or per rebuild.
#include <cstdint>
#include <limits>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

class SpatialIndex {
 public:
  struct Nearest {
    GameObject* object = nullptr;  // null when no object had a finite distance
    float distance = std::numeric_limits<float>::infinity();
  };

  SpatialIndex() = default;
  SpatialIndex(const SpatialIndex&) = delete;
  SpatialIndex& operator=(const SpatialIndex&) = delete;

  // `measure(GameObject&, Vec2 position) -> float` gives an object's distance, or infinity (or NaN) to pass
  // it over; `position` is where the object stands now (its transform's x and y), which the index already
  // holds, so a measure need not read the object's transform. It may read the scene but must not create,
  // destroy, retag or move objects of this tag. Objects measured farther than `within` are passed over too
  // (at exactly `within` they still count), and the search stops at that distance instead of at the nearest
  // object however far: a unit that ignores foes beyond its chase reach pays only for the cells within it.
  template <typename Measure>
  Nearest FindNearest(Vec2 origin, float maxOffset, Measure&& measure,
                      float within = std::numeric_limits<float>::infinity()) {
    auto call = [](void* context, GameObject& object, Vec2 position) -> float {
      return (*static_cast<std::remove_reference_t<Measure>*>(context))(object, position);
    };
    return FindNearest(origin, maxOffset, within, call, &measure);
  }

  // Fills `out` (cleared first) with the active objects whose position lies within `reach` + `maxOffset` of
  // `origin`, in the tag index's order; the caller applies its exact test to each.
  void FindWithin(Vec2 origin, float reach, float maxOffset, std::vector<GameObject*>& out);

  size_t Count() const { return _count; }

 private:
  // Membership and moves are reported by the scene's tag index and by transforms.
  friend class Scene;
  friend class GameObject;
  friend class Transform;
  using MeasureFunction = float (*)(void* context, GameObject& object, Vec2 position);

  struct Entry {
    GameObject* object = nullptr;  // null while the entry is free
    Vec2 position;                 // where the last rebuild found it
    bool inGrid = false;           // placed by the last rebuild and not moved since
    bool loose = false;            // listed in _loose
  };
  struct Search;

  void Insert(GameObject& object);
  void Remove(GameObject& object);
  void MarkMoved(GameObject& object);

  Nearest FindNearest(Vec2 origin, float maxOffset, float within, MeasureFunction measure, void* context);
  Nearest NearestOf(Search& search);
  void SetLoose(uint32_t entry);
  void RebuildIfWorthIt();
  void Rebuild();
  void ChooseCells(Vec2 low, Vec2 high, size_t placed);
  int CellColumn(float x) const;
  int CellRow(float y) const;
  float CellDistance(Vec2 origin, int column, int row) const;
  float Slack(Vec2 origin, float maxOffset) const;

  std::vector<Entry> _entries;
  std::vector<uint32_t> _freeEntries;
  std::vector<uint32_t> _loose;  // added or moved since the last rebuild, or at no finite position
  size_t _count = 0;
  size_t _unplaced = 0;  // loose entries the last rebuild could not place (no finite position)

  Vec2 _gridLow;
  float _cellSize = 1;
  int _columns = 0;
  int _rows = 0;
  std::vector<uint32_t>
      _cellStart;  // per cell, where its entries begin in _cellEntries; one extra at the end
  std::vector<uint32_t> _cellEntries;  // entry indices, cell by cell
  bool _warnedOffset = false;
};

}  // namespace engine
