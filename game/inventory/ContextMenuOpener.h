#pragma once
// Opens the registered context menu (InventoryCommon::contextMenu) for the item under the pointer when the
// right mouse button goes down on it, in the grid or beside it. Only the frontmost thing under the pointer
// counts, so an item covered by a panel opens nothing; nor does anything open while an item is held.
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/PointerEventData.h"

class InventoryItem;

class ContextMenuOpener : public engine::Component {
 public:
  static constexpr int kMenuButton = 1;  // the right mouse button

  static constexpr const char* kTypeName = "ContextMenuOpener";

  const char* TypeName() const override { return kTypeName; }
  void Update() override;

  // The item whose graphic is frontmost at the screen point, or null.
  InventoryItem* ItemAt(engine::Vec2 screenPoint);

 private:
  std::vector<engine::RaycastResult> _hits;  // kept so that a raycast does not allocate
};
