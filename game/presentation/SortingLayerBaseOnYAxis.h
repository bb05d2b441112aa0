#pragma once
// Draws lower objects in front of higher ones: every sprite of the object (and of its descendants) gets its
// designed draw order minus its height in steps of 1 / `offset` world units, so the designed order among the
// object's own sprites stays. A resting object costs one comparison per frame. Scenes and templates set the
// mode as "typeSorting" (0, 1 or 2), since "type" names the component there.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class SpriteRenderer;
}

enum class TypeSorting {
  Update = 0,   // follow the object continuously
  OneTime = 1,  // apply once when enabled
  Initial = 2,  // apply only when told through Initial
};

class SortingLayerBaseOnYAxis : public engine::Component {
 public:
  static constexpr const char* kTypeName = "SortingLayerBaseOnYAxis";
  const char* TypeName() const override { return kTypeName; }
  ~SortingLayerBaseOnYAxis() override;
  void Fields(engine::FieldVisitor& visitor) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // Applies the draw order for `yAxis` (not the object's own height) and switches to `typeSorting`; in
  // Update mode the object's own height is applied right after and followed from then on.
  void Initial(float yAxis, TypeSorting typeSorting = TypeSorting::Initial);
  // The watcher: re-applies the order whenever the height moved by more than 0.001.
  engine::Routine UpdateSprite();

  // The draw order of a sprite designed at `designedOrder` at height `y`, saturated to the 32-bit range.
  static int32_t SortingOrderAt(int32_t designedOrder, float y, int32_t offset);

  TypeSorting type = TypeSorting::Initial;

 private:
  void CollectSprites();
  void ApplySortingOrder(float y);
  void StartWatcher();
  void StopWatcher();
  float Height() const;

  std::vector<engine::Ref<engine::SpriteRenderer>> elementSprites;
  std::vector<int32_t> defaultSortingLayers;  // each renderer's designed order, by index
  float lastPosYAxist = 0;                    // height at the last application
  engine::RoutineHandle coroutineUpdateSprite;
  int32_t offset = 10000;  // draw-order steps per world unit of height
  bool _collected = false;
};
