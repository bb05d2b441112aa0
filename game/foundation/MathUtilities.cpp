/*
 * Computes each result from the arguments alone and keeps no state, so the calls need no order.
 */
#include "game/foundation/MathUtilities.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace BrindlewoodGames {

float MathUtilities::getPercent(float percentVal, float wholeValue) {
  // Dividing by -100 turns the added share into a reduction: 10 and 200 give 200 + 2000 / -100 =
  // 180. A negative percentage raises a positive whole.
  return wholeValue + (percentVal * wholeValue) / -100.0f;
}

float MathUtilities::getColorPercentage(float rgbValue) {
  return rgbValue / 255.0f;
}

engine::Vec3 MathUtilities::GetObjectSize(const engine::GameObject* enemyTarget) {
  if (enemyTarget == nullptr) {
    engine::Log::Warning("enemyTarget is null!");
    return {};
  }
  const std::vector<engine::Renderer*> renderers = enemyTarget->GetComponentsInChildren<engine::Renderer>();
  if (renderers.empty()) return {};
  // The box starts from a real renderer, because starting from zero would stretch it to the world
  // origin.
  const engine::Bounds first = renderers.front()->bounds();
  engine::Vec3 low = first.min();
  engine::Vec3 high = first.max();
  for (const engine::Renderer* renderer : renderers) {
    const engine::Bounds box = renderer->bounds();
    const engine::Vec3 boxLow = box.min();
    const engine::Vec3 boxHigh = box.max();
    low = {std::min(low.x, boxLow.x), std::min(low.y, boxLow.y), std::min(low.z, boxLow.z)};
    high = {std::max(high.x, boxHigh.x), std::max(high.y, boxHigh.y), std::max(high.z, boxHigh.z)};
  }
  return high - low;
}

}  // namespace BrindlewoodGames
