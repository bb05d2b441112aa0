#pragma once
// Publishes, every frame, the catalogue record of the grid item under the pointer (InventoryCommon).
// An item is found from any of its graphics (its picture). Hits are walked in the raycaster's order (front to
// back) and the last item hit wins, so with items stacked the rearmost one is named. The walk stops at the
// first hit that is no item's (a panel or menu in front hides what lies behind it), and the held item is
// passed over.
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/PointerEventData.h"

class TooltipRaycaster : public engine::Component {
 public:
  static constexpr const char* kTypeName = "TooltipRaycaster";
  const char* TypeName() const override { return kTypeName; }
  void Update() override;
  // With no one looking for items, nothing is under the pointer.
  void OnDestroy() override;

 private:
  engine::PointerEventData _pointerEvent;
  std::vector<engine::RaycastResult> _hits;  // kept so that the per-frame raycast does not allocate
};
