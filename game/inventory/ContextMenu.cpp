/*
 * Runs the menu of one grid item, from placing it at the pointer to passing the chosen action to
 * the inventory. Show stores the item, a button click acts on it through LiveItem, and both
 * actions end by hiding the menu. Separately, any primary press starts a short timer that hides it
 * too.
 */
#include "game/inventory/ContextMenu.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenFit.h"
#include "engine/ui/ScreenSpace.h"
#include "game/inventory/Inventory.h"
#include "game/inventory/InventoryCommon.h"
#include "game/inventory/InventoryItem.h"

void ContextMenu::Fields(engine::FieldVisitor& visitor) {
  Component::Fields(visitor);
  visitor.Field("item", item);
  visitor.Field("inventory", inventory);
  visitor.Field("detailsButton", detailsButton);
  visitor.Field("dropButton", dropButton);
}

void ContextMenu::Awake() {
  InventoryCommon::contextMenu = this;
  // The listeners hold a Ref rather than a bare pointer, so a click that comes after the menu is
  // destroyed finds it empty and does nothing.
  engine::Ref<ContextMenu> self = this;
  if (detailsButton)
    detailsButton->onClick.AddListener([self] {
      if (self) self->ShowDetails();
    });
  if (dropButton)
    dropButton->onClick.AddListener([self] {
      if (self) self->Drop();
    });
}

void ContextMenu::Start() {
  Hide();
}

void ContextMenu::Update() {
  // Hiding waits because the press may be on one of the menu's own buttons: deactivating at once
  // would take the button away before its click arrives.
  if (engine::Input::GetMouseButtonDown(0)) StartCoroutine(HideAfterTime());
}

void ContextMenu::Show(InventoryItem& inventoryItem) {
  gameObject()->SetActive(true);
  item = &inventoryItem;
  const engine::Vec3 at = engine::ScreenSpace::ScreenToWorld(engine::Input::mousePosition());
  // Only x and y follow the pointer; z stays, so the menu keeps its depth.
  transform()->SetPosition({at.x, at.y, transform()->position().z});
  // Opened near an edge, the menu moves back onto the screen so both controls can be reached.
  if (auto* rect = dynamic_cast<engine::RectTransform*>(transform())) engine::KeepInsideScreen(*rect);
}

void ContextMenu::ShowDetails() {
  InventoryItem* target = LiveItem();
  if (target != nullptr && inventory && target->M_item() != nullptr) inventory->SelectItem(target->M_item());
  Hide();
}

void ContextMenu::Drop() {
  InventoryItem* target = LiveItem();
  if (target != nullptr && inventory) inventory->DropItem(*target);
  Hide();
}

void ContextMenu::Hide() {
  gameObject()->SetActive(false);
}

engine::Routine ContextMenu::HideAfterTime() {
  co_await engine::WaitForSeconds(kHideDelay);
  Hide();
}

// An item queued for destruction can still be reached through the Ref, so it is checked for
// separately and treated as gone.
InventoryItem* ContextMenu::LiveItem() const {
  InventoryItem* target = item.Get();
  if (target == nullptr || target->gameObject()->IsDestroyQueued()) return nullptr;
  return target;
}
