#include "game/presentation/SortingLayerBaseOnYAxis.h"

#include <cmath>
#include <limits>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/SpareBuffers.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"

namespace {
constexpr float kMoveThreshold = 0.001f;

int32_t SaturateToInt32(double value) {
  constexpr double lowest = std::numeric_limits<int32_t>::min();
  constexpr double highest = std::numeric_limits<int32_t>::max();
  if (std::isnan(value)) return 0;
  if (value <= lowest) return std::numeric_limits<int32_t>::min();
  if (value >= highest) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(value);
}
}  // namespace

void SortingLayerBaseOnYAxis::Fields(engine::FieldVisitor& visitor) {
  Component::Fields(visitor);
  // "type" names the component itself in scenes and templates, so the mode goes by its enumeration's name.
  int mode = static_cast<int>(type);
  visitor.Field("typeSorting", mode, static_cast<int>(TypeSorting::Update),
                static_cast<int>(TypeSorting::Initial));
  type = static_cast<TypeSorting>(mode);
}

int32_t SortingLayerBaseOnYAxis::SortingOrderAt(int32_t designedOrder, float y, int32_t offset) {
  // The product stays a float, as the order's rounding is part of the look; a height far off screen (or
  // not a number) must not overflow the integer conversion, so both steps saturate instead.
  const float steps = std::trunc(y * static_cast<float>(offset));
  const int32_t shift = SaturateToInt32(steps);
  return SaturateToInt32(static_cast<double>(designedOrder) - static_cast<double>(shift));
}

void SortingLayerBaseOnYAxis::Awake() {
  if (!_collected) CollectSprites();
}

void SortingLayerBaseOnYAxis::OnEnable() {
  switch (type) {
    case TypeSorting::Update:
      lastPosYAxist = Height();
      ApplySortingOrder(lastPosYAxist);
      StartWatcher();
      break;
    case TypeSorting::OneTime:
      ApplySortingOrder(Height());
      break;
    case TypeSorting::Initial:
      break;
  }
}

void SortingLayerBaseOnYAxis::OnDisable() {
  StopWatcher();
}

void SortingLayerBaseOnYAxis::Initial(float yAxis, TypeSorting typeSorting) {
  type = typeSorting;
  StopWatcher();
  if (!_collected) CollectSprites();
  ApplySortingOrder(yAxis);
  if (typeSorting != TypeSorting::Update) return;
  lastPosYAxist = Height();
  ApplySortingOrder(lastPosYAxist);
  StartWatcher();
}

engine::Routine SortingLayerBaseOnYAxis::UpdateSprite() {
  for (;;) {
    const float height = Height();
    if (std::abs(height - lastPosYAxist) > kMoveThreshold) {
      ApplySortingOrder(height);
      lastPosYAxist = height;
    }
    co_await engine::NextFrame();
  }
}

// Every shot and effect has one: its lists take the memory of those destroyed before it, so making them
// all battle long does not reach the heap.
SortingLayerBaseOnYAxis::~SortingLayerBaseOnYAxis() {
  engine::SpareBuffers<std::vector<engine::Ref<engine::SpriteRenderer>>>::Give(elementSprites);
  engine::SpareBuffers<std::vector<int32_t>>::Give(defaultSortingLayers);
}

void SortingLayerBaseOnYAxis::CollectSprites() {
  static std::vector<engine::SpriteRenderer*> renderers;  // the main thread's scratch list
  gameObject()->GetComponentsInChildren(renderers, true);
  elementSprites.clear();
  defaultSortingLayers.clear();
  if (elementSprites.capacity() < renderers.size())
    elementSprites =
        engine::SpareBuffers<std::vector<engine::Ref<engine::SpriteRenderer>>>::Take(renderers.size());
  if (defaultSortingLayers.capacity() < renderers.size())
    defaultSortingLayers = engine::SpareBuffers<std::vector<int32_t>>::Take(renderers.size());
  for (engine::SpriteRenderer* renderer : renderers) {
    elementSprites.emplace_back(renderer);
    defaultSortingLayers.push_back(renderer->sortingOrder);
  }
  _collected = true;
}

void SortingLayerBaseOnYAxis::ApplySortingOrder(float y) {
  for (size_t i = 0; i < elementSprites.size(); ++i) {
    // A sprite destroyed since it was collected is simply left out.
    if (engine::SpriteRenderer* renderer = elementSprites[i].Get())
      renderer->sortingOrder = SortingOrderAt(defaultSortingLayers[i], y, offset);
  }
}

void SortingLayerBaseOnYAxis::StartWatcher() {
  // Only one watcher at a time, however often the mode is set.
  StopWatcher();
  // A component on an inactive object cannot run routines; it starts again when enabled.
  if (!gameObject()->activeInHierarchy()) return;
  coroutineUpdateSprite = StartCoroutine(UpdateSprite());
}

void SortingLayerBaseOnYAxis::StopWatcher() {
  if (!coroutineUpdateSprite.IsValid()) return;
  StopCoroutine(coroutineUpdateSprite);
  coroutineUpdateSprite = {};
}

float SortingLayerBaseOnYAxis::Height() const {
  return transform()->position().y;
}
