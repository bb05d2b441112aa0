#pragma once
// A polyline for the renderer: points, a width that runs from start to end, and a colour. It draws nothing
// itself. Templates write the points as a flat list of x, y, z numbers.
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class LineRenderer : public Component {
 public:
  static constexpr const char* kTypeName = "LineRenderer";
  const char* TypeName() const override { return kTypeName; }
  void Fields(FieldVisitor& visitor) override;

  int positionCount() const { return static_cast<int>(_positions.size()); }
  // New points are at the origin; a negative count is taken as 0.
  void SetPositionCount(int count);
  // An index outside [0, positionCount) is refused with an error and changes nothing.
  void SetPosition(int index, Vec3 position);
  Vec3 GetPosition(int index) const;  // the origin for an index outside the line
  void SetPositions(std::span<const Vec3> positions);
  std::span<const Vec3> positions() const { return _positions; }

  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Color color = Color::White();
  bool useWorldSpace = true;  // false: points are in this object's space

 private:
  std::vector<Vec3> _positions;
};

}  // namespace engine
