/*
 * A press of the menu button passes through a chain of checks, each of which can end the attempt
 * quietly, before the item reaches the shared menu. ItemAt can also be called alone, since it
 * depends on nothing Update has done.
 */
#include "game/inventory/ContextMenuOpener.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "game/inventory/ContextMenu.h"
#include "game/inventory/Inventory.h"
#include "game/inventory/InventoryCommon.h"
#include "game/inventory/InventoryItem.h"

void ContextMenuOpener::Update() {
  if (!engine::Input::GetMouseButtonDown(kMenuButton) || !InventoryCommon::contextMenu) return;
  InventoryItem* item = ItemAt(engine::Input::mousePosition());
  if (item == nullptr || item->M_item() == nullptr) return;
  if (const Inventory* grid = item->Grid(); grid != nullptr && grid->GrabbingItem()) return;
  InventoryCommon::contextMenu->Show(*item);
}

InventoryItem* ContextMenuOpener::ItemAt(engine::Vec2 screenPoint) {
  engine::EventSystem::RaycastAll(scene(), screenPoint, _hits);
  // Only the first hit is asked; the parent search lets a child graphic lead to its item.
  if (_hits.empty() || !_hits.front().gameObject) return nullptr;
  return _hits.front().gameObject->GetComponentInParent<InventoryItem>();
}
