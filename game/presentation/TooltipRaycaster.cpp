#include "game/presentation/TooltipRaycaster.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "game/inventory/InventoryCommon.h"
#include "game/inventory/InventoryItem.h"

void TooltipRaycaster::OnDestroy() {
  InventoryCommon::SetHighlitedItem(nullptr);
}

void TooltipRaycaster::Update() {
  _pointerEvent.position = engine::Input::mousePosition();
  engine::EventSystem::RaycastAll(scene(), _pointerEvent.position, _hits);
  const Item* found = nullptr;
  for (const engine::RaycastResult& hit : _hits) {
    engine::GameObject* object = hit.gameObject.Get();
    if (object == nullptr) continue;
    const InventoryItem* item = object->GetComponentInParent<InventoryItem>();
    // Anything else in front (an open panel, a menu) hides the items behind it.
    if (item == nullptr) break;
    // The held item is under the pointer all the time; it needs no tip.
    if (item->M_item() && !item->Grabbed()) found = item->M_item();
  }
  InventoryCommon::SetHighlitedItem(found);
}
