/*
 * Holds a line's points and passes them, with its style, through a field visitor. The same Fields
 * code serves reading and writing: the points are flattened, offered to the visitor and rebuilt
 * from whatever it leaves in the list.
 */
#include "engine/fx/LineRenderer.h"

#include <algorithm>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void LineRenderer::Fields(FieldVisitor& visitor) {
  Component::Fields(visitor);
  // The visitor both reads and writes, so the points go through their flat form and back.
  std::vector<float> flat;
  flat.reserve(_positions.size() * 3);
  for (const Vec3& p : _positions) flat.insert(flat.end(), {p.x, p.y, p.z});
  visitor.Field("positions", flat);
  // Division rounds down, so the loop stays inside `flat`: 7 numbers give 2 points and the last
  // number is dropped.
  _positions.resize(flat.size() / 3);
  for (size_t i = 0; i < _positions.size(); ++i)
    _positions[i] = {flat[3 * i], flat[3 * i + 1], flat[3 * i + 2]};
  visitor.Field("startWidth", startWidth);
  visitor.Field("endWidth", endWidth);
  visitor.Field("color", color);
  visitor.Field("useWorldSpace", useWorldSpace);
}

void LineRenderer::SetPositionCount(int count) {
  _positions.resize(static_cast<size_t>(std::max(count, 0)));
}

void LineRenderer::SetPosition(int index, Vec3 position) {
  if (index < 0 || index >= positionCount()) {
    Log::Error("LineRenderer on '{}': index {} is outside its {} points.", name(), index, positionCount());
    return;
  }
  _positions[index] = position;
}

Vec3 LineRenderer::GetPosition(int index) const {
  return index >= 0 && index < positionCount() ? _positions[index] : Vec3{};
}

void LineRenderer::SetPositions(std::span<const Vec3> positions) {
  // Copies the points, so the caller's span need not outlive the call.
  _positions.assign(positions.begin(), positions.end());
}

}  // namespace engine
